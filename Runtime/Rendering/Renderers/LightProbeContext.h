#pragma once
// What render-node packing needs of the frame's lighting, taken once per
// preparation: the ambient probe, the lightmaps mode and the scene's light
// probes; and the light-probe lookups that tie a renderer to a tetrahedron,
// a single probe or a proxy volume.
#include <cstdint>
#include "Runtime/Objects/Modules/LightModule.h"

class BaseRenderer;
struct RenderNode;

struct LightProbeContext
{
    enum : uint8_t
    {
        // The scene has light probes (more than 0).
        kHasLightProbes = 1u << 0,
        // ... and tetrahedra among them.
        kHasTetrahedra = 1u << 1
    };

    float ambientProbe[27];
    int32_t lightmapsMode;
    // All zero without light probes.
    LightProbesView probes;
    uint8_t flags;

    // Fills the context from the lighting module; without one: zero
    // ambient, mode 0, no light probes.
    void Init();
};

// No tetrahedra: index -1 and false. Otherwise the lighting's search from
// cachedIndex fills the record; true.
bool FindProbeTetrahedron(const LightProbeContext& context, const Vector3f& position, int32_t cachedIndex, LightProbePositionRecord& out);
// Whether a node is lit by light probes: no baked or real-time lightmap
// (both indices 0xFFFE or above), and its light-probe usage on where
// allowUsage or its single-probe bit set where allowSingleProbe.
bool UsesLightProbes(const RenderNode& node, bool allowUsage, bool allowSingleProbe);
// Zero weights, the probe's index.
void SetSingleProbeRecord(int32_t probeIndex, LightProbePositionRecord& out);
// Whether proxy volumes render (the lighting decides; false without it).
bool IsProxyVolumeRenderingEnabled();
// -1 unless proxy volumes render and the renderer's light-probe usage asks
// for one; then the lighting's volume for it, or -1.
int32_t GetProxyVolumeIndex(const BaseRenderer& renderer);
