#include "Runtime/Animation/Animator/AnimatorBones.h"

#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/Avatar/Skeleton.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"

bool FindSkeletonIndicesForBones(const motus::Skeleton* skeleton, const char* avatarName, int32_t avatarInstanceID, const uint32_t* ids,
    int32_t count, int32_t* indices)
{
    if (skeleton == nullptr)
        return false;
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
    animator.EnsureInitialized();
    const motus::AvatarConstant* avatar = animator.GetAvatarConstant();
    const motus::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    const Avatar* named = animator.m_Avatar;
    return FindSkeletonIndicesForBones(skeleton, named != nullptr ? named->GetName() : "NULL", animator.m_Avatar.GetInstanceID(), ids, count,
        indices);
}
