/*
 * Turns a node's place in the probe data into lighting coefficients and occlusion, and passes them
 * to the device when they differ from what was set last. A node names either a cell, whose three
 * or four probes are blended by the record's weights, or one probe directly; a flag on the node
 * decides which. The sampling functions keep no state and answer an index out of range with a
 * neutral result. The two setters compare with values held in ForwardDrawState, so that record
 * must stay in step with the device.
 */
#include "Runtime/Rendering/RenderLoops/LightProbeSampling.h"

#include <cstring>
#include "Runtime/Rendering/RenderLoops/RenderLoopBuiltins.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Graphics/RenderNode.h"

namespace
{
// Both the light slots in a probe's record and the components of the result vector, so one bound
// serves the slot loops and the check of a light index.
const int32_t kOcclusionChannels = 4;

bool IsProbe(const LightProbesView& probes, int32_t index)
{
    return index >= 0 && index < probes.probeCount;
}

// The record's cell, or null when its index is outside the tetrahedra.
const LightProbeTetrahedron* TetrahedronOf(const LightProbesView& probes, const LightProbePositionRecord& record)
{
    if (probes.tetrahedra == nullptr || record.index < 0 || record.index >= probes.tetrahedronCount)
        return nullptr;
    return &probes.tetrahedra[record.index];
}

// An outer cell's fourth index is negative: it has three probes.
int32_t VertexCount(const LightProbeTetrahedron& cell)
{
    return cell.indices[3] < 0 ? 3 : 4;
}

// The probe's occlusion record, or null without data or for an index
// outside the probes.
const LightProbeOcclusion* OcclusionOf(const LightProbesView& probes, int32_t probeIndex)
{
    return probes.occlusion != nullptr && IsProbe(probes, probeIndex) ? &probes.occlusion[probeIndex] : nullptr;
}

// Relies on x, y, z and w lying next to each other in memory. The index is not checked here, so
// callers must pass 0 to 3.
float& Component(Vector4f& v, int32_t i)
{
    return (&v.x)[i];
}

// The occlusion the probe holds for the light, 1 when no channel holds it.
float OcclusionOfLight(const LightProbeOcclusion* record, int32_t lightIndex)
{
    if (record != nullptr)
        for (int32_t i = 0; i < kOcclusionChannels; ++i)
            if (record->lightIndices[i] == lightIndex)
                return record->occlusion[i];
    return 1.0f;
}

// The flag changes what probePosition.index means: a probe index when set, a tetrahedron index
// otherwise.
bool IsSingleProbeNode(const RenderNode& node)
{
    return (node.data.GetFlags() & kRendererSingleProbeBit) != 0;
}
}

void GetProbeCoefficients(const LightProbesView& probes, int32_t probeIndex, float* coefficients)
{
    // Cleared before the checks so that the early return leaves zeros, not whatever the caller's
    // buffer held.
    std::memset(coefficients, 0, sizeof(float) * kLightProbeCoefficientCount);
    if (probes.coefficients == nullptr || !IsProbe(probes, probeIndex))
        return;
    const float* own = probes.coefficients + static_cast<size_t>(probeIndex) * kLightProbeCoefficientCount;
    std::memcpy(coefficients, own, sizeof(float) * kLightProbeCoefficientCount);
    if (probes.realtimeCoefficients == nullptr || probes.head == nullptr || probeIndex >= probes.realtimeCount)
        return;
    // The intensity is the float just after the ambient coefficients in head.
    const float intensity = probes.head[kLightProbeCoefficientCount];
    const float* realtime = probes.realtimeCoefficients + static_cast<size_t>(probeIndex) * kLightProbeCoefficientCount;
    for (int32_t i = 0; i < kLightProbeCoefficientCount; ++i)
        coefficients[i] += realtime[i] * intensity;
}

void InterpolateProbeCoefficients(const LightProbesView& probes, const LightProbePositionRecord& record, float* coefficients)
{
    std::memset(coefficients, 0, sizeof(float) * kLightProbeCoefficientCount);
    const LightProbeTetrahedron* cell = TetrahedronOf(probes, record);
    if (cell == nullptr)
        return;
    float probe[kLightProbeCoefficientCount];
    for (int32_t j = 0; j < VertexCount(*cell); ++j)
    {
        GetProbeCoefficients(probes, cell->indices[j], probe);
        for (int32_t i = 0; i < kLightProbeCoefficientCount; ++i)
            coefficients[i] += record.weights[j] * probe[i];
    }
}

void InterpolateProbeOcclusion(const LightProbesView& probes, const LightProbePositionRecord& record, Vector4f& occlusion)
{
    const LightProbeTetrahedron* cell = TetrahedronOf(probes, record);
    if (probes.occlusion == nullptr || cell == nullptr)
    {
        occlusion = Vector4f(1, 1, 1, 1);
        return;
    }
    Vector4f sum(0, 0, 0, 0);
    // Tracked apart from the sum because a sum of zero is a valid result and must still replace
    // the caller's value.
    bool received[kOcclusionChannels] = {};
    for (int32_t j = 0; j < VertexCount(*cell); ++j)
    {
        const LightProbeOcclusion* probe = OcclusionOf(probes, cell->indices[j]);
        if (probe == nullptr)
            continue;
        for (int32_t i = 0; i < kOcclusionChannels; ++i)
        {
            // The light index, not the slot, picks the component: slots { 2, 0 } with occlusions {
            // 0.5, 0.25 } at weight 0.1 add 0.05 to z and 0.025 to x.
            const int32_t d = probe->lightIndices[i];
            if (d < 0 || d >= kOcclusionChannels)
                continue;
            Component(sum, d) += record.weights[j] * probe->occlusion[i];
            received[d] = true;
        }
    }
    for (int32_t d = 0; d < kOcclusionChannels; ++d)
        if (received[d])
            Component(occlusion, d) = Component(sum, d);
}

Vector4f SingleProbeOcclusion(const LightProbesView& probes, int32_t probeIndex)
{
    if (probes.occlusion == nullptr)
        return Vector4f(1, 1, 1, 1);
    // Starts from zero, where the interpolated form leaves unassigned channels alone, so a probe
    // without lights yields 0 here.
    Vector4f result(0, 0, 0, 0);
    const LightProbeOcclusion* probe = OcclusionOf(probes, probeIndex);
    if (probe == nullptr)
        return result;
    for (int32_t i = 0; i < kOcclusionChannels; ++i)
    {
        const int32_t d = probe->lightIndices[i];
        if (d >= 0 && d < kOcclusionChannels)
            Component(result, d) += probe->occlusion[i];
    }
    return result;
}

float ProbeOcclusionForLight(const LightProbesView& probes, const LightProbePositionRecord& record, int32_t lightIndex)
{
    const LightProbeTetrahedron* cell = TetrahedronOf(probes, record);
    if (lightIndex < 0 || probes.occlusion == nullptr || cell == nullptr)
        return 1.0f;
    float sum = 0.0f;
    // A probe without the light counts as 1 at its weight. With weights 0.1, 0.2, 0.3 and 0.4,
    // where only the first two probes hold the light, at 0.5 and 0.75, the result is 0.05 + 0.15 +
    // 0.3 + 0.4 = 0.9.
    for (int32_t j = 0; j < VertexCount(*cell); ++j)
        sum += record.weights[j] * OcclusionOfLight(OcclusionOf(probes, cell->indices[j]), lightIndex);
    return sum;
}

float SingleProbeOcclusionForLight(const LightProbesView& probes, int32_t probeIndex, int32_t lightIndex)
{
    if (lightIndex < 0 || probes.occlusion == nullptr)
        return 1.0f;
    return OcclusionOfLight(OcclusionOf(probes, probeIndex), lightIndex);
}

void SetProbesOcclusionForNode(ForwardDrawState& state, const LightProbesView& probes, const RenderNode& node, bool enabled)
{
    // Must start at ones: InterpolateProbeOcclusion leaves channels without a light as they came
    // in.
    Vector4f occlusion(1, 1, 1, 1);
    if (enabled)
    {
        if (IsSingleProbeNode(node))
            occlusion = SingleProbeOcclusion(probes, node.probePosition.index);
        else
            InterpolateProbeOcclusion(probes, node.probePosition, occlusion);
    }
    const Vector4f& last = state.probesOcclusion;
    const float dx = occlusion.x - last.x, dy = occlusion.y - last.y, dz = occlusion.z - last.z, dw = occlusion.w - last.w;
    // The limit on the squared distance equals a move of 1e-5. The reference is the last value
    // written, not the last node's, so small drifts over many nodes add up until one is written.
    if (state.probesOcclusionSet && dx * dx + dy * dy + dz * dz + dw * dw <= 1e-10f)
        return;
    // Nodes still waiting in the batcher belong to the old value, so they go out before the
    // builtin changes.
    state.batcher->Flush();
    state.probesOcclusion = occlusion;
    state.probesOcclusionSet = true;
    state.device->GetBuiltinParamValues().GetWritableVector(GetRenderLoopBuiltins().probesOcclusion) = occlusion;
}

void SetProbeCoefficientsForNode(ForwardDrawState& state, const LightProbesView& probes, const RenderNode& node, bool useProbes)
{
    float coefficients[kLightProbeCoefficientCount] = {};
    if (!useProbes)
    {
        if (probes.head != nullptr)
            std::memcpy(coefficients, probes.head, sizeof(coefficients));
    }
    else if (IsSingleProbeNode(node))
        GetProbeCoefficients(probes, node.probePosition.index, coefficients);
    else
        InterpolateProbeCoefficients(probes, node.probePosition, coefficients);
    // Compared exactly, with no threshold; the first difference sends the whole set and ends the
    // search.
    for (int32_t i = 0; i < kLightProbeCoefficientCount; ++i)
        if (coefficients[i] != state.sh[i])
        {
            SetSphericalHarmonics(state, coefficients);
            return;
        }
}

ProbeVolumeRecord GetProxyVolumeRecord(const dynamic_array<ProxyVolumeRenderRecord>& volumes, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= volumes.size())
        return GetDisabledProbeVolume();
    const ProxyVolumeRenderRecord& source = volumes[static_cast<size_t>(index)];
    ProbeVolumeRecord volume;
    volume.enabled = true;
    // The source flags local space and the record world space, hence the negation.
    volume.worldSpace = !source.localSpace;
    volume.texelSize = source.texelSizeX;
    const Vector3f& centre = source.gridBox.m_Center;
    const Vector3f& extent = source.gridBox.m_Extent;
    volume.centre = Vector4f(centre.x, centre.y, centre.z, 0);
    volume.halfSize = Vector4f(extent.x, extent.y, extent.z, 0);
    volume.worldToObject = source.worldToVolume;
    volume.texture = static_cast<TextureID>(source.textureId);
    return volume;
}
