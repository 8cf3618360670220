/*
 * Answers index and lookup questions about a state machine's constant data and its memory, without
 * changing either. Indices go through ElementOf with the matching count, so callers get null for a
 * missing entry and must test for it.
 */
#include "Runtime/Animation/Controller/StateMachine/StateMachineQueries.h"

#include "Runtime/Animation/Controller/Memory/StateMachineMemory.h"
#include "Runtime/Animation/Controller/StateMachine/StateMachinePlayables.h"
#include "Runtime/Animation/Controller/StateMachine/StateMachineRecords.h"

namespace motus
{
int32_t FindStateIndex(const StateMachineConstant& constant, uint32_t id)
{
    for (uint32_t i = 0; i < constant.m_StateCount; ++i)
    {
        const StateConstant* state = GetState(constant, i);
        // The lowest index wins, whichever of the three ids matched: a name match on state 1 beats
        // a full path match on state 4.
        if (state != nullptr && (state->m_FullPathID == id || state->m_PathID == id || state->m_NameID == id))
            return int32_t(i);
    }
    return -1;
}

const TransitionConstant* GetRunningTransition(const StateMachineConstant& constant, const StateMachineMemory& memory)
{
    // Tested before the source, because an idle machine and a goto jump also leave the source at
    // -1, which IsAnyStateTransition alone takes for an any-state transition.
    if (memory.m_TransitionIndex < 0)
        return nullptr;
    const uint32_t index = uint32_t(memory.m_TransitionIndex);
    if (IsAnyStateTransition(memory))
        return ElementOf(constant.m_AnyStateTransitionConstantArray, constant.m_AnyStateTransitionCount, index);
    const StateConstant* source = GetState(constant, uint32_t(memory.m_TransitionSourceStateIndex));
    return source != nullptr ? ElementOf(source->m_TransitionConstantArray, source->m_TransitionCount, index) : nullptr;
}

bool IsAnyStateTransition(const StateMachineMemory& memory)
{
    return memory.m_TransitionSourceStateIndex == -1;
}

const BlendTreeConstant* GetStateBlendTree(const StateConstant& state, uint32_t motionSet)
{
    if (motionSet >= state.m_BlendTreeIndexCount)
        return nullptr;
    const int32_t index = state.m_BlendTreeConstantIndexArray.Get()[motionSet];
    // A negative entry means the state has no tree for this motion set.
    return index >= 0 ? ElementOf(state.m_BlendTreeConstantArray, state.m_BlendTreeCount, uint32_t(index)) : nullptr;
}

bool IsBehaviourSenderInvalid(const StateMachineInput& input)
{
    return input.m_BehaviourSender != nullptr && !input.m_BehaviourSender->IsValid();
}

const StateConstant* GetState(const StateMachineConstant& constant, uint32_t i)
{
    return ElementOf(constant.m_StateConstantArray, constant.m_StateCount, i);
}
}
