#pragma once
// A clip's root motion between two samples: the displacement and turn of
// its motion curves, or of its root curves under the clip's import options
// (vertical-axis rotation only, height from the feet, level and kept
// positions, orientation offset, loop blending), carried across loop wraps
// a whole start-to-stop delta at a time, mirrored for mirrored human clips,
// with the feet's motion for human clips. Also the human pose a clip gives.
#include <cstdint>
#include "Runtime/Animation/Motus/HumanPose/HumanPose.h"

namespace motus
{
struct ClipMuscleConstant;
struct ClipValueBuffer;
struct RootMotionFrame;

// What the clip playable hands in: normalised times (clip time over clip
// length) and its playback settings.
struct ClipMotionInput
{
    float m_Time = 0.0f;
    float m_PreviousTime = 0.0f;
    float m_Speed = 1.0f;
    bool m_Mirror = false;
    // Added to the clip's own cycle offset.
    float m_CycleOffset = 0.0f;
    bool m_AccumulateCycles = false;
    bool m_RemoveStartOffset = false;
};

// A cycle count as a whole number of cycles; a count past the int range (a
// time of no real clip) saturates rather than overflowing.
int32_t WholeCycles(float count);
// d composed with itself n times (scale 1); identity for n <= 0.
xform RepeatTransform(const xform& d, int32_t n);
// x moved by n whole cycles: the delta that maps start onto stop (stop onto
// start when n and speed differ in sign) applied |n| times.
xform AdvanceByCycles(const xform& x, const xform& start, const xform& stop, int32_t cycles, float speed);

// The frame of the motion from the previous to the current sample.
void ExtractClipRootMotion(const ClipMuscleConstant& clip, const ClipMotionInput& input, const ClipValueBuffer& previousValues,
    const ClipValueBuffer& currentValues, RootMotionFrame& frame, bool human);
// The clip's pose at the current sample in the frame's body transform.
void HumanPoseFromClip(const ClipMuscleConstant& clip, const ClipMotionInput& input, const ClipValueBuffer& currentValues,
    const RootMotionFrame& frame, HumanPose& pose);
}
