#pragma once
// The humanoid IK pass on a retargeted skeleton: the spine, neck, head and
// eyes turn toward the look-at target (its direction clamped first), then
// each limb reaches for its goal position (stretch, two-bone IK, knee or
// elbow hint), then the hands and feet turn to their goal rotations and
// hand their twist up the limb.
#include <cstdint>
#include "Runtime/Animation/Motus/Avatar/Human.h"
#include "Runtime/Animation/Motus/HumanPose/HumanPose.h"

namespace motus
{
// The global turn that swings the look ray of a bone at position toward
// the target by the x lane of weight: the ray from origin along the frame's
// axis, as long as the target is far.
float4 LookAtRotation(float4 position, float4 origin, float4 frame, float4 axis, float4 target, float4 weight);
// The look-at target moved, for clamp weight w, into the cone about the
// head's look direction (from between the eyes) that the weight allows:
// turns up to (1 - w) x 180 degrees are kept, larger ones reduced.
float4 ClampLookAtPosition(const Human& human, SkeletonPose& local, SkeletonPose& global, float4 target, float clampWeight);
// The goal's end bone turned to global rotation target, its twist moved
// onto the mid bone.
void ApplyGoalRotation(const Human& human, float4 target, int32_t goal, SkeletonPose& local, SkeletonPose& global, SkeletonPose& scratch);
// The global pose must be current for the local one; both are updated, the
// scratch pose overwritten.
void SolveHumanIK(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global, SkeletonPose& scratch);
}
