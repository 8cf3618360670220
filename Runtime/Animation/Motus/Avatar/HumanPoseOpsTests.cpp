/*
 * Runs the whole-pose operations on generated poses and compares the results with the source, the
 * starting pose or a fresh pose. Copies, masks and resets must match exactly, while composed and
 * weighted rotations get small tolerances. Where a leftover matters, the destination is first
 * filled from a VariedPose with another argument than the source, so a part that was wrongly
 * skipped or wrongly written shows up. The last tests pin the mask bits, the bone table and the
 * name tables by index.
 */
#include <gtest/gtest.h>

#include <cstring>
#include "Runtime/Animation/Motus/AnimatorRuntime.h"
#include "Runtime/Animation/Motus/Avatar/HumanNames.h"
#include "Runtime/Animation/Motus/Avatar/HumanPoseOps.h"
#include "Runtime/Animation/Motus/HumanPose/HumanPoseTestSupport.h"
#include "Runtime/Animation/Motus/Math/Float4TestSupport.h"
#include "Runtime/Animation/Motus/Names/BuiltinBindingNames.h"

namespace HumanPoseOpsTests
{
using namespace motus;
using Float4TestSupport::ExpectNear4;
using HumanPoseTestSupport::MaskOf;
using HumanPoseTestSupport::VariedPose;

namespace
{
// Compares bytes, not values, so 0.0 and -0.0 count as different. That suits transforms that were
// copied or set to identity; computed ones are compared with ExpectNear4 instead.
bool SameXform(const xform& a, const xform& b)
{
    return memcmp(&a, &b, sizeof(xform)) == 0;
}

// The transforms the pose operations touch, bit for bit.
void ExpectSameTransforms(const HumanPose& expected, const HumanPose& actual)
{
    // The root and the goals are the only transforms compared; the grab transforms belong to
    // ExpectUntouchedExtras.
    EXPECT_TRUE(SameXform(expected.m_RootX, actual.m_RootX));
    for (int i = 0; i < kHumanGoalCount; ++i)
        EXPECT_TRUE(SameXform(expected.m_GoalArray[i].m_X, actual.m_GoalArray[i].m_X)) << "goal " << i;
}

// Covers muscles, both hands' finger values and the translation offsets, byte for byte. It also
// holds after a scale by 1, since a float times 1 gives the same float back.
void ExpectSameValues(const HumanPose& expected, const HumanPose& actual)
{
    EXPECT_EQ(0, memcmp(expected.m_DoFArray, actual.m_DoFArray, sizeof(expected.m_DoFArray)));
    EXPECT_EQ(0, memcmp(expected.m_LeftHandPose.m_DoFArray, actual.m_LeftHandPose.m_DoFArray, sizeof(float) * kHandDoFCount));
    EXPECT_EQ(0, memcmp(expected.m_RightHandPose.m_DoFArray, actual.m_RightHandPose.m_DoFArray, sizeof(float) * kHandDoFCount));
    EXPECT_EQ(0, memcmp(expected.m_TDoFArray, actual.m_TDoFArray, sizeof(expected.m_TDoFArray)));
}

// Look-at, goal weights and hints and the hands' grab values of the
// destination, which no copy or reset touches.
void ExpectUntouchedExtras(const HumanPose& before, const HumanPose& after)
{
    // The compare runs over two float4 starting at m_LookAtPosition, so it also covers the float4
    // stored right behind it and depends on that member order.
    EXPECT_EQ(0, memcmp(&before.m_LookAtPosition, &after.m_LookAtPosition, 2 * sizeof(float4)));
    for (int i = 0; i < kHumanGoalCount; ++i)
    {
        EXPECT_EQ(before.m_GoalArray[i].m_WeightT, after.m_GoalArray[i].m_WeightT);
        EXPECT_EQ(before.m_GoalArray[i].m_HintWeightT, after.m_GoalArray[i].m_HintWeightT);
    }
    // One grab value per hand stands for the rest: the transform on the left, a scalar on the
    // right.
    EXPECT_TRUE(SameXform(before.m_LeftHandPose.m_GrabX, after.m_LeftHandPose.m_GrabX));
    EXPECT_EQ(before.m_RightHandPose.m_Grab, after.m_RightHandPose.m_Grab);
}
}

TEST(MotusHumanPoseOps, CopiesMoveTransformsAndValuesButNotTheExtras)
{
    const HumanPose source = VariedPose(1.0f);
    // The second pose serves twice: as the old content of each destination and as the expected
    // value of what a copy must leave alone.
    const HumanPose start = VariedPose(5.0f);
    HumanPose whole = start;
    CopyHumanPose(whole, source, false);
    ExpectSameTransforms(source, whole);
    ExpectSameValues(source, whole);
    ExpectUntouchedExtras(start, whole);

    // With musclesOnly set, the root and goals must still be those of start although the values
    // now come from source.
    HumanPose musclesOnly = start;
    CopyHumanPose(musclesOnly, source, true);
    ExpectSameTransforms(start, musclesOnly);
    ExpectSameValues(source, musclesOnly);

    // The full mask is held against the result of the plain copy, so the two paths cannot drift
    // apart unnoticed.
    HumanPose full = start;
    CopyHumanPoseMasked(full, source, GetFullBodyMask());
    ExpectSameTransforms(whole, full);
    ExpectSameValues(whole, full);
    ExpectUntouchedExtras(start, full);
}

// Under a partial mask each part is copied where its bit is set and
// neutral where it is clear.
TEST(MotusHumanPoseOps, MaskedCopyNeutralisesWhatTheMaskLeavesOut)
{
    const HumanPose source = VariedPose(1.0f);
    const xform identity;
    struct Case
    {
        const char* name;
        HumanPoseMask mask;
    };
    // The root is bit 0, so clearing the lowest bit of word0 leaves bits 1 to 69 set.
    HumanPoseMask allButRoot = GetFullBodyMask();
    allButRoot.word0 &= ~1u;
    // Bit layout used here: 0 root, 1-55 muscles, 56-59 goals, 60 left hand, 61 right hand, 62-69
    // offsets. Muscle 10 is therefore bit 1 + 10 = 11, and offset 3 is bit 62 + 3 = 65.
    const Case cases[] = {
        { "only the left-foot goal", MaskOf({ 56 }) },
        { "all but the root", allButRoot },
        { "root, muscle 10, right hand, offset 3", MaskOf({ 0, 11, 61, 65 }) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Filled with other values before each case, so a part whose bit is clear passes only if
        // the copy writes the neutral value instead of skipping it.
        HumanPose pose = VariedPose(5.0f);
        CopyHumanPoseMasked(pose, source, c.mask);
        EXPECT_TRUE(SameXform(c.mask.Test(0) ? source.m_RootX : identity, pose.m_RootX));
        for (int i = 0; i < kHumanGoalCount; ++i)
            EXPECT_TRUE(SameXform(c.mask.Test(56 + i) ? source.m_GoalArray[i].m_X : identity, pose.m_GoalArray[i].m_X)) << "goal " << i;
        for (int i = 0; i < kHumanMuscleCount; ++i)
            EXPECT_EQ(c.mask.Test(1 + i) ? source.m_DoFArray[i] : 0.0f, pose.m_DoFArray[i]) << "muscle " << i;
        // A hand has a single bit for all its finger values, so one sampled finger value per hand
        // is checked.
        EXPECT_EQ(c.mask.Test(60) ? source.m_LeftHandPose.m_DoFArray[4] : 0.0f, pose.m_LeftHandPose.m_DoFArray[4]);
        EXPECT_EQ(c.mask.Test(61) ? source.m_RightHandPose.m_DoFArray[9] : 0.0f, pose.m_RightHandPose.m_DoFArray[9]);
        for (int i = 0; i < kHumanTDoFCount; ++i)
            ExpectNear4(c.mask.Test(62 + i) ? source.m_TDoFArray[i] : float4{ 0, 0, 0, 0 }, pose.m_TDoFArray[i], 0.0f);
    }
}

TEST(MotusHumanPoseOps, ConstructAndResetGiveNeutralParts)
{
    // Starts from a filled pose so that construction has to overwrite every field, not rely on
    // zeroed memory.
    HumanPose constructed = VariedPose(2.0f);
    ConstructHumanPose(constructed);
    const HumanPose fresh;
    // Compares the entire record, look-at, weights and grab values included, whereas the reset
    // below must leave those extras as they were.
    EXPECT_EQ(0, memcmp(&fresh, &constructed, sizeof(HumanPose)));

    const HumanPose start = VariedPose(2.0f);
    HumanPose reset = start;
    ResetHumanPose(reset);
    ExpectSameTransforms(fresh, reset);
    ExpectSameValues(fresh, reset);
    ExpectUntouchedExtras(start, reset);
}

// Add undoes Subtract for unit scales; Add composes base ∘ delta.
TEST(MotusHumanPoseOps, AddComposesAndUndoesSubtract)
{
    HumanPose pose = VariedPose(1.0f);
    HumanPose reference = VariedPose(2.5f);
    // Unit scales are a precondition of the round trip. With a reference scale of 2, an offset of
    // 4 would be stored in the delta as 4, and AddHumanPose would multiply it by the base scale to
    // 8.
    pose.m_RootX.s = reference.m_RootX.s = float4{ 1, 1, 1, 1 };
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X.s = float4{ 1, 1, 1, 1 };
    for (HumanGoal& goal : reference.m_GoalArray)
        goal.m_X.s = float4{ 1, 1, 1, 1 };
    HumanPose delta;
    SubtractHumanPose(delta, pose, reference);
    // Subtract gives scale 1 whatever its inputs, so no tolerance is needed.
    ExpectNear4(float4{ 1, 1, 1, 1 }, delta.m_GoalArray[2].m_X.s, 0.0f);
    EXPECT_FLOAT_EQ(pose.m_DoFArray[7] - reference.m_DoFArray[7], delta.m_DoFArray[7]);
    HumanPose back;
    AddHumanPose(back, reference, delta);
    // Translations are rotated into the reference's frame and back, hence a wider tolerance than
    // for the rotations.
    ExpectNear4(pose.m_RootX.t, back.m_RootX.t, 1e-5f);
    ExpectNear4(pose.m_RootX.q, back.m_RootX.q, 1e-6f);
    for (int i = 0; i < kHumanGoalCount; ++i)
    {
        ExpectNear4(pose.m_GoalArray[i].m_X.t, back.m_GoalArray[i].m_X.t, 1e-5f);
        ExpectNear4(pose.m_GoalArray[i].m_X.q, back.m_GoalArray[i].m_X.q, 1e-6f);
    }
    EXPECT_NEAR(pose.m_RightHandPose.m_DoFArray[3], back.m_RightHandPose.m_DoFArray[3], 1e-6f);
    ExpectNear4(pose.m_TDoFArray[6], back.m_TDoFArray[6], 1e-6f);

    // A scaled base scales the delta's translation before rotating it.
    const HumanPose base = VariedPose(3.0f);
    HumanPose composed;
    AddHumanPose(composed, base, pose);
    const xform& b = base.m_RootX;
    ExpectNear4(b.t + QuatRotate(b.q, pose.m_RootX.t * b.s), composed.m_RootX.t, 1e-5f);
    // The pose's root scale was set to 1 above, so the expected product is just the base's scale.
    ExpectNear4(pose.m_RootX.s * b.s, composed.m_RootX.s, 0.0f);
}

TEST(MotusHumanPoseOps, ScaleWeighsTowardNeutral)
{
    const HumanPose source = VariedPose(1.0f);
    // Holds other values first, so weight 0 must actively write the neutral pose.
    HumanPose none = VariedPose(4.0f);
    ScaleHumanPose(none, source, 0.0f);
    // The identity; a source rotation with negative w keeps its sign (the
    // same rotation).
    for (const xform* x : { &none.m_RootX, &none.m_GoalArray[0].m_X, &none.m_GoalArray[3].m_X })
    {
        ExpectNear4(float4{ 0, 0, 0, 0 }, x->t, 0.0f);
        // The product is per component, so (0, 0, 0, 1) and (0, 0, 0, -1) both square to (0, 0, 0,
        // 1) and either sign passes.
        ExpectNear4(float4{ 0, 0, 0, 1 }, x->q * x->q, 1e-6f);
        ExpectNear4(float4{ 1, 1, 1, 1 }, x->s, 0.0f);
    }
    EXPECT_EQ(0.0f, none.m_DoFArray[20]);
    EXPECT_EQ(0.0f, none.m_LeftHandPose.m_DoFArray[1]);

    HumanPose whole;
    ScaleHumanPose(whole, source, 1.0f);
    // Times 1 is exact for translations, while rotations are renormalized and may move by a
    // rounding error.
    ExpectNear4(source.m_RootX.t, whole.m_RootX.t, 0.0f);
    ExpectNear4(source.m_GoalArray[3].m_X.q, whole.m_GoalArray[3].m_X.q, 1e-6f);
    // Even at full weight the source's scale is not carried over, so this operation is not a copy.
    ExpectNear4(float4{ 1, 1, 1, 1 }, whole.m_RootX.s, 0.0f);
    ExpectSameValues(source, whole);

    HumanPose half;
    ScaleHumanPose(half, source, 0.5f);
    // The rotation is checked against QuatWeight, the plain values against a direct product.
    ExpectNear4(QuatWeight(source.m_RootX.q, 0.5f), half.m_RootX.q, 1e-6f);
    EXPECT_FLOAT_EQ(0.5f * source.m_DoFArray[30], half.m_DoFArray[30]);
}

TEST(MotusHumanPoseOps, MaskQueriesAndTables)
{
    const HumanPoseMask full = GetFullBodyMask();
    // Bit 69 is the last offset, 62 + 7; bit 70 is the first one that must stay clear.
    EXPECT_TRUE(full.Test(69));
    EXPECT_FALSE(full.Test(70));
    EXPECT_TRUE(MaskHasLeftFootGoal(MaskOf({ 56 })));
    EXPECT_FALSE(MaskHasLeftFootGoal(MaskOf({ 57 })));
    EXPECT_TRUE(MaskHasRightFootGoal(MaskOf({ 57 })));
    // Both neighbours of bit 57 are set, so a query that is off by one in either direction fails.
    EXPECT_FALSE(MaskHasRightFootGoal(MaskOf({ 56, 58 })));

    // The ninth entry is index 8, the first one past the table, which must give -1.
    const int expectedBones[] = { 7, 8, 9, 10, 1, 2, 12, 13, -1 };
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(expectedBones[i], GetTDoFBone(i)) << i;

    // Spot checks near the start, middle and end of the name tables; an entry inserted or dropped
    // would shift the later names.
    EXPECT_STREQ("Hips", GetHumanBoneName(kHips));
    EXPECT_STREQ("UpperChest", GetHumanBoneName(9));
    EXPECT_STREQ("Jaw", GetHumanBoneName(24));
    EXPECT_STREQ("Thumb", GetFingerName(0));
    EXPECT_STREQ("Little", GetFingerName(4));
    EXPECT_STREQ("Intermediate", GetPhalangeName(1));
    EXPECT_STREQ("3 Stretched", GetFingerMuscleName(3));
    EXPECT_STREQ("Spine Front-Back", GetMuscleName(0));
    EXPECT_STREQ("Jaw Left-Right", GetMuscleName(20));
    EXPECT_STREQ("Left Toes Up-Down", GetMuscleName(28));
    EXPECT_STREQ("Right Hand In-Out", GetMuscleName(54));
}

// The 55 muscle names are the muscle binding slots' names, in order.
TEST(MotusHumanPoseOps, MuscleNamesAreTheMuscleSlotsNames)
{
    // The slot names are read between initialization and cleanup. EXPECT carries on after a
    // mismatch, so the cleanup is still reached.
    InitializeAnimatorRuntime();
    for (int i = 0; i < kHumanMuscleCount; ++i)
        EXPECT_STREQ(GetMuscleName(i), GetBuiltinBindingName(kFirstMuscleSlot + i)) << i;
    CleanupAnimatorRuntime();
}
}
