#pragma once
// ControllerMemory: what one controller instance carries from frame to
// frame: one StateMachineMemory per state machine, the layer weights and
// the controller's values (its parameters and every other value the state
// machines read by id). Its references are offset pointers, so the whole
// can be cloned into one block (MemoryClone.h).
#include <cstdint>
#include "Runtime/Animation/Controller/Memory/StateMachineMemory.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArray.h"

namespace motus
{
struct ControllerConstant;

struct ControllerMemory
{
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineMemory> > m_StateMachineMemory;
    uint32_t m_LayerCount = 0;
    OffsetPtr<float> m_LayerWeights;
    OffsetPtr<ValueArray> m_Values;
    int32_t m_FirstEval = 0;
    bool m_InPlayback = false;

    static const char* GetTypeString() { return "ControllerMemory"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateMachineCount, "m_StateMachineCount");
        TransferBlobArray(transfer, m_StateMachineCount, m_StateMachineMemory, "m_StateMachineMemory");
        transfer.Transfer(m_LayerCount, "m_LayerCount");
        TransferBlobArray(transfer, m_LayerCount, m_LayerWeights, "m_LayerWeights");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_FirstEval, "m_FirstEval");
        transfer.Transfer(m_InPlayback, "m_InPlayback");
    }
};

// The memory of one instance of the constant: one state machine memory per
// state machine, each layer at its default weight, the values at the
// constant's defaults. Null when the allocator fails.
ControllerMemory* CreateControllerMemory(const ControllerConstant& constant, memory::Allocator& allocator);
// The state machine memories, the values, the weights, the array and the
// record; null is ignored. A clone is one block: free it with one
// deallocation instead.
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator);

// State machine i's memory; null past the count.
StateMachineMemory* GetStateMachineMemory(const ControllerMemory& memory, uint32_t i);
}
