/*
 * Creates and frees the record one state machine carries between steps; its weight array is a
 * second allocation, so creation can fail halfway and destruction releases two blocks.
 */
#include "Runtime/Animation/Controller/Memory/StateMachineMemory.h"

#include "Runtime/Animation/Controller/Constant/ControllerConstant.h"
#include "Runtime/Animation/Motus/Memory/RecordAllocation.h"

namespace motus
{
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator)
{
    StateMachineMemory* memory = memory::NewRecord<StateMachineMemory>(allocator, 8);
    if (memory == nullptr)
        return nullptr;
    memory->m_CurrentStateIndex = constant.m_DefaultState;
    if (constant.m_MotionSetCount == 0)
        return memory;
    float* weights = memory::NewArray<float>(allocator, constant.m_MotionSetCount, 4);
    if (weights == nullptr)
    {
        // The array reference is still null here, so this frees the record alone.
        DestroyStateMachineMemory(memory, allocator);
        return nullptr;
    }
    // Set only once the array exists, so a count above 0 implies an array of that length.
    memory->m_MotionSetCount = constant.m_MotionSetCount;
    memory->m_MotionSetAutoWeightArray.Reset(weights);
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    // The array goes first because its pointer is read out of the record.
    allocator.Deallocate(memory->m_MotionSetAutoWeightArray.Get());
    memory::DeleteRecord(memory, allocator);
}
}
