/*
 * Advances one clip's playback: an update turns global time into a step, moves the unwrapped time,
 * derives the wrapped time for the wrap mode, fires the events passed and then runs the weight
 * fade. Events are tracked by an index plus a cursor state. Setters that move, stop or reverse the
 * state mark the cursor for reseek, and the firing loop reads that mark after a handler returns to
 * learn what the handler did. Clips reach their states through a linked list, which carries range
 * and event changes to them.
 */
#include "Runtime/Animation/Legacy/AnimationState.h"

#include <cmath>
#include <limits>
#include "Runtime/Animation/Clips/AnimationEventDelivery.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/TrackedObjectWrappers.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
// Zero has a sign of its own, so going from moving to paused counts as a change of direction in
// SetSpeed and FireEvents.
int32_t SignOf(float value)
{
    return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0);
}

// The ping-pong phase a time lies in: 0 the first forward pass, 1 the
// first backward one, negative before the start.
int64_t PingPongPhase(double time, float start, float stop)
{
    const double x = (time - start) / double(stop - start);
    // The cast truncates toward zero, so nearly one is taken off negatives to round them down:
    // -0.5 becomes -1.49999994 and gives -1, and exactly -1.0 still gives -1.
    return x < 0.0 ? int64_t(x - 0.99999994) : int64_t(x);
}

// How an event's unwrapped time is found in a ping-pong phase: even phases
// run forward from the start, odd ones backward from the stop.
struct PhaseWindow
{
    bool reversed;
    float reference;
    double offset;
};

PhaseWindow PhaseWindowOf(int64_t phase, float start, float stop)
{
    // The remainder of a negative odd phase is -1, so the test is against zero, not one.
    const bool odd = (phase % 2) != 0;
    // For a clip from 0 to 2, phase 1 gives reference 2 and offset 2, so an event at 1.5 has the
    // unwrapped time 2 - (1.5 - 2) = 2.5.
    return PhaseWindow{ odd, odd ? stop : start, double(start) + double(phase) * double(stop - start) };
}
}

float WrapTime(float start, float stop, int32_t mode, float time)
{
    // The test is strict: a time equal to either end goes on to the switch, where loop mode turns
    // the stop into the start.
    if (start < time && time < stop)
        return time;
    const float clamped = time >= stop ? stop : start;
    const float length = stop - start;
    switch (mode)
    {
        case kWrapOnce:
        case kWrapHoldEnd:
            return clamped;
        case kWrapLoop:
            // A clip without length has no cycle: it stays at its start.
            if (length <= 0.0f)
                return start;
            // Floor rounds down for negative times too. In a range from 0 to 2, 5 gives 5 - 4 = 1
            // and -0.5 gives -0.5 + 2 = 1.5.
            return start + ((time - start) - length * std::floor((time - start) / length));
        case kWrapPingPong:
        {
            if (length <= 0.0f)
                return start;
            // Over one there-and-back cycle x runs from -length to length, and its size is the
            // distance from the stop. In a range from 0 to 2, time 3 gives x = 1 and the result 1.
            const float x = (time - start) - 2.0f * length * std::floor((time - start) / (2.0f * length)) - length;
            return start + (length - std::fabs(x));
        }
        // kWrapDefault ends up here as well, so its time runs past both ends unclamped.
        default:
            return time;
    }
}

AnimationState::AnimationState() : m_ClipLink(this)
{
}

AnimationState::~AnimationState()
{
    // Script calls on the wrapper raise from now on.
    Scripting::ReleaseTrackedObjectWrapper(m_ScriptHandle);
    m_Clip = nullptr;
    // Without this, NotifyStates could reach a destroyed state through the clip's list.
    m_ClipLink.RemoveFromList();
}

void AnimationState::Init(const core::string& name, AnimationClip* clip, int32_t wrapMode, bool isClone, double time)
{
    m_Clip = clip;
    SetFlag(kStateIsClone, isClone);
    SetFlag(kStateHasEvents, false);
    m_Name = name;
    if (clip != nullptr)
    {
        const std::pair<float, float> range = clip->GetRange();
        m_StartTime = range.first;
        m_StopTime = range.second;
        clip->GetStateList().push_front(m_ClipLink);
        SetFlag(kStateHasEvents, !clip->m_Events.empty());
    }
    m_BlendMode = kBlendNormal;
    m_Weight = 0.0f;
    m_WrappedTime = 0.0f;
    m_Time = 0.0;
    m_FadeLength = 0.0f;
    m_EventIndex = -1;
    m_LastGlobalTime = time;
    m_Layer = 0;
    m_Speed = 1.0f;
    m_EffectiveSpeed = 1.0f;
    const uint16_t kept = kStateOwnsCurves | kStateHasEvents | kStateIsClone;
    m_Flags = uint16_t((m_Flags & (kept | 0xF800)) | kEventCursorReseek);
    // Must follow the range and the speed, because the wrapped time and the end time are derived
    // from them.
    SetWrapMode(wrapMode);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(m_StartTime, m_StopTime, m_WrapMode, 0.0f);
    SetEventCursor(kEventCursorReseek);
    m_DirtyMask = kDirtyRebind | kDirtyResort;
}

void AnimationState::Stop()
{
    // Tested before the enabled flag is cleared below; a state that is already disabled is not
    // marked for deletion.
    if (HasFlag(kStateEnabled) && HasFlag(kStateDestroyWhenStopped))
        SetFlag(kStateDeletePending, true);
    SetFlag(kStateEnabled | kStateFading | kStateStopWhenFaded, false);
    m_Time = 0.0;
    // The unwrapped time returns to 0, not to the clip's start. For a clip from 1 to 3 in
    // kWrapOnce the wrapped time becomes 1.
    m_WrappedTime = WrapTime(m_StartTime, m_StopTime, m_WrapMode, 0.0f);
    SetEventCursor(kEventCursorReseek);
}

void AnimationState::SetEnabled(bool enabled)
{
    // The clock restarts only on the change from off to on, so time spent disabled is not played
    // back as one large step.
    if (enabled && !IsEnabled())
    {
        const TimeManager* time = GetTimeManager();
        m_LastGlobalTime = time != nullptr ? time->GetCurTime() : 0.0;
    }
    SetFlag(kStateEnabled, enabled);
}

void AnimationState::SetTime(double time)
{
    m_Time = time;
    m_WrappedTime = WrapTime(m_StartTime, m_StopTime, m_WrapMode, float(time));
    SetEventCursor(kEventCursorReseek);
}

void AnimationState::SetWrapMode(int32_t mode)
{
    m_WrapMode = mode;
    m_WrappedTime = WrapTime(m_StartTime, m_StopTime, mode, float(m_Time));
    UpdateEndTime();
}

void AnimationState::UpdateEndTime()
{
    // Only these two modes have an end, which UpdateFading uses to start the automatic fade-out;
    // it is the start when playing backward.
    if (m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce)
        m_EndTime = m_Speed < 0.0f ? m_StartTime : m_StopTime;
    else
        m_EndTime = m_Speed >= 0.0f ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

void AnimationState::SetSpeed(float speed)
{
    // A paused cursor rests on an event that has already fired, so resuming steps past it instead
    // of firing it again. In an odd ping-pong phase the clip position moves against the speed, so
    // the step is flipped: in a clip from 0 to 2 at time 3, speed 1 moves to the previous event.
    if (GetEventCursor() == kEventCursorPaused && speed != 0.0f)
    {
        int32_t direction = SignOf(speed);
        const float length = m_StopTime - m_StartTime;
        if (m_WrapMode == kWrapPingPong && length > 0.0f && (int64_t(std::floor((m_Time - m_StartTime) / length)) % 2) != 0)
            direction = -direction;
        SetEventCursor(kEventCursorValid);
        m_EventIndex += direction > 0 ? 1 : -1;
    }
    else if (SignOf(speed) != SignOf(m_Speed))
        SetEventCursor(kEventCursorReseek);
    m_Speed = speed;
    m_EffectiveSpeed = speed;
    UpdateEndTime();
}

void AnimationState::SetupFade(bool stopWhenFaded, float targetWeight, float fadeLength)
{
    // Weight change per second: from 0 to 1 in 0.5 seconds gives 2. Very short lengths use a huge
    // factor instead of dividing by almost zero.
    const float candidate = fadeLength > 0.001f ? (targetWeight - m_Weight) / fadeLength : (targetWeight - m_Weight) * 100000.0f;
    // Repeating a fade to the same target never slows it down. Half way to 1 at speed 2, a new 0.5
    // second request would give only 1, so 2 is kept.
    const bool keepFaster = IsFading() && std::fabs(m_TargetWeight - targetWeight) <= 0.0001f && std::fabs(m_FadeSpeed) > std::fabs(candidate);
    if (!keepFaster)
        m_FadeSpeed = candidate;
    // A weight already at its target gives speed 0, and ApplyFade's strict comparisons would never
    // see it cross. The large speed lets the fade complete.
    if (std::fabs(m_FadeSpeed) <= 0.0001f)
        m_FadeSpeed = 100000.0f;
    m_TargetWeight = targetWeight;
    SetFlag(kStateFading | kStateStopWhenFaded | kStateAutoFadeStarted, false);
    SetFlag(kStateStopWhenFaded, stopWhenFaded);
    SetFlag(kStateFading, true);
}

// Returns true only when the finished fade also stopped the state; a fade that merely reaches its
// target returns false.
bool AnimationState::ApplyFade(bool instant, float deltaTime)
{
    m_Weight += m_FadeSpeed * deltaTime;
    const bool complete = instant || (m_FadeSpeed > 0.0f && m_Weight > m_TargetWeight) || (m_FadeSpeed <= 0.0f && m_Weight < m_TargetWeight);
    if (!complete)
        return false;
    m_Weight = m_TargetWeight;
    SetFlag(kStateFading | kStateAutoFadeStarted, false);
    if (!HasFlag(kStateStopWhenFaded))
        return false;
    // Saved first, because Stop resets the wrapped time.
    m_WrappedTimeAtStop = m_WrappedTime;
    Stop();
    return true;
}

bool AnimationState::UpdateFading(float deltaTime)
{
    if (!HasFlag(kStateAutoFadeStarted) && (m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce))
    {
        const double end = m_EndTime;
        // How far the time is inside the closing fade window, in either direction. With end 2,
        // fade length 0.5 and time 1.6 it is 0.1, and the fade is advanced by that amount at once.
        const float overshoot = float(m_Speed >= 0.0f ? m_Time - (end - m_FadeLength) : (end + m_FadeLength) - m_Time);
        if (overshoot > 0.0f)
        {
            SetupFade(true, 0.0f, m_FadeLength);
            // Set after SetupFade, which clears this flag; it keeps later updates from starting
            // the fade-out again.
            SetFlag(kStateAutoFadeStarted, true);
            const bool stopped = ApplyFade(m_FadeLength == 0.0f, overshoot);
            return IsFading() ? ApplyFade(false, deltaTime) : stopped;
        }
    }
    return IsFading() ? ApplyFade(false, deltaTime) : false;
}

bool AnimationState::UpdateAnimation(Tarvo::Component& target, double now)
{
    const float delta = float(now - m_LastGlobalTime);
    m_LastGlobalTime = now;
    const float step = delta * m_EffectiveSpeed;
    if (step == 0.0f)
        return UpdateFading(delta);

    const double oldTime = m_Time;
    const float oldWrapped = m_WrappedTime;
    // Only the unwrapped time moves before the events fire. The wrapped time keeps its old value
    // until the end, since a reseek in FireEvents searches from it.
    m_Time += step;
    const float candidate = oldWrapped + step;
    const float start = m_StartTime;
    const float stop = m_StopTime;
    const bool events = HasFlag(kStateHasEvents);
    float newWrapped = candidate;
    switch (m_WrapMode)
    {
        case kWrapDefault:
            if (events)
                FireEvents(m_EffectiveSpeed >= 0.0f, target, false, candidate, start, start);
            break;
        case kWrapOnce:
        case kWrapHoldEnd:
            // Only the wrapped time is clamped; the unwrapped time goes on past the end.
            newWrapped = m_Time < start ? start : (m_Time > stop ? stop : float(m_Time));
            if (events)
                FireEvents(m_EffectiveSpeed >= 0.0f, target, false, float(m_Time), start, start);
            break;
        case kWrapLoop:
            if (candidate >= stop || candidate < start)
            {
                const double length = double(stop) - double(start);
                newWrapped = length > 0.0 ? float(start + (m_Time - start) - length * std::floor((m_Time - start) / length)) : start;
            }
            if (events)
                FireLoopEvents(target, candidate, newWrapped, oldTime);
            break;
        case kWrapPingPong:
            newWrapped = WrapTime(start, stop, kWrapPingPong, float(m_Time));
            // A clip without length would make the phase calculation divide by zero.
            if (events && stop > start)
                FirePingPongEvents(target, oldTime, newWrapped);
            break;
        default:
            ErrorString("Unknown wrapMode");
            break;
    }
    // A different value means a handler, or FireEvents on a reversal, has repositioned the state,
    // and that position must stand.
    if (m_WrappedTime == oldWrapped)
        m_WrappedTime = newWrapped;
    return UpdateFading(delta);
}

void AnimationState::FireLoopEvents(Tarvo::Component& target, float candidate, float newWrapped, double oldTime)
{
    const float start = m_StartTime;
    // The unwrapped time at which the current cycle began: time 5.5 with wrapped time 1.5 and
    // start 0 gives 4. FireEvents needs it to turn an event's time back into an unwrapped one.
    const double oldCycle = oldTime - (double(m_WrappedTime) - start);
    const double newCycle = m_Time - (double(newWrapped) - start);
    if (candidate >= m_StopTime)
    {
        if (!FireEvents(true, target, false, m_StopTime, start, oldCycle))
            return;
        // Set by hand rather than by reseeking, because the wrapped time still holds the position
        // before the wrap.
        m_EventIndex = 0;
        SetEventCursor(kEventCursorValid);
        FireEvents(true, target, false, newWrapped, start, newCycle);
    }
    else if (candidate < start)
    {
        if (!FireEvents(false, target, false, start, start, oldCycle))
            return;
        m_EventIndex = EventCount() - 1;
        SetEventCursor(kEventCursorValid);
        FireEvents(false, target, false, newWrapped, start, newCycle);
    }
    else
        FireEvents(m_EffectiveSpeed >= 0.0f, target, false, newWrapped, start, oldCycle);
}

void AnimationState::FirePingPongEvents(Tarvo::Component& target, double oldTime, float newWrapped)
{
    const float start = m_StartTime;
    const float stop = m_StopTime;
    const int64_t oldPhase = PingPongPhase(oldTime, start, stop);
    const int64_t newPhase = PingPongPhase(m_Time, start, stop);
    const bool odd = (newPhase % 2) != 0;
    // True when the clip position rises in the new phase; odd phases invert the speed's sign.
    // After a phase change, falling means the turn was at the stop: in a clip from 0 to 2, going
    // from 1.8 to 2.4 fires up to 2, then down to 1.6.
    const bool forward = odd ? m_EffectiveSpeed < 0.0f : m_EffectiveSpeed >= 0.0f;
    const PhaseWindow before = PhaseWindowOf(oldPhase, start, stop);
    const PhaseWindow after = PhaseWindowOf(newPhase, start, stop);
    if (oldPhase == newPhase)
    {
        FireEvents(forward, target, after.reversed, newWrapped, after.reference, after.offset);
        return;
    }
    const int32_t count = EventCount();
    if (!forward)
    {
        // Turned at the stop: the events up to it, then back down.
        if (!FireEvents(true, target, before.reversed, stop, before.reference, before.offset))
            return;
        // An event exactly at the stop has just fired on the way up, so the way down begins with
        // the one before it.
        m_EventIndex = count - 1;
        if (count > 0 && EventTime(count - 1) == stop)
            --m_EventIndex;
        SetEventCursor(kEventCursorValid);
        FireEvents(false, target, after.reversed, newWrapped, after.reference, after.offset);
    }
    else
    {
        // Turned at the start: the events down to it, then up again.
        if (!FireEvents(false, target, before.reversed, start, before.reference, before.offset))
            return;
        // The same rule at the other end: an event exactly at the start is not fired a second
        // time.
        m_EventIndex = 0;
        if (count > 0 && EventTime(0) == start)
            ++m_EventIndex;
        SetEventCursor(kEventCursorValid);
        FireEvents(true, target, after.reversed, newWrapped, after.reference, after.offset);
    }
}

// Fires events from the cursor up to and including toTime, which is a clip position. Returns false
// once a handler has moved, stopped, paused or reversed the state, and the callers then fire
// nothing more in this update.
bool AnimationState::FireEvents(bool forward, Tarvo::Component& target, bool reversedOffset, float toTime, float referenceTime, double offsetTime)
{
    const int32_t count = EventCount();
    if (GetEventCursor() == kEventCursorReseek)
    {
        int32_t found = -1;
        for (int32_t i = 0; i < count && forward && found < 0; ++i)
        {
            // The search includes the current position: with events at 0.5, 1.0 and 1.5 and
            // wrapped time 1.0, both directions pick index 1.
            if (EventTime(i) >= m_WrappedTime)
                found = i;
        }
        for (int32_t i = count - 1; i >= 0 && !forward && found < 0; --i)
        {
            if (EventTime(i) <= m_WrappedTime)
                found = i;
        }
        if (found >= 0)
        {
            m_EventIndex = found;
            SetEventCursor(kEventCursorValid);
        }
        else
            SetEventCursor(kEventCursorExhausted);
    }
    if (m_EventIndex < 0)
        return true;
    const int32_t firingSign = SignOf(m_EffectiveSpeed);
    while (m_EventIndex >= 0 && m_EventIndex < EventCount())
    {
        AnimationEvent& event = m_Clip->m_Events[size_t(m_EventIndex)];
        // Copied before the handler runs, so the code after the call does not read the event
        // again.
        const float eventTime = event.time;
        if (forward ? eventTime > toTime : eventTime < toTime)
            return true;
        const float wrappedBefore = m_WrappedTime;
        FireAnimationEvent(event, target, this, nullptr, nullptr);
        if (GetEventCursor() == kEventCursorReseek)
        {
            // Only a reversal (or a pause) keeps the state on the event;
            // anything else the handler did stands as it left it.
            if (SignOf(m_EffectiveSpeed) == firingSign || m_WrappedTime != wrappedBefore)
                return false;
            // Puts the state exactly on the event, undoing the part of the step beyond it; odd
            // phases count time the other way.
            const double since = double(eventTime) - referenceTime;
            m_Time = reversedOffset ? offsetTime - since : offsetTime + since;
            m_WrappedTime = eventTime;
            if (m_EffectiveSpeed == 0.0f)
                SetEventCursor(kEventCursorPaused);
            else
            {
                // The event has fired, so the new direction goes on with its neighbour on the side
                // playback came from.
                m_EventIndex -= forward ? 1 : -1;
                SetEventCursor(kEventCursorValid);
            }
            return false;
        }
        m_EventIndex += forward ? 1 : -1;
        if (m_EventIndex < 0)
            return true;
    }
    return true;
}

// Marks the clip's states for rebinding and refreshes their range and event flag; a null clip
// detaches them instead.
void AnimationState::NotifyStates(AnimationClip* clip, AnimationClipStateList& states)
{
    for (IntrusiveListOwnedNode<AnimationState>& node : states)
    {
        AnimationState& state = *node.GetOwner();
        state.m_DirtyMask |= kDirtyRebind;
        if (clip != nullptr)
        {
            const std::pair<float, float> range = clip->GetRange();
            state.m_StartTime = range.first;
            state.m_StopTime = range.second;
            state.SetFlag(kStateHasEvents, !clip->m_Events.empty());
        }
        else
        {
            state.m_Clip = nullptr;
            state.SetFlag(kStateHasEvents, false);
        }
    }
    // Done after the loop, since clearing the list inside it would break the iteration.
    if (clip == nullptr)
        states.clear();
}
