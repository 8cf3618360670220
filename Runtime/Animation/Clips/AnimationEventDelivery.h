#pragma once
// Delivering a clip's events to the script behaviours of a GameObject: one
// event by its method name, or every event the animator's time step crossed.
// Main thread only.
#include <cstdint>

struct AnimationEvent;
class AnimationClip;
namespace Tarvo { class Component; }

// The animator's time step over one clip: the events between the previous
// and the current time fire. The two records are copied into the events'
// senders while they are delivered.
struct ClipEventWindow
{
    AnimationClip* clip = nullptr;
    float currentTime = 0.0f;
    float previousTime = 0.0f;
    uint8_t animatorStateInfo[36] = {};
    uint8_t animatorClipInfo[8] = {};
    // Only the sign counts: a forward step with a negative speed (-0 too)
    // fires nothing.
    float speed = 0.0f;
    // An event at time 0 fires on the last of several wrapped loops too.
    bool fireZeroOnLastLoop = false;
};

// Calls the event's method on every script behaviour of the component's
// GameObject that has it, with the one argument its parameter takes, and
// starts a returned enumerator as a coroutine. Objects are not destroyed
// during the calls. False only when the GameObject is not active.
bool FireAnimationEvent(AnimationEvent& event, Tarvo::Component& target, const void* stateSender, const void* animatorStateInfo,
    const void* animatorClipInfo);
