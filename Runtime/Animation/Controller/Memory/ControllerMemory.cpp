/*
 * Builds and frees the state that one controller instance keeps between frames. Creation allocates
 * the record and its arrays, attaches them, and only then fills in weights, values and one memory
 * per state machine. Any failure goes through DestroyControllerMemory, so the record must be fit
 * to destroy at each point where creation can stop. Both functions must be given the same
 * allocator.
 */
#include "Runtime/Animation/Controller/Memory/ControllerMemory.h"

#include "Runtime/Animation/Controller/Constant/ControllerConstant.h"
#include "Runtime/Animation/Motus/Memory/RecordAllocation.h"

namespace motus
{
using memory::NewArray;

ControllerMemory* CreateControllerMemory(const ControllerConstant& constant, memory::Allocator& allocator)
{
    ControllerMemory* memory = memory::NewRecord<ControllerMemory>(allocator, 8);
    if (memory == nullptr)
        return nullptr;
    OffsetPtr<StateMachineMemory>* machines = NewArray<OffsetPtr<StateMachineMemory> >(allocator, constant.m_StateMachineCount, 8);
    float* weights = NewArray<float>(allocator, constant.m_LayerCount, 4);
    ValueArray* values = CreateValueArray(constant.m_Values.Get(), allocator);
    // Attached before the check below, so that on failure the destroy call finds and frees
    // whichever of the three was allocated.
    memory->m_StateMachineMemory.Reset(machines);
    memory->m_LayerWeights.Reset(weights);
    memory->m_Values.Reset(values);
    // A null array is a failure only when its count is not zero. The values record is required
    // even when the constant has no values.
    if ((machines == nullptr && constant.m_StateMachineCount != 0) || (weights == nullptr && constant.m_LayerCount != 0) || values == nullptr)
    {
        DestroyControllerMemory(memory, allocator);
        return nullptr;
    }
    // Set only once the arrays exist: until then the count is 0 and destroying does not step
    // through a missing machine array.
    memory->m_StateMachineCount = constant.m_StateMachineCount;
    memory->m_LayerCount = constant.m_LayerCount;
    if (const ValueArray* defaults = constant.m_DefaultValues.Get())
        CopyValueArray(*defaults, *values);
    for (uint32_t l = 0; l < constant.m_LayerCount; ++l)
    {
        const LayerConstant* layer = ElementOf(constant.m_LayerArray, constant.m_LayerCount, l);
        weights[l] = layer != nullptr ? layer->m_DefaultWeight : 0.0f;
    }
    // Stands in for a machine that is null in the constant, so that every slot still gets a
    // memory.
    const StateMachineConstant kNoMachine;
    for (uint32_t m = 0; m < constant.m_StateMachineCount; ++m)
    {
        const StateMachineConstant* machine = ElementOf(constant.m_StateMachineArray, constant.m_StateMachineCount, m);
        StateMachineMemory* machineMemory = CreateStateMachineMemory(machine != nullptr ? *machine : kNoMachine, allocator);
        if (machineMemory == nullptr)
        {
            // The count already covers all machines, so this also visits the slots not yet filled
            // and relies on NewArray having left them null.
            DestroyControllerMemory(memory, allocator);
            return nullptr;
        }
        machines[m].Reset(machineMemory);
    }
    return memory;
}

void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    // The machine memories go first, because the array freed further down holds the only
    // references to them.
    for (uint32_t m = 0; m < memory->m_StateMachineCount; ++m)
        DestroyStateMachineMemory(GetStateMachineMemory(*memory, m), allocator);
    DestroyValueArray(memory->m_Values.Get(), allocator);
    allocator.Deallocate(memory->m_LayerWeights.Get());
    allocator.Deallocate(memory->m_StateMachineMemory.Get());
    memory::DeleteRecord(memory, allocator);
}

StateMachineMemory* GetStateMachineMemory(const ControllerMemory& memory, uint32_t i)
{
    return ElementOf(memory.m_StateMachineMemory, memory.m_StateMachineCount, i);
}
}
