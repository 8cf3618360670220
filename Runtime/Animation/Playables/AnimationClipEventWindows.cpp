// The clip playable's event window of one time step: the clip times of the
// previous and the current playable time, carried across whole cycles so
// the events of every crossed loop fire, opened slightly before the start on
// the first frame and closed at a controller state's exit point.
#include <cmath>
#include <cstring>
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Clips/AnimationEventDelivery.h"
#include "Runtime/Animation/Clips/Evaluation/ClipTime.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"
#include "Runtime/Animation/Controller/Memory/StateMachineMemory.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"

using namespace motus;

namespace
{
// The speed modifier is the seventh field of the animator state record.
const size_t kStateInfoSpeedOffset = 24;

struct ClipTimeAndCycle
{
    float time;
    float cycle;
};

ClipTimeAndCycle EventClipTime(const ClipMuscleConstant& constant, bool loop, bool negative, float normalized, float cycleOffset, float speed)
{
    float position = 0.0f;
    float cycle = 0.0f;
    const float time = NormalizeClipTime(loop, position, cycle, negative, normalized, constant.m_StartTime, constant.m_StopTime,
        constant.m_CycleOffset + cycleOffset, speed);
    return {time, cycle};
}
}

void AnimationClipPlayable::CollectEventWindows(dynamic_array<ClipEventWindow>& windows, float weight)
{
    if (m_Clip == nullptr || !IsBound() || m_Memory.constant == nullptr || m_Clip->m_Events.empty() || m_PlayPhase == 0)
        return;
    if (weight <= 0.0f && (m_EventFlags & (kClipEventFirstFrame | kClipEventExitPoint)) == 0)
        return;
    const ClipMuscleConstant& constant = *m_Memory.constant;
    ClipEventWindow window;
    window.clip = m_Clip;
    memcpy(window.animatorStateInfo, m_AnimatorStateInfo, sizeof(window.animatorStateInfo));
    const int32_t instanceID = m_Clip->GetInstanceID();
    memcpy(window.animatorClipInfo, &instanceID, sizeof(instanceID));
    memcpy(window.animatorClipInfo + sizeof(instanceID), &weight, sizeof(weight));
    window.fireZeroOnLastLoop = true;

    float speedModifier = 1.0f;
    if (m_StateContext != nullptr)
        memcpy(&speedModifier, m_AnimatorStateInfo + kStateInfoSpeedOffset, sizeof(speedModifier));
    window.speed = speedModifier * m_SpeedMultiplier;

    float length = m_Clip->GetLength();
    if (length == 0.0f)
        length = 1.0f;
    const float time = float(GetTime());
    const bool loop = constant.m_LoopTime;
    ClipTimeAndCycle current = EventClipTime(constant, loop, time < 0.0f, time / length, m_CycleOffset, m_SpeedMultiplier);
    ClipTimeAndCycle previous = EventClipTime(constant, loop, m_PreviousTime < 0.0f, m_PreviousTime / length, m_CycleOffset, m_SpeedMultiplier);
    if (current.cycle > previous.cycle && window.speed > 0.0f)
        current.time += length * (current.cycle - previous.cycle);
    else if (current.cycle < previous.cycle && window.speed < 0.0f)
        current.time -= length * (previous.cycle - current.cycle);

    if ((m_EventFlags & kClipEventFirstFrame) != 0)
        previous.time += std::signbit(window.speed) ? 0.000001f : -0.000001f;
    else if ((m_EventFlags & kClipEventExitPoint) != 0 && loop && m_StateContext != nullptr)
    {
        // The state left at the end of its transition: from where the
        // transition started, its duration on (seconds for a fixed one).
        const float exit = m_StateContext->m_TransitionStartTime;
        ClipTimeAndCycle end = EventClipTime(constant, true, exit < 0.0f, exit, m_CycleOffset, m_SpeedMultiplier);
        if (end.cycle != 0.0f && end.time == 0.0f)
            end.time += length;
        const float duration = m_StateContext->m_TransitionDuration;
        end.time += m_StateContext->m_FixedTransition ? duration : duration * length;
        if (current.time >= end.time)
        {
            current.time = end.time;
            const float whole = end.time / length;
            if (whole == std::floor(whole))
                window.fireZeroOnLastLoop = false;
            previous.time = std::fmin(previous.time, current.time);
        }
    }
    window.currentTime = current.time;
    window.previousTime = previous.time;
    windows.push_back(window);
}
