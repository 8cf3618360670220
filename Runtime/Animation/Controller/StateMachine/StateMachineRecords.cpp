/*
 * Creates and destroys the heap records a state machine step works with: its scratch workspace and
 * its output. Creation either returns a complete record or undoes its partial work and returns
 * null, and it does so through the same destroy functions the caller uses later. The motion set
 * count inside a record tells how many slots exist, so it is written only once the arrays are
 * there.
 */
#include "Runtime/Animation/Controller/StateMachine/StateMachineRecords.h"

#include <algorithm>
#include "Runtime/Animation/Controller/BlendTree/BlendTreeRecords.h"
#include "Runtime/Animation/Controller/Constant/ControllerConstant.h"
#include "Runtime/Animation/Motus/Memory/RecordAllocation.h"

namespace motus
{
using memory::DeleteRecord;
using memory::NewArray;
using memory::NewRecord;

uint32_t LargestBlendTreeNodeCount(const StateMachineConstant& constant)
{
    uint32_t largest = 0;
    for (uint32_t s = 0; s < constant.m_StateCount; ++s)
    {
        const StateConstant* state = ElementOf(constant.m_StateConstantArray, constant.m_StateCount, s);
        if (state == nullptr)
            continue;
        for (uint32_t t = 0; t < state->m_BlendTreeCount; ++t)
            if (const BlendTreeConstant* tree = ElementOf(state->m_BlendTreeConstantArray, state->m_BlendTreeCount, t))
                largest = std::max(largest, tree->m_NodeCount);
    }
    // Trees of 3, 7 and 5 nodes give 7; a machine without trees gives 0.
    return largest;
}

StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t leafCapacity,
    const ValueArrayConstant* valueConstant, memory::Allocator& allocator)
{
    StateMachineWorkspace* workspace = NewRecord<StateMachineWorkspace>(allocator, 8);
    if (workspace == nullptr)
        return nullptr;
    workspace->m_ValueConstant = valueConstant;
    const uint32_t sets = constant.m_MotionSetCount;
    // A machine without motion sets gets a valid workspace with null arrays, not a failure.
    if (sets == 0)
        return workspace;
    workspace->m_BlendTreeInputs = NewArray<ParameterSource*>(allocator, sets);
    workspace->m_BlendTreeOutputs = NewArray<BlendTreeLeafList*>(allocator, sets);
    workspace->m_BlendTreeScratch = NewArray<BlendTreeWeightWorkspace*>(allocator, sets);
    bool allocated = workspace->m_BlendTreeInputs != nullptr && workspace->m_BlendTreeOutputs != nullptr && workspace->m_BlendTreeScratch != nullptr;
    // Until this is set the count is 0, so a failed array allocation makes the destroy function
    // skip the slot loop instead of indexing a null array.
    if (allocated)
        workspace->m_MotionSetCount = sets;
    const uint32_t nodes = LargestBlendTreeNodeCount(constant);
    for (uint32_t i = 0; allocated && i < sets; ++i)
    {
        ParameterSource* source = CreateParameterSource(allocator);
        workspace->m_BlendTreeInputs[i] = source;
        workspace->m_BlendTreeOutputs[i] = CreateBlendTreeLeafList(leafCapacity, allocator);
        workspace->m_BlendTreeScratch[i] = CreateBlendTreeWeightWorkspace(nodes, allocator);
        // A failure ends the loop after this set, but the cleanup below still visits all sets,
        // including slots that were not filled.
        allocated = source != nullptr && workspace->m_BlendTreeOutputs[i] != nullptr && workspace->m_BlendTreeScratch[i] != nullptr;
        if (source != nullptr)
            source->m_Constant = valueConstant;
    }
    if (!allocated)
    {
        DestroyStateMachineWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    for (uint32_t i = 0; i < workspace->m_MotionSetCount; ++i)
    {
        DestroyParameterSource(workspace->m_BlendTreeInputs[i], allocator);
        DestroyBlendTreeLeafList(workspace->m_BlendTreeOutputs[i], allocator);
        DestroyBlendTreeWeightWorkspace(workspace->m_BlendTreeScratch[i], allocator);
    }
    allocator.Deallocate(workspace->m_BlendTreeInputs);
    allocator.Deallocate(workspace->m_BlendTreeOutputs);
    allocator.Deallocate(workspace->m_BlendTreeScratch);
    // The record goes last, since the arrays are reached through it. The value layout it points to
    // is left to its owner.
    DeleteRecord(workspace, allocator);
}

StateMachineOutput* CreateStateMachineOutput(uint32_t motionSetCount, memory::Allocator& allocator)
{
    StateMachineOutput* output = NewRecord<StateMachineOutput>(allocator, 8);
    // One return serves two cases: null for a failed allocation, and a finished output without
    // slots for zero motion sets.
    if (output == nullptr || motionSetCount == 0)
        return output;
    output->m_StateMixers = NewArray<IMotionSetMixer*>(allocator, motionSetCount);
    if (output->m_StateMixers == nullptr)
    {
        DestroyStateMachineOutput(output, allocator);
        return nullptr;
    }
    output->m_MotionSetCount = motionSetCount;
    return output;
}

void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    // Frees the slot array only; the mixers in it are not destroyed here.
    allocator.Deallocate(output->m_StateMixers);
    DeleteRecord(output, allocator);
}
}
