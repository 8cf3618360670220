/*
 * Checks the IK pass on a small test human whose globals start out current. The tests read node
 * bone + 1 for a human bone, and compare the solved poses with turns and positions worked out by
 * hand or through LookAtRotation. Anything that edits a local transform must call Globals() before
 * positions are read or the solver is run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "Runtime/Animation/Motus/Avatar/HumanIK.h"
#include "Runtime/Animation/Motus/Avatar/HumanTestSupport.h"
#include "Runtime/Animation/Motus/Math/Float4TestSupport.h"

namespace HumanIKTests
{
using namespace motus;
using Float4TestSupport::ExpectNear4;
using SkeletonTestSupport::TestPose;

namespace
{
const float4 kXYZ = { 1.0f, 1.0f, 1.0f, 0.0f };

// The test human in its reference pose, globals current.
struct IKFixture : HumanTestSupport::PosedHuman
{
    // The knee gets 2 atan(0.1), about 11 degrees. A straight limb has a zero cross product
    // between its two bones, and SolveTwoBoneIK would then leave its bend alone.
    IKFixture()
    {
        // Bend the knees and elbows a little so the limbs have a plane.
        local[kLeftLowerLeg + 1].q = QuatNormalize(float4{ 0.1f, 0.0f, 0.0f, 1.0f });
        local[kLeftLowerArm + 1].q = QuatNormalize(float4{ 0.0f, 0.0f, 0.1f, 1.0f });
        Globals();
    }
    void Globals() { SkeletonPoseLocalToGlobal(h.bones.skeleton, local.pose, global.pose); }
    float4 Position(int32_t bone) { return global[size_t(bone + 1)].t * kXYZ; }
    void Solve(const HumanPose& pose) { SolveHumanIK(h.human, pose, local.pose, global.pose, scratch.pose); }
};

float AngleBetween(float4 a, float4 b)
{
    // The clamp keeps a cosine that rounds just past 1 from making acos return NaN.
    return std::acos(std::clamp(Dot(a * kXYZ, b) / std::sqrt(Dot(a * kXYZ, a) * Dot(b * kXYZ, b)), -1.0f, 1.0f));
}
}

TEST(MotusHumanIK, ZeroWeightsLeaveTheSkeletonAlone)
{
    IKFixture f;
    HumanPose pose;
    // The look target and goal positions are set away from the pose, so only the zero weights can
    // hold the skeleton still.
    pose.m_LookAtPosition = float4{ 3.0f, 1.0f, 2.0f, 0.0f };
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X.t = float4{ 1.0f, 1.0f, 1.0f, 0.0f };
    TestPose before{ std::vector<xform>(kHumanBoneCount + 1) };
    CopySkeletonPose(f.local.pose, before.pose);
    f.Solve(pose);
    for (size_t node = 0; node <= size_t(kHumanBoneCount); ++node)
    {
        // Zero tolerance: even a turn by the identity followed by a normalise could change the
        // last bits.
        ExpectNear4(before[node].q, f.local[node].q, 0.0f);
        ExpectNear4(before[node].t, f.local[node].t, 0.0f);
    }
}

TEST(MotusHumanIK, TheClampKeepsTurnsInsideItsConeAndNoneForAnOppositeTarget)
{
    // The head looks along -y from between the eyes.
    IKFixture f;
    TestPose& g = f.global;
    const float4 head = g[kHead + 1].t;
    // Adding the eye offsets unrotated matches the solver's origin only while the test head has
    // identity rotation and unit scale.
    const float4 origin = head + (f.h.reference[kLeftEye + 1].t + f.h.reference[kRightEye + 1].t) * 0.5f;
    const float4 down = { 0.0f, -1.0f, 0.0f, 0.0f };
    struct Case
    {
        float degrees;
        float expectedDegrees;
    };
    // Weight 0.5: up to 90 degrees kept; larger turns reduced.
    const Case cases[] = { { 60.0f, 60.0f }, { 89.0f, 89.0f }, { 150.0f, -1.0f }, { 180.0f, 0.0f } };
    for (const Case& c : cases)
    {
        const float a = c.degrees * 0.017453292f;
        const float4 target = origin + float4{ std::sin(a), -std::cos(a), 0.0f, 0.0f } * 2.0f;
        const float4 clamped = ClampLookAtPosition(f.h.human, f.local.pose, f.global.pose, target, 0.5f);
        const float angle = AngleBetween(clamped - origin, down) * 57.29578f;
        if (c.expectedDegrees >= 0.0f)
        {
            EXPECT_NEAR(c.expectedDegrees, angle, 1e-2f) << c.degrees;
        }
        else
        {
            EXPECT_LT(angle, c.degrees - 10.0f) << c.degrees;
        }
    }
}

TEST(MotusHumanIK, GoalsPullTheLimbsAndTurnTheEndBones)
{
    // A reachable hand goal at full weight: the hand lands on it.
    IKFixture f;
    HumanPose pose;
    HumanGoal& hand = pose.m_GoalArray[kLeftHandGoal];
    hand.m_X.t = f.Position(kLeftUpperArm) + float4{ -0.3f, -0.2f, 0.2f, 0.0f };
    hand.m_WeightT = 1.0f;
    f.Solve(pose);
    // No Globals() is needed here, as the two-bone solve ends by rebuilding the chain from the
    // upper arm to the hand.
    ExpectNear4(hand.m_X.t * kXYZ, f.Position(kLeftHand), 1e-4f);

    // A rotation goal and its negation give the same hand.
    float4 results[2];
    for (int32_t sign = 0; sign < 2; ++sign)
    {
        IKFixture r;
        HumanPose turned;
        const float4 q = QuatNormalize(float4{ 0.3f, -0.2f, 0.1f, 1.0f });
        turned.m_GoalArray[kRightFootGoal].m_X.q = sign == 0 ? q : -q;
        turned.m_GoalArray[kRightFootGoal].m_WeightR = 1.0f;
        r.Solve(turned);
        // ApplyGoalRotation writes the foot's local rotation and not its global one, so the
        // globals are rebuilt before reading.
        r.Globals();
        results[sign] = r.global[kRightFoot + 1].q;
        // The result may come back with either sign, so it is aligned with q before lanes are
        // compared.
        const float4 reached = Dot(results[sign], q) < 0.0f ? -results[sign] : results[sign];
        ExpectNear4(q, reached, 1e-4f);
    }
    EXPECT_NEAR(1.0f, std::fabs(Dot(results[0], results[1])), 1e-5f);
}

TEST(MotusHumanIK, TheSpineTakesHalfTheBodyWeightOnlyWhenTheChestFollows)
{
    for (bool chest : { true, false })
    {
        IKFixture f;
        if (!chest)
        {
            f.h.Remove(kChest);
            f.h.Remove(kUpperChest);
        }
        HumanPose pose;
        pose.m_LookAtPosition = f.Position(kHead) + float4{ 1.0f, -0.5f, 1.0f, 0.0f };
        pose.m_LookAtWeight = float4{ 0.0f, 1.0f, 0.0f, 0.0f };
        // Copied before the solve, because the expected result is the delta applied to the spine's
        // old rotation.
        const xform spine = f.global[kSpine + 1];
        const float weight = chest ? 0.5f : 1.0f;
        // The frame passed here is the head's plain global rotation, so this relies on the test
        // head's postQ leaving the y axis in place.
        const float4 delta = LookAtRotation(spine.t, f.Position(kHead), f.global[kHead + 1].q, float4{ 0.0f, 1.0f, 0.0f, 0.0f },
            pose.m_LookAtPosition, float4{ weight, weight, weight, weight });
        f.Solve(pose);
        ExpectNear4(QuatNormalize(QuatMul(delta, spine.q)), f.global[kSpine + 1].q, 1e-5f);
    }
}

TEST(MotusHumanIK, TheLookOriginIsBetweenTheEyesOnlyWhenBothAreMapped)
{
    // A target straight opposite the look direction is replaced by the look
    // point at its distance from the origin, which shows the origin.
    for (bool bothEyes : { true, false })
    {
        IKFixture f;
        // Losing one eye is enough to move the look origin back to the head.
        if (!bothEyes)
            f.h.Remove(kRightEye);
        const float4 head = f.Position(kHead);
        const float4 eyes = head + (f.h.reference[kLeftEye + 1].t + f.h.reference[kRightEye + 1].t) * 0.5f;
        const float4 origin = bothEyes ? eyes : head;
        const float4 target = origin + float4{ 0.0f, 2.0f, 0.0f, 0.0f };
        const float4 clamped = ClampLookAtPosition(f.h.human, f.local.pose, f.global.pose, target, 0.5f);
        ExpectNear4(origin + float4{ 0.0f, -2.0f, 0.0f, 0.0f }, clamped * kXYZ, 1e-5f);
    }
}
}
