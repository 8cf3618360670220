/*
 * Evaluates conditions against the controller values and decides whether a transition fires.
 * TestTransition looks at the exit time first and goes on to the condition list only when that
 * time was crossed or none is set. AllConditionsTrue walks the list and EvaluateCondition settles
 * one entry. Testing changes nothing, so a caller can try several transitions and use
 * MarkConsumedTriggers just for the one it takes.
 */
#include "Runtime/Animation/Controller/StateMachine/TransitionConditions.h"

#include <cmath>
#include "Runtime/Animation/Controller/Parameters/ControllerParameters.h"
#include "Runtime/Animation/Motus/ValueArray/ValueType.h"

namespace motus
{
namespace
{
    enum ConditionMode : uint32_t
    {
        kIfTrue = 1,
        kIfFalse = 2,
        kGreater = 3,
        kLess = 4,
        kEquals = 6,
        kNotEqual = 7
    };
}

bool EvaluateCondition(const ConditionConstant& condition, const ValueArrayConstant* layout, const ValueArray* values)
{
    // Null values leave the entry null, so the condition is false before anything is read.
    const ValueConstant* entry = values != nullptr ? FindParameter(layout, condition.m_EventID) : nullptr;
    if (entry == nullptr)
        return false;
    const uint32_t mode = condition.m_ConditionMode;
    const float threshold = condition.m_EventThreshold;
    switch (entry->m_Type)
    {
        case kIntType:
        {
            int32_t value = 0;
            if (!ReadIntParameter(entry, *values, value))
                return false;
            // Compared as float so that a fractional threshold works: 3 is greater than 2.5. Above
            // 2^24 neighbouring ints can share a float, so 16777217 equals a threshold of
            // 16777216.
            const float asFloat = float(value);
            return (mode == kEquals && asFloat == threshold) || (mode == kNotEqual && asFloat != threshold) || (mode == kGreater && asFloat > threshold)
                || (mode == kLess && asFloat < threshold);
        }
        case kBoolType:
        case kTriggerType:
        {
            bool value = false;
            return ReadBoolParameter(entry, *values, value) && ((mode == kIfTrue && value) || (mode == kIfFalse && !value));
        }
        case kFloatType:
        {
            float value = 0.0f;
            return ReadFloatParameter(entry, *values, value) && ((mode == kGreater && value > threshold) || (mode == kLess && value < threshold));
        }
        default:
            return false;
    }
}

bool AllConditionsTrue(const OffsetPtr<OffsetPtr<ConditionConstant> >& conditions, uint32_t count, const ValueArrayConstant* layout,
    const ValueArray* values)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const ConditionConstant* condition = ElementOf(conditions, count, i);
        // A null entry blocks the transition instead of being skipped.
        if (condition == nullptr || !EvaluateCondition(*condition, layout, values))
            return false;
    }
    return true;
}

void MarkConsumedTriggers(const OffsetPtr<OffsetPtr<ConditionConstant> >& conditions, uint32_t count, const ValueArrayConstant* layout,
    uint8_t* flags, uint32_t flagCount)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const ConditionConstant* condition = ElementOf(conditions, count, i);
        // Only a trigger required to be set is used up; one tested for being unset is left alone.
        if (condition == nullptr || condition->m_ConditionMode != kIfTrue)
            continue;
        const ValueConstant* entry = FindParameter(layout, condition->m_EventID);
        if (entry != nullptr && entry->m_Type == kTriggerType && entry->m_Index < flagCount)
            flags[entry->m_Index] = 1;
    }
}

TransitionTest TestTransition(const TransitionConstant& transition, float currentTime, float previousTime, const ValueArrayConstant* layout,
    const ValueArray* values)
{
    TransitionTest test;
    // With neither exit time nor conditions this stays false, so the empty list, which counts as
    // true, cannot fire the transition.
    test.m_Fires = transition.m_ConditionCount != 0;
    if (transition.m_HasExitTime)
    {
        test.m_Fires = false;
        const float exit = transition.m_ExitTime;
        const float c = currentTime;
        const float p = previousTime;
        if (exit > 1.0f)
        {
            if (p < exit && exit <= c)
                test = TransitionTest{ true, c - exit };
        }
        else
        {
            // An exit time within the loop fires in the loop the previous
            // time was in, or else in the one the current time reached.
            const float ip = std::trunc(p);
            const float ic = std::trunc(c);
            // The lower bound is strict and the upper one inclusive, so a time landing exactly on
            // the exit time fires in that step and not again in the next. An exit time of 1 is
            // handled here too: 0.95 to 1.05 fires with 0.05 over.
            if (p - ip < exit && exit <= c - ip)
                test = TransitionTest{ true, c - ip - exit };
            else if (ip != ic && p - ic < exit && exit <= c - ic)
                test = TransitionTest{ true, c - ic - exit };
        }
        if (!test.m_Fires)
            return test;
    }
    // Failing conditions leave m_Overshoot as it was set, so it has meaning only while m_Fires is
    // true.
    if (test.m_Fires && !AllConditionsTrue(transition.m_ConditionConstantArray, transition.m_ConditionCount, layout, values))
        test.m_Fires = false;
    return test;
}
}
