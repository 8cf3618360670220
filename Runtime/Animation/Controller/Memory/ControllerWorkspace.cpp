/*
 * Builds and frees the scratch space that evaluating a controller needs, sized from the constant.
 * Each state machine gets an output and a workspace of its own, while the motion set scratch and
 * the trigger flags are allocated once for the controller. A single flag, allocated, carries
 * success through the steps, and a failure anywhere ends in one destroy call that frees what was
 * made so far.
 */
#include "Runtime/Animation/Controller/Memory/ControllerWorkspace.h"

#include <algorithm>
#include "Runtime/Animation/Controller/Constant/ControllerConstant.h"
#include "Runtime/Animation/Controller/StateMachine/StateMachineRecords.h"
#include "Runtime/Animation/Motus/Memory/RecordAllocation.h"

namespace motus
{
using memory::NewArray;

ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& constant, memory::Allocator& allocator)
{
    ControllerWorkspace* workspace = memory::NewRecord<ControllerWorkspace>(allocator, 8);
    if (workspace == nullptr)
        return nullptr;
    const uint32_t machines = constant.m_StateMachineCount;
    workspace->m_StateMachineWorkspaces = NewArray<StateMachineWorkspace*>(allocator, machines);
    workspace->m_StateMachineOutputs = NewArray<StateMachineOutput*>(allocator, machines);
    // Null arrays are expected when there are no machines, so that case must not count as a
    // failure.
    bool allocated = machines == 0 || (workspace->m_StateMachineWorkspaces != nullptr && workspace->m_StateMachineOutputs != nullptr);
    // The count is stored only when both arrays exist, because destroying indexes both of them up
    // to that count.
    if (allocated)
        workspace->m_StateMachineCount = machines;
    // One scratch array serves all machines, so the largest count decides: machines with 2 and 3
    // motion sets need 3 entries.
    uint32_t largestMotionSetCount = 0;
    for (uint32_t m = 0; m < machines; ++m)
        if (const StateMachineConstant* machine = ElementOf(constant.m_StateMachineArray, machines, m))
            largestMotionSetCount = std::max(largestMotionSetCount, machine->m_MotionSetCount);
    workspace->m_MotionSetScratch = NewArray<uint32_t>(allocator, largestMotionSetCount, 4);
    allocated = allocated && (largestMotionSetCount == 0 || workspace->m_MotionSetScratch != nullptr);
    const ValueArrayConstant* values = constant.m_Values.Get();
    const StateMachineConstant kNoMachine;
    // Stops at the first failure. A machine that is null in the constant is built from the empty
    // one, so that every index has its records.
    for (uint32_t m = 0; allocated && m < machines; ++m)
    {
        const StateMachineConstant* found = ElementOf(constant.m_StateMachineArray, machines, m);
        const StateMachineConstant& machine = found != nullptr ? *found : kNoMachine;
        workspace->m_StateMachineOutputs[m] = CreateStateMachineOutput(machine.m_MotionSetCount, allocator);
        StateMachineWorkspace* machineWorkspace = CreateStateMachineWorkspace(machine, LargestBlendTreeNodeCount(machine), values, allocator);
        // Stored before the result is tested, so that if only one of the two records was made, the
        // destroy call still finds it.
        workspace->m_StateMachineWorkspaces[m] = machineWorkspace;
        allocated = workspace->m_StateMachineOutputs[m] != nullptr && machineWorkspace != nullptr;
    }
    // Each trigger marks its own flag, so the bools' count of the layout is
    // what the steps index.
    const uint32_t flags = CountValueTypes(values).bools;
    // Attempted even after an earlier failure. The pointer is already in the workspace, so the
    // destroy call frees it in that case too.
    workspace->m_TriggerFlags = NewArray<uint8_t>(allocator, flags, 1);
    allocated = allocated && (flags == 0 || workspace->m_TriggerFlags != nullptr);
    // Reached only when every machine has a workspace, so the loop may dereference each one. They
    // borrow the flag array and the controller's workspace frees it once.
    if (allocated)
    {
        workspace->m_TriggerFlagCount = flags;
        for (uint32_t m = 0; m < machines; ++m)
            workspace->m_StateMachineWorkspaces[m]->m_TriggerFlags = workspace->m_TriggerFlags;
    }
    if (!allocated)
    {
        DestroyControllerWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // The records of each machine go before the two arrays that hold their pointers.
    for (uint32_t m = 0; m < workspace->m_StateMachineCount; ++m)
    {
        DestroyStateMachineOutput(workspace->m_StateMachineOutputs[m], allocator);
        DestroyStateMachineWorkspace(workspace->m_StateMachineWorkspaces[m], allocator);
    }
    allocator.Deallocate(workspace->m_MotionSetScratch);
    allocator.Deallocate(workspace->m_TriggerFlags);
    allocator.Deallocate(workspace->m_StateMachineWorkspaces);
    allocator.Deallocate(workspace->m_StateMachineOutputs);
    memory::DeleteRecord(workspace, allocator);
}
}
