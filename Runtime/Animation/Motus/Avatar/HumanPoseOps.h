#pragma once
// Whole-pose operations on HumanPose records besides the blends: construct,
// reset, copy (whole or under a mask), compose a delta onto a base, the
// delta of a pose against a reference, and scaling by a weight; with the
// full-body mask and the translation-offset bone table. Like the blends they
// take caller-owned records and allocate nothing.
#include <cstdint>
#include "Runtime/Animation/Motus/HumanPose/HumanPose.h"

namespace motus
{
// Identity transforms (root, goals, both hands' grab), every other field 0.
void ConstructHumanPose(HumanPose& pose);
// Root and goal transforms identity; muscles, finger values and offsets 0.
// Look-at, goal weights and hints and the hands' grab values are left.
void ResetHumanPose(HumanPose& pose);
// Muscles, finger values and offsets, and unless musclesOnly the root and
// goal transforms. Look-at, goal weights and hints, the hands' grab
// transforms and their four scalars are not copied.
void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool musclesOnly);
// The parts whose bit is set are copied, the others become neutral
// (identity transforms, zero values); the full-body mask copies like
// CopyHumanPose with transforms.
void CopyHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);
// destination = base composed with delta: each transform is base ∘ delta
// (rotation not renormalized), muscles, finger values and offsets add.
void AddHumanPose(HumanPose& destination, const HumanPose& base, const HumanPose& delta);
// destination = pose relative to reference: translations turned into the
// reference's frame (not divided by its scale), rotations conj(ref) x q,
// scales 1; muscles, finger values and offsets subtract. For unit scales
// AddHumanPose(reference, delta) gives the pose back.
void SubtractHumanPose(HumanPose& destination, const HumanPose& pose, const HumanPose& reference);
// destination = source weighted toward neutral: translations, muscles,
// finger values and offsets times w, rotations' vector parts times w and
// renormalized, scales 1.
void ScaleHumanPose(HumanPose& destination, const HumanPose& source, float weight);

// Bits 0-69 set, 70-95 clear.
HumanPoseMask GetFullBodyMask();
bool MaskHasLeftFootGoal(const HumanPoseMask& mask);
bool MaskHasRightFootGoal(const HumanPoseMask& mask);
// The human bone that translation offset i moves (Spine, Chest, UpperChest,
// Neck, LeftUpperLeg, RightUpperLeg, LeftShoulder, RightShoulder), -1 for
// an index of 8 or more.
int32_t GetTDoFBone(int32_t index);
}
