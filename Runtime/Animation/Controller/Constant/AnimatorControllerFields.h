#pragma once
// The animator controller asset's stored fields after its base class: the
// constant blob and the tables beside it. The asset holds one record and
// transfers it with TransferAnimatorControllerFields; the blob lives in the
// record's chained allocator.
#include <cstdint>
#include "Runtime/Animation/Controller/Constant/ControllerConstant.h"
#include "Runtime/Animation/Controller/Constant/ControllerTables.h"
#include "Runtime/Animation/Motus/Memory/ChainedAllocator.h"

namespace motus
{
struct AnimatorControllerFields
{
    memory::ChainedAllocator m_Allocator{ 4096, kMemAnimation };
    // Null while the asset holds none, and after a refused read.
    ControllerConstant* m_Controller = nullptr;
    uint32_t m_ControllerSize = 0;
    TableOfStrings m_TOS;
    dynamic_array<PPtr<AnimationClip> > m_AnimationClips{ kMemAnimation };
    StateMachineBehaviourVectorDescription m_StateMachineBehaviourVectorDescription;
    dynamic_array<PPtr<MonoBehaviour> > m_StateMachineBehaviours{ kMemAnimation };
    bool m_MultiThreadedStateMachine = true;
};
}

// Class version 5 (of the asset that calls it). In stored order: m_ControllerSize, m_Controller, m_TOS, m_AnimationClips,
// m_StateMachineBehaviourVectorDescription, m_StateMachineBehaviours,
// m_MultiThreadedStateMachine, then an alignment; the remap visits the two
// reference lists only. After a read the constant must pass its checks and
// the data must not have ended early; otherwise an error naming the
// controller (controllerName) and the fault is logged and the blob is
// dropped.
template<class TransferFunction>
void TransferAnimatorControllerFields(motus::AnimatorControllerFields& fields, const char* controllerName, TransferFunction& transfer);
