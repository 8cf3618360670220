#pragma once
// RootMotionFrame: the record in which root motion travels through the
// animation graph. A clip's evaluation fills it, mixers and layers blend it
// under their masks and weights, and the Animator integrates it into the
// avatar's root. Motion is a delta time with linear and angular velocities,
// beside the transforms they came from and per-foot speeds for the feet
// pivot and the foot-goal limiter.
//
// Copy, accumulation, normalisation and blending select fields by two flags
// (root, human) and three bits of a HumanPoseMask (0 root, 56 left-foot
// goal, 57 right-foot goal):
// - group A (velocities, gravity weight, body, motion, start and stop
//   transforms): root, or human with bit 0;
// - the final transform: human with bit 0;
// - each foot's delta transform and speeds: human with the foot's bit;
// - the pivot weight: human.
// The delta time belongs to no group.
#include "Runtime/Animation/Motus/HumanPose/HumanPose.h"
#include "Runtime/Animation/Motus/Math/Xform.h"

namespace motus
{
struct AvatarConstant;
struct AvatarEvalOutput;
struct AvatarEvalWorkspace;
struct AvatarInputState;
struct AvatarMemory;

// A new frame: every transform identity, every other field 0.
struct RootMotionFrame
{
    // Real seconds the frame covers (0 when the clip did not advance).
    float m_DeltaTime = 0.0f;
    // Root displacement per second, in the root's own frame.
    float4 m_LinearVelocity = { 0.0f, 0.0f, 0.0f, 0.0f };
    // Rotation vector per second (axis times radians per second).
    float4 m_AngularVelocity = { 0.0f, 0.0f, 0.0f, 0.0f };
    // The body transform in the motion frame: what stays in the pose.
    xform m_BodyX;
    // The motion transform now, at the clip's start and at its stop.
    xform m_MotionX;
    xform m_StartX;
    xform m_StopX;
    // Where the motion transform will be at a target match's end time,
    // relative to m_MotionX; identity without a match.
    xform m_TargetX;
    // Each foot's motion over the frame, in the frame of its previous
    // transform.
    xform m_LeftFootDeltaX;
    xform m_RightFootDeltaX;
    float m_LeftFootLinearSpeed = 0.0f;
    float m_LeftFootAngularSpeed = 0.0f;
    float m_RightFootLinearSpeed = 0.0f;
    float m_RightFootAngularSpeed = 0.0f;
    float m_GravityWeight = 0.0f;
    // 1 where the feet-pivot correction applies, 0 where the clip bakes the
    // horizontal position into the pose; blended like a weight.
    float m_PivotWeight = 0.0f;
    // The combined root transform handed to the avatar.
    xform m_FinalX;
};

void InitRootMotionFrame(RootMotionFrame& frame);
// Everything but the delta time zero, but scales 1: quaternions zero, not
// identity, ready for a weighted sum.
void ClearRootMotionFrameForAccumulation(RootMotionFrame& frame);
void CopyRootMotionFrame(RootMotionFrame& destination, const RootMotionFrame& source, bool root, bool human, const HumanPoseMask& mask);
// The selected fields gain w times the source: velocities, gravity and
// pivot weights, translations, and rotations (the source negated first
// when its dot product with the running sum is negative); scales are left;
// foot speeds take the larger of the two.
void AccumulateRootMotionFrame(RootMotionFrame& destination, const RootMotionFrame& source, bool root, bool human, const HumanPoseMask& mask, float w);
// After a sum of total weight W: gravity and pivot weights divided by W
// (when W > 0), each selected rotation normalize(q + (0, 0, 0,
// clamp(1 - W, 0, 1))), so a missing share goes to identity; translations
// and velocities are not divided.
void NormalizeRootMotionFrame(RootMotionFrame& frame, bool root, bool human, const HumanPoseMask& mask, float totalWeight);
// From t 1 a copy; below it the selected fields move toward the source by
// t (rotations hemisphere-aligned and normalized), foot speeds take the
// larger.
void BlendRootMotionFrame(RootMotionFrame& destination, const RootMotionFrame& source, bool root, bool human, const HumanPoseMask& mask, float t);

// Linear velocity times delta time.
float4 RootMotionDisplacement(const RootMotionFrame& frame);
// The rotation of the rotation vector angular velocity times delta time;
// identity for a zero vector.
float4 RootMotionRotation(const RootMotionFrame& frame);
// {displacement, rotation, scale 1}.
xform RootMotionDeltaTransform(const RootMotionFrame& frame);
// Angular velocity from the rotation q over the delta time (the sign of
// q.w ignored); zero for delta time 0 or no rotation.
void SetAngularVelocityFromRotation(RootMotionFrame& frame, float4 q);
// The rotation vector of the foot speeds: component-wise 2 atan(q.xyz /
// q.w), |q.w| below 1e-6 taken as 1e-6.
float4 RootMotionRotationVector(float4 q);
// Linear velocity t / delta time (zero for delta time 0), angular velocity
// from q.
void SetVelocitiesFromTransform(RootMotionFrame& frame, const xform& x);

// Integrates the avatar output's frame into m_AvatarX: the displacement
// (times the human's scale for a human avatar, times m_AvatarX.s) rotated
// into the root's frame, the rotation applied in the root's local frame.
void UpdateAvatarRoot(const AvatarConstant& constant, const AvatarInputState& input, const AvatarEvalOutput& output, AvatarMemory& memory);
// For a human avatar: this frame's root transform into the workspace, the
// displacement corrected so that the pivot between the feet (at the planted
// foot) does not slide, and the next pivot from the feet's speeds.
void UpdateAvatarRootWithPivot(const AvatarConstant& constant, const AvatarInputState& input, AvatarMemory& memory,
    AvatarEvalWorkspace& workspace, AvatarEvalOutput& output);
// m_FirstEval survives only evaluations that did not advance time.
void UpdateFirstEvalFlag(AvatarMemory& memory, float deltaTime);
}
