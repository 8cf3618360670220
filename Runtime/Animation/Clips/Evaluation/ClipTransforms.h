#pragma once
// Transforms and human poses read out of a clip's curves by the built-in
// binding slots of its index array (slot groups of seven: T.x, T.y, T.z,
// Q.x, Q.y, Q.z, Q.w): from a sampled buffer, or from the clip's start or
// stop values. An unbound slot reads 0 (a rotation's w 1); rotations are
// normalised, scales 1.
#include <cstdint>
#include "Runtime/Animation/Motus/HumanPose/HumanPose.h"

namespace motus
{
struct ClipMuscleConstant;
struct ClipValueBuffer;
struct ValueDelta;

const int32_t kClipMotionSlot = 0;
const int32_t kClipRootSlot = 7;
const int32_t kClipLeftFootSlot = 14;
const int32_t kClipRightFootSlot = 21;

xform ClipTransformFromValues(const ClipMuscleConstant& clip, const ClipValueBuffer& values, int32_t firstSlot);
xform ClipTransformAtStart(const ClipMuscleConstant& clip, int32_t firstSlot);
xform ClipTransformAtStop(const ClipMuscleConstant& clip, int32_t firstSlot);
// Root, goal transforms, muscles, finger values and translation DoFs.
void HumanPoseFromClipValues(const ClipMuscleConstant& clip, const ClipValueBuffer& values, HumanPose& pose);
// The same from the m_Start members of a table of count deltas.
void HumanPoseFromClipStart(const ClipMuscleConstant& clip, const ValueDelta* deltas, uint32_t count, HumanPose& pose);
// Any of slots 0-6 (motion) or 7-13 (root) bound.
bool HasMotionCurves(const ClipMuscleConstant& clip);
bool HasRootCurves(const ClipMuscleConstant& clip);
}
