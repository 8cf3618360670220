/*
 * Combines root motion frames by copy, weighted sum or blend, converts between velocities and the
 * motion of one step, and moves the avatar's root by the result. A weighted sum runs
 * ClearRootMotionFrameForAccumulation, then AccumulateRootMotionFrame for each source, then
 * NormalizeRootMotionFrame with the summed weight. Velocities are per unit of time, so the motion
 * they stand for depends on the frame's m_DeltaTime. UpdateAvatarRootWithPivot also keeps a pivot
 * in AvatarMemory from one call to the next.
 */
#include "Runtime/Animation/Motus/RootMotion/RootMotionFrame.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/Avatar/HumanPoseOps.h"

namespace motus
{
namespace
{
    const float4 kFrameZero = { 0.0f, 0.0f, 0.0f, 0.0f };
    const float4 kFrameOne = { 1.0f, 1.0f, 1.0f, 1.0f };

    // Which field groups an operation touches.
    struct FrameSelection
    {
        bool groupA;
        bool finalX;
        bool leftFoot;
        bool rightFoot;
        bool pivot;
    };

    FrameSelection SelectFrameFields(bool root, bool human, const HumanPoseMask& mask)
    {
        const bool rootBit = mask.Test(kMaskRootBit);
        // With root set and human false, only group A is touched; the final transform, the feet
        // and the pivot weight need a human.
        return FrameSelection{ root || (human && rootBit), human && rootBit, human && MaskHasLeftFootGoal(mask), human && MaskHasRightFootGoal(mask), human };
    }

    float FrameLength3(float4 v)
    {
        return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    }

    // function(destination transform, source transform) for the selected
    // transforms.
    template<class Function>
    void ForEachSelectedTransform(RootMotionFrame& destination, const RootMotionFrame& source, const FrameSelection& selection, Function function)
    {
        if (selection.groupA)
        {
            function(destination.m_BodyX, source.m_BodyX);
            function(destination.m_MotionX, source.m_MotionX);
            function(destination.m_StartX, source.m_StartX);
            function(destination.m_StopX, source.m_StopX);
            function(destination.m_TargetX, source.m_TargetX);
        }
        if (selection.finalX)
            function(destination.m_FinalX, source.m_FinalX);
        if (selection.leftFoot)
            function(destination.m_LeftFootDeltaX, source.m_LeftFootDeltaX);
        if (selection.rightFoot)
            function(destination.m_RightFootDeltaX, source.m_RightFootDeltaX);
    }

    // The foot speeds of a selected foot take the larger of the two.
    void KeepFasterFeet(RootMotionFrame& destination, const RootMotionFrame& source, const FrameSelection& selection)
    {
        // A maximum instead of a weighted sum, so neither the weights nor the order of the sources
        // change the result.
        if (selection.leftFoot)
        {
            destination.m_LeftFootLinearSpeed = std::max(destination.m_LeftFootLinearSpeed, source.m_LeftFootLinearSpeed);
            destination.m_LeftFootAngularSpeed = std::max(destination.m_LeftFootAngularSpeed, source.m_LeftFootAngularSpeed);
        }
        if (selection.rightFoot)
        {
            destination.m_RightFootLinearSpeed = std::max(destination.m_RightFootLinearSpeed, source.m_RightFootLinearSpeed);
            destination.m_RightFootAngularSpeed = std::max(destination.m_RightFootAngularSpeed, source.m_RightFootAngularSpeed);
        }
    }

    float4 FrameHorizontal(float4 v)
    {
        return v * float4{ 1.0f, 0.0f, 1.0f, 1.0f };
    }
}

void InitRootMotionFrame(RootMotionFrame& frame)
{
    frame = RootMotionFrame();
}

void ClearRootMotionFrameForAccumulation(RootMotionFrame& frame)
{
    // Kept across the reset, because the accumulated velocities are later turned into motion with
    // it.
    const float deltaTime = frame.m_DeltaTime;
    frame = RootMotionFrame();
    frame.m_DeltaTime = deltaTime;
    const FrameSelection all = { true, true, true, true, true };
    // Zero, not identity: weighted quaternions are summed from here, and a starting rotation would
    // count as an extra source.
    ForEachSelectedTransform(frame, frame, all, [](xform& x, const xform&) { x.q = kFrameZero; });
}

void CopyRootMotionFrame(RootMotionFrame& destination, const RootMotionFrame& source, bool root, bool human, const HumanPoseMask& mask)
{
    const FrameSelection selection = SelectFrameFields(root, human, mask);
    ForEachSelectedTransform(destination, source, selection, [](xform& to, const xform& from) { to = from; });
    if (selection.groupA)
    {
        destination.m_LinearVelocity = source.m_LinearVelocity;
        destination.m_AngularVelocity = source.m_AngularVelocity;
        destination.m_GravityWeight = source.m_GravityWeight;
    }
    if (selection.leftFoot)
    {
        destination.m_LeftFootLinearSpeed = source.m_LeftFootLinearSpeed;
        destination.m_LeftFootAngularSpeed = source.m_LeftFootAngularSpeed;
    }
    if (selection.rightFoot)
    {
        destination.m_RightFootLinearSpeed = source.m_RightFootLinearSpeed;
        destination.m_RightFootAngularSpeed = source.m_RightFootAngularSpeed;
    }
    if (selection.pivot)
        destination.m_PivotWeight = source.m_PivotWeight;
}

void AccumulateRootMotionFrame(RootMotionFrame& destination, const RootMotionFrame& source, bool root, bool human, const HumanPoseMask& mask, float w)
{
    const FrameSelection selection = SelectFrameFields(root, human, mask);
    // Scale is left out of the sum, so the destination keeps the one it had.
    ForEachSelectedTransform(destination, source, selection, [w](xform& to, const xform& from) {
        to.t += w * from.t;
        // q and -q are the same rotation, but added with opposite signs they would cancel, hence
        // the alignment to the sum so far.
        to.q += w * QuatAlign(to.q, from.q);
    });
    if (selection.groupA)
    {
        destination.m_LinearVelocity += w * source.m_LinearVelocity;
        destination.m_AngularVelocity += w * source.m_AngularVelocity;
        destination.m_GravityWeight += w * source.m_GravityWeight;
    }
    KeepFasterFeet(destination, source, selection);
    if (selection.pivot)
        destination.m_PivotWeight += w * source.m_PivotWeight;
}

void NormalizeRootMotionFrame(RootMotionFrame& frame, bool root, bool human, const HumanPoseMask& mask, float totalWeight)
{
    const FrameSelection selection = SelectFrameFields(root, human, mask);
    // Weight missing from 1 counts as identity. A 90 degree turn about y at total weight 0.5 sums
    // to (0, 0.354, 0, 0.354); adding 0.5 to w and normalising gives 45 degrees.
    const float4 identityShare = { 0.0f, 0.0f, 0.0f, std::min(std::max(1.0f - totalWeight, 0.0f), 1.0f) };
    ForEachSelectedTransform(frame, frame, selection, [identityShare](xform& x, const xform&) { x.q = QuatNormalize(x.q + identityShare); });
    // These two become averages: two sources of value 1 at weight 0.25 sum to 0.5, which divides
    // back to 1. Translations and velocities are not divided, so a low total weight also means
    // less movement.
    if (totalWeight > 0.0f)
    {
        if (selection.groupA)
            frame.m_GravityWeight /= totalWeight;
        if (selection.pivot)
            frame.m_PivotWeight /= totalWeight;
    }
}

void BlendRootMotionFrame(RootMotionFrame& destination, const RootMotionFrame& source, bool root, bool human, const HumanPoseMask& mask, float t)
{
    // At full weight the foot speeds are replaced as well; below it, even at t = 0, they take the
    // larger value.
    if (t >= 1.0f)
    {
        CopyRootMotionFrame(destination, source, root, human, mask);
        return;
    }
    const FrameSelection selection = SelectFrameFields(root, human, mask);
    ForEachSelectedTransform(destination, source, selection, [t](xform& to, const xform& from) {
        to.t += t * (from.t - to.t);
        to.q = QuatNormalize(to.q + t * (QuatAlign(to.q, from.q) - to.q));
        to.s += t * (from.s - to.s);
    });
    if (selection.groupA)
    {
        destination.m_LinearVelocity += t * (source.m_LinearVelocity - destination.m_LinearVelocity);
        destination.m_AngularVelocity += t * (source.m_AngularVelocity - destination.m_AngularVelocity);
        destination.m_GravityWeight += t * (source.m_GravityWeight - destination.m_GravityWeight);
    }
    KeepFasterFeet(destination, source, selection);
    if (selection.pivot)
        destination.m_PivotWeight += t * (source.m_PivotWeight - destination.m_PivotWeight);
}

float4 RootMotionDisplacement(const RootMotionFrame& frame)
{
    return frame.m_LinearVelocity * frame.m_DeltaTime;
}

float4 RootMotionRotation(const RootMotionFrame& frame)
{
    // The axis scaled by the angle in radians: a rate of pi about y over a step of 0.5 gives the
    // angle pi / 2 and the quaternion (0, 0.707, 0, 0.707).
    const float4 v = frame.m_AngularVelocity * frame.m_DeltaTime;
    const float angle = FrameLength3(v);
    // Without an angle there is no axis, and the division below would be 0 / 0.
    if (angle == 0.0f)
        return QuatIdentity();
    const float s = std::sin(0.5f * angle) / angle;
    return float4{ v[0] * s, v[1] * s, v[2] * s, std::cos(0.5f * angle) };
}

xform RootMotionDeltaTransform(const RootMotionFrame& frame)
{
    xform delta;
    delta.t = RootMotionDisplacement(frame);
    delta.q = RootMotionRotation(frame);
    delta.s = kFrameOne;
    return delta;
}

void SetAngularVelocityFromRotation(RootMotionFrame& frame, float4 q)
{
    q = QuatNormalize(q);
    const float s = FrameLength3(q);
    if (frame.m_DeltaTime == 0.0f || s == 0.0f)
    {
        frame.m_AngularVelocity = kFrameZero;
        return;
    }
    // s is the sine of half the angle; rounding can leave it slightly above 1, where asin has no
    // result.
    const float angle = 2.0f * std::asin(std::min(s, 1.0f));
    // Dividing by s makes the vector part a unit axis: (0, 0.707, 0, 0.707) over a step of 0.5
    // gives 1.571 / 0.5 = 3.142 about y.
    const float4 axisRate = q * (angle / s / frame.m_DeltaTime);
    frame.m_AngularVelocity = float4{ axisRate[0], axisRate[1], axisRate[2], 0.0f };
}

float4 RootMotionRotationVector(float4 q)
{
    // Keeps the quotients finite at a half turn, where w is 0; a component of 1 then gives nearly
    // pi.
    const float w = std::fabs(q[3]) < 1e-6f ? 1e-6f : q[3];
    // Each component is converted on its own, so for a turn about a slanted axis the result
    // differs from axis times angle.
    return float4{ 2.0f * std::atan(q[0] / w), 2.0f * std::atan(q[1] / w), 2.0f * std::atan(q[2] / w), 0.0f };
}

void SetVelocitiesFromTransform(RootMotionFrame& frame, const xform& x)
{
    // A zero time step gives zero velocities, here and in the call below, instead of a division by
    // zero.
    frame.m_LinearVelocity = frame.m_DeltaTime != 0.0f ? x.t / frame.m_DeltaTime : kFrameZero;
    SetAngularVelocityFromRotation(frame, x.q);
}

void UpdateAvatarRoot(const AvatarConstant& constant, const AvatarInputState&, const AvatarEvalOutput& output, AvatarMemory& memory)
{
    if (output.m_RootMotion == nullptr)
        return;
    float4 d = RootMotionDisplacement(*output.m_RootMotion);
    const float4 r = RootMotionRotation(*output.m_RootMotion);
    if (AvatarHasHuman(constant))
        d *= constant.m_Human->m_Scale;
    xform& root = memory.m_AvatarX;
    // Moved before it is turned, because the displacement is expressed in the root's orientation
    // at the start of the step.
    root.t += QuatRotate(root.q, d * root.s);
    root.q = QuatMul(root.q, r);
}

// Corrects the step so that the pivot between the feet slides less, and writes the resulting root
// to the workspace. memory.m_AvatarX is only read here.
void UpdateAvatarRootWithPivot(const AvatarConstant& constant, const AvatarInputState& input, AvatarMemory& memory,
    AvatarEvalWorkspace& workspace, AvatarEvalOutput& output)
{
    if (!AvatarHasHuman(constant) || output.m_RootMotion == nullptr || output.m_HumanPose == nullptr)
        return;
    RootMotionFrame& frame = *output.m_RootMotion;
    const HumanPose& pose = *output.m_HumanPose;
    float4 d = RootMotionDisplacement(frame);
    const float4 r = RootMotionRotation(frame);
    const float4 left = pose.m_GoalArray[kLeftFootGoal].m_X.t;
    const float4 right = pose.m_GoalArray[kRightFootGoal].m_X.t;
    const float dt = frame.m_DeltaTime;
    const float leftSpeed = dt != 0.0f ? FrameLength3(frame.m_LeftFootDeltaX.t) / dt : 0.0f;
    const float rightSpeed = dt != 0.0f ? FrameLength3(frame.m_RightFootDeltaX.t) / dt : 0.0f;
    if (!memory.m_FirstEval)
    {
        // Where the feet were, and where the pivot between them goes with
        // this frame's motion; the difference to the stored pivot is the
        // slide to cancel.
        const float4 previousLeft = XformMul(pose.m_GoalArray[kLeftFootGoal].m_X, XformInverse(frame.m_LeftFootDeltaX)).t;
        const float4 previousRight = XformMul(pose.m_GoalArray[kRightFootGoal].m_X, XformInverse(frame.m_RightFootDeltaX)).t;
        // memory.m_PivotWeight still holds the value the stored pivot was made with, so it must
        // not be updated before this point.
        const float4 predicted = d + QuatRotate(r, previousLeft + (previousRight - previousLeft) * memory.m_PivotWeight);
        // Height is left alone, and either factor at 0 turns the correction off.
        const float4 correction = FrameHorizontal(memory.m_Pivot - predicted) * (input.m_PivotFactor * frame.m_PivotWeight);
        d += QuatRotate(r, correction);
        // Written back so that a later UpdateAvatarRoot, which works from the velocity, moves by
        // the corrected step.
        frame.m_LinearVelocity = dt != 0.0f ? d / dt : kFrameZero;
    }
    const float speeds = leftSpeed + rightSpeed;
    // With the left foot at speed 3 and the right at 1 this is 0.75 - 0.5 = 0.25. A frame pivot
    // weight of 1 then stores 0.75, nearer the slower right foot; a weight of 0, or two still
    // feet, gives the midpoint.
    const float share = speeds > 0.0f ? std::min(std::max(leftSpeed / speeds, 0.0f), 1.0f) - 0.5f : 0.0f;
    memory.m_PivotWeight = share * frame.m_PivotWeight + 0.5f;
    memory.m_Pivot = left + (right - left) * memory.m_PivotWeight;
    const xform& root = memory.m_AvatarX;
    workspace.m_RootX.t = root.t + QuatRotate(root.q, d * constant.m_Human->m_Scale * root.s);
    workspace.m_RootX.q = QuatMul(root.q, r);
    workspace.m_RootX.s = root.s;
}

void UpdateFirstEvalFlag(AvatarMemory& memory, float deltaTime)
{
    // Once false it stays false, and a step of zero time does not clear it. Cleared ahead of the
    // first UpdateAvatarRootWithPivot, it would let that call correct towards a pivot it has not
    // stored yet.
    memory.m_FirstEval = memory.m_FirstEval && deltaTime == 0.0f;
}
}
