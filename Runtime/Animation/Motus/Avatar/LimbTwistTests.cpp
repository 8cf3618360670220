/*
 * Exercises the twist functions mostly on the left forearm and hand of the standing test human.
 * Its reference pose sets translations only, so a test writes in the few rotations it needs and
 * can state the results as plain turns about X. Where twist moves, the hand's orientation under
 * the upper arm is compared before and after, since that must not change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "Runtime/Animation/Motus/Avatar/HumanTestSupport.h"
#include "Runtime/Animation/Motus/Avatar/LimbTwist.h"
#include "Runtime/Animation/Motus/Math/Float4TestSupport.h"

namespace LimbTwistTests
{
using namespace motus;
using Float4TestSupport::ExpectNear4;
using SkeletonTestSupport::TestPose;

namespace
{
// Node 0 is the avatar root, so a bone's node is its number plus one.
const size_t kForearm = kLeftLowerArm + 1;
const size_t kHandNode = kLeftHand + 1;

// A quaternion holds half the angle: 0.6 rad gives sin 0.3 and cos 0.3.
float4 AboutX(float radians)
{
    return float4{ std::sin(radians * 0.5f), 0.0f, 0.0f, std::cos(radians * 0.5f) };
}

// The forearm and hand of the test human, with the forearm's axes of the
// given type.
struct TwistFixture : HumanTestSupport::PosedHuman
{
    // The type decides which way ScaleBoneTwist rebuilds the forearm.
    explicit TwistFixture(int32_t type = 0) { h.AxesOf(kLeftLowerArm).m_Type = type; }

    // The hand's rotation relative to the upper arm.
    float4 HandUnderUpperArm() { return QuatMul(local[kForearm].q, local[kHandNode].q); }
};
}

TEST(MotusLimbTwist, AShareOfOneKeepsBothBonesAndZeroHandsTheTwistOn)
{
    // Twist mixed with swing, so a share of 1 has to reproduce both through the trip to muscles
    // and back.
    const float4 turned = QuatNormalize(QuatMul(AboutX(0.6f), float4{ 0.0f, 0.1f, 0.15f, 1.0f }));
    // Type 3 goes through MusclesToAngles, the other types straight from muscles.
    for (int32_t type : { 0, 1, 2, 3 })
    {
        TwistFixture f(type);
        f.local[kForearm].q = turned;
        f.local[kHandNode].q = QuatNormalize(float4{ 0.05f, 0.1f, 0.0f, 1.0f });
        const float4 hand = f.local[kHandNode].q;
        ScaleBoneTwist(f.h.human, f.local.pose, f.scratch.pose, kLeftLowerArm, kLeftHand, 1.0f);
        ExpectNear4(turned, f.local[kForearm].q, 1e-5f);
        ExpectNear4(hand, f.local[kHandNode].q, 1e-5f);
    }
    // A pure twist of 0.6 rad: share 0 leaves the forearm untwisted and the
    // hand, still where it was, holds the twist.
    TwistFixture f;
    f.local[kForearm].q = AboutX(0.6f);
    // Taken before the call, because both factors change while their product must not.
    const float4 before = f.HandUnderUpperArm();
    ScaleBoneTwist(f.h.human, f.local.pose, f.scratch.pose, kLeftLowerArm, kLeftHand, 0.0f);
    ExpectNear4(QuatIdentity(), f.local[kForearm].q, 1e-5f);
    ExpectNear4(AboutX(0.6f), f.local[kHandNode].q, 1e-5f);
    ExpectNear4(before, f.HandUnderUpperArm(), 1e-5f);
    // Half and half.
    TwistFixture half;
    half.local[kForearm].q = AboutX(0.6f);
    ScaleBoneTwist(half.h.human, half.local.pose, half.scratch.pose, kLeftLowerArm, kLeftHand, 0.5f);
    // Half of 0.6 rad stays in the forearm and the hand takes the other 0.3.
    ExpectNear4(AboutX(0.3f), half.local[kForearm].q, 1e-5f);
    ExpectNear4(AboutX(0.3f), half.local[kHandNode].q, 1e-5f);
}

TEST(MotusLimbTwist, AHalfTurnInAxesSpaceStaysFinite)
{
    TwistFixture f;
    // A maximum of 3.2 lies just above pi, so the half turn is inside the twist limit.
    f.h.AxesOf(kLeftLowerArm).m_LimitMax = float4{ 3.2f, 1.0f, 1.0f, 0.0f };
    // A half turn about X has w = 0, the value at which a division by w would break down.
    f.local[kForearm].q = float4{ 1.0f, 0.0f, 0.0f, 0.0f };
    ScaleBoneTwist(f.h.human, f.local.pose, f.scratch.pose, kLeftLowerArm, kLeftHand, 0.5f);
    for (int32_t lane = 0; lane < 4; ++lane)
    {
        EXPECT_TRUE(std::isfinite(f.local[kForearm].q[lane]));
        EXPECT_TRUE(std::isfinite(f.local[kHandNode].q[lane]));
    }
    // About a quarter turn each.
    EXPECT_NEAR(std::sqrt(0.5f), std::fabs(f.local[kForearm].q[0]), 1e-3f);
}

TEST(MotusLimbTwist, AnEndBonesTwistMovesUpUnlessItIsTiny)
{
    TwistFixture f;
    // The factor turns degrees into radians; 30 degrees is far above the 0.05 degree tolerance
    // passed below.
    f.local[kHandNode].q = AboutX(30.0f * 0.017453292f);
    const float4 before = f.HandUnderUpperArm();
    MoveEndBoneTwist(f.h.human, f.local.pose, f.scratch.pose, kLeftLowerArm, kLeftHand, 0.05f);
    ExpectNear4(QuatIdentity(), f.local[kHandNode].q, 1e-5f);
    ExpectNear4(AboutX(30.0f * 0.017453292f), f.local[kForearm].q, 1e-5f);
    ExpectNear4(before, f.HandUnderUpperArm(), 1e-5f);

    TwistFixture tiny;
    // 0.04 degrees is under the tolerance, so the function returns before writing and both bones
    // are compared exactly.
    tiny.local[kHandNode].q = AboutX(0.04f * 0.017453292f);
    const float4 hand = tiny.local[kHandNode].q;
    MoveEndBoneTwist(tiny.h.human, tiny.local.pose, tiny.scratch.pose, kLeftLowerArm, kLeftHand, 0.05f);
    ExpectNear4(hand, tiny.local[kHandNode].q, 0.0f);
    ExpectNear4(QuatIdentity(), tiny.local[kForearm].q, 0.0f);
}

TEST(MotusLimbTwist, LimbsAreTreatedLowerBoneFirstAndMissingPairsSkipped)
{
    TwistFixture f;
    // The upper arm gives all its twist away and the forearm keeps all of its own, which makes the
    // order of the pairs visible.
    f.h.human.m_ArmTwist = 0.0f;
    f.h.human.m_ForeArmTwist = 1.0f;
    // Leaves the right upper arm's pair without a node; the call must skip it and still treat the
    // legs listed after it.
    f.h.Remove(kRightUpperArm);
    const size_t upperArm = kLeftUpperArm + 1;
    f.local[upperArm].q = AboutX(0.4f);
    // With the default share of 0.5, this 0.2 rad should end as 0.1 in the lower leg.
    f.local[kLeftLowerLeg + 1].q = AboutX(0.2f);
    DistributeLimbTwist(f.h.human, f.local.pose, f.scratch.pose);
    // The upper arm's twist went into the forearm after the forearm's own
    // turn, so the hand did not get it this frame.
    ExpectNear4(QuatIdentity(), f.local[upperArm].q, 1e-5f);
    ExpectNear4(AboutX(0.4f), f.local[kForearm].q, 1e-5f);
    ExpectNear4(QuatIdentity(), f.local[kHandNode].q, 1e-5f);
    // Lower leg share 0.5 by default.
    ExpectNear4(AboutX(0.1f), f.local[kLeftLowerLeg + 1].q, 1e-5f);
}
}
