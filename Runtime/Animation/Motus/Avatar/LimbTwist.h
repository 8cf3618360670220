#pragma once
// Twist moved along a humanoid's limbs so skinned wrists and ankles do not
// collapse: a bone keeps a share of its twist about its own axis and hands
// the rest to the bone below, which keeps its orientation; an end bone's
// twist moves up into the bone above it. Each takes the local pose of the
// human's skeleton and a scratch pose of as many nodes.
#include <cstdint>
#include "Runtime/Animation/Motus/Avatar/Human.h"

namespace motus
{
// Bone a keeps share of its twist; bone b keeps its rotation relative to
// a's parent. A pair with an absent bone is skipped.
void ScaleBoneTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int32_t boneA, int32_t boneB, float share);
// The four limbs, lower bones first, by the human's twist shares.
void DistributeLimbTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch);
// End bone b's twist (when at least tolerance degrees) moved into mid bone
// a, b keeping its orientation.
void MoveEndBoneTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int32_t boneA, int32_t boneB, float toleranceDegrees);
}
