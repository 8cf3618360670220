#pragma once
// The seven operations with which the animation playables combine human
// poses. They take caller-owned records, allocate nothing and keep no
// state; two calls must not write one pose at once.
//
// The animation mixer clears its output, accumulates each input with its
// weight while summing the weights, and finishes with the sum. The layer
// mixer applies each further layer with BlendHumanPose (override) or
// AddHumanPoseAdditive (additive) under the layer's mask. A mirrored clip
// mirrors its pose.
#include "Runtime/Animation/Motus/HumanPose/HumanPose.h"

namespace motus
{
// Muscles, finger values and offsets 0; root and goal translations 0,
// rotations (0, 0, 0, 0) (a zero quaternion, not the identity), scales 1.
// Goal weights, hints, look-at and the hands' grab transforms and scalars
// are left.
void ClearHumanPose(HumanPose& pose);
// destination += w x source for muscles, finger values, offsets, root and
// goal translations (all four lanes) and rotations (the source negated when
// its dot product with the running rotation has the sign bit set). Scales,
// goal weights and hints, look-at and grab values are not summed.
void AccumulateHumanPose(HumanPose& destination, const HumanPose& source, float w);
// The share the weights leave, clamp(1 - sum, 0, 1), goes to identity: each
// root and goal rotation becomes normalize(q + (0, 0, 0, r)); translations
// and muscles keep their sums, so they fade toward zero.
void FinishHumanPoseAccumulation(HumanPose& pose, float summedWeight);
// Parts whose bit is clear go back to neutral: identity transforms (goal
// weights and hints stay), zero muscles, finger values and offsets.
void ResetMaskedHumanPose(HumanPose& pose, const HumanPoseMask& mask);
// Override blend of the masked parts toward source: nothing unless w > 0
// (NaN does nothing); from w 1 the parts are copied (goal transforms only,
// not weights or hints); below it interpolated, rotations hemisphere-aligned
// and normalized.
void BlendHumanPose(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask, float w);
// Additive blend of the masked parts: nothing unless w > 0; muscles, finger
// values and offsets gain w x source; each masked transform has source
// weighted by w composed onto it (translation rotated by the destination,
// rotation vector part scaled by w and renormalized; scale unchanged).
void AddHumanPoseAdditive(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask, float w);
// Left-right mirror in place. Mirroring twice gives the pose back, but for
// the w lanes of the root, goal and offset translations, which become 0.
void MirrorHumanPose(HumanPose& pose);
}
