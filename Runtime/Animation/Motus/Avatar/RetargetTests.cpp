#include <gtest/gtest.h>

#include <cmath>
#include "Runtime/Animation/Motus/Avatar/HumanMath.h"
#include "Runtime/Animation/Motus/Avatar/HumanPoseOps.h"
#include "Runtime/Animation/Motus/Avatar/HumanTestSupport.h"
#include "Runtime/Animation/Motus/Avatar/Retarget.h"
#include "Runtime/Animation/Motus/Math/Float4TestSupport.h"

namespace RetargetTests
{
using namespace motus;
using Float4TestSupport::ExpectNear4;
using SkeletonTestSupport::TestPose;

namespace
{
const float4 kXYZ = { 1.0f, 1.0f, 1.0f, 0.0f };

struct RetargetFixture : HumanTestSupport::PosedHuman
{
    HumanPose output;
};
}

TEST(MotusRetarget, TheRootAndGoalsArePlacedInTheAvatarScaledByTheHuman)
{
    RetargetFixture f;
    f.h.human.m_Scale = 2.0f;
    HumanPose placement;
    placement.m_RootX.t = float4{ 0.0f, 1.0f, 0.0f, 0.0f };
    placement.m_GoalArray[kLeftFootGoal].m_X.t = float4{ -0.1f, 0.0f, 0.0f, 0.0f };
    placement.m_GoalArray[kLeftHandGoal].m_X.t = float4{ -0.5f, 1.5f, 0.0f, 0.0f };
    ApplyHumanPoseToSkeleton(f.h.human, placement, nullptr, xform(), f.output, f.local.pose, f.global.pose);
    ExpectNear4(float4{ 0.0f, 2.0f, 0.0f, 0.0f }, f.local[0].t * kXYZ, 1e-6f);
    // The foot goal goes back along its -X by the foot's length.
    ExpectNear4(float4{ -0.2f - HumanTestSupport::kFootLength, 0.0f, 0.0f, 0.0f }, f.output.m_GoalArray[kLeftFootGoal].m_X.t * kXYZ, 1e-6f);
    ExpectNear4(float4{ -1.0f, 3.0f, 0.0f, 0.0f }, f.output.m_GoalArray[kLeftHandGoal].m_X.t * kXYZ, 1e-6f);

    // With a muscle pose its goals win, while the root still comes from the
    // placement pose.
    HumanPose muscles;
    muscles.m_RootX.t = float4{ 5.0f, 5.0f, 5.0f, 0.0f };
    muscles.m_GoalArray[kLeftHandGoal].m_X.t = float4{ 0.25f, 0.0f, 0.0f, 0.0f };
    ApplyHumanPoseToSkeleton(f.h.human, placement, &muscles, xform(), f.output, f.local.pose, f.global.pose);
    ExpectNear4(float4{ 0.0f, 2.0f, 0.0f, 0.0f }, f.local[0].t * kXYZ, 1e-6f);
    ExpectNear4(float4{ 0.5f, 0.0f, 0.0f, 0.0f }, f.output.m_GoalArray[kLeftHandGoal].m_X.t * kXYZ, 1e-6f);
}

TEST(MotusRetarget, TheHipsAreTheBodyRelativeToTheRootAndMusclesTurnTheBones)
{
    RetargetFixture f;
    HumanPose placement;
    placement.m_DoFArray[24] = 0.5f;
    ApplyHumanPoseToSkeleton(f.h.human, placement, nullptr, xform(), f.output, f.local.pose, f.global.pose);
    // The knee bends by half its limit (1 rad) about its z axis.
    const float4 knee = f.local[kLeftLowerLeg + 1].q;
    EXPECT_NEAR(std::sin(0.25f), std::fabs(knee[2]), 1e-5f);
    // The hips are placed relative to the body transform of the posed
    // figure (its global pose is left as it was before the placement): the
    // figure's mass centre, not its hips, lands on the root.
    const xform body = GetBodyTransform(f.h.human, f.global.pose);
    const xform& hips = f.global[kHips + 1];
    ExpectNear4(QuatRotate(QuatConjugate(body.q), hips.t - body.t) * kXYZ, f.local[kHips + 1].t * kXYZ, 1e-6f);
    EXPECT_GT(std::fabs(f.local[kHips + 1].t[1] - hips.t[1]), 0.1f);
}

TEST(MotusRetarget, TranslationOffsetsMoveTheirBonesInTheReferenceBonesFrame)
{
    // Every entry on a complete human: each moved bone's local translation
    // gains rotate(postQ of its reference bone, offset x scale).
    RetargetFixture f;
    const float4 postQ = QuatNormalize(float4{ 0.0f, 0.3f, 0.0f, 1.0f });
    const int32_t referenceBones[kHumanTDoFCount] = { kHips, kSpine, kChest, kUpperChest, kHips, kHips, kUpperChest, kUpperChest };
    for (int32_t bone : referenceBones)
        f.h.AxesOf(bone).m_PostQ = postQ;
    f.h.human.m_Scale = 1.0f;
    CopySkeletonPose(f.h.reference.pose, f.local.pose);
    f.local[kSpine + 1].q = QuatNormalize(float4{ 0.2f, 0.0f, 0.1f, 1.0f });
    HumanPose pose;
    for (int32_t i = 0; i < kHumanTDoFCount; ++i)
        pose.m_TDoFArray[i] = float4{ 0.01f * float(i + 1), 0.02f, -0.01f, 0.0f };
    TestPose before{ std::vector<xform>(kHumanBoneCount + 1) };
    CopySkeletonPose(f.local.pose, before.pose);
    ApplyTranslationDoF(f.h.human, pose, f.local.pose, f.global.pose);
    for (int32_t i = 0; i < kHumanTDoFCount; ++i)
    {
        const int32_t moved = GetTDoFBone(i) + 1;
        ExpectNear4(before[size_t(moved)].t + QuatRotate(postQ, pose.m_TDoFArray[i]), f.local[size_t(moved)].t * kXYZ, 1e-5f);
        ExpectNear4(before[size_t(moved)].q, f.local[size_t(moved)].q, 1e-6f);
    }

    // Without the upper chest, entries 2, 3, 6 and 7 are skipped.
    RetargetFixture g;
    g.h.Remove(kUpperChest);
    CopySkeletonPose(g.h.reference.pose, g.local.pose);
    ApplyTranslationDoF(g.h.human, pose, g.local.pose, g.global.pose);
    for (int32_t i = 0; i < kHumanTDoFCount; ++i)
    {
        const bool applied = i == 0 || i == 1 || i == 4 || i == 5;
        const int32_t moved = GetTDoFBone(i) + 1;
        const float4 expected = g.h.reference[size_t(moved)].t + (applied ? pose.m_TDoFArray[i] : float4{ 0, 0, 0, 0 });
        ExpectNear4(expected * kXYZ, g.local[size_t(moved)].t * kXYZ, 1e-5f);
    }
}
}
