#include "Runtime/Animation/Animator/Animator.h"

#include "Runtime/Animation/Binding/AnimationBindingTable.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"

Animator::Animator(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
{
}

const TypeRecord* Animator::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Animator::GetStaticTypeRecord()
{
    return &TypeRecords::Animator;
}

void Animator::Reset()
{
    Behaviour::Reset();
    m_CullingMode = 0;
    m_UpdateMode = 0;
    m_ApplyRootMotion = false;
    m_HasTransformHierarchy = true;
}

template<class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(3);
    // No avatar class exists in this engine: the reference keeps its stored type.
    transfer.TransferWithTypeName(m_Avatar, "m_Avatar", "PPtr<Avatar>");
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", kMetaNotAnimatable);
    transfer.Transfer(m_LinearVelocityBlending, "m_LinearVelocityBlending", kMetaNotAnimatable);
    if constexpr (TransferFunction::kIsReading)
    {
        if (transfer.IsVersionSmallerOrEqual(2))
        {
            bool animatePhysics = false;
            transfer.Transfer(animatePhysics, "m_AnimatePhysics", kMetaNotAnimatable);
            m_UpdateMode = animatePhysics ? 1 : 0;
        }
    }
    transfer.Align();
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", kMetaNotAnimatable);
    transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization", kMetaNotAnimatable);
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(Animator)

int32_t Animator::WriteParameter() const
{
    // The controller playables are reached through the outputs.
    return HasBoundPlayables() ? 0 : kNoTargetOutput;
}

int32_t Animator::SetFloat(uint32_t, float)
{
    return WriteParameter();
}

int32_t Animator::SetBool(uint32_t, bool)
{
    return WriteParameter();
}

int32_t Animator::SetTrigger(uint32_t)
{
    return WriteParameter();
}

int32_t Animator::ResetTrigger(uint32_t)
{
    return WriteParameter();
}

void RegisterAnimatorClass()
{
    SetClassFactory(TypeRecords::Animator, &ObjectFactoryOf<Animator>, sizeof(Animator));
}
