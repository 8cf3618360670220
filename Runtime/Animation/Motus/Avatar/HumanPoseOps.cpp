/*
 * Whole-pose arithmetic on HumanPose: copy, add, subtract and scale, plus the full-body mask and
 * lookups for goals and bones. Two templates walk the pose, one over plain values and one over
 * transforms, and the operations differ mainly in the functions they pass in. Values combine lane
 * by lane, while transforms must be composed, which is why the two walks are separate.
 */
#include "Runtime/Animation/Motus/Avatar/HumanPoseOps.h"

#include "Runtime/Animation/Motus/Avatar/HumanNames.h"
#include "Runtime/Animation/Motus/HumanPose/HumanPoseBlend.h"

namespace motus
{
namespace
{
    const float4 kOpsUnitScale = { 1.0f, 1.0f, 1.0f, 1.0f };

    // destination part = function(a part, b part) over the muscles, both
    // hands' finger values and the offsets; a destination may be a or b.
    template<class Function>
    void CombinePoseValues(HumanPose& destination, const HumanPose& a, const HumanPose& b, Function function)
    {
        for (int32_t i = 0; i < kHumanMuscleCount; ++i)
            destination.m_DoFArray[i] = function(a.m_DoFArray[i], b.m_DoFArray[i]);
        for (int32_t i = 0; i < kHandDoFCount; ++i)
        {
            destination.m_LeftHandPose.m_DoFArray[i] = function(a.m_LeftHandPose.m_DoFArray[i], b.m_LeftHandPose.m_DoFArray[i]);
            destination.m_RightHandPose.m_DoFArray[i] = function(a.m_RightHandPose.m_DoFArray[i], b.m_RightHandPose.m_DoFArray[i]);
        }
        for (int32_t i = 0; i < kHumanTDoFCount; ++i)
            destination.m_TDoFArray[i] = function(a.m_TDoFArray[i], b.m_TDoFArray[i]);
    }

    // The same over the root and the goals' transforms.
    template<class Function>
    void CombinePoseTransforms(HumanPose& destination, const HumanPose& a, const HumanPose& b, Function function)
    {
        destination.m_RootX = function(a.m_RootX, b.m_RootX);
        for (int32_t i = 0; i < kHumanGoalCount; ++i)
            destination.m_GoalArray[i].m_X = function(a.m_GoalArray[i].m_X, b.m_GoalArray[i].m_X);
    }

    bool IsFullBodyMask(const HumanPoseMask& mask)
    {
        const HumanPoseMask full = GetFullBodyMask();
        return mask.word0 == full.word0 && mask.word1 == full.word1 && mask.word2 == full.word2;
    }
}

void ConstructHumanPose(HumanPose& pose)
{
    pose = HumanPose();
}

void ResetHumanPose(HumanPose& pose)
{
    // Resetting touches what the mask leaves out, so this relies on a default mask having no bits
    // set to reset the whole pose.
    ResetMaskedHumanPose(pose, HumanPoseMask());
}

void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool musclesOnly)
{
    // With musclesOnly the destination keeps its own root and goal transforms. The source is
    // passed twice because the walks take two poses; the second is ignored.
    if (!musclesOnly)
        CombinePoseTransforms(destination, source, source, [](const xform& x, const xform&) { return x; });
    CombinePoseValues(destination, source, source, [](auto value, auto) { return value; });
}

void CopyHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask)
{
    CopyHumanPose(destination, source, false);
    // What the mask leaves out goes back to neutral.
    if (!IsFullBodyMask(mask))
        ResetMaskedHumanPose(destination, mask);
}

void AddHumanPose(HumanPose& destination, const HumanPose& base, const HumanPose& delta)
{
    // Order matters: the delta is applied within the base's frame, matching the reference-first
    // order in SubtractHumanPose.
    CombinePoseTransforms(destination, base, delta, [](const xform& b, const xform& d) { return XformMul(b, d); });
    CombinePoseValues(destination, base, delta, [](auto b, auto d) { return b + d; });
}

void SubtractHumanPose(HumanPose& destination, const HumanPose& pose, const HumanPose& reference)
{
    CombinePoseTransforms(destination, pose, reference, [](const xform& p, const xform& r) {
        // The conjugate is the inverse only for a unit quaternion. The offset is then turned into
        // the reference's frame: with the reference at (1, 0, 0) turned 90 degrees about y, a pose
        // at (1, 0, 2) gives (-2, 0, 0).
        const float4 inverse = QuatConjugate(r.q);
        xform x;
        x.t = QuatRotate(inverse, p.t - r.t);
        x.q = QuatMul(inverse, p.q);
        return x;
    });
    CombinePoseValues(destination, pose, reference, [](auto p, auto r) { return p - r; });
}

void ScaleHumanPose(HumanPose& destination, const HumanPose& source, float weight)
{
    CombinePoseTransforms(destination, source, source, [weight](const xform& s, const xform&) {
        xform x;
        x.t = weight * s.t;
        // Multiplying the four lanes by the weight would change only the quaternion's length, not
        // its angle, so rotation needs its own weighting.
        x.q = QuatWeight(s.q, weight);
        x.s = kOpsUnitScale;
        return x;
    });
    CombinePoseValues(destination, source, source, [weight](auto s, auto) { return weight * s; });
}

HumanPoseMask GetFullBodyMask()
{
    HumanPoseMask mask;
    mask.word0 = ~0u;
    mask.word1 = ~0u;
    // The low six bits, making 70 flags with the two full words. IsFullBodyMask compares exactly,
    // so a further bit set here would count as a different mask.
    mask.word2 = 63;
    return mask;
}

bool MaskHasLeftFootGoal(const HumanPoseMask& mask)
{
    return mask.Test(kMaskFirstGoalBit + kLeftFootGoal);
}

bool MaskHasRightFootGoal(const HumanPoseMask& mask)
{
    return mask.Test(kMaskFirstGoalBit + kRightFootGoal);
}

int32_t GetTDoFBone(int32_t index)
{
    // The order is that of m_TDoFArray, not of the bone enum: index 3 is kNeck, while index 4 goes
    // back to kLeftUpperLeg.
    static const int32_t kTDoFBones[kHumanTDoFCount] = { kSpine, kChest, kUpperChest, kNeck, kLeftUpperLeg, kRightUpperLeg, kLeftShoulder, kRightShoulder };
    return index >= 0 && index < kHumanTDoFCount ? kTDoFBones[index] : -1;
}
}
