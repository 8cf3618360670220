/*
 * Checks the humanoid math on inputs small enough to work out by hand: single nodes for the muscle
 * conversions, and a three-node limb for stretch, two-bone IK and hint. The functions change poses
 * in place, so a test builds a fresh pose per case or keeps a copy of the old values to compare
 * with. The limb functions take local and global poses together, and the two have to agree before
 * the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "Runtime/Animation/Motus/Avatar/HumanMath.h"
#include "Runtime/Animation/Motus/Avatar/SkeletonTestSupport.h"
#include "Runtime/Animation/Motus/Math/Float4TestSupport.h"

namespace HumanMathTests
{
using namespace motus;
using Float4TestSupport::ExpectNear4;
using SkeletonTestSupport::TestPose;
using SkeletonTestSupport::TestSkeleton;

namespace
{
// Unit quaternion from half the angle; axis 0, 1 or 2 picks the x, y or z lane. The sign of the
// result matters to lane-by-lane comparisons, because q and -q are the same turn.
float4 AboutAxis(int32_t axis, float angle)
{
    float4 q = { 0.0f, 0.0f, 0.0f, std::cos(angle * 0.5f) };
    q[axis] = std::sin(angle * 0.5f);
    return q;
}

// A three-node limb hanging down the y axis from the origin, one unit per
// bone; the middle bent by bend radians about x.
struct Limb
{
    TestSkeleton bones{ { -1, 0, 1 } };
    TestPose local{ std::vector<xform>(3) };
    TestPose global{ std::vector<xform>(3) };

    // The globals are derived last, once translations and bend are in place. The bend sits in the
    // middle node's rotation, so it moves only the end: the middle stays at (0, -1, 0) and the end
    // goes to (0, -1 - cos bend, -sin bend).
    explicit Limb(float bend)
    {
        local[1].t = float4{ 0.0f, -1.0f, 0.0f, 0.0f };
        local[2].t = float4{ 0.0f, -1.0f, 0.0f, 0.0f };
        local[1].q = AboutAxis(0, bend);
        SkeletonPoseLocalToGlobal(bones.skeleton, local.pose, global.pose);
    }
};
}

TEST(MotusHumanMath, MusclesTurnBonesThroughTheirAxesAndReadBack)
{
    // Mixed signs bring both the lower and the upper limits into play. The w of 0 matches what the
    // read-back returns there.
    const float4 values = { 0.3f, -0.4f, 0.5f, 0.0f };
    // Type 3 is left out because it does not return the values it was given; it has its own check
    // below.
    for (int32_t type : { 0, 1, 2 })
    {
        TestSkeleton bones{ { -1 } };
        Axes axes;
        axes.m_PreQ = QuatNormalize(float4{ 0.1f, 0.2f, -0.3f, 1.0f });
        axes.m_PostQ = QuatNormalize(float4{ -0.2f, 0.1f, 0.4f, 1.0f });
        axes.m_Sgn = float4{ 1.0f, -1.0f, 1.0f, 1.0f };
        axes.m_LimitMin = float4{ -0.5f, -1.0f, -1.5f, 0.0f };
        axes.m_LimitMax = float4{ 1.0f, 0.7f, 0.9f, 0.0f };
        axes.m_Type = type;
        bones.SetAxes(0, axes);
        TestPose local{ std::vector<xform>(1) };
        SetBoneRotationFromMuscles(bones.skeleton, local.pose, values, 0);
        ExpectNear4(values, GetBoneMusclesFromRotation(bones.skeleton, local.pose, 0), 1e-5f);
    }

    // Plain axes: a muscle of 0.3 under a 1.5 rad limit turns 0.45 rad; an
    // angle of 3.6 rad wraps to 3.6 - 2 pi.
    struct Case
    {
        float value;
        float max;
        float angle;
    };
    // Angles that differ by 2 pi are the same turn but give quaternions of opposite sign, so the
    // expected value of the second case has to be built from the wrapped angle, about -2.683 rad.
    const Case cases[] = { { 0.3f, 1.5f, 0.45f }, { 1.0f, 3.6f, 3.6f - 6.2831853f } };
    for (const Case& c : cases)
    {
        TestSkeleton bones{ { -1 } };
        Axes axes;
        axes.m_LimitMax = float4{ c.max, 1.0f, 1.0f, 0.0f };
        bones.SetAxes(0, axes);
        TestPose local{ std::vector<xform>(1) };
        SetBoneRotationFromMuscles(bones.skeleton, local.pose, float4{ c.value, 0.0f, 0.0f, 0.0f }, 0);
        ExpectNear4(AboutAxis(0, c.angle), local[0].q, 1e-5f);
    }

    // Type 3 sets raw radians and reads back over the limits.
    TestSkeleton euler{ { -1 } };
    Axes raw;
    raw.m_Type = 3;
    raw.m_LimitMin = float4{ -2.0f, -2.0f, -2.0f, 0.0f };
    raw.m_LimitMax = float4{ 2.0f, 2.0f, 2.0f, 0.0f };
    euler.SetAxes(0, raw);
    TestPose local{ std::vector<xform>(1) };
    SetBoneRotationFromMuscles(euler.skeleton, local.pose, float4{ 0.4f, -0.6f, 0.8f, 0.0f }, 0);
    // Each angle is divided by its limit of 2: 0.4 gives 0.2, -0.6 gives -0.3 and 0.8 gives 0.4.
    ExpectNear4(float4{ 0.2f, -0.3f, 0.4f, 0.0f }, GetBoneMusclesFromRotation(euler.skeleton, local.pose, 0), 1e-5f);
}

TEST(MotusHumanMath, MissingOptionalBonesFoldTheirMusclesIntoTheirNeighbours)
{
    Human human;
    // Each bone starts out present, mapped to the node of its own number; the three under test are
    // then removed.
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
        human.m_HumanBoneIndex[bone] = bone;
    human.m_HumanBoneIndex[kChest] = -1;
    human.m_HumanBoneIndex[kUpperChest] = -1;
    human.m_HumanBoneIndex[kLeftShoulder] = -1;
    HumanPose pose;
    // Every muscle gets a different value, so a share taken from the wrong muscle changes the sum.
    for (int32_t m = 0; m < kHumanMuscleCount; ++m)
        pose.m_DoFArray[m] = 0.01f * float(m + 1);
    const HumanPose before = pose;
    FoldMissingBoneMuscles(human, pose);
    // With both chest bones gone, muscle 0 takes all of muscle 3 and half of muscle 6: 0.01 + 0.04
    // + 0.035 = 0.085.
    EXPECT_NEAR(before.m_DoFArray[0] + before.m_DoFArray[3] + 0.5f * before.m_DoFArray[6], pose.m_DoFArray[0], 1e-6f);
    EXPECT_EQ(0.0f, pose.m_DoFArray[3]);
    EXPECT_EQ(0.0f, pose.m_DoFArray[8]);
    // The missing left shoulder hands on only a fraction of its muscles: 0.40 + 0.15 x 0.38 =
    // 0.457 here, and 0.41 + 0.28125 x 0.39 = 0.5196875 below.
    EXPECT_NEAR(before.m_DoFArray[39] + 0.15f * before.m_DoFArray[37], pose.m_DoFArray[39], 1e-6f);
    EXPECT_NEAR(before.m_DoFArray[40] + 0.28125f * before.m_DoFArray[38], pose.m_DoFArray[40], 1e-6f);
    // Present bones keep theirs.
    EXPECT_EQ(before.m_DoFArray[9], pose.m_DoFArray[9]);
    EXPECT_EQ(before.m_DoFArray[46], pose.m_DoFArray[46]);
}

TEST(MotusHumanMath, ALimbStretchesOnlyNearTheEndOfItsReach)
{
    struct Case
    {
        float goalDistance;
        float factor;
    };
    // The straight limb reaches 2. A goal at 1.5 leaves it alone, and one at 2.6 would need 1.3
    // but stops at 1 + 0.2. At 2.1 the factor 1.078125 gives a reach of 2.15625, just past the
    // goal.
    const Case cases[] = { { 2.1f, 1.078125f }, { 1.5f, 1.0f }, { 2.6f, 1.2f } };
    for (const Case& c : cases)
    {
        Limb limb(0.0f);
        StretchLimb(0, 1, 2, float4{ 0.0f, -c.goalDistance, 0.0f, 0.0f }, 0.2f, limb.local.pose, limb.global.pose);
        // The limb's lengths are the local translations of the middle and end nodes, so both must
        // grow by the same factor.
        EXPECT_NEAR(-c.factor, limb.local[1].t[1], 1e-6f) << c.goalDistance;
        EXPECT_NEAR(-c.factor, limb.local[2].t[1], 1e-6f) << c.goalDistance;
    }
}

TEST(MotusHumanMath, TwoBoneIKReachesTheGoalByItsWeight)
{
    // About 1.33 from the top, well inside the reach of 2, so the solver can hit it exactly by
    // bending the middle.
    const float4 goal = { 0.5f, -1.2f, 0.3f, 0.0f };
    Limb reached(0.2f);
    SolveTwoBoneIK(reached.bones.skeleton, 0, 1, 2, goal, reached.local.pose, reached.global.pose, 1.0f);
    // The product clears the w lane, leaving only the position to compare.
    ExpectNear4(goal, reached.global[2].t * float4{ 1, 1, 1, 0 }, 1e-4f);

    Limb untouched(0.2f);
    const float4 top = untouched.local[0].q;
    const float4 middle = untouched.local[1].q;
    SolveTwoBoneIK(untouched.bones.skeleton, 0, 1, 2, goal, untouched.local.pose, untouched.global.pose, 0.0f);
    ExpectNear4(top, untouched.local[0].q, 1e-6f);
    ExpectNear4(middle, untouched.local[1].q, 1e-6f);

    // An unreachable goal straightens the limb towards it.
    Limb straight(0.2f);
    // The goal is 5 away and the limb only 2 long, so the end stops at 2 along the same direction.
    SolveTwoBoneIK(straight.bones.skeleton, 0, 1, 2, float4{ 0.0f, 0.0f, -5.0f, 0.0f }, straight.local.pose, straight.global.pose, 1.0f);
    ExpectNear4(float4{ 0.0f, 0.0f, -2.0f, 0.0f }, straight.global[2].t * float4{ 1, 1, 1, 0 }, 1e-4f);
}

TEST(MotusHumanMath, AHintTurnsOnlyALimbBentPastTheThreshold)
{
    // Slightly bent: the knee lies 0.1 off the axis, below 0.2 x 2.
    Limb slight(0.2f);
    const float4 before = slight.local[0].q;
    ApplyLimbHint(slight.bones.skeleton, 0, 1, 2, float4{ 1.0f, -1.0f, 0.0f, 0.0f }, slight.local.pose, slight.global.pose, 1.0f, 0.2f);
    // Zero tolerance: below the threshold even a full hint weight must leave the rotation exactly
    // as it was.
    ExpectNear4(before, slight.local[0].q, 0.0f);

    // Bent hard: the knee swings round to the hint's side.
    Limb bent(1.5f);
    ApplyLimbHint(bent.bones.skeleton, 0, 1, 2, float4{ 1.0f, -1.0f, 0.0f, 0.0f }, bent.local.pose, bent.global.pose, 1.0f, 0.05f);
    // Rebuilds the globals from the locals, so the check measures the turn stored in the local
    // pose.
    SkeletonPoseLocalToGlobal(bent.bones.skeleton, bent.local.pose, bent.global.pose);
    const float4 knee = bent.global[1].t;
    const float4 foot = bent.global[2].t;
    // The top sits at the origin, so the foot's position is also the vector along the limb; the
    // division makes it unit length, as the projection below requires.
    const float4 axis = foot * (1.0f / std::sqrt(Dot(foot * float4{ 1, 1, 1, 0 }, foot)));
    // Removes the part of p along the limb axis and normalises the rest. A point on the axis would
    // leave nothing to normalise.
    auto perpendicular = [&](float4 p) {
        const float4 offset = p - axis * Dot(axis * float4{ 1, 1, 1, 0 }, p);
        return offset * (1.0f / std::sqrt(Dot(offset * float4{ 1, 1, 1, 0 }, offset)));
    };
    // The knee's offset from the limb axis now points where the hint's does.
    const float4 kneeSide = perpendicular(knee);
    // Both sides are unit vectors, so a dot product of 1 means the same direction; a knee on the
    // opposite side would give -1.
    EXPECT_NEAR(1.0f, Dot(kneeSide * float4{ 1, 1, 1, 0 }, perpendicular(float4{ 1.0f, -1.0f, 0.0f, 0.0f })), 1e-4f);
}

TEST(MotusHumanMath, GoalsHaveTheirFixedAxesAndBones)
{
    ExpectNear4(float4{ 0.5f, -0.5f, 0.5f, 0.5f }, GetGoalAxesRotation(kLeftFootGoal), 0.0f);
    ExpectNear4(float4{ 0.5f, -0.5f, 0.5f, 0.5f }, GetGoalAxesRotation(kRightFootGoal), 0.0f);
    ExpectNear4(float4{ 0.70710677f, 0.0f, 0.70710677f, 0.0f }, GetGoalAxesRotation(kLeftHandGoal), 0.0f);
    ExpectNear4(float4{ 0.0f, 0.70710677f, 0.0f, 0.70710677f }, GetGoalAxesRotation(kRightHandGoal), 0.0f);
    // Starting from -1, which is no bone, makes an output that was not written fail its check.
    int32_t end = -1, top = -1, middle = -1;
    GetGoalBones(kRightHandGoal, end, top, middle);
    EXPECT_EQ(kRightHand, end);
    EXPECT_EQ(kRightUpperArm, top);
    EXPECT_EQ(kRightLowerArm, middle);
}
}
