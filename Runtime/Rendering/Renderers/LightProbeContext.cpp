/*
 * Takes a snapshot of the lighting module's state and answers light-probe questions for renderers
 * and nodes. Init must run before the context is passed to FindProbeTetrahedron, which relies on
 * its flags and probe view. Each function that asks the module copes with there being none.
 */
#include "Runtime/Rendering/Renderers/LightProbeContext.h"
#include <cstring>
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Rendering/Renderers/BaseRenderer.h"

void LightProbeContext::Init()
{
    // Clears the whole struct as raw bytes, so its members must stay plain data. The early return
    // below then leaves a valid empty context.
    memset(this, 0, sizeof(*this));
    ILightModule* lights = GetLightModule();
    if (lights == nullptr)
        return;
    lights->GetAmbientProbe(ambientProbe);
    lightmapsMode = lights->GetLightmapsMode();
    LightProbesView view = {};
    // The view is copied just when it holds probes, so the context's own view otherwise stays
    // zero.
    if (lights->GetLightProbes(view) && view.probeCount > 0)
    {
        probes = view;
        flags = kHasLightProbes;
        if (view.tetrahedronCount > 0)
            flags |= kHasTetrahedra;
    }
}

bool FindProbeTetrahedron(const LightProbeContext& context, const Vector3f& position, int32_t cachedIndex, LightProbePositionRecord& out)
{
    ILightModule* lights = GetLightModule();
    if ((context.flags & LightProbeContext::kHasTetrahedra) == 0 || lights == nullptr)
    {
        // Just the index is written here; the record's other fields keep what the caller had in
        // them.
        out.index = -1;
        return false;
    }
    lights->FindTetrahedron(context.probes, position, cachedIndex, out);
    return true;
}

bool UsesLightProbes(const RenderNode& node, bool allowUsage, bool allowSingleProbe)
{
    const uint16_t kFirstNoLightmap = 0xFFFE;
    // Either kind of lightmap rules probes out. Index 0 is a real lightmap; 0xFFFE and 0xFFFF mean
    // none.
    if (node.data.lightmapIndex < kFirstNoLightmap || node.data.dynamicLightmapIndex < kFirstNoLightmap)
        return false;
    const bool usage = node.data.GetFlagField(kRendererLightProbeUsageShift, kRendererLightProbeUsageMask) != kLightProbeUsageOff;
    const bool single = (node.data.GetFlags() & kRendererSingleProbeBit) != 0;
    // Each reason counts just where the caller allows it: a node with usage off and the
    // single-probe bit set passes when allowSingleProbe is true.
    return (usage && allowUsage) || (single && allowSingleProbe);
}

void SetSingleProbeRecord(int32_t probeIndex, LightProbePositionRecord& out)
{
    out = LightProbePositionRecord{ { 0.0f, 0.0f, 0.0f, 0.0f }, 0.0f, probeIndex };
}

bool IsProxyVolumeRenderingEnabled()
{
    ILightModule* lights = GetLightModule();
    return lights != nullptr && lights->IsProxyVolumeRenderingEnabled();
}

int32_t GetProxyVolumeIndex(const BaseRenderer& renderer)
{
    if (!IsProxyVolumeRenderingEnabled() || renderer.GetLightProbeUsage() != kLightProbeUsageProxyVolume)
        return -1;
    // The module is not checked again, because the enabled test above is false without one.
    return GetLightModule()->FindProxyVolumeIndex(renderer);
}
