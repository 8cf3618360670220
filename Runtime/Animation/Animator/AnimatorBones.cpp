/*
 * Answers a skinned mesh's two questions to an animator without a transform hierarchy: which
 * avatar skeleton node each bone is, and what its skinning matrices are. The index lookup may bind
 * the animator first, whereas the matrix computation takes it as const and works with whatever is
 * bound. Matrices start from a global skeleton pose, either the written one or a temporary one
 * built from the avatar's default, and are then combined with the bind poses.
 */
#include "Runtime/Animation/Animator/AnimatorBones.h"

#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Module/SkinMatrices.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/Avatar/Skeleton.h"
#include "Runtime/Animation/Motus/Math/CoreMathConversions.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Graphics/Mesh/MeshData.h"

bool FindSkeletonIndicesForBones(const motus::Skeleton* skeleton, const char* avatarName, int32_t avatarInstanceID, const uint32_t* ids,
    int32_t count, int32_t* indices)
{
    if (skeleton == nullptr)
        return false;
    // If the second of three ids is missing, the first index is valid, the second negative and the
    // third never written, so the array is usable only on true. A count of zero succeeds.
    for (int32_t i = 0; i < count; ++i)
    {
        indices[i] = motus::FindSkeletonNode(*skeleton, ids[i]);
        if (indices[i] < 0)
        {
            ErrorString(FormatString("The input bones do not match the skeleton of the Avatar(%s).\nPlease check if the Avatar is generated in "
                                     "optimized mode, or if the Avatar is valid for the attached SkinnedMeshRenderer.",
                            avatarName)
                            .c_str(),
                avatarInstanceID);
            return false;
        }
    }
    return true;
}

bool AnimatorSkeletonIndicesForBones(Animator& animator, const uint32_t* ids, int32_t count, int32_t* indices)
{
    if (animator.GetHasTransformHierarchy())
        return false;
    // The result is not tested, because the lookup needs just the avatar constant, which can be
    // set even when binding the clips failed. If it is null, the null skeleton makes the lookup
    // return false.
    animator.EnsureInitialized();
    const motus::AvatarConstant* avatar = animator.GetAvatarConstant();
    const motus::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    const Avatar* named = animator.m_Avatar;
    return FindSkeletonIndicesForBones(skeleton, named != nullptr ? named->GetName() : "NULL", animator.m_Avatar.GetInstanceID(), ids, count,
        indices);
}

bool ComputeAnimatorSkinMatrices(const Animator& animator, const BoneMatrixJobData& job)
{
    const motus::AvatarConstant* avatar = animator.GetAvatarConstant();
    const motus::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    const motus::SkeletonPose* defaultPose = avatar != nullptr ? avatar->m_AvatarSkeletonPose.Get() : nullptr;
    if (animator.GetHasTransformHierarchy() || skeleton == nullptr || defaultPose == nullptr)
        return false;
    const Matrix4x4f* bindPoses = nullptr;
    if (job.bindPoses != nullptr)
    {
        // Guards the reads by bone index: 40 bind poses for 42 bones are refused. Having no bind
        // poses at all is allowed and passes null on.
        if (job.bindPoses->m_BindPose.size() < size_t(job.boneCount))
            return false;
        bindPoses = job.bindPoses->m_BindPose.data();
    }
    motus::memory::MotusAllocator temporary(kMemTempJobAlloc);
    motus::SkeletonPose* built = nullptr;
    const motus::SkeletonPose* global = animator.GetWrittenSkeletonPose();
    if (global == nullptr)
    {
        built = motus::CreateSkeletonPose(*skeleton, temporary);
        if (built == nullptr)
            return false;
        motus::CopySkeletonPose(*defaultPose, *built);
        // The root node is replaced while the pose is still local, so the conversion below carries
        // the animator's placement to the nodes under it.
        if (built->m_Count > 0)
            built->m_X.Get()[0] = animator.GetAvatarX();
        // Converted in place: the same pose is both source and result.
        motus::SkeletonPoseLocalToGlobal(*skeleton, *built, *built);
        global = built;
    }
    dynamic_array<Matrix4x4f> matrices(kMemTempJobAlloc);
    // Left uninitialized because the loop below writes every element.
    matrices.resize_uninitialized(global->m_Count);
    for (uint32_t n = 0; n < global->m_Count; ++n)
    {
        const motus::xform& x = global->m_X.Get()[n];
        matrices[n].SetTRS(motus::ToVector3(x.t), motus::ToQuaternion(motus::QuatNormalize(x.q)), motus::ToVector3(x.s));
    }
    SkinMatrixPose pose{ matrices.data(), int32_t(global->m_Count), Quaternionf(), Vector3f(0, 0, 0) };
    // An index outside the pose is accepted, and the root then keeps the default rotation and zero
    // position set above.
    if (motus::PoseHasNode(*global, job.rootSkeletonIndex))
    {
        const motus::xform& root = global->m_X.Get()[job.rootSkeletonIndex];
        pose.rootRotation = motus::ToQuaternion(motus::QuatNormalize(root.q));
        pose.rootPosition = motus::ToVector3(root.t);
    }
    ComputeSkinMatrices(pose, job, bindPoses);
    // Only the temporary pose is released; built is still null when the animator's written pose
    // was used, which the animator owns.
    motus::DestroySkeletonPose(built, temporary);
    return true;
}
