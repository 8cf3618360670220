/*
 * Collects the writes of a tick as one pending value and turns it into the current state on
 * commit; the null control skips both steps.
 */
#include "Platform/InputKit/InputKitControl.h"

#include <cmath>

InputKitControl::InputKitControl(int32_t id, const char* name)
    : m_Id(id)
    , m_Name(name != nullptr ? name : "", kMemInput)
{
}

InputKitControl& InputKitControl::Null()
{
    static InputKitControl s_Null(0, "None");
    return s_Null;
}

void InputKitControl::SetValue(uint64_t tick, float value)
{
    if (IsNull())
        return;
    if (m_PendingTick != tick)
    {
        m_PendingTick = tick;
        m_PendingValue = value;
    }
    else if (std::fabs(value) > std::fabs(m_PendingValue))
    {
        m_PendingValue = value;
    }
}

bool InputKitControl::Commit(uint64_t tick)
{
    if (IsNull())
        return false;
    if (m_CommitTick == tick)
    {
        // A repeated commit rewinds to the state before the first one, but keeps the threshold,
        // which may have been set in between.
        const float threshold = m_State.threshold;
        m_State = m_StateBeforeCommit;
        m_State.threshold = threshold;
    }
    else
    {
        m_CommitTick = tick;
        m_StateBeforeCommit = m_State;
    }
    return m_State.Advance(m_PendingTick == tick ? m_PendingValue : 0.0f);
}
