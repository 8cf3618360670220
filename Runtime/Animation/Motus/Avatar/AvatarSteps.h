#pragma once
// The avatar steps of a frame for a human avatar, in order: the evaluated
// human pose onto the human skeleton (with the foot goals that keep the
// feet from sliding), the IK pass with the feet remembered, and the solved
// skeleton written into the avatar's pose; each does nothing for a generic
// avatar. Also the transfers between skeleton poses and value arrays that
// generic avatars and the playables use.
#include <cstdint>
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"

namespace motus
{
// A node's value array entries; -1 leaves that component undriven.
struct SkeletonValueBinding
{
    int32_t m_Position = -1;
    int32_t m_Quaternion = -1;
    int32_t m_Scale = -1;
};

// Bindings with their count.
struct SkeletonValueBindings
{
    const SkeletonValueBinding* m_Bindings = nullptr;
    uint32_t m_Count = 0;
};

void EvaluateHumanSkeleton(const AvatarConstant& constant, const AvatarInputState& input, AvatarEvalOutput& output, AvatarMemory& memory,
    AvatarEvalWorkspace& workspace, bool retargetCopy);
// Foot goal 0 (left) or 1 (right) held to the foot's and the root's speeds
// after the first evaluation when the input holds the feet, then spaced
// along its z axis.
void FootGoalStep(int32_t side, const AvatarConstant& constant, const AvatarInputState& input, AvatarMemory& memory,
    const AvatarEvalWorkspace& workspace, AvatarEvalOutput& output);
void EvaluateAvatarIK(const AvatarConstant& constant, AvatarEvalOutput& output, AvatarMemory& memory, AvatarEvalWorkspace& workspace,
    bool recomputeHints);
void WriteHumanToAvatarSkeleton(const AvatarConstant& constant, AvatarEvalOutput& output, const AvatarMemory& memory,
    AvatarEvalWorkspace& workspace);

// Nodes from firstNode on whose skip entry is -1 (all without a table):
// bound components from the values, the rest from the default pose.
void SkeletonPoseFromValues(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
    const SkeletonValueBindings& bindings, SkeletonPose& pose, const int32_t* skip, int32_t firstNode);
// The node and its ancestors below the stop node, ancestors first, through
// the node-to-binding map; undriven components from the default pose's
// entry of the binding. Nothing when node is the stop node.
void SkeletonPoseFromValuesAlongChain(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
    const SkeletonValueBindings& bindings, const int32_t* nodeToBinding, SkeletonPose& pose, int32_t node, int32_t stopNode);
// The node and its ancestors (to the stop node or the root) into the values.
void ValuesFromSkeletonPoseAlongChain(const Skeleton& skeleton, const SkeletonPose& pose, const SkeletonValueBindings& bindings,
    const int32_t* nodeToBinding, ValueArray& values, int32_t node, int32_t stopNode);
// Nodes 0 .. count - 1, one binding each, into the values.
void ValuesFromSkeletonPose(uint32_t count, const SkeletonPose& pose, const SkeletonValueBindings& bindings, ValueArray& values);
}
