/*
 * Turns two sampled value buffers of a clip into a RootMotionFrame, then builds the human pose
 * that goes with it. ExtractClipRootMotion reads the motion or root transforms into a ClipMotion,
 * bends the root ones by the clip's options, and splits each sample into a motion part and a body
 * part that stays in the pose. MotionDelta then measures the step between the samples across loop
 * wraps, and velocities and foot speeds follow from it. HumanPoseFromClip reads the body transform
 * from that frame, so extraction has to run first with the same input.
 */
#include "Runtime/Animation/Clips/Evaluation/ClipRootMotion.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Animation/Clips/Evaluation/ClipSampling.h"
#include "Runtime/Animation/Clips/Evaluation/ClipTime.h"
#include "Runtime/Animation/Clips/Evaluation/ClipTransforms.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"
#include "Runtime/Animation/Motus/Avatar/HumanPoseOps.h"
#include "Runtime/Animation/Motus/HumanPose/HumanPoseBlend.h"
#include "Runtime/Animation/Motus/RootMotion/RootMotionFrame.h"

namespace motus
{
namespace
{
    const float4 kUpAxis = { 0.0f, 1.0f, 0.0f, 0.0f };
    const float4 kUnitScale = { 1.0f, 1.0f, 1.0f, 1.0f };

    // Translation and rotation only.
    xform Rigid(const xform& x)
    {
        xform rigid = x;
        rigid.s = kUnitScale;
        return rigid;
    }

    // Drops the scale of both operands first, so a scaled transform cannot stretch the translation
    // of the other.
    xform RigidMul(const xform& a, const xform& b)
    {
        return XformMul(Rigid(a), Rigid(b));
    }

    xform RigidInverse(const xform& x)
    {
        return XformInverse(Rigid(x));
    }

    // The shortest turn that takes unit vector from onto unit vector to.
    float4 FromToRotation(float4 from, float4 to)
    {
        const float d = Dot(from, to);
        // Opposite vectors leave both the cross product and 1 + d near zero, which cannot be
        // normalised, so a half turn about X is returned instead. It fits here because the target
        // is the Y axis.
        if (d < -0.999999f)
            return float4{ 1.0f, 0.0f, 0.0f, 0.0f };
        const float4 axis = Cross(from, to);
        // Cross product and 1 + cosine are proportional to the half-angle quaternion. For
        // perpendicular unit vectors this is (axis, 1), which normalises to a quarter turn.
        return QuatNormalize(float4{ axis[0], axis[1], axis[2], 1.0f + d });
    }

    // q's turn about the vertical axis (its twist about +Y).
    float4 VerticalRotation(float4 q)
    {
        // The swing brings the rotated up axis back to +Y, so swing times q leaves Y in place and
        // can only be a turn about it. Zeroing x and z below removes the rounding residue.
        const float4 swing = FromToRotation(QuatRotate(q, kUpAxis), kUpAxis);
        const float4 twist = QuatMul(swing, q);
        return QuatNormalize(float4{ 0.0f, twist[1], 0.0f, twist[3] });
    }

    // {c t, the rotation scaled by c}: a share c of x.
    xform Fraction(const xform& x, float c)
    {
        xform part;
        part.t = x.t * c;
        part.q = QuatWeight(x.q, c);
        return part;
    }

    float4 PointTransform(const xform& x, float4 p)
    {
        return x.t + QuatRotate(x.q, x.s * p);
    }

    // Reflects across the x = 0 plane: the x position changes sign, turns about Y and Z reverse,
    // and turns about X stay as they are.
    void MirrorMotion(xform& x)
    {
        x.t = x.t * float4{ -1.0f, 1.0f, 1.0f, 1.0f };
        x.q = x.q * float4{ 1.0f, -1.0f, -1.0f, 1.0f };
    }

    float MotionLength3(float4 v)
    {
        return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    }

    // Both feet of one sample. They are read relative to the root and later moved under the body
    // transform, so check which stage a use belongs to.
    struct Feet
    {
        xform left;
        xform right;
    };

    Feet SampledFeet(const ClipMuscleConstant& clip, const ClipValueBuffer& values)
    {
        return Feet{ ClipTransformFromValues(clip, values, kClipLeftFootSlot), ClipTransformFromValues(clip, values, kClipRightFootSlot) };
    }

    // The given y takes part in the minimum, so the result is never above it.
    float LowestFoot(const xform& root, const Feet& feet, float y)
    {
        return std::min({ y, RigidMul(root, feet.left).t[1], RigidMul(root, feet.right).t[1] });
    }

    // Where the stop pose puts a foot: its start offset moved back by the
    // clip's delta goal, under the stop transform.
    float StopFootHeight(const ClipMuscleConstant& clip, const xform& footStart, const xform& goal)
    {
        // This is the translation of footStart times the inverse of goal: -t turned by the
        // conjugate is the inverse's own translation.
        const float4 offset = footStart.t + QuatRotate(footStart.q, QuatRotate(QuatConjugate(goal.q), -goal.t));
        return PointTransform(clip.m_StopX, offset)[1];
    }

    // The motion transforms of the extraction, and what it needs on the way.
    struct ClipMotion
    {
        // The four motion transforms come from the motion curves when the clip has them, otherwise
        // from the root curves, and only then do the root options change them.
        xform start;
        xform stop;
        xform previous;
        xform current;
        // The root as sampled, untouched by the options. The body is later computed from the
        // difference between these and the motion transforms.
        xform previousRoot;
        xform currentRoot;
        // Filled only for human clips.
        Feet previousFeet;
        Feet currentFeet;
        ClipCycle previousCycle;
        ClipCycle currentCycle;
    };

    // Order matters here: rotations are cut to their vertical turn, heights are lowered to the
    // feet, offsets are taken from the start before it moves, and loop blending copies the start
    // last, once it is final.
    void ApplyRootOptions(const ClipMuscleConstant& clip, bool human, ClipMotion& m, RootMotionFrame& frame)
    {
        m.start.q = VerticalRotation(m.start.q);
        m.stop.q = VerticalRotation(m.stop.q);
        m.current.q = VerticalRotation(m.current.q);
        if (human && clip.m_HeightFromFeet)
        {
            const Feet startFeet{ clip.m_LeftFootStartX, clip.m_RightFootStartX };
            m.start.t[1] = LowestFoot(clip.m_StartX, startFeet, m.start.t[1]);
            m.stop.t[1] = std::min({ m.stop.t[1], StopFootHeight(clip, clip.m_LeftFootStartX, clip.m_DeltaPose.m_GoalArray[kLeftFootGoal].m_X),
                StopFootHeight(clip, clip.m_RightFootStartX, clip.m_DeltaPose.m_GoalArray[kRightFootGoal].m_X) });
            m.current.t[1] = LowestFoot(m.currentRoot, m.currentFeet, m.current.t[1]);
            m.previous.t[1] = LowestFoot(m.previousRoot, m.previousFeet, m.previous.t[1]);
        }
        float4 offset = { 0.0f, clip.m_Level, 0.0f, 0.0f };
        // With the flag set the start lands exactly on m_Level: a start at 1.2 with level 0.5 gets
        // the offset -0.7. Without it m_Level is simply added to the sampled height.
        if (clip.m_KeepOriginalPositionY)
            offset[1] = clip.m_Level - m.start.t[1];
        if (clip.m_KeepOriginalPositionXZ)
        {
            offset[0] = -m.start.t[0];
            offset[2] = -m.start.t[2];
        }
        // Brings the angle into -180 to 180 degrees, so 450 becomes 90. An infinite or NaN offset
        // gives NaN here and then counts as no offset.
        float degrees = std::remainder(clip.m_OrientationOffsetY, 360.0f);
        if (!std::isfinite(degrees))
            degrees = 0.0f;
        // The limits lie just inside half of pi, which keeps the cosine, and so w, above zero even
        // at 180 degrees.
        const float half = std::clamp(degrees * 0.017453292f * 0.5f, -1.5707954f, 1.5707954f);
        float4 r = { 0.0f, std::sin(half), 0.0f, std::cos(half) };
        // Undoes the start's own turn first, so after the multiplication below the start faces
        // exactly along the offset.
        if (clip.m_KeepOriginalOrientation)
            r = QuatNormalize(QuatMul(r, QuatConjugate(m.start.q)));
        // Positions are only shifted. The turn r changes the rotations and does not swing the
        // positions around the origin.
        for (xform* x : { &m.start, &m.stop, &m.current, &m.previous })
            x->t += offset;
        for (xform* x : { &m.start, &m.stop, &m.current })
            x->q = QuatNormalize(QuatMul(r, x->q));
        // The previous sample is reduced to its vertical turn here, then turned like the other
        // three.
        m.previous.q = QuatNormalize(QuatMul(r, VerticalRotation(m.previous.q)));
        if (clip.m_LoopBlendOrientation)
            for (xform* x : { &m.stop, &m.current, &m.previous })
                x->q = m.start.q;
        // Pinning a component to the start removes it from the delta. The movement is not lost:
        // the body is computed afterwards as the root relative to this transform, so it moves into
        // the pose.
        for (xform* x : { &m.stop, &m.current, &m.previous })
        {
            if (clip.m_LoopBlendPositionY)
                x->t[1] = m.start.t[1];
            if (clip.m_LoopBlendPositionXZ)
            {
                x->t[0] = m.start.t[0];
                x->t[2] = m.start.t[2];
            }
        }
        frame.m_PivotWeight = clip.m_LoopBlendPositionXZ ? 0.0f : 1.0f;
    }

    // Gives the step from previous to current in the space of the previous transform. A
    // non-looping clip sampled twice at the same time keeps the default transform. It may also
    // change m.current, so the caller must read that afterwards.
    xform MotionDelta(const ClipMuscleConstant& clip, const ClipMotionInput& input, ClipMotion& m)
    {
        xform delta;
        if (clip.m_LoopTime)
        {
            // With a start at z 0, a stop at z 2 and samples 1.8 then 0.2 one cycle later, wraps
            // is 1. The current sample moves to 2.2 and the step is 0.4 instead of -1.6.
            const int32_t wraps = WholeCycles(m.currentCycle.m_Count - m.previousCycle.m_Count);
            const xform advanced = AdvanceByCycles(m.current, m.start, m.stop, wraps, input.m_Speed);
            const float4 scale = XformDivisorScale(m.previous.s);
            delta.t = QuatRotate(QuatConjugate(m.previous.q), advanced.t - m.previous.t) / scale;
            delta.q = QuatMul(QuatConjugate(m.previous.q), advanced.q);
            delta.s = advanced.s / scale;
            // Done after the delta, which would otherwise count the cycles twice. With speed 0 the
            // sign of the cycle count alone picks the direction.
            if (input.m_AccumulateCycles)
                m.current = AdvanceByCycles(m.current, m.start, m.stop, WholeCycles(m.currentCycle.m_Count), 0.0f);
        }
        else if (input.m_PreviousTime != input.m_Time)
        {
            delta.t = QuatRotate(QuatConjugate(m.previous.q), m.current.t - m.previous.t);
            delta.q = QuatMul(QuatConjugate(m.previous.q), m.current.q);
        }
        return delta;
    }

    // Only the turn the options keep, on the w >= 0 hemisphere.
    void CleanDeltaRotation(const ClipMuscleConstant& clip, bool rootPath, xform& delta)
    {
        // A half turn has w near zero, and the small substitute keeps the division finite.
        const float w = std::fabs(delta.q[3]) < 1e-6f ? 1e-6f : delta.q[3];
        // Dividing by w also flips a quaternion with negative w: (0, -0.6, 0, -0.8) gives y =
        // 0.75, which with w = 1 normalises to (0, 0.6, 0, 0.8), the same rotation.
        float4 v = delta.q / w;
        if (rootPath)
        {
            if (clip.m_LoopBlendPositionY)
                delta.t[1] = 0.0f;
            if (clip.m_LoopBlendPositionXZ)
            {
                delta.t[0] = 0.0f;
                delta.t[2] = 0.0f;
            }
            // Root curves keep at most the vertical turn, while motion curves skip this block and
            // keep all three axes.
            v = clip.m_LoopBlendOrientation ? float4{ 0.0f, 0.0f, 0.0f, 0.0f } : float4{ 0.0f, v[1], 0.0f, 0.0f };
        }
        delta.q = QuatNormalize(float4{ v[0], v[1], v[2], 1.0f });
    }

    // The foot's step in its own previous frame, with the root's step included. deltaTime must not
    // be zero, and the caller checks that.
    void FootMotion(const xform& previous, const xform& delta, const xform& current, float deltaTime, xform& footDelta, float& linear,
        float& angular)
    {
        footDelta = RigidMul(RigidMul(RigidInverse(previous), delta), current);
        linear = MotionLength3(footDelta.t) / deltaTime;
        angular = MotionLength3(RootMotionRotationVector(footDelta.q)) / deltaTime;
    }
}

int32_t WholeCycles(float count)
{
    if (!std::isfinite(count))
        return 0;
    // The limit is the largest float below 2 to the 31st, because converting a larger value to
    // int32_t is undefined. The conversion cuts toward zero, so 1.9 gives 1.
    return int32_t(std::clamp(count, -2147483520.0f, 2147483520.0f));
}

xform RepeatTransform(const xform& d, int32_t n)
{
    // Squaring keeps a wrap over many cycles a handful of products.
    xform result;
    xform power = Rigid(d);
    // Walks the bits of n: for 5, binary 101, the result takes d and then d to the fourth. All
    // factors are powers of one transform, so their order does not matter.
    for (uint32_t k = n > 0 ? uint32_t(n) : 0; k != 0; k >>= 1)
    {
        if (k & 1)
            result = XformMul(result, power);
        power = XformMul(power, power);
    }
    return result;
}

xform AdvanceByCycles(const xform& x, const xform& start, const xform& stop, int32_t cycles, float speed)
{
    if (cycles == 0)
        return x;
    // Equal signs of cycles and speed mean start to stop. signbit also treats -0.0f as negative.
    const bool forward = (cycles < 0) == std::signbit(speed);
    const xform& a = forward ? start : stop;
    const xform& b = forward ? stop : start;
    xform d;
    d.q = QuatMul(b.q, QuatConjugate(a.q));
    // Chosen so that d applied to a gives b: the rotation carries a.t to some point, and d.t
    // covers the rest of the way to b.t.
    d.t = b.t - QuatRotate(d.q, a.t);
    // Negating cycles cannot overflow for the callers here, since WholeCycles stays inside the int
    // range on both sides.
    return XformMul(RepeatTransform(d, cycles < 0 ? -cycles : cycles), x);
}

void ExtractClipRootMotion(const ClipMuscleConstant& clip, const ClipMotionInput& input, const ClipValueBuffer& previousValues,
    const ClipValueBuffer& currentValues, RootMotionFrame& frame, bool human)
{
    // Resetting first means the early return below still leaves a defined frame for a clip with
    // nothing to extract.
    InitRootMotionFrame(frame);
    const bool motionCurves = HasMotionCurves(clip);
    if (!motionCurves && !HasRootCurves(clip) && !human)
        return;
    ClipMotion m;
    // The sign of the current time is used for both samples, so the two cycles are computed under
    // the same rule.
    const bool negative = input.m_Time < 0.0f;
    const float cycleOffset = clip.m_CycleOffset + input.m_CycleOffset;
    m.previousCycle = NormalizedClipCycle(clip.m_LoopTime, negative, input.m_PreviousTime, cycleOffset, input.m_Speed);
    m.currentCycle = NormalizedClipCycle(clip.m_LoopTime, negative, input.m_Time, cycleOffset, input.m_Speed);
    // Two mirror settings cancel each other.
    const bool mirror = clip.m_Mirror != input.m_Mirror;
    m.previousRoot = ClipTransformFromValues(clip, previousValues, kClipRootSlot);
    m.currentRoot = ClipTransformFromValues(clip, currentValues, kClipRootSlot);
    if (human)
    {
        m.previousFeet = SampledFeet(clip, previousValues);
        m.currentFeet = SampledFeet(clip, currentValues);
    }
    const int32_t source = motionCurves ? kClipMotionSlot : kClipRootSlot;
    m.start = ClipTransformAtStart(clip, source);
    m.stop = ClipTransformAtStop(clip, source);
    m.previous = motionCurves ? ClipTransformFromValues(clip, previousValues, kClipMotionSlot) : m.previousRoot;
    m.current = motionCurves ? ClipTransformFromValues(clip, currentValues, kClipMotionSlot) : m.currentRoot;
    if (!motionCurves)
        ApplyRootOptions(clip, human, m, frame);

    // What stays in the pose.
    xform body = RigidMul(RigidInverse(m.current), m.currentRoot);
    xform previousBody = RigidMul(RigidInverse(m.previous), m.previousRoot);
    if (clip.m_LoopTime && clip.m_LoopBlend)
    {
        // Start and stop body, each relative to its own motion transform. d satisfies ost times d
        // = os, so adding the share of d given by the cycle time brings the body at the end of the
        // loop onto the body at its start.
        const xform os = RigidMul(RigidInverse(m.start), clip.m_StartX);
        const xform ost = RigidMul(RigidInverse(m.stop), clip.m_StopX);
        const xform d = RigidMul(RigidInverse(ost), os);
        body = RigidMul(body, Fraction(d, m.currentCycle.m_Time));
        previousBody = RigidMul(previousBody, Fraction(d, m.previousCycle.m_Time));
        if (human)
        {
            const xform& leftGoal = clip.m_DeltaPose.m_GoalArray[kLeftFootGoal].m_X;
            const xform& rightGoal = clip.m_DeltaPose.m_GoalArray[kRightFootGoal].m_X;
            m.currentFeet.left = RigidMul(m.currentFeet.left, Fraction(leftGoal, m.currentCycle.m_Time));
            m.currentFeet.right = RigidMul(m.currentFeet.right, Fraction(rightGoal, m.currentCycle.m_Time));
            m.previousFeet.left = RigidMul(m.previousFeet.left, Fraction(leftGoal, m.previousCycle.m_Time));
            m.previousFeet.right = RigidMul(m.previousFeet.right, Fraction(rightGoal, m.previousCycle.m_Time));
        }
    }
    if (human)
    {
        // Comes after the loop blend, so that the feet are placed under the blended body.
        m.currentFeet = Feet{ RigidMul(body, m.currentFeet.left), RigidMul(body, m.currentFeet.right) };
        m.previousFeet = Feet{ RigidMul(previousBody, m.previousFeet.left), RigidMul(previousBody, m.previousFeet.right) };
    }

    xform delta = MotionDelta(clip, input, m);
    // The delta is finished before mirroring, so that it is measured between two unmirrored
    // transforms and reflected once.
    CleanDeltaRotation(clip, !motionCurves, delta);
    if (human && mirror)
        for (xform* x : { &delta, &m.current, &m.start, &m.stop, &body, &m.currentFeet.left, &m.currentFeet.right, &m.previousFeet.left,
                 &m.previousFeet.right })
            MirrorMotion(*x);

    // Normalised time times clip length is clip seconds, and dividing by the speed gives playback
    // seconds: 0.2 of a 3 s clip at speed 2 is 0.3 s. The absolute value leaves the sign to the
    // times, so a falling time gives a negative step.
    frame.m_DeltaTime = input.m_Speed != 0.0f ? (input.m_Time - input.m_PreviousTime) * (clip.m_StopTime - clip.m_StartTime) / std::fabs(input.m_Speed)
                                              : 0.0f;
    frame.m_LinearVelocity = frame.m_DeltaTime != 0.0f ? delta.t / frame.m_DeltaTime : float4{ 0.0f, 0.0f, 0.0f, 0.0f };
    frame.m_LinearVelocity[3] = 0.0f;
    SetAngularVelocityFromRotation(frame, delta.q);
    frame.m_BodyX = body;
    if (input.m_RemoveStartOffset)
    {
        // Makes the start the origin: with a start at z 1, a current at 2 and a stop at 3, the
        // motion is 1 and the stop 2.
        const xform inverseStart = RigidInverse(m.start);
        frame.m_MotionX = RigidMul(inverseStart, m.current);
        frame.m_StartX = xform();
        frame.m_StopX = RigidMul(inverseStart, m.stop);
    }
    else
    {
        frame.m_MotionX = m.current;
        frame.m_StartX = m.start;
        frame.m_StopX = m.stop;
    }
    // FootMotion divides by the time step. Without one, the foot fields keep what
    // InitRootMotionFrame gave them.
    if (human && frame.m_DeltaTime != 0.0f)
    {
        FootMotion(m.previousFeet.left, delta, m.currentFeet.left, frame.m_DeltaTime, frame.m_LeftFootDeltaX, frame.m_LeftFootLinearSpeed,
            frame.m_LeftFootAngularSpeed);
        FootMotion(m.previousFeet.right, delta, m.currentFeet.right, frame.m_DeltaTime, frame.m_RightFootDeltaX, frame.m_RightFootLinearSpeed,
            frame.m_RightFootAngularSpeed);
    }
}

void HumanPoseFromClip(const ClipMuscleConstant& clip, const ClipMotionInput& input, const ClipValueBuffer& currentValues,
    const RootMotionFrame& frame, HumanPose& pose)
{
    // The same arguments as for the current cycle in ExtractClipRootMotion, so pose and body are
    // blended by the same cycle time.
    const ClipCycle cycle = NormalizedClipCycle(clip.m_LoopTime, input.m_Time < 0.0f, input.m_Time, clip.m_CycleOffset + input.m_CycleOffset,
        input.m_Speed);
    HumanPoseFromClipValues(clip, currentValues, pose);
    if (clip.m_LoopTime && clip.m_LoopBlend)
    {
        HumanPose scaled;
        ScaleHumanPose(scaled, clip.m_DeltaPose, cycle.m_Time);
        // The copy keeps the first operand apart from the output, which is the pose itself.
        const HumanPose base = pose;
        AddHumanPose(pose, base, scaled);
    }
    if (clip.m_Mirror != input.m_Mirror)
        MirrorHumanPose(pose);
    // Set after mirroring because the extraction has already mirrored the body of a mirrored human
    // clip, and doing it here again would undo that. The goals follow for the same reason.
    pose.m_RootX = frame.m_BodyX;
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = XformMul(frame.m_BodyX, goal.m_X);
}
}
