/*
 * Checks the pose operations against poses built from different seeds, so a value taken from the
 * wrong pose shows up. Expected results are either worked out again from the formula, with a small
 * tolerance, or compared bit for bit where a part must be copied or left alone. The masked tests
 * pick a few bits and also look at neighbouring parts whose bits are clear. The comparison helpers
 * build on one another, from goal weights to a goal to a whole pose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include "Runtime/Animation/Motus/HumanPose/HumanPoseBlend.h"
#include "Runtime/Animation/Motus/HumanPose/HumanPoseTestSupport.h"
#include "Runtime/Animation/Motus/Math/Float4TestSupport.h"

namespace HumanPoseBlendTests
{
using namespace motus;
using Float4TestSupport::ExpectNear4;
using HumanPoseTestSupport::MaskOf;
using HumanPoseTestSupport::PoseRotation;
using HumanPoseTestSupport::VariedPose;

namespace
{
HumanPoseMask FullMask()
{
    HumanPoseMask mask;
    // This also sets bits 70 to 95, which belong to no part of the pose.
    mask.word0 = mask.word1 = mask.word2 = ~0u;
    return mask;
}

// Weights and hint of a goal, field by field (a goal has padding).
void ExpectSameGoalWeights(const HumanGoal& expected, const HumanGoal& actual)
{
    EXPECT_EQ(expected.m_WeightT, actual.m_WeightT);
    EXPECT_EQ(expected.m_WeightR, actual.m_WeightR);
    // A byte compare covers all four lanes and, unlike EXPECT_EQ on floats, tells -0 from 0.
    EXPECT_EQ(0, memcmp(&expected.m_HintT, &actual.m_HintT, sizeof(float4)));
    EXPECT_EQ(expected.m_HintWeightT, actual.m_HintWeightT);
}

void ExpectSameGoal(const HumanGoal& expected, const HumanGoal& actual)
{
    EXPECT_EQ(0, memcmp(&expected.m_X, &actual.m_X, sizeof(xform)));
    ExpectSameGoalWeights(expected, actual);
}

void ExpectSamePose(const HumanPose& expected, const HumanPose& actual)
{
    EXPECT_EQ(0, memcmp(&expected.m_RootX, &actual.m_RootX, sizeof(xform)));
    // One compare spans the look-at position and the look-at weight, so the two must stay
    // neighbours in HumanPose.
    EXPECT_EQ(0, memcmp(&expected.m_LookAtPosition, &actual.m_LookAtPosition, 2 * sizeof(float4)));
    for (int i = 0; i < kHumanGoalCount; ++i)
        ExpectSameGoal(expected.m_GoalArray[i], actual.m_GoalArray[i]);
    // Both hands are compared in one go, which needs them side by side and HandPose free of
    // padding: after the grab transform come 20 + 4 floats, which fill six groups of four. A new
    // field that breaks this calls for a compare field by field, as for goals.
    EXPECT_EQ(0, memcmp(&expected.m_LeftHandPose, &actual.m_LeftHandPose, 2 * sizeof(HandPose)));
    EXPECT_EQ(0, memcmp(expected.m_DoFArray, actual.m_DoFArray, sizeof(expected.m_DoFArray)));
    EXPECT_EQ(0, memcmp(expected.m_TDoFArray, actual.m_TDoFArray, sizeof(expected.m_TDoFArray)));
}

const float4 kPoseIdentityRotation = { 0, 0, 0, 1 };
const float4 kPoseZeroVector = { 0, 0, 0, 0 };
}

// Clear, one input, finish with the input's weight: the missing share goes
// to identity (clamped at 0 above a sum of 1); translations and muscles keep
// the weighted sum. Weights sum 0 leaves identity and zeros.
TEST(MotusHumanPose, AccumulationFillsTheMissingWeightWithIdentity)
{
    const HumanPose source = VariedPose(1.0f);
    // The weights stand for no input, a partial one, an exact one and a sum above 1.
    for (float w : { 0.0f, 0.25f, 1.0f, 1.3f })
    {
        SCOPED_TRACE(testing::Message() << "weight " << w);
        // The pose starts from another seed than the source, so anything the clear leaves behind
        // is visible.
        HumanPose pose = VariedPose(3.0f);
        ClearHumanPose(pose);
        // The w lane tells the zero quaternion from the identity, whose w is 1.
        EXPECT_EQ(0.0f, pose.m_RootX.q[3]);
        // At weight 0 nothing is accumulated, so the finish step sees the cleared pose itself.
        if (w > 0)
            AccumulateHumanPose(pose, source, w);
        FinishHumanPoseAccumulation(pose, w);
        // The four weights give 1, 0.75, 0 and 0.
        const float rest = std::min(std::max(1 - w, 0.0f), 1.0f);
        // No alignment is needed in the expected value: the dot product with the cleared rotation
        // is +0, so the source keeps its sign.
        ExpectNear4(QuatNormalize(w * source.m_RootX.q + float4{ 0, 0, 0, rest }), pose.m_RootX.q, 1e-6f);
        ExpectNear4(QuatNormalize(w * source.m_GoalArray[2].m_X.q + float4{ 0, 0, 0, rest }), pose.m_GoalArray[2].m_X.q, 1e-6f);
        ExpectNear4(w * source.m_RootX.t, pose.m_RootX.t, 1e-6f);
        ExpectNear4(w * source.m_TDoFArray[3], pose.m_TDoFArray[3], 1e-6f);
        EXPECT_FLOAT_EQ(w * source.m_DoFArray[40], pose.m_DoFArray[40]);
        EXPECT_FLOAT_EQ(w * source.m_RightHandPose.m_DoFArray[7], pose.m_RightHandPose.m_DoFArray[7]);
        // Source goal 0 has scale (1.1, 1.2, 0.9, 1), so an exact 1 shows that scales are not
        // summed.
        ExpectNear4(float4{ 1, 1, 1, 1 }, pose.m_GoalArray[0].m_X.s, 0.0f);
        if (w == 0)
            ExpectNear4(kPoseIdentityRotation, pose.m_GoalArray[3].m_X.q, 0.0f);
        // Goal weights, hints and look-at are neither cleared nor summed.
        EXPECT_EQ(VariedPose(3.0f).m_GoalArray[1].m_WeightR, pose.m_GoalArray[1].m_WeightR);
        // This lane holds the seed, so 3 is the destination's own value, where the source would
        // have brought in 1.
        EXPECT_EQ(VariedPose(3.0f).m_GoalArray[1].m_HintT[1], pose.m_GoalArray[1].m_HintT[1]);
        EXPECT_EQ(VariedPose(3.0f).m_LookAtPosition[0], pose.m_LookAtPosition[0]);
    }
}

TEST(MotusHumanPose, OppositeRotationsAccumulateToOne)
{
    HumanPose positive = VariedPose(1.0f);
    HumanPose negative = positive;
    negative.m_RootX.q = -positive.m_RootX.q;
    negative.m_GoalArray[1].m_X.q = -positive.m_GoalArray[1].m_X.q;
    HumanPose pose;
    ClearHumanPose(pose);
    AccumulateHumanPose(pose, positive, 0.5f);
    // The running rotation is 0.5q and the input is -q, so their dot product is -0.5 and the input
    // is negated: 0.5q + 0.5q gives q. Unaligned, the halves would cancel to zero and leave
    // nothing to normalize.
    AccumulateHumanPose(pose, negative, 0.5f);
    // A sum of 1 leaves identity no share, so the result is the accumulated rotation alone.
    FinishHumanPoseAccumulation(pose, 1.0f);
    ExpectNear4(positive.m_RootX.q, pose.m_RootX.q, 1e-6f);
    ExpectNear4(positive.m_GoalArray[1].m_X.q, pose.m_GoalArray[1].m_X.q, 1e-6f);
}

// Root, muscle 5, goal 1, the right hand and offset 2 are masked.
TEST(MotusHumanPose, BlendOverridesTheMaskedPartsByWeight)
{
    const HumanPose start = VariedPose(1.0f);
    const HumanPose source = VariedPose(2.0f);
    // The bits are 0, 6, 57, 61 and 64, so all three mask words take part; offset 2 is the lowest
    // bit of word2.
    const HumanPoseMask mask = MaskOf({ kMaskRootBit, kMaskFirstMuscleBit + 5, kMaskFirstGoalBit + 1, kMaskRightHandBit, kMaskFirstTDoFBit + 2 });
    // None of these weights is greater than 0, so both blends must return before they touch the
    // pose.
    for (float w : { 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        HumanPose pose = start;
        BlendHumanPose(pose, source, mask, w);
        AddHumanPoseAdditive(pose, source, mask, w);
        ExpectSamePose(start, pose);
    }

    HumanPose full = start;
    BlendHumanPose(full, source, mask, 1.0f);
    // The compare takes in scale and the translation's w lane, which a full-weight blend copies
    // too.
    EXPECT_EQ(0, memcmp(&source.m_RootX, &full.m_RootX, sizeof(xform)));
    EXPECT_EQ(0, memcmp(&source.m_GoalArray[1].m_X, &full.m_GoalArray[1].m_X, sizeof(xform)));
    // Goal 1 is masked, yet its hint still carries the start's seed: the mask bit covers the
    // transform and nothing else of the goal.
    ExpectSameGoalWeights(start.m_GoalArray[1], full.m_GoalArray[1]);
    EXPECT_EQ(source.m_DoFArray[5], full.m_DoFArray[5]);
    // Muscle 6 has bit 7, right next to the masked bit 6, and would change if the bit offset were
    // wrong by one.
    EXPECT_EQ(start.m_DoFArray[6], full.m_DoFArray[6]);
    EXPECT_EQ(0, memcmp(source.m_RightHandPose.m_DoFArray, full.m_RightHandPose.m_DoFArray, sizeof(float) * kHandDoFCount));
    EXPECT_EQ(0, memcmp(start.m_LeftHandPose.m_DoFArray, full.m_LeftHandPose.m_DoFArray, sizeof(float) * kHandDoFCount));
    EXPECT_EQ(0, memcmp(&source.m_TDoFArray[2], &full.m_TDoFArray[2], sizeof(float4)));
    ExpectSameGoal(start.m_GoalArray[0], full.m_GoalArray[0]);

    // Despite the name, the weight is a quarter.
    HumanPose half = start;
    BlendHumanPose(half, source, mask, 0.25f);
    // Muscle 5 is -0.305 in the start and -0.295 in the source, which gives -0.3025.
    EXPECT_FLOAT_EQ(0.75f * start.m_DoFArray[5] + 0.25f * source.m_DoFArray[5], half.m_DoFArray[5]);
    // The root moves from (1.5, 1.5, 0.25, 9.5) a quarter of the way to (2.5, 3.5, 0.25, 9.5),
    // which is (1.75, 2, 0.25, 9.5).
    ExpectNear4(start.m_RootX.t + 0.25f * (source.m_RootX.t - start.m_RootX.t), half.m_RootX.t, 1e-6f);
    ExpectNear4(QuatNormalize(start.m_RootX.q + 0.25f * (QuatAlign(start.m_RootX.q, source.m_RootX.q) - start.m_RootX.q)), half.m_RootX.q, 1e-6f);
    ExpectNear4(0.75f * start.m_TDoFArray[2] + 0.25f * source.m_TDoFArray[2], half.m_TDoFArray[2], 1e-6f);
    EXPECT_EQ(start.m_DoFArray[6], half.m_DoFArray[6]);
}

TEST(MotusHumanPose, AdditiveComposesTheWeightedSourceOntoTheMaskedParts)
{
    const HumanPose start = VariedPose(1.0f);
    const HumanPose source = VariedPose(2.0f);
    // Offset 7 is bit 69, the highest bit in use. No goal bit is set, so the goals must come
    // through unchanged.
    const HumanPoseMask mask = MaskOf({ kMaskRootBit, kMaskFirstMuscleBit + 9, kMaskLeftHandBit, kMaskFirstTDoFBit + 7 });
    for (float w : { 1.0f, 0.5f })
    {
        SCOPED_TRACE(testing::Message() << "w " << w);
        HumanPose pose = start;
        AddHumanPoseAdditive(pose, source, mask, w);
        // Muscle 9 is -0.237 in the start and -0.227 in the source; at weight 0.5 the result is
        // -0.3505.
        EXPECT_FLOAT_EQ(start.m_DoFArray[9] + source.m_DoFArray[9] * w, pose.m_DoFArray[9]);
        EXPECT_EQ(start.m_DoFArray[10], pose.m_DoFArray[10]);
        EXPECT_FLOAT_EQ(start.m_LeftHandPose.m_DoFArray[3] + source.m_LeftHandPose.m_DoFArray[3] * w, pose.m_LeftHandPose.m_DoFArray[3]);
        EXPECT_EQ(start.m_RightHandPose.m_DoFArray[3], pose.m_RightHandPose.m_DoFArray[3]);
        // All four lanes gain, w included: at weight 0.5 the w lane goes from 5 to 7.5.
        ExpectNear4(start.m_TDoFArray[7] + w * source.m_TDoFArray[7], pose.m_TDoFArray[7], 1e-6f);
        // The expected offset uses the start's rotation and scale, which pins down that
        // translation is composed before the rotation changes.
        ExpectNear4(start.m_RootX.t + QuatRotate(start.m_RootX.q, w * source.m_RootX.t * start.m_RootX.s), pose.m_RootX.t, 1e-5f);
        ExpectNear4(QuatMul(start.m_RootX.q, QuatWeight(source.m_RootX.q, w)), pose.m_RootX.q, 1e-6f);
        // The source's scale is (1.1, 1.2, 0.9, 1) at goal 0 but (1.05, 1.2, 0.9, 1) at the root,
        // the same as the start's, so this line shows that the blend does not multiply the two.
        ExpectNear4(start.m_RootX.s, pose.m_RootX.s, 0.0f);
        for (int i = 0; i < kHumanGoalCount; ++i)
            ExpectSameGoal(start.m_GoalArray[i], pose.m_GoalArray[i]);
    }
    // At w 1 the additive root is the composition of the two transforms.
    HumanPose pose = start;
    // The start is the outer transform and the source is applied inside it; swapping the arguments
    // would give another translation.
    AddHumanPoseAdditive(pose, source, FullMask(), 1.0f);
    ExpectNear4(XformMul(start.m_RootX, source.m_RootX).t, pose.m_RootX.t, 1e-5f);
}

// Masked parts keep their values; the others go back to neutral. Goal
// weights and hints always stay.
TEST(MotusHumanPose, ResetMaskedReturnsUnmaskedPartsToNeutral)
{
    const HumanPose start = VariedPose(1.0f);
    struct Case { const char* name; HumanPoseMask mask; };
    const Case cases[] = {
        { "an empty mask", HumanPoseMask() },
        { "the root, goal 2, muscle 0, the left hand, offset 4", MaskOf({ kMaskRootBit, kMaskFirstGoalBit + 2, kMaskFirstMuscleBit, kMaskLeftHandBit, kMaskFirstTDoFBit + 4 }) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HumanPose pose = start;
        ResetMaskedHumanPose(pose, c.mask);
        // A new xform is the identity, the same value the reset assigns to unmasked transforms.
        const xform identity;
        // Picks the bytes to expect, the original part or its neutral value, and compares exactly.
        // A part reset to -0 instead of 0 would fail.
        const auto expectPart = [](bool kept, const void* original, const void* neutral, const void* actual, size_t size) {
            EXPECT_EQ(0, memcmp(kept ? original : neutral, actual, size));
        };
        expectPart(c.mask.Test(kMaskRootBit), &start.m_RootX, &identity, &pose.m_RootX, sizeof(xform));
        for (int i = 0; i < kHumanGoalCount; ++i)
        {
            expectPart(c.mask.Test(kMaskFirstGoalBit + i), &start.m_GoalArray[i].m_X, &identity, &pose.m_GoalArray[i].m_X, sizeof(xform));
            // This is checked whatever the mask says, since the reset replaces a goal's transform
            // and not the goal.
            ExpectSameGoalWeights(start.m_GoalArray[i], pose.m_GoalArray[i]);
        }
        const float zero = 0.0f;
        for (int i = 0; i < kHumanMuscleCount; ++i)
            expectPart(c.mask.Test(kMaskFirstMuscleBit + i), &start.m_DoFArray[i], &zero, &pose.m_DoFArray[i], sizeof(float));
        for (int i = 0; i < kHandDoFCount; ++i)
        {
            // One bit decides for all 20 finger values of a hand; the second case keeps the left
            // hand and resets the right.
            expectPart(c.mask.Test(kMaskLeftHandBit), &start.m_LeftHandPose.m_DoFArray[i], &zero, &pose.m_LeftHandPose.m_DoFArray[i], sizeof(float));
            expectPart(c.mask.Test(kMaskRightHandBit), &start.m_RightHandPose.m_DoFArray[i], &zero, &pose.m_RightHandPose.m_DoFArray[i], sizeof(float));
        }
        for (int i = 0; i < kHumanTDoFCount; ++i)
            expectPart(c.mask.Test(kMaskFirstTDoFBit + i), &start.m_TDoFArray[i], &kPoseZeroVector, &pose.m_TDoFArray[i], sizeof(float4));
    }
}

TEST(MotusHumanPose, MirrorSwapsSidesAndTwiceGivesThePoseBack)
{
    const HumanPose start = VariedPose(1.0f);
    HumanPose once = start;
    MirrorHumanPose(once);
    // Centre line: front-back keeps its sign, left-right and twist flip,
    // each eye's in-out flips in place; the legs and arms change sides.
    EXPECT_EQ(start.m_DoFArray[0], once.m_DoFArray[0]);
    EXPECT_EQ(-start.m_DoFArray[1], once.m_DoFArray[1]);
    EXPECT_EQ(-start.m_DoFArray[16], once.m_DoFArray[16]);
    EXPECT_EQ(start.m_DoFArray[17], once.m_DoFArray[17]);
    EXPECT_EQ(-start.m_DoFArray[20], once.m_DoFArray[20]);
    // These four checks take the first or last muscle of a block, so a wrong start or count shows:
    // legs 29 to 21 and 28 to 36, arms 46 to 37 and 45 to 54. Their signs do not change.
    EXPECT_EQ(start.m_DoFArray[29], once.m_DoFArray[21]);
    EXPECT_EQ(start.m_DoFArray[21 + 7], once.m_DoFArray[29 + 7]);
    EXPECT_EQ(start.m_DoFArray[46], once.m_DoFArray[37]);
    EXPECT_EQ(start.m_DoFArray[45], once.m_DoFArray[54]);
    EXPECT_EQ(start.m_LeftHandPose.m_DoFArray[4], once.m_RightHandPose.m_DoFArray[4]);
    // The right foot's goal, whole, becomes the left one, mirrored and
    // turned half about Y.
    ExpectSameGoalWeights(start.m_GoalArray[kRightFootGoal], once.m_GoalArray[kLeftFootGoal]);
    const xform& rightFoot = start.m_GoalArray[kRightFootGoal].m_X;
    // The right foot's w lane is 11 before the mirror and 0 after it.
    ExpectNear4(rightFoot.t * float4{ -1, 1, 1, 0 }, once.m_GoalArray[kLeftFootGoal].m_X.t, 0.0f);
    // Zero tolerance works because the expected value is built by the same steps in the same order
    // as in MirrorHumanPose.
    ExpectNear4(QuatNormalize(QuatMul(rightFoot.q * float4{ 1, -1, -1, 1 }, float4{ 0, 1, 0, 0 })), once.m_GoalArray[kLeftFootGoal].m_X.q, 0.0f);
    const xform& leftHand = start.m_GoalArray[kLeftHandGoal].m_X;
    ExpectNear4(QuatNormalize(QuatMul(leftHand.q * float4{ 1, -1, -1, 1 }, float4{ 0, 0, 1, 0 })), once.m_GoalArray[kRightHandGoal].m_X.q, 0.0f);
    // Offsets 4 and 5 are the upper legs and trade places; offset 1 lies on the centre line, so it
    // stays and just flips its x.
    ExpectNear4(start.m_TDoFArray[5] * float4{ -1, 1, 1, 0 }, once.m_TDoFArray[4], 0.0f);
    ExpectNear4(start.m_TDoFArray[1] * float4{ -1, 1, 1, 0 }, once.m_TDoFArray[1], 0.0f);
    ExpectNear4(start.m_RootX.s, once.m_RootX.s, 0.0f);
    ExpectNear4(start.m_LookAtPosition, once.m_LookAtPosition, 0.0f);

    HumanPose twice = once;
    MirrorHumanPose(twice);
    // The expected pose is the start with the translation w lanes set to 0, the one thing a second
    // mirror cannot bring back.
    HumanPose expected = start;
    expected.m_RootX.t[3] = 0;
    for (HumanGoal& goal : expected.m_GoalArray)
        goal.m_X.t[3] = 0;
    for (float4& offset : expected.m_TDoFArray)
        offset[3] = 0;
    ExpectNear4(expected.m_RootX.t, twice.m_RootX.t, 0.0f);
    // The root rotation has nothing but signs flipped, so two mirrors restore it exactly.
    ExpectNear4(expected.m_RootX.q, twice.m_RootX.q, 0.0f);
    for (int i = 0; i < kHumanGoalCount; ++i)
    {
        ExpectNear4(expected.m_GoalArray[i].m_X.t, twice.m_GoalArray[i].m_X.t, 0.0f);
        // Goal rotations also get a half turn. The second mirror turns the first one into (0, -1,
        // 0, 0), which times (0, 1, 0, 0) is the identity, and the hands cancel likewise about Z.
        // The tolerance covers the two normalizations.
        ExpectNear4(expected.m_GoalArray[i].m_X.q, twice.m_GoalArray[i].m_X.q, 1e-6f);
        ExpectSameGoalWeights(expected.m_GoalArray[i], twice.m_GoalArray[i]);
    }
    for (int i = 0; i < kHumanTDoFCount; ++i)
        ExpectNear4(expected.m_TDoFArray[i], twice.m_TDoFArray[i], 0.0f);
    // Swaps and sign changes do not round, so muscles and hands must match bit for bit.
    EXPECT_EQ(0, memcmp(expected.m_DoFArray, twice.m_DoFArray, sizeof(expected.m_DoFArray)));
    EXPECT_EQ(0, memcmp(&expected.m_LeftHandPose, &twice.m_LeftHandPose, sizeof(HandPose)));
    EXPECT_EQ(0, memcmp(&expected.m_RightHandPose, &twice.m_RightHandPose, sizeof(HandPose)));
}

TEST(MotusHumanPose, NewPoseIsIdentityAndZero)
{
    const HumanPose pose;
    ExpectNear4(kPoseIdentityRotation, pose.m_RootX.q, 0.0f);
    ExpectNear4(kPoseZeroVector, pose.m_RootX.t, 0.0f);
    ExpectNear4(float4{ 1, 1, 1, 1 }, pose.m_GoalArray[3].m_X.s, 0.0f);
    ExpectNear4(kPoseIdentityRotation, pose.m_LeftHandPose.m_GrabX.q, 0.0f);
    EXPECT_EQ(0.0f, pose.m_GoalArray[2].m_WeightR);
    // Muscle 54 and offset 7 are the last of their arrays, so initialization must reach the end.
    EXPECT_EQ(0.0f, pose.m_DoFArray[54]);
    EXPECT_EQ(0.0f, pose.m_RightHandPose.m_Grab);
    ExpectNear4(kPoseZeroVector, pose.m_TDoFArray[7], 0.0f);
    ExpectNear4(kPoseZeroVector, pose.m_LookAtWeight, 0.0f);
}
}
