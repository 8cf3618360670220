#pragma once
// A HumanPose onto the avatar's skeleton: root and goals placed in the
// avatar's space (scaled by the human, the feet goals moved back along
// their foot), the reference pose turned by the muscles, the hips placed so
// that the body's mass centre and orientation land on the pose's root, and
// the translation offsets applied.
#include "Runtime/Animation/Motus/Avatar/Human.h"
#include "Runtime/Animation/Motus/HumanPose/HumanPose.h"

namespace motus
{
// musclePose may be null; when given its goals, muscles, finger values and
// offsets drive the result while the placement pose places the body.
void ApplyHumanPoseToSkeleton(const Human& human, const HumanPose& placementPose, const HumanPose* musclePose, const xform& avatarX,
    HumanPose& output, SkeletonPose& local, SkeletonPose& global);
// Each of the eight offsets moves its bone in its reference bone's frame;
// entries with an absent bone are skipped. The global pose is scratch.
void ApplyTranslationDoF(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global);
}
