#pragma once
// The humanoid math between muscle space and the skeleton: muscle values to
// a node's local rotation through its axes and back; a HumanPose onto the
// body and finger bones, with the muscles of missing optional bones folded
// onto their neighbours; the body's mass centre and orientation; the limb
// solvers of the IK pass (stretch, two-bone IK, knee or elbow hint) and the
// hint and axes of each goal; and the bone-axis aim of twist distribution.
// Pure math over caller-owned records: nothing allocates, logs or fails.
#include <cstdint>
#include "Runtime/Animation/Motus/Avatar/Human.h"
#include "Runtime/Animation/Motus/HumanPose/HumanPose.h"

namespace motus
{
// The shortest turn of direction u onto direction v (x, y, z lanes);
// identity for opposite or zero directions.
float4 ShortestArcRotation(float4 u, float4 v);
// The node's axes record; null without one.
const Axes* GetNodeAxes(const Skeleton& skeleton, int32_t node);
// The node of a human bone; -1 when absent.
int32_t GetHumanBoneNode(const Human& human, int32_t bone);

// v's x, y, z muscle values as the node's local rotation.
void SetBoneRotationFromMuscles(const Skeleton& skeleton, SkeletonPose& local, float4 v, int32_t node);
// Muscle values as angles by the axes' limits of each value's side.
float4 MusclesToAngles(const Axes& axes, float4 values);
// The node's muscle values (w 0) from its local rotation; limit-relative,
// so a type-3 node reads back its Euler angles over its limits.
float4 GetBoneMusclesFromRotation(const Skeleton& skeleton, const SkeletonPose& local, int32_t node);
void SetSkeletonFromHumanPose(const Human& human, SkeletonPose& local, const HumanPose& pose);
void SetBoneFromHumanPose(const Human& human, const HumanPose& pose, SkeletonPose& local, int32_t bone);
void SetHandFromHumanPose(const Hand& hand, const Skeleton& skeleton, const float* fingerMuscles, SkeletonPose& local);
void FoldMissingBoneMuscles(const Human& human, HumanPose& pose);

float4 GetBodyPartPosition(const Human& human, const SkeletonPose& global, int32_t bone);
float4 GetBodyOrientation(const Human& human, const SkeletonPose& global);
// Mass centre of the present bones, body orientation, scale 1.
xform GetBodyTransform(const Human& human, const SkeletonPose& global);
float4 GetGoalAxesRotation(int32_t goal);
// The goal's end, top and middle bones.
void GetGoalBones(int32_t goal, int32_t& end, int32_t& top, int32_t& middle);
// The elbow for a hand; for a foot a point half the human's scale behind
// the knee along the foot's y axis.
float4 GetLimbHintPosition(const Human& human, const SkeletonPose& global, int32_t goal);

// Lengthens the limb's two local translations (at most by 1 + stretch) when
// the goal lies near or past its reach.
void StretchLimb(int32_t top, int32_t middle, int32_t end, float4 goal, float stretch, SkeletonPose& local, const SkeletonPose& global);
// Bends the middle and turns the top so the end reaches the goal, by
// weight; the globals of the limb follow.
void SolveTwoBoneIK(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, float4 goal, SkeletonPose& local, SkeletonPose& global,
    float weight);
// Turns the limb about its axis so the bend points at the hint, for limbs
// bent more than threshold times their length.
void ApplyLimbHint(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, float4 hint, SkeletonPose& local, SkeletonPose& global,
    float hintWeight, float threshold);
// b turned the least so that its bone axis (x through postQ) points where
// a's does; without axes b stays and the default comes back.
float4 AimBoneAxis(const Skeleton& skeleton, float4 a, float4& b, int32_t node, float4 defaultValue);
}
