/*
 * Implements the animation interface by forwarding bindings to the generic binding cache and bone
 * requests to the animator functions. Install and remove manage the single instance together with
 * that cache, and SetIAnimation publishes or withdraws it.
 */
#include "Runtime/Animation/Module/MotusAnimation.h"

#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorBones.h"
#include "Runtime/Animation/Binding/GenericAnimationBindingCache.h"
#include "Runtime/Animation/Module/SkinMatrices.h"
#include "Runtime/Core/Memory/Memory.h"

namespace
{
MotusAnimation* s_MotusAnimation = nullptr;
}

void MotusAnimation::RegisterIAnimationBinding(const TypeRecord& type, int32_t customBindingType, IAnimationBinding* binding)
{
    // Without a cache the registration is dropped silently, so the cache has to exist before
    // bindings arrive.
    if (GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache())
        cache->RegisterAnimationBinding(type, customBindingType, binding);
}

bool MotusAnimation::BoneHashesToSkeletonIndices(Object& animator, const uint32_t* hashes, int32_t count, int32_t* indices)
{
    // The pointer form of the cast yields null for another object type, where a reference cast
    // would throw.
    Animator* target = dynamic_cast<Animator*>(&animator);
    return target != nullptr && AnimatorSkeletonIndicesForBones(*target, hashes, count, indices);
}

JobFence* MotusAnimation::GetPoseFence(Object& animator)
{
    Animator* target = dynamic_cast<Animator*>(&animator);
    return target != nullptr ? &target->GetJobFence() : nullptr;
}

void MotusAnimation::ComputeBoneMatrices(const BoneMatrixJobData& job)
{
    const Animator* target = job.animator != nullptr ? dynamic_cast<const Animator*>(job.animator) : nullptr;
    // Both a missing animator and a failed computation end in the fallback.
    if (target == nullptr || !ComputeAnimatorSkinMatrices(*target, job))
        FillSkinMatricesWithoutPose(job);
}

void InstallMotusAnimation()
{
    if (s_MotusAnimation != nullptr)
        return;
    CreateGenericAnimationBindingCache();
    s_MotusAnimation = NewWithLabel<MotusAnimation>(kMemAnimation);
    SetIAnimation(s_MotusAnimation);
}

void RemoveMotusAnimation()
{
    if (s_MotusAnimation == nullptr)
        return;
    // Withdrawn before deletion, so the published pointer never refers to a freed object.
    SetIAnimation(nullptr);
    DeleteWithLabel(s_MotusAnimation, kMemAnimation);
    s_MotusAnimation = nullptr;
    DestroyGenericAnimationBindingCache();
}
