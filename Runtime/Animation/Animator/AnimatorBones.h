#pragma once
// What a skinned mesh asks of the animator that drives it: the avatar
// skeleton node of each of its bones (only for an animator without a
// transform hierarchy, whose bones are not real transforms), the fence of
// the animator's pose jobs, after which it chains its own, and the bone
// matrices it is skinned with.
#include <cstdint>

class Animator;
struct BoneMatrixJobData;
struct JobFence;
namespace motus
{
struct Skeleton;
}

// The node of each id in order, stopping at the first id the skeleton lacks
// (-1 is stored for it); then the error naming the avatar ("NULL" for
// none) is logged once and the answer is false. Null skeleton: false.
bool FindSkeletonIndicesForBones(const motus::Skeleton* skeleton, const char* avatarName, int32_t avatarInstanceID, const uint32_t* ids,
    int32_t count, int32_t* indices);

// False at once with a transform hierarchy; otherwise the animator binds
// when unbound and its avatar skeleton answers.
bool AnimatorSkeletonIndicesForBones(Animator& animator, const uint32_t* ids, int32_t count, int32_t* indices);

// The job's matrices from the animator's global skeleton pose: the one its
// process stage wrote this frame, else the avatar's default pose where the
// animator stands (built in a job-temporary pose). False, with nothing
// written, without an avatar skeleton (a transform hierarchy has none to
// give) or with fewer bind poses than bones. Any thread, behind the
// animator's job fence.
bool ComputeAnimatorSkinMatrices(const Animator& animator, const BoneMatrixJobData& job);
