// The animator's event window over a clip: which events a time step
// crossed, forward or backward, over wrapped loops.
#include <cmath>
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Clips/AnimationEventDelivery.h"

namespace
{
    // Loops the window spans: one, or one per wrap of a looping clip; below
    // one (a negative length) nothing fires.
    int32_t LoopCount(const AnimationClip& clip, float current, float length)
    {
        if (current >= length && clip.IsLooping() && length != 0.0f)
            return static_cast<int32_t>(std::floor(current / length)) + 1;
        return 1;
    }

    void Fire(AnimationEvent& event, const ClipEventWindow& window, Tarvo::Component& target)
    {
        FireAnimationEvent(event, target, nullptr, window.animatorStateInfo, window.animatorClipInfo);
    }

    void FireForward(AnimationClip& clip, const ClipEventWindow& window, Tarvo::Component& target, float length)
    {
        const int32_t loops = LoopCount(clip, window.currentTime, length);
        if (loops < 1)
            return;
        for (int32_t loop = 0; loop < loops; ++loop)
            for (AnimationEvent& event : clip.m_Events)
            {
                // The start of the loop being entered is the end of the
                // previous one: it fires there unless asked for.
                if (loop == loops - 1 && loops >= 2 && !window.fireZeroOnLastLoop && event.time == 0.0f)
                    continue;
                const float time = static_cast<float>(loop) * length + event.time;
                if (time > window.currentTime)
                    break;
                if (time > window.previousTime)
                    Fire(event, window, target);
            }
    }

    void FireBackward(AnimationClip& clip, const ClipEventWindow& window, Tarvo::Component& target, float length)
    {
        const int32_t loops = LoopCount(clip, window.currentTime, length);
        if (loops < 1)
            return;
        for (int32_t loop = 0; loop < loops; ++loop)
            for (size_t i = clip.m_Events.size(); i-- > 0;)
            {
                AnimationEvent& event = clip.m_Events[i];
                const float time = static_cast<float>(loop) * length + event.time;
                if (time >= window.currentTime && time < window.previousTime)
                    Fire(event, window, target);
                if (time <= window.currentTime)
                    break;
            }
    }
}

void AnimationClip::FireAnimationEvents(const ClipEventWindow& window, Tarvo::Component& target)
{
    AnimationClip& clip = *window.clip;
    const float length = clip.GetLength();
    if (window.currentTime > window.previousTime)
    {
        if (!std::signbit(window.speed))
            FireForward(clip, window, target, length);
    }
    else if (window.currentTime < window.previousTime)
        FireBackward(clip, window, target, length);
}
