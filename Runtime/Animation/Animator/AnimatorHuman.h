#pragma once
// What a human avatar evaluates through besides the pose buffer: the avatar
// input, memory, output and workspace of the avatar steps, and the bone
// transforms the solved skeleton is written to (none when the bones exist
// only in the avatar: the solved skeleton pose is then written through the
// exposed transforms). A generic avatar has none of them.
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/Memory/Allocator.h"

class Transform;
struct SkeletonBindings;

struct AnimatorHumanRecords
{
    motus::AvatarInputState* input = nullptr;
    motus::AvatarMemory* memory = nullptr;
    motus::AvatarEvalOutput* output = nullptr;
    motus::AvatarEvalWorkspace* workspace = nullptr;
    SkeletonBindings* bones = nullptr;

    bool IsBound() const { return output != nullptr; }
};

// Nothing for a generic avatar; for a human the records, with the bones
// found under bonesRoot (none without it). False, with nothing kept, when
// memory fails.
bool CreateAnimatorHumanRecords(AnimatorHumanRecords& records, const motus::AvatarConstant& avatar, Transform* bonesRoot,
    motus::memory::Allocator& allocator);
// Frees what the records hold; empty records are left.
void DestroyAnimatorHumanRecords(AnimatorHumanRecords& records, motus::memory::Allocator& allocator);

// The frame's evaluated human pose, placed under the root (avatarX, the
// root's world placement) onto the human skeleton; retargetCopy as the
// avatar steps take it.
void PoseHumanSkeleton(const motus::AvatarConstant& avatar, AnimatorHumanRecords& records, const motus::HumanPose& evaluated,
    const motus::xform& avatarX, float deltaTime, bool firstEvaluation, bool retargetCopy);
// The IK goals set on the pose solved and the twist shared along the limbs.
void SolveHumanSkeleton(const motus::AvatarConstant& avatar, AnimatorHumanRecords& records);
// The solved skeleton written to the bone transforms (every bone but the
// root), without change notifications; without bone transforms the solved
// pose stays in the avatar output's skeleton pose.
void WriteHumanSkeleton(const AnimatorHumanRecords& records);
