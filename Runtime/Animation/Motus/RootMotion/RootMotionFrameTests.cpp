/*
 * Checks how root motion frames select, sum, blend and convert their fields, then how the two
 * avatar root updates and the first-evaluation flag behave. The field tests start from a frame
 * whose values differ from the defaults, run one operation and compare sample fields of each
 * group, so that both a missed field and an unwanted write show up. The root tests write
 * velocities, foot goals and pivot state straight into the records of a small human avatar, run
 * one update, and read the result from the workspace, the memory and the frame. No clip is
 * evaluated, so the expected numbers follow directly from the inputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/Avatar/HumanPoseOps.h"
#include "Runtime/Animation/Motus/Avatar/SkeletonTestSupport.h"
#include "Runtime/Animation/Motus/HumanPose/HumanPoseTestSupport.h"
#include "Runtime/Animation/Motus/Math/Float4TestSupport.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Animation/Motus/RootMotion/RootMotionFrame.h"

namespace RootMotionFrameTests
{
using namespace motus;
using Float4TestSupport::ExpectNear4;
using HumanPoseTestSupport::MaskOf;
using HumanPoseTestSupport::PoseRotation;
using SkeletonTestSupport::TestSkeleton;

namespace
{
const float kFramePi = 3.14159265f;

// Seed 0.2 gives translation (0.2, -0.2, 0.4), a rotation by 0.5 radians and scale (1.2, 2, 3).
// The seeds used here keep the angle at 1 radian or less, so q.w is positive and a blend from
// identity needs no sign change.
xform FrameX(float seed)
{
    xform x;
    x.t = float4{ seed, -seed, 2 * seed, 0 };
    x.q = PoseRotation(1, seed, 0.5f, 0.3f + seed);
    x.s = float4{ 1 + seed, 2, 3, 1 };
    return x;
}

// Every field distinct and away from its default.
RootMotionFrame VariedFrame()
{
    RootMotionFrame frame;
    frame.m_DeltaTime = 0.1f;
    frame.m_LinearVelocity = float4{ 1, 2, 3, 0 };
    frame.m_AngularVelocity = float4{ 0.1f, 0.2f, 0.3f, 0 };
    frame.m_BodyX = FrameX(0.1f);
    frame.m_MotionX = FrameX(0.2f);
    frame.m_StartX = FrameX(0.3f);
    frame.m_StopX = FrameX(0.4f);
    frame.m_LeftFootDeltaX = FrameX(0.5f);
    frame.m_RightFootDeltaX = FrameX(0.6f);
    // Above the 0 of a new frame, so an operation that takes the larger speed must return exactly
    // these values, whatever its weight.
    frame.m_LeftFootLinearSpeed = 1.5f;
    frame.m_LeftFootAngularSpeed = 2.5f;
    frame.m_RightFootLinearSpeed = 3.5f;
    frame.m_RightFootAngularSpeed = 4.5f;
    frame.m_GravityWeight = 0.8f;
    frame.m_PivotWeight = 0.6f;
    frame.m_FinalX = FrameX(0.7f);
    return frame;
}

// Compares bits, not rotations: q and -q count as different, and so do 0 and -0. That suits fields
// that must arrive unchanged; computed transforms are compared with a tolerance instead.
bool SameX(const xform& a, const xform& b)
{
    return memcmp(&a, &b, sizeof(xform)) == 0;
}

bool SameFrame(const RootMotionFrame& a, const RootMotionFrame& b)
{
    return memcmp(&a, &b, sizeof(RootMotionFrame)) == 0;
}

// A human avatar (scale 2) with memory, workspace and output, for the root
// updates.
struct RootUpdateFixture
{
    // The order matters: the human gets its skeleton, scale and bones before the constant is
    // created from it, and the output and workspace are then created from that constant.
    RootUpdateFixture()
    {
        human.m_Skeleton.Reset(&humanSkeleton.skeleton);
        human.m_Scale = 2.0f;
        // Every bone on the root node: a sound human to the avatar.
        for (int32_t& node : human.m_HumanBoneIndex)
            node = 0;
        constant = CreateAvatarConstant(&humanSkeleton.skeleton, nullptr, nullptr, &human, nullptr, -1, xform(), allocator);
        output = CreateAvatarEvalOutput(*constant, false, allocator);
        InitAvatarEvalOutputValues(*output, true, nullptr, allocator);
        workspace = CreateAvatarEvalWorkspace(*constant, allocator);
    }
    // Releases in reverse order of creation, the constant last because the output and workspace
    // were created from it. The allocator is a member, so it is still alive while this body runs.
    ~RootUpdateFixture()
    {
        DestroyAvatarEvalWorkspace(workspace, allocator);
        DestroyAvatarEvalOutput(output, allocator);
        DestroyAvatarConstant(constant, allocator);
    }

    // Declared first, so it is constructed before the other members and destroyed after them. The
    // skeleton likewise stands ahead of the human that points to it.
    memory::MotusAllocator allocator{ kMemAnimation };
    TestSkeleton humanSkeleton{ { -1, 0 } };
    Human human;
    AvatarConstant* constant;
    AvatarEvalOutput* output;
    AvatarEvalWorkspace* workspace;
    AvatarInputState input;
    AvatarMemory memory;
};
}

// Which field groups copy, accumulate, normalise and blend touch, over the
// flags and the three mask bits that count.
TEST(MotusRootMotionFrame, FlagsAndMaskBitsSelectTheFieldGroups)
{
    // The first three members are the selection passed in; the other five say whether each field
    // group must be touched.
    struct Case
    {
        bool root;
        bool human;
        HumanPoseMask mask;
        bool groupA;
        bool finalX;
        bool leftFoot;
        bool rightFoot;
        bool pivot;
    };
    // Root alone selects group A even with an empty mask, but never the final transform, which
    // needs the human flag. The row with bits 1, 58 and 59 shows that neighbouring bits select
    // nothing: only the pivot weight follows, because it needs no bit at all.
    const Case cases[] = {
        { false, false, GetFullBodyMask(), false, false, false, false, false },
        { true, false, GetFullBodyMask(), true, false, false, false, false },
        { true, false, MaskOf({}), true, false, false, false, false },
        { false, true, MaskOf({ 0 }), true, true, false, false, true },
        { false, true, MaskOf({ 56 }), false, false, true, false, true },
        { false, true, MaskOf({ 57 }), false, false, false, true, true },
        { false, true, MaskOf({ 1, 58, 59 }), false, false, false, false, true },
        { true, true, GetFullBodyMask(), true, true, true, true, true },
    };
    const RootMotionFrame source = VariedFrame();
    const RootMotionFrame start;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "root " << c.root << ", human " << c.human << ", mask " << c.mask.word0 << " " << c.mask.word1);
        RootMotionFrame copied;
        // The target is a fresh frame whose defaults differ from the source, so each equality
        // below works both ways: a selected field must match and an unselected one must not. The
        // delta time must stay 0 in every row, although the source has 0.1.
        CopyRootMotionFrame(copied, source, c.root, c.human, c.mask);
        EXPECT_EQ(c.groupA, SameX(source.m_StopX, copied.m_StopX));
        EXPECT_EQ(c.groupA, source.m_AngularVelocity[2] == copied.m_AngularVelocity[2]);
        EXPECT_EQ(c.groupA, source.m_GravityWeight == copied.m_GravityWeight);
        EXPECT_EQ(c.finalX, SameX(source.m_FinalX, copied.m_FinalX));
        EXPECT_EQ(c.leftFoot, SameX(source.m_LeftFootDeltaX, copied.m_LeftFootDeltaX));
        EXPECT_EQ(c.leftFoot, source.m_LeftFootAngularSpeed == copied.m_LeftFootAngularSpeed);
        EXPECT_EQ(c.rightFoot, SameX(source.m_RightFootDeltaX, copied.m_RightFootDeltaX));
        EXPECT_EQ(c.rightFoot, source.m_RightFootLinearSpeed == copied.m_RightFootLinearSpeed);
        EXPECT_EQ(c.pivot, source.m_PivotWeight == copied.m_PivotWeight);
        EXPECT_EQ(0.0f, copied.m_DeltaTime);

        RootMotionFrame summed;
        // The sum starts from a new frame, not a cleared one, so its translations and velocities
        // are 0 and its scales 1. A weight of 0.5 turns the y velocity 2 into 1, while the left
        // foot's speed becomes the full 1.5, not 0.75, since speeds take the larger value.
        AccumulateRootMotionFrame(summed, source, c.root, c.human, c.mask, 0.5f);
        EXPECT_EQ(c.groupA, summed.m_MotionX.t[0] != start.m_MotionX.t[0]);
        EXPECT_EQ(c.groupA, summed.m_LinearVelocity[1] == 1.0f);
        EXPECT_EQ(c.finalX, summed.m_FinalX.t[2] != 0.0f);
        EXPECT_EQ(c.leftFoot, summed.m_LeftFootLinearSpeed == source.m_LeftFootLinearSpeed);
        EXPECT_EQ(c.rightFoot, summed.m_RightFootDeltaX.t[0] != 0.0f);
        // Exact equality holds here: halving a float only changes its exponent, so half of 0.6f is
        // 0.3f to the bit.
        EXPECT_EQ(c.pivot, summed.m_PivotWeight == 0.3f);
        // Accumulation leaves scales.
        EXPECT_EQ(1.0f, summed.m_BodyX.s[0]);

        RootMotionFrame blended;
        // Unlike accumulation, a blend also moves scales: the start transform's x scale goes from
        // 1 toward 1.3 and ends near 1.15. The foot speed again takes the larger value, 4.5
        // against 0.
        BlendRootMotionFrame(blended, source, c.root, c.human, c.mask, 0.5f);
        EXPECT_EQ(c.groupA, blended.m_StartX.s[0] != 1.0f);
        EXPECT_EQ(c.rightFoot, blended.m_RightFootAngularSpeed == source.m_RightFootAngularSpeed);
        EXPECT_EQ(c.pivot, blended.m_PivotWeight == 0.3f);
    }
}

TEST(MotusRootMotionFrame, WeightedSumsStayInOneHemisphereAndFillTheMissingShare)
{
    const HumanPoseMask none = MaskOf({});
    // Starts from a filled frame so that the clear has something to remove. Only the delta time
    // may survive it.
    RootMotionFrame sum = VariedFrame();
    ClearRootMotionFrameForAccumulation(sum);
    EXPECT_EQ(0.1f, sum.m_DeltaTime);
    ExpectNear4(float4{ 0, 0, 0, 0 }, sum.m_MotionX.q, 0.0f);
    ExpectNear4(float4{ 0, 0, 0, 0 }, sum.m_FinalX.q, 0.0f);
    ExpectNear4(float4{ 1, 1, 1, 1 }, sum.m_LeftFootDeltaX.s, 0.0f);
    EXPECT_EQ(0.0f, sum.m_PivotWeight);

    // q and -q are one rotation.
    RootMotionFrame positive = VariedFrame();
    RootMotionFrame negative = positive;
    negative.m_BodyX.q = -positive.m_BodyX.q;
    // Each sum adds half of the same rotation, the second time with its sign reversed. Against the
    // running sum the second dot product is negative, so the source is negated and the halves add
    // up to q; without that they would cancel to zero. The empty mask does not matter because the
    // root flag alone selects the body transform.
    AccumulateRootMotionFrame(sum, positive, true, false, none, 0.5f);
    AccumulateRootMotionFrame(sum, negative, true, false, none, 0.5f);
    NormalizeRootMotionFrame(sum, true, false, none, 1.0f);
    ExpectNear4(positive.m_BodyX.q, sum.m_BodyX.q, 1e-6f);
    EXPECT_FLOAT_EQ(positive.m_GravityWeight, sum.m_GravityWeight);

    // A total of 0.25 leaves 0.75 to identity; gravity is divided by it,
    // translations are not.
    RootMotionFrame quarter;
    ClearRootMotionFrameForAccumulation(quarter);
    // Gravity weight 0.8 is summed as 0.2 and divided by 0.25 back to 0.8. The stop translation
    // (0.4, -0.4, 0.8) stays at a quarter, (0.1, -0.1, 0.2), so a missing share means less motion,
    // not a rescaled one.
    AccumulateRootMotionFrame(quarter, positive, true, true, GetFullBodyMask(), 0.25f);
    NormalizeRootMotionFrame(quarter, true, true, GetFullBodyMask(), 0.25f);
    ExpectNear4(QuatNormalize(0.25f * positive.m_StopX.q + float4{ 0, 0, 0, 0.75f }), quarter.m_StopX.q, 1e-6f);
    ExpectNear4(QuatNormalize(0.25f * positive.m_LeftFootDeltaX.q + float4{ 0, 0, 0, 0.75f }), quarter.m_LeftFootDeltaX.q, 1e-6f);
    EXPECT_FLOAT_EQ(positive.m_GravityWeight, quarter.m_GravityWeight);
    EXPECT_FLOAT_EQ(positive.m_PivotWeight, quarter.m_PivotWeight);
    ExpectNear4(0.25f * positive.m_StopX.t, quarter.m_StopX.t, 1e-6f);
    ExpectNear4(0.25f * positive.m_LinearVelocity, quarter.m_LinearVelocity, 1e-6f);

    // A zero total: nothing divided, rotations back to identity.
    RootMotionFrame empty;
    ClearRootMotionFrameForAccumulation(empty);
    // Guards the division: 0 / 0 would make the weights NaN. For the rotations the fill is clamp(1
    // - 0, 0, 1) = 1, which turns the zero quaternion into identity.
    NormalizeRootMotionFrame(empty, true, true, GetFullBodyMask(), 0.0f);
    ExpectNear4(QuatIdentity(), empty.m_MotionX.q, 1e-6f);
    EXPECT_EQ(0.0f, empty.m_GravityWeight);
}

TEST(MotusRootMotionFrame, BlendAtOneIsACopyAndBelowItInterpolates)
{
    const RootMotionFrame source = VariedFrame();
    const HumanPoseMask full = GetFullBodyMask();
    RootMotionFrame start;
    // Larger than the source's 1.5, so this speed tells the two paths apart: a copy lowers it to
    // 1.5, while a blend that takes the larger value keeps 9.
    start.m_LeftFootLinearSpeed = 9.0f;
    RootMotionFrame copied = start;
    CopyRootMotionFrame(copied, source, true, true, full);
    RootMotionFrame blended = start;
    BlendRootMotionFrame(blended, source, true, true, full, 1.0f);
    EXPECT_TRUE(SameFrame(copied, blended));
    EXPECT_EQ(source.m_LeftFootLinearSpeed, blended.m_LeftFootLinearSpeed);
    ExpectNear4(source.m_BodyX.s, blended.m_BodyX.s, 0.0f);

    RootMotionFrame half = start;
    // Start translations are 0 and scales 1, so halfway gives half the source translation and the
    // mean of both scales. The source rotation lies in identity's hemisphere, so the expected
    // quaternion is the plain average, normalized.
    BlendRootMotionFrame(half, source, true, true, full, 0.5f);
    ExpectNear4(0.5f * source.m_MotionX.t, half.m_MotionX.t, 1e-6f);
    ExpectNear4(0.5f * (float4{ 1, 1, 1, 1 } + source.m_MotionX.s), half.m_MotionX.s, 1e-6f);
    ExpectNear4(QuatNormalize(0.5f * (QuatIdentity() + source.m_MotionX.q)), half.m_MotionX.q, 1e-6f);
    EXPECT_EQ(9.0f, half.m_LeftFootLinearSpeed);
    EXPECT_FLOAT_EQ(0.5f * source.m_GravityWeight, half.m_GravityWeight);
}

TEST(MotusRootMotionFrame, VelocitiesAndDeltasConvert)
{
    RootMotionFrame frame;
    // The half turn is π radians over 0.5 seconds, hence 2π per second; multiplying by the delta
    // time again must return the same quaternion.
    frame.m_DeltaTime = 0.5f;
    // A half turn about y: angle π about q.xyz.
    SetAngularVelocityFromRotation(frame, float4{ 0, 1, 0, 0 });
    ExpectNear4(float4{ 0, 2 * kFramePi, 0, 0 }, frame.m_AngularVelocity, 1e-5f);
    ExpectNear4(float4{ 0, 1, 0, 0 }, RootMotionRotation(frame), 1e-6f);

    xform move;
    move.t = float4{ 0.2f, 0, -0.4f, 0 };
    move.q = PoseRotation(0, 0, 1, 0.6f);
    // Translation 0.2 over 0.5 seconds gives 0.4 per second, and 0.6 radians about z gives 1.2.
    // The delta transform multiplies by the same 0.5, so the round trip must restore the move,
    // with scale 1 because the frame stores no scale velocity.
    SetVelocitiesFromTransform(frame, move);
    ExpectNear4(float4{ 0.4f, 0, -0.8f, 0 }, frame.m_LinearVelocity, 1e-6f);
    const xform delta = RootMotionDeltaTransform(frame);
    ExpectNear4(move.t, delta.t, 1e-6f);
    ExpectNear4(move.q, delta.q, 1e-6f);
    ExpectNear4(float4{ 1, 1, 1, 1 }, delta.s, 0.0f);
    // The sign of w is ignored: -q turns the same angle about -q.xyz.
    const float4 forward = frame.m_AngularVelocity;
    // The velocity about z becomes -1.2 instead of 1.2, so the sign a caller gives the quaternion
    // decides the direction of the turn.
    SetAngularVelocityFromRotation(frame, -move.q);
    ExpectNear4(-forward, frame.m_AngularVelocity, 1e-6f);

    // Delta time 0: no motion and nothing divided by zero.
    frame.m_DeltaTime = 0.0f;
    SetVelocitiesFromTransform(frame, move);
    ExpectNear4(float4{ 0, 0, 0, 0 }, frame.m_LinearVelocity, 0.0f);
    ExpectNear4(float4{ 0, 0, 0, 0 }, frame.m_AngularVelocity, 0.0f);
    ExpectNear4(float4{ 0, 0, 0, 0 }, RootMotionDisplacement(frame), 0.0f);
    ExpectNear4(QuatIdentity(), RootMotionRotation(frame), 0.0f);
}

// A root turned 90° about y moves along world x for a local z
// displacement, scaled by the human's scale and the root's.
TEST(MotusRootMotionFrame, AvatarRootMovesInItsOwnFrame)
{
    RootUpdateFixture f;
    f.memory.m_AvatarX.q = PoseRotation(0, 1, 0, 0.5f * kFramePi);
    f.memory.m_AvatarX.s = float4{ 1.5f, 1.5f, 1.5f, 1 };
    f.output->m_RootMotion->m_DeltaTime = 0.5f;
    f.output->m_RootMotion->m_LinearVelocity = float4{ 0, 0, 0.2f, 0 };
    f.output->m_RootMotion->m_AngularVelocity = float4{ 0, 1, 0, 0 };
    // The local displacement is 0.2 * 0.5 = 0.1 along z; the human's scale 2 and the root's scale
    // 1.5 make it 0.3, and the 90° turn carries it onto x. The rotation adds 1 * 0.5 = 0.5 radians
    // about the same axis, and the root's scale stays as it was.
    UpdateAvatarRoot(*f.constant, f.input, *f.output, f.memory);
    ExpectNear4(float4{ 0.3f, 0, 0, 0 }, f.memory.m_AvatarX.t, 1e-6f);
    ExpectNear4(PoseRotation(0, 1, 0, 0.5f * kFramePi + 0.5f), f.memory.m_AvatarX.q, 1e-6f);
    ExpectNear4(float4{ 1.5f, 1.5f, 1.5f, 1 }, f.memory.m_AvatarX.s, 0.0f);
}

// The previous pivot at the planted left foot: the root's own displacement
// would slide that foot, so the correction cancels it; scaled by the pivot
// factor, never vertical.
TEST(MotusRootMotionFrame, PivotCorrectionKeepsThePlantedFootStill)
{
    struct Case
    {
        const char* name;
        float pivotFactor;
        float pivotHeight;
        float expectedZ;
    };
    // Without a correction the root would move 1 * 0.1 * 2 = 0.2 along z. A factor of 1 removes
    // all of it and 0.5 leaves 0.1. The pivot raised by 0.3 must still give a y of 0.
    const Case cases[] = {
        { "full correction", 1.0f, 0.0f, 0.0f },
        { "half correction", 0.5f, 0.0f, 0.1f },
        { "pivot above the foot", 1.0f, 0.3f, 0.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, because the update rewrites the pivot memory, the workspace
        // and the frame's velocity.
        RootUpdateFixture f;
        const float4 left = { -0.2f, 0, 0.1f, 0 };
        const float4 right = { 0.2f, 0, 0.3f, 0 };
        f.output->m_HumanPose->m_GoalArray[kLeftFootGoal].m_X.t = left;
        f.output->m_HumanPose->m_GoalArray[kRightFootGoal].m_X.t = right;
        RootMotionFrame& frame = *f.output->m_RootMotion;
        frame.m_DeltaTime = 0.1f;
        frame.m_LinearVelocity = float4{ 0, 0, 1, 0 };
        // The right foot moves at 0.05 / 0.1 = 0.5 per second while the left foot's delta stays
        // identity. This difference makes the left foot the planted one for the next pivot.
        frame.m_RightFootDeltaX.t = float4{ 0, 0, 0.05f, 0 };
        frame.m_PivotWeight = 1.0f;
        f.input.m_PivotFactor = c.pivotFactor;
        // The correction needs a pivot from an earlier evaluation, so the first-evaluation flag is
        // cleared and that pivot is placed at, or straight above, the left foot.
        f.memory.m_FirstEval = false;
        f.memory.m_PivotWeight = 0.0f;
        f.memory.m_Pivot = left + float4{ 0, c.pivotHeight, 0, 0 };
        UpdateAvatarRootWithPivot(*f.constant, f.input, f.memory, *f.workspace, *f.output);
        // Human scale 2.
        ExpectNear4(float4{ 0, 0, c.expectedZ, 0 }, f.workspace->m_RootX.t, 1e-6f);
        // The corrected displacement is also written back as a velocity, without the human's
        // scale: in the half case 0.1 / 2 / 0.1 = 0.5 per second.
        ExpectNear4(float4{ 0, 0, c.expectedZ / 2 / 0.1f, 0 }, frame.m_LinearVelocity, 1e-5f);
        // Only the right foot moved: the pivot stays at the left one.
        EXPECT_FLOAT_EQ(0.0f, f.memory.m_PivotWeight);
        ExpectNear4(left, f.memory.m_Pivot, 1e-6f);
    }
}

TEST(MotusRootMotionFrame, FirstAndStillFramesPivotMidway)
{
    RootUpdateFixture f;
    f.output->m_HumanPose->m_GoalArray[kLeftFootGoal].m_X.t = float4{ -0.2f, 0, 0, 0 };
    f.output->m_HumanPose->m_GoalArray[kRightFootGoal].m_X.t = float4{ 0.2f, 0, 0.4f, 0 };
    RootMotionFrame& frame = *f.output->m_RootMotion;
    frame.m_LinearVelocity = float4{ 0, 0, 1, 0 };
    frame.m_LeftFootDeltaX.t = float4{ 0, 0, 0.05f, 0 };
    frame.m_PivotWeight = 1.0f;
    // Delta time 0: no speeds, weight 0.5, no division.
    f.memory.m_FirstEval = false;
    // The left foot's delta would make it the faster foot if time had passed. With delta time 0
    // the pivot lies midway between the feet, at z (0 + 0.4) / 2 = 0.2, and the velocity of 1 is
    // replaced by 0.
    UpdateAvatarRootWithPivot(*f.constant, f.input, f.memory, *f.workspace, *f.output);
    EXPECT_EQ(0.5f, f.memory.m_PivotWeight);
    ExpectNear4(float4{ 0, 0, 0.2f, 0 }, f.memory.m_Pivot, 1e-6f);
    ExpectNear4(float4{ 0, 0, 0, 0 }, frame.m_LinearVelocity, 0.0f);
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_TRUE(std::isfinite(f.workspace->m_RootX.t[lane]) && std::isfinite(f.workspace->m_RootX.q[lane])) << lane;

    // The first evaluation applies no correction.
    RootUpdateFixture first;
    first.output->m_RootMotion->m_DeltaTime = 0.1f;
    first.output->m_RootMotion->m_LinearVelocity = float4{ 0, 0, 1, 0 };
    first.memory.m_Pivot = float4{ 5, 0, 5, 0 };
    // The stored pivot at (5, 0, 5) must have no effect: the root moves by the plain 1 * 0.1 * 2 =
    // 0.2 along z.
    UpdateAvatarRootWithPivot(*first.constant, first.input, first.memory, *first.workspace, *first.output);
    ExpectNear4(float4{ 0, 0, 0.2f, 0 }, first.workspace->m_RootX.t, 1e-6f);

    // A generic avatar has no pivot.
    memory::MotusAllocator allocator(kMemAnimation);
    AvatarConstant* generic = CreateEmptyAvatarConstant(allocator);
    AvatarMemory untouched;
    // The workspace and output of the human fixture are only passed to complete the call; the
    // check is that the generic avatar's memory keeps its default pivot weight of 0.5.
    UpdateAvatarRootWithPivot(*generic, first.input, untouched, *first.workspace, *first.output);
    EXPECT_EQ(0.5f, untouched.m_PivotWeight);
    DestroyAvatarConstant(generic, allocator);
}

TEST(MotusRootMotionFrame, FirstEvalSurvivesOnlyFramesThatDidNotAdvance)
{
    struct Case
    {
        bool before;
        float deltaTime;
        bool after;
    };
    // The flag stays true only if it was true and no time passed, so an evaluation at delta time 0
    // leaves the next advancing one still counted as the first. Once cleared, a still frame does
    // not set it again.
    const Case cases[] = { { true, 0.0f, true }, { true, 0.02f, false }, { false, 0.0f, false } };
    for (const Case& c : cases)
    {
        AvatarMemory memory;
        memory.m_FirstEval = c.before;
        UpdateFirstEvalFlag(memory, c.deltaTime);
        EXPECT_EQ(c.after, memory.m_FirstEval) << c.before << " " << c.deltaTime;
    }
}
}
