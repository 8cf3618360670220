/*
 * Combines human poses by handing a small function to three walkers, which visit the muscles, the
 * transforms and the translation offsets and pass along the mask bit of the part in hand.
 * Clearing, accumulating and finishing form one sequence that must run in that order: the running
 * sums live in the destination pose, and the caller carries the summed weight. Resetting, override
 * blending and additive blending work on finished poses and test the mask bit for themselves.
 */
#include "Runtime/Animation/Motus/HumanPose/HumanPoseBlend.h"

#include <algorithm>

namespace motus
{
namespace
{
    const float4 kPoseZero = { 0.0f, 0.0f, 0.0f, 0.0f };
    const float4 kPoseOne = { 1.0f, 1.0f, 1.0f, 1.0f };

    // function(destination part, source part, mask bit) over the pose's
    // parts of one kind; a pose on its own passes itself as the source.
    // Muscles have a bit each, each hand's finger values share one.
    template<class Function>
    void ForEachMuscle(HumanPose& destination, const HumanPose& source, Function function)
    {
        // Muscles use bits 1 to 55, so the last ends just below the first goal bit, 56.
        for (int32_t i = 0; i < kHumanMuscleCount; ++i)
            function(destination.m_DoFArray[i], source.m_DoFArray[i], kMaskFirstMuscleBit + i);
        for (int32_t i = 0; i < kHandDoFCount; ++i)
            function(destination.m_LeftHandPose.m_DoFArray[i], source.m_LeftHandPose.m_DoFArray[i], kMaskLeftHandBit);
        for (int32_t i = 0; i < kHandDoFCount; ++i)
            function(destination.m_RightHandPose.m_DoFArray[i], source.m_RightHandPose.m_DoFArray[i], kMaskRightHandBit);
    }

    // The root, then the goals' transforms.
    template<class Function>
    void ForEachTransform(HumanPose& destination, const HumanPose& source, Function function)
    {
        function(destination.m_RootX, source.m_RootX, kMaskRootBit);
        for (int32_t i = 0; i < kHumanGoalCount; ++i)
            function(destination.m_GoalArray[i].m_X, source.m_GoalArray[i].m_X, kMaskFirstGoalBit + i);
    }

    template<class Function>
    void ForEachTDoF(HumanPose& destination, const HumanPose& source, Function function)
    {
        // Offsets use bits 62 to 69 and cross a word: offset 1 is bit 63 in word1, offset 2 is bit
        // 64, the lowest of word2.
        for (int32_t i = 0; i < kHumanTDoFCount; ++i)
            function(destination.m_TDoFArray[i], source.m_TDoFArray[i], kMaskFirstTDoFBit + i);
    }

    template<class T>
    T LerpPart(T from, T to, float w)
    {
        return (1.0f - w) * from + w * to;
    }
}

void ClearHumanPose(HumanPose& pose)
{
    ForEachMuscle(pose, pose, [](float& value, float, int32_t) { value = 0.0f; });
    ForEachTransform(pose, pose, [](xform& x, const xform&, int32_t) {
        // Rotations start as zero because they are summed; starting from identity would add a
        // share that no input asked for. Scales start at 1 because accumulation never writes them.
        x.t = kPoseZero;
        x.q = kPoseZero;
        x.s = kPoseOne;
    });
    ForEachTDoF(pose, pose, [](float4& offset, float4, int32_t) { offset = kPoseZero; });
}

void AccumulateHumanPose(HumanPose& destination, const HumanPose& source, float w)
{
    ForEachMuscle(destination, source, [w](float& to, float from, int32_t) { to += from * w; });
    ForEachTransform(destination, source, [w](xform& to, const xform& from, int32_t) {
        to.t += w * from.t;
        // Alignment is against the running sum, so q and -q, which are the same rotation, add up
        // instead of cancelling. The sum is not of unit length until the finish step normalizes
        // it.
        to.q += w * QuatAlign(to.q, from.q);
    });
    ForEachTDoF(destination, source, [w](float4& to, float4 from, int32_t) { to += w * from; });
}

void FinishHumanPoseAccumulation(HumanPose& pose, float summedWeight)
{
    // A sum of 0.25 leaves 0.75 for identity; a sum of 1.3 gives -0.3, clamped to 0.
    const float rest = std::min(std::max(1.0f - summedWeight, 0.0f), 1.0f);
    const float4 identityShare = { 0.0f, 0.0f, 0.0f, rest };
    ForEachTransform(pose, pose, [identityShare](xform& x, const xform&, int32_t) { x.q = QuatNormalize(x.q + identityShare); });
}

void ResetMaskedHumanPose(HumanPose& pose, const HumanPoseMask& mask)
{
    ForEachMuscle(pose, pose, [&mask](float& value, float, int32_t bit) {
        if (!mask.Test(bit))
            value = 0.0f;
    });
    ForEachTransform(pose, pose, [&mask](xform& x, const xform&, int32_t bit) {
        if (!mask.Test(bit))
            x = xform();
    });
    ForEachTDoF(pose, pose, [&mask](float4& offset, float4, int32_t bit) {
        if (!mask.Test(bit))
            offset = kPoseZero;
    });
}

void BlendHumanPose(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask, float w)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also returns
    // here.
    if (!(w > 0.0f))
        return;
    const bool full = w >= 1.0f;
    ForEachMuscle(destination, source, [&](float& to, float from, int32_t bit) {
        if (mask.Test(bit))
            to = full ? from : LerpPart(to, from, w);
    });
    ForEachTransform(destination, source, [&](xform& to, const xform& from, int32_t bit) {
        if (!mask.Test(bit))
            return;
        if (full)
        {
            // A plain copy gives the source's exact bits, with no rounding from interpolation or
            // normalization.
            to = from;
            return;
        }
        to.t = to.t + w * (from.t - to.t);
        to.s = to.s + w * (from.s - to.s);
        // Aligning first makes the blend take the shorter arc; the straight-line step shortens the
        // quaternion, so it is normalized again.
        to.q = QuatNormalize(to.q + w * (QuatAlign(to.q, from.q) - to.q));
    });
    ForEachTDoF(destination, source, [&](float4& to, float4 from, int32_t bit) {
        if (mask.Test(bit))
            to = full ? from : LerpPart(to, from, w);
    });
}

void AddHumanPoseAdditive(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask, float w)
{
    // There is no upper limit here: a weight of 2 adds the source's muscles twice.
    if (!(w > 0.0f))
        return;
    ForEachMuscle(destination, source, [&](float& to, float from, int32_t bit) {
        if (mask.Test(bit))
            to += from * w;
    });
    ForEachTransform(destination, source, [&](xform& to, const xform& from, int32_t bit) {
        if (!mask.Test(bit))
            return;
        // This must come before the rotation update, since the offset is turned by the
        // destination's rotation as it was before the blend.
        to.t = to.t + QuatRotate(to.q, w * from.t * to.s);
        to.q = QuatMul(to.q, QuatWeight(from.q, w));
    });
    ForEachTDoF(destination, source, [&](float4& to, float4 from, int32_t bit) {
        if (mask.Test(bit))
            to += w * from;
    });
}
}
