/*
 * Drives ExtractClipRootMotion through a small fixture that stands in for a sampled clip: a test
 * writes the previous and current transform by hand, sets the clip's options and ends, and checks
 * the resulting frame. The sampled values are independent of the times passed in, so each test has
 * to keep the two consistent where that matters. Expected numbers are simple enough to follow by
 * hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "Runtime/Animation/Clips/Evaluation/ClipRootMotion.h"
#include "Runtime/Animation/Clips/Evaluation/ClipSampling.h"
#include "Runtime/Animation/Clips/Evaluation/ClipTransforms.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"
#include "Runtime/Animation/Motus/Math/Float4TestSupport.h"
#include "Runtime/Animation/Motus/RootMotion/RootMotionFrame.h"

namespace ClipRootMotionTests
{
using namespace motus;
using Float4TestSupport::ExpectNear4;

namespace
{
const float kTolerance = 1e-5f;

// A clip of length 1 whose seven transform curves are bound to the root
// slots (or the motion slots), with two samples and the clip's ends.
struct TransformClip
{
    ClipMuscleConstant clip;
    // Start and stop value of each curve, which the clip reads as its transforms at both ends.
    ValueDelta ends[7];
    // Zero translation followed by the identity quaternion, whose w comes last.
    float previous[7] = { 0, 0, 0, 0, 0, 0, 1 };
    float current[7] = { 0, 0, 0, 0, 0, 0, 1 };
    // The buffers view the arrays above, so values written by Set after construction reach the
    // extraction.
    ClipValueBuffer previousValues{ previous, 7 };
    ClipValueBuffer currentValues{ current, 7 };
    ClipMotionInput input;
    RootMotionFrame frame;

    explicit TransformClip(int32_t firstSlot = kClipRootSlot)
    {
        // Curves 0 to 2 are the translation and 3 to 6 the rotation, bound to consecutive slots
        // from firstSlot.
        for (int32_t i = 0; i < 7; ++i)
            clip.m_IndexArray[firstSlot + i] = i;
        // Keeps w at 1 at both ends. With the other curves at 0, start and stop would otherwise
        // have a zero quaternion.
        ends[6] = ValueDelta{ 1.0f, 1.0f };
        clip.m_ValueArrayDeltaCount = 7;
        clip.m_ValueArrayDelta.Reset(ends);
    }

    static void Set(float* values, float4 t, float4 q = QuatIdentity())
    {
        for (int32_t i = 0; i < 3; ++i)
            values[i] = t[i];
        for (int32_t i = 0; i < 4; ++i)
            values[3 + i] = q[i];
    }

    void SetEnds(float startZ, float stopZ)
    {
        ends[2] = ValueDelta{ startZ, stopZ };
    }

    // Overwrites only the times and the speed, so options such as m_Mirror set on the input before
    // stay in force.
    void Extract(float previousTime, float time, float speed = 1.0f, bool human = false)
    {
        input.m_PreviousTime = previousTime;
        input.m_Time = time;
        input.m_Speed = speed;
        ExtractClipRootMotion(clip, input, previousValues, currentValues, frame, human);
    }
};

// A quaternion holds the sine and cosine of half the angle.
float4 TurnY(float radians)
{
    return float4{ 0.0f, std::sin(radians * 0.5f), 0.0f, std::cos(radians * 0.5f) };
}
}

TEST(MotusClipRootMotion, ALoopWrapAddsOneStartToStopDelta)
{
    // Root z = 2 x cycle time over a looping clip from z 0 to z 2.
    for (bool accumulate : { false, true })
    {
        TransformClip c;
        c.clip.m_LoopTime = true;
        c.SetEnds(0.0f, 2.0f);
        // Time 0.9 gives z 1.8, and 1.1 wraps to 0.1, which gives 0.2. Moved on by one cycle of 2
        // the current sample is at 2.2, so the step is 0.4 in 0.2 s, a velocity of 2.
        TransformClip::Set(c.previous, float4{ 0, 0, 1.8f, 0 });
        TransformClip::Set(c.current, float4{ 0, 0, 0.2f, 0 });
        c.input.m_AccumulateCycles = accumulate;
        c.Extract(0.9f, 1.1f);
        EXPECT_NEAR(0.2f, c.frame.m_DeltaTime, kTolerance);
        EXPECT_NEAR(2.0f, c.frame.m_LinearVelocity[2], 1e-4f);
        EXPECT_NEAR(0.4f, c.frame.m_LinearVelocity[2] * c.frame.m_DeltaTime, 1e-5f);
        // Accumulating changes only the reported position, not the velocity checked above.
        EXPECT_NEAR(accumulate ? 2.2f : 0.2f, c.frame.m_MotionX.t[2], kTolerance) << accumulate;
        EXPECT_EQ(1.0f, c.frame.m_PivotWeight);
    }
    // Many cycles at once stay a few products: 1000 wraps of (0, 0, 2).
    xform step;
    step.t = float4{ 0.0f, 0.0f, 2.0f, 0.0f };
    EXPECT_NEAR(2000.0f, RepeatTransform(step, 1000).t[2], 1e-2f);
    ExpectNear4(float4{ 0, 0, 0, 0 }, RepeatTransform(step, -3).t, 0.0f);
}

TEST(MotusClipRootMotion, SpeedZeroAndUnmovedNonLoopingClipsGiveNoMotion)
{
    TransformClip c;
    // The samples differ in position and rotation, so the zeros below come from the speed and the
    // times and not from equal data.
    TransformClip::Set(c.previous, float4{ 0, 0, 0.5f, 0 });
    TransformClip::Set(c.current, float4{ 0, 0, 1.5f, 0 }, TurnY(0.5f));
    c.Extract(0.2f, 0.6f, 0.0f);
    EXPECT_EQ(0.0f, c.frame.m_DeltaTime);
    ExpectNear4(float4{ 0, 0, 0, 0 }, c.frame.m_LinearVelocity, 0.0f);
    ExpectNear4(float4{ 0, 0, 0, 0 }, c.frame.m_AngularVelocity, 0.0f);
    // The same time twice on a clip that does not loop: no delta at all.
    c.Extract(0.6f, 0.6f, 1.0f);
    ExpectNear4(float4{ 0, 0, 0, 0 }, c.frame.m_LinearVelocity, 0.0f);
    // Backwards: a negative delta time.
    c.Extract(0.6f, 0.2f, 1.0f);
    // The speed enters by its absolute value, so the sign comes from the falling time: 0.2 - 0.6.
    EXPECT_NEAR(-0.4f, c.frame.m_DeltaTime, kTolerance);
}

TEST(MotusClipRootMotion, LoopBlendOptionsKeepTheRootLevelAndUnturned)
{
    struct Case
    {
        const char* label;
        bool orientation;
        bool positionY;
    };
    // Each case switches on one option and also checks that the other quantity still moves.
    const Case cases[] = { { "orientation", true, false }, { "height", false, true } };
    for (const Case& k : cases)
    {
        TransformClip c;
        c.clip.m_LoopBlendOrientation = k.orientation;
        c.clip.m_LoopBlendPositionY = k.positionY;
        TransformClip::Set(c.previous, float4{ 0, 0.0f, 0, 0 });
        TransformClip::Set(c.current, float4{ 0, 0.5f, 1.0f, 0 }, TurnY(0.5f));
        c.Extract(0.2f, 0.6f);
        const float4 rotation = RootMotionRotation(c.frame);
        if (k.orientation)
            ExpectNear4(QuatIdentity(), rotation, kTolerance);
        else
            ExpectNear4(TurnY(0.5f), rotation, 1e-4f);
        // Without the option the height step is the sampled 0.5. With it the current height is
        // pinned to the start's 0.
        EXPECT_NEAR(k.positionY ? 0.0f : 0.5f, RootMotionDisplacement(c.frame)[1], kTolerance) << k.label;
    }
}

TEST(MotusClipRootMotion, MotionCurvesIgnoreTheRootOptionsAndKeepTheirFullTurn)
{
    TransformClip c(kClipMotionSlot);
    c.clip.m_Level = 5.0f;
    c.clip.m_OrientationOffsetY = 90.0f;
    // A turn of 0.5 radians about X, which a vertical-axis reduction would remove completely.
    const float4 tilt = { std::sin(0.25f), 0.0f, 0.0f, std::cos(0.25f) };
    TransformClip::Set(c.current, float4{ 1, 2, 3, 0 }, tilt);
    c.Extract(0.0f, 0.5f);
    ExpectNear4(float4{ 1, 2, 3, 0 }, c.frame.m_MotionX.t, kTolerance);
    ExpectNear4(tilt, c.frame.m_MotionX.q, kTolerance);
    // 0.5 radians in 0.5 s is 1 radian per second about X.
    EXPECT_NEAR(0.5f / 0.5f, c.frame.m_AngularVelocity[0], 1e-4f);
    EXPECT_EQ(0.0f, c.frame.m_PivotWeight);

    // The same curves on the root: level and offset apply, the tilt goes.
    TransformClip r;
    r.clip.m_Level = 5.0f;
    r.clip.m_KeepOriginalPositionY = false;
    r.clip.m_OrientationOffsetY = 90.0f;
    TransformClip::Set(r.current, float4{ 1, 2, 3, 0 }, tilt);
    r.Extract(0.0f, 0.5f);
    // The sampled height 2 plus the level 5.
    EXPECT_NEAR(7.0f, r.frame.m_MotionX.t[1], kTolerance);
    // The tilt has no vertical part, so what remains is the 90 degree offset alone.
    ExpectNear4(TurnY(1.5707964f), r.frame.m_MotionX.q, 1e-5f);
}

TEST(MotusClipRootMotion, RemoveStartOffsetAndLoopBlendMoveTheFrameAndTheBody)
{
    TransformClip c;
    c.SetEnds(1.0f, 3.0f);
    TransformClip::Set(c.current, float4{ 0, 0, 2.0f, 0 });
    c.input.m_RemoveStartOffset = true;
    c.Extract(0.0f, 0.5f);
    ExpectNear4(float4{ 0, 0, 0, 0 }, c.frame.m_StartX.t, 0.0f);
    // Start 1, current 2 and stop 3 are all measured from the start, giving 0, 1 and 2.
    ExpectNear4(float4{ 0, 0, 1.0f, 0 }, c.frame.m_MotionX.t, kTolerance);
    ExpectNear4(float4{ 0, 0, 2.0f, 0 }, c.frame.m_StopX.t, kTolerance);

    // Loop blend: the stop's lead over the start goes into the body by the
    // cycle time.
    TransformClip b;
    b.clip.m_LoopTime = true;
    b.clip.m_LoopBlend = true;
    b.SetEnds(0.0f, 2.0f);
    TransformClip::Set(b.previous, float4{ 0, 0, 0.5f, 0 });
    TransformClip::Set(b.current, float4{ 0, 0, 0.6f, 0 });
    b.Extract(0.25f, 0.3f);
    // The stop's motion transform is 2 ahead while m_StartX and m_StopX stay at their defaults, so
    // the full correction is 2 and the cycle time 0.3 takes 0.6 of it.
    EXPECT_NEAR(2.0f * 0.3f, b.frame.m_BodyX.t[2], kTolerance);
}

TEST(MotusClipRootMotion, AHumanClipMovesItsFeetWithTheBody)
{
    // Feet at rest on the body: each moves as the root does.
    TransformClip c;
    // The foot curves are unbound, so both feet stay at the same place relative to the root and
    // only its step moves them.
    TransformClip::Set(c.previous, float4{ 0, 0, 0, 0 });
    TransformClip::Set(c.current, float4{ 0, 0, 0.5f, 0 });
    c.Extract(0.0f, 0.5f, 1.0f, true);
    EXPECT_NEAR(0.5f, c.frame.m_DeltaTime, kTolerance);
    // The feet move with the root: 0.5 in half a second.
    EXPECT_NEAR(1.0f, c.frame.m_LeftFootLinearSpeed, 1e-4f);
    EXPECT_NEAR(1.0f, c.frame.m_RightFootLinearSpeed, 1e-4f);
    EXPECT_NEAR(0.0f, c.frame.m_LeftFootAngularSpeed, 1e-4f);

    HumanPose pose;
    HumanPoseFromClip(c.clip, c.input, c.currentValues, c.frame, pose);
    // The pose takes the frame's body transform as it is, so an exact comparison holds.
    ExpectNear4(c.frame.m_BodyX.t, pose.m_RootX.t, 0.0f);
    // Mirrored: translations swap sides.
    c.input.m_Mirror = true;
    // Needs a sideways part, since mirroring leaves y and z positions unchanged: x 0.25 becomes
    // -0.25.
    TransformClip::Set(c.current, float4{ 0.25f, 0, 0.5f, 0 });
    c.Extract(0.0f, 0.5f, 1.0f, true);
    EXPECT_NEAR(-0.25f, c.frame.m_MotionX.t[0], kTolerance);
}
}
