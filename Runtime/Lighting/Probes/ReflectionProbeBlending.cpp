/*
 * Chooses up to two reflection probes for a renderer's bounds and works out how much the first
 * counts against the second. BlendReflectionProbes unpacks the render node and passes on to
 * BlendReflectionProbesForBounds, which gathers candidates, sorts them, fills the two slots,
 * computes the blend and finally widens projected boxes. Whatever no probe fills keeps the default
 * blend. GetProbeSource serves the step before: it finds the explicit probe on a transform, or
 * else moves the sampling bounds there.
 */
#include "Runtime/Lighting/Probes/ReflectionProbeBlending.h"

#include <algorithm>
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Lighting/Probes/ReflectionProbeManager.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    constexpr float kMinimumVolume = 0.00001f;
    constexpr float kWeightTolerance = 0.00001f;

    // The index points into the published probe arrays; the weight is an overlap volume, or 1 for
    // an explicit probe.
    struct ProbeCandidate
    {
        int64_t index;
        float weight;
        int32_t importance;
    };

    // The intersection's volume (at least the minimum), -1 when the boxes do
    // not meet.
    float OverlapVolume(const AABB& a, const AABB& b)
    {
        const Vector3f aMin = a.GetMin(), aMax = a.GetMax(), bMin = b.GetMin(), bMax = b.GetMax();
        float volume = 1.0f;
        for (int32_t axis = 0; axis < 3; ++axis)
        {
            // Boxes that only touch have a side of 0, which is not negative: they still count as
            // meeting, with the minimum volume. The same holds for flat bounds.
            const float side = std::min(aMax[axis], bMax[axis]) - std::max(aMin[axis], bMin[axis]);
            if (side < 0.0f)
                return -1.0f;
            volume *= side;
        }
        return std::max(volume, kMinimumVolume);
    }

    float Volume(const AABB& box)
    {
        // Extents are half sizes, hence the factor 8. The minimum keeps BlendWeight from dividing
        // by zero for flat bounds.
        const Vector3f& e = box.m_Extent;
        return std::max(8.0f * e.x * e.y * e.z, kMinimumVolume);
    }

    // Higher importance first; then, when the weights differ by more than
    // the tolerance (squared), the larger; else the nearer box centre.
    bool ComesBefore(const ProbeCandidate& a, const ProbeCandidate& b, const ReflectionProbeSetData& probes, const Vector3f& centre)
    {
        if (a.importance != b.importance)
            return a.importance > b.importance;
        const float difference = a.weight - b.weight;
        // Weights less than about 0.0032 apart count as equal. So 1.000 ties with 1.003 and 1.003
        // with 1.006, yet 1.006 beats 1.000.
        if (difference * difference > kWeightTolerance)
            return a.weight > b.weight;
        return SqrMagnitude(probes.bounds[static_cast<size_t>(a.index)].m_Center - centre)
            < SqrMagnitude(probes.bounds[static_cast<size_t>(b.index)].m_Center - centre);
    }

    // The tolerance makes the order no strict weak ordering, which a
    // library sort may not be given: an insertion sort takes it as it is,
    // and the lists are short.
    void SortCandidates(dynamic_array<ProbeCandidate>& candidates, const ReflectionProbeSetData& probes, const Vector3f& centre)
    {
        for (size_t i = 1; i < candidates.size(); ++i)
        {
            // An element moves only past those it strictly precedes, so full ties keep the order
            // of the published probes.
            const ProbeCandidate moving = candidates[i];
            size_t j = i;
            for (; j > 0 && ComesBefore(moving, candidates[j - 1], probes, centre); --j)
                candidates[j] = candidates[j - 1];
            candidates[j] = moving;
        }
    }

    // Returns the first probe's share. It expects sorted candidates, so importance1 is never above
    // importance0, and a w1 of 0 means there is no second probe.
    float BlendWeight(int32_t importance0, const AABB& box0, int32_t importance1, const AABB& box1, const AABB& bounds, int32_t usage, float w0, float w1)
    {
        const float volume = Volume(bounds);
        if (w1 > 0.0f)
        {
            // The more important probe gets the part of the bounds it covers, however much the
            // second overlaps: 6 of a volume of 8 gives 0.75.
            if (importance1 < importance0)
                return w0 / volume;
            if (IsContainedInAABB(box0, box1))
                return w0 / volume;
            // With neither box inside the other, the overlaps share the blend: 6 and 2 give 0.75.
            if (!IsContainedInAABB(box1, box0))
                return w0 / (w0 + w1);
            return 1.0f - w1 / volume;
        }
        // For a lone probe, usage 2 fades toward the default in the second slot by the part not
        // covered; other usages take the probe whole.
        return usage == 2 ? std::clamp(w0 / volume, 0.0f, 1.0f) : 1.0f;
    }

}

void BlendReflectionProbes(const ReflectionProbeSetData& probesData, const RenderNode& node, const ReflectionProbeBlendData& defaultBlend,
    ReflectionProbeBlendData& out)
{
    const int32_t usage = static_cast<int32_t>(node.data.GetFlagField(kRendererReflectionProbeUsageShift, kRendererReflectionProbeUsageMask));
    if (usage == 0)
    {
        out = defaultBlend;
        return;
    }
    const uint32_t word = static_cast<uint32_t>(node.explicitProbe);
    // Both halves are signed: 0x00020005 is index 5 with importance 2, and a low half of 0xFFFF is
    // -1, meaning no explicit probe.
    const int32_t explicitIndex = static_cast<int16_t>(word & 0xFFFFu);
    const int32_t explicitImportance = static_cast<int16_t>(word >> 16);
    out = defaultBlend;
    BlendReflectionProbesForBounds(probesData, node.probeSamplingBounds, explicitIndex, explicitImportance, usage, out);
}

void BlendReflectionProbesForBounds(const ReflectionProbeSetData& probesData, const AABB& bounds, int32_t explicitIndex, int32_t explicitImportance,
    int32_t usage, ReflectionProbeBlendData& out)
{
    // The caller must pass the default blend in out; early returns leave it untouched, and a slot
    // without a candidate is filled from this copy.
    const ReflectionProbeBlendData defaultBlend = out;
    // The smaller count keeps each index valid in both arrays.
    const size_t probeCount = std::min(probesData.bounds.size(), probesData.data.size());
    if (probeCount == 0)
        return;
    dynamic_array<ProbeCandidate> candidates(kMemTempAlloc);
    if (explicitIndex != -1)
    {
        // An index past the published probes has nothing to sample.
        if (explicitIndex < 0 || static_cast<size_t>(explicitIndex) >= probeCount)
            return;
        candidates.push_back(ProbeCandidate{ explicitIndex, 1.0f, explicitImportance });
        // Usage 3 skips the weighting below and gives the explicit probe a blend of 1, even where
        // its box misses the bounds.
        usage = 3;
    }
    else
    {
        candidates.reserve(probeCount);
        for (size_t i = 0; i < probeCount; ++i)
        {
            const float weight = OverlapVolume(bounds, probesData.bounds[i]);
            if (weight > 0.0f)
                candidates.push_back(ProbeCandidate{ static_cast<int64_t>(i), weight, probesData.data[i].importance });
        }
        if (candidates.empty())
            return;
        // Only the first two candidates are used, so this order decides which probes are dropped.
        SortCandidates(candidates, probesData, bounds.m_Center);
    }
    for (size_t j = 0; j < 2; ++j)
    {
        ReflectionProbeBlendSlot& slot = out.slots[j];
        if (j >= candidates.size())
        {
            slot = defaultBlend.slots[j];
            continue;
        }
        const size_t index = static_cast<size_t>(candidates[j].index);
        const ReflectionProbeData& data = probesData.data[index];
        slot.box = probesData.bounds[index];
        slot.textureId = data.textureId;
        slot.hdrDecode = data.hdrDecode;
        slot.position = data.localToWorld.GetPosition();
        slot.boxProjection = data.boxProjection ? 1.0f : 0.0f;
    }
    if (usage == 3)
        out.blend = 1.0f;
    else
    {
        const ProbeCandidate& first = candidates[0];
        const bool two = candidates.size() > 1;
        // The placeholder repeats the first index so that the bounds lookup below stays valid; its
        // weight of 0 selects the lone-probe case.
        const ProbeCandidate second = two ? candidates[1] : ProbeCandidate{ first.index, 0.0f, 0 };
        out.blend = BlendWeight(first.importance, probesData.bounds[static_cast<size_t>(first.index)], second.importance,
            probesData.bounds[static_cast<size_t>(second.index)], bounds, usage, first.weight, two ? second.weight : 0.0f);
    }
    for (ReflectionProbeBlendSlot& slot : out.slots)
    {
        if (slot.boxProjection > 0.0f)
        {
            // Growing the box puts the whole renderer inside the projection volume: -5..5 with
            // bounds of 4..7 becomes -5..7. Only the slot's copy changes, and a default slot with
            // projection grows too.
            MinMaxAABB enclosing(slot.box.GetMin(), slot.box.GetMax());
            enclosing.Encapsulate(bounds.GetMin());
            enclosing.Encapsulate(bounds.GetMax());
            slot.box = enclosing.ToAABB();
        }
    }
}

bool GetProbeSource(const Transform* transform, const AABB& bounds, AABB& outBounds, int32_t& outIndex, int32_t& outImportance)
{
    outIndex = outImportance = -1;
    outBounds = bounds;
    if (transform == nullptr)
        return false;
    const ReflectionProbeManager* manager = GetReflectionProbeManager();
    const ReflectionProbe* probe = manager != nullptr ? manager->FindProbe(transform->GetGameObject()) : nullptr;
    // A probe may be registered without an entry in the published data; its index then must not be
    // handed out, and the transform's position is used instead.
    if (probe != nullptr && probe->dataIndex >= 0 && size_t(probe->dataIndex) < manager->GetPublishedData().data.size())
    {
        outIndex = int32_t(probe->dataIndex);
        outImportance = probe->importance;
        return true;
    }
    // The bounds keep their size and move to the transform, so probes are chosen by overlap there.
    // On the success path they stay as given.
    outBounds.m_Center = transform->GetPosition();
    return false;
}
