#pragma once
// The playback state of one legacy clip inside one Animation component: its
// unwrapped and wrapped time, speed, weight and weight fade, layer, wrap and
// blend modes, and the cursor into the clip's events. The component owns
// its states; the clip keeps them in its state list so that it can tell
// them when it wakes or dies. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

namespace Tarvo { class Component; }

// The clip curve a state samples for one bound curve of its component, with
// the list it comes from; none for a curve the state does not drive.
struct StateCurve
{
    enum Source : uint8_t
    {
        kNone,
        kVector3,
        kQuaternion,
        kFloat
    };
    Source source = kNone;
    void* curve = nullptr;
};
typedef std::vector<StateCurve> StateCurveTable;

// Time wrapping modes, shared with the component.
enum WrapMode : int32_t
{
    kWrapDefault = 0,
    kWrapOnce = 1,
    kWrapLoop = 2,
    kWrapPingPong = 4,
    kWrapHoldEnd = 8
};

// The time inside [start, stop] the mode maps time to; other modes (and
// times inside the range) give time unchanged. Single precision.
float WrapTime(float start, float stop, int32_t mode, float time);

class AnimationState
{
public:
    enum Flags : uint16_t
    {
        kStateFading = 0x1,
        kStateEnabled = 0x2,
        kStateStopWhenFaded = 0x4,
        kStateDestroyWhenStopped = 0x8,
        kStateOwnsCurves = 0x10,
        kStateAutoFadeStarted = 0x20,
        kStateDeletePending = 0x40,
        kStateHasEvents = 0x80,
        kStateIsClone = 0x100,
        kEventCursorMask = 0x600,
        kEventCursorValid = 0,
        kEventCursorReseek = 0x200,
        kEventCursorExhausted = 0x400,
        kEventCursorPaused = 0x600
    };
    enum DirtyMask
    {
        kDirtyRebind = 1,
        kDirtyResort = 2
    };
    enum BlendMode
    {
        kBlendNormal = 0,
        kBlendAdditive = 1
    };

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Prepares a fresh state for clip (which may be null): its range, its
    // place in the clip's state list, the name, the wrap mode; time 0,
    // disabled, dirty for rebinding and sorting. time is the time manager's
    // time the first advance measures from.
    void Init(const core::string& name, AnimationClip* clip, int32_t wrapMode, bool isClone, double time);
    // Disables and rewinds; a clone stopped while enabled is marked for
    // deletion. The weight stays.
    void Stop();
    // Enabling a disabled state measures its next advance from now.
    void SetEnabled(bool enabled);
    void SetWrapMode(int32_t mode);
    // A paused event cursor moves one event on in the new direction; a sign
    // change of the speed re-seeks it.
    void SetSpeed(float speed);
    void SetupFade(bool stopWhenFaded, float targetWeight, float fadeLength);
    // True when the completed fade stopped the state.
    bool ApplyFade(bool instant, float deltaTime);
    // The automatic fade-out before the end of a state that does not
    // repeat, then the fade step; true when it stopped the state.
    bool UpdateFading(float deltaTime);
    // Advances to now: wraps, fires the events passed to target's
    // GameObject, fades. True when a fade stopped the state.
    bool UpdateAnimation(Tarvo::Component& target, double now);
    // Fires the events on the way to toTime; false when a handler changed
    // the state. reference and offset (reversed for a backward ping-pong
    // phase) give the unwrapped time of an event in the window's cycle.
    bool FireEvents(bool forward, Tarvo::Component& target, bool reversedOffset, float toTime, float referenceTime, double offsetTime);

    // A time set from outside: the wrapped time follows, the event cursor
    // is looked up again.
    void SetTime(double time);
    void SetWeight(float weight) { m_Weight = weight; }
    void SetLayer(int32_t layer) { m_Layer = layer; }
    void SetBlendMode(int32_t mode) { m_BlendMode = mode; }
    void SetEffectiveSpeed(float speed) { m_EffectiveSpeed = speed; }
    void SetWrappedTime(float time) { m_WrappedTime = time; }
    void SetFlag(uint16_t flag, bool on) { m_Flags = uint16_t(on ? (m_Flags | flag) : (m_Flags & ~flag)); }
    void SetEventCursor(uint16_t cursor) { m_Flags = uint16_t((m_Flags & ~kEventCursorMask) | cursor); }
    void SetParentName(const core::string& name) { m_ParentName = name; }
    void SetDirtyMask(int32_t mask) { m_DirtyMask = mask; }
    void SetFadeLength(float length) { m_FadeLength = length; }

    bool HasFlag(uint16_t flag) const { return (m_Flags & flag) != 0; }
    uint16_t GetEventCursor() const { return uint16_t(m_Flags & kEventCursorMask); }
    bool IsEnabled() const { return HasFlag(kStateEnabled); }
    bool IsFading() const { return HasFlag(kStateFading); }
    AnimationClip* GetClip() const { return m_Clip; }
    const core::string& GetName() const { return m_Name; }
    const core::string& GetParentName() const { return m_ParentName; }
    double GetTime() const { return m_Time; }
    float GetWrappedTime() const { return m_WrappedTime; }
    float GetWeight() const { return m_Weight; }
    float GetTargetWeight() const { return m_TargetWeight; }
    float GetFadeSpeed() const { return m_FadeSpeed; }
    float GetFadeLength() const { return m_FadeLength; }
    float GetSpeed() const { return m_Speed; }
    float GetEffectiveSpeed() const { return m_EffectiveSpeed; }
    float GetEndTime() const { return m_EndTime; }
    float GetStartTime() const { return m_StartTime; }
    float GetStopTime() const { return m_StopTime; }
    float GetWrappedTimeAtStop() const { return m_WrappedTimeAtStop; }
    int32_t GetLayer() const { return m_Layer; }
    int32_t GetWrapMode() const { return m_WrapMode; }
    int32_t GetBlendMode() const { return m_BlendMode; }
    int32_t GetEventIndex() const { return m_EventIndex; }
    int32_t GetDirtyMask() const { return m_DirtyMask; }
    double GetLastGlobalTime() const { return m_LastGlobalTime; }

    // The curve for bound curve index; none past the table.
    StateCurve GetCurve(size_t index) const
    {
        return m_Curves != nullptr && index < m_Curves->size() ? (*m_Curves)[index] : StateCurve();
    }
    // A clone shares its source's table until the next rebind gives every
    // state its own.
    const std::shared_ptr<StateCurveTable>& GetCurveTable() const { return m_Curves; }
    void SetCurveTable(const std::shared_ptr<StateCurveTable>& table) { m_Curves = table; }

    // The clip woke (clip given): every state of the list takes its range
    // and event flag again and rebinds. The clip dies (null): every state
    // loses it and the list is emptied.
    static void NotifyStates(AnimationClip* clip, AnimationClipStateList& states);

private:
    void UpdateEndTime();
    int32_t EventCount() const { return m_Clip != nullptr ? int32_t(m_Clip->m_Events.size()) : 0; }
    float EventTime(int32_t index) const { return m_Clip->m_Events[size_t(index)].time; }
    // The events of one advance in the given wrap mode, from the old
    // wrapped time to the new one.
    void FireLoopEvents(Tarvo::Component& target, float candidate, float newWrapped, double oldTime);
    void FirePingPongEvents(Tarvo::Component& target, double oldTime, float newWrapped);

    float m_Weight = 0.0f;
    float m_WrappedTime = 0.0f;
    double m_Time = 0.0;
    double m_LastGlobalTime = 0.0;
    int32_t m_Layer = 0;
    float m_Speed = 1.0f;
    float m_EffectiveSpeed = 1.0f;
    float m_EndTime = 0.0f;
    float m_FadeLength = 0.0f;
    float m_TargetWeight = 0.0f;
    uint16_t m_Flags = 0;
    int32_t m_EventIndex = -1;
    int32_t m_DirtyMask = kDirtyRebind | kDirtyResort;
    int32_t m_WrapMode = kWrapDefault;
    int32_t m_BlendMode = kBlendNormal;
    float m_FadeSpeed = 0.0f;
    float m_WrappedTimeAtStop = 0.0f;
    float m_StartTime = 0.0f;
    float m_StopTime = 0.0f;
    AnimationClip* m_Clip = nullptr;
    std::shared_ptr<StateCurveTable> m_Curves;
    IntrusiveListOwnedNode<AnimationState> m_ClipLink;
    core::string m_Name;
    core::string m_ParentName;
    // The state's script wrapper, kept while the state lives.
    ScriptingObjectHandle m_ScriptHandle;

public:
    ScriptingObjectHandle& GetScriptHandle() { return m_ScriptHandle; }
};
