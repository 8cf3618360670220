#pragma once
// The seam to the lights: what the graphics settings ask of every loaded
// light when the intensity interpretation changes, and what render-node
// packing asks of the lighting (ambient probe, light probes, lightmaps mode,
// reflection probes, proxy volumes). Until the lighting module installs
// itself callers skip the step: zero ambient, no light probes, no
// reflection probe, no proxy volume.
#include <cstdint>

class BaseRenderer;
class Transform;
struct Vector3f;

// Where a render node's light-probe lighting comes from: four interpolation
// weights, a further value of the tetrahedron search, and the tetrahedron
// (or, for a single-probe renderer, the probe) index; -1 none.
struct LightProbePositionRecord
{
    float weights[4];
    float extra;
    int32_t index;
};

// How a node's two reflection probes mix.
struct ReflectionProbeBlendInfo
{
    float weights[2];
};

// The scene's light probes as packing sees them: the data block, three of
// its arrays, and the two counts (probes, tetrahedra).
struct LightProbesView
{
    const void* data;
    const void* arrays[3];
    int32_t probeCount;
    int32_t tetrahedronCount;
};

class ILightModule
{
public:
    virtual ~ILightModule() = default;

    // Every loaded light recomputes its derived colour, cookie, shadow, halo
    // and flare data.
    virtual void RefreshAllLights() = 0;

    // The render settings' ambient probe (27 floats).
    virtual void GetAmbientProbe(float* coefficients) { for (int32_t i = 0; i < 27; ++i) coefficients[i] = 0.0f; }
    // The lightmap settings' lightmaps mode.
    virtual int32_t GetLightmapsMode() { return 0; }
    // The scene's light probes; false when there are none.
    virtual bool GetLightProbes(LightProbesView& out) { (void)out; return false; }
    // The tetrahedron search from cachedIndex: fills the weights, the
    // further value and the index (-1 outside every cell).
    virtual void FindTetrahedron(const LightProbesView& probes, const Vector3f& position, int32_t cachedIndex, LightProbePositionRecord& out)
    {
        (void)probes, (void)position, (void)cachedIndex;
        out = LightProbePositionRecord{ { 0.0f, 0.0f, 0.0f, 0.0f }, 0.0f, -1 };
    }
    // The two reflection probes for the renderer at the position (0xFFFF
    // none) and how they mix.
    virtual void ChooseReflectionProbes(const BaseRenderer& renderer, Transform* anchor, const Vector3f& position, uint16_t* indices, ReflectionProbeBlendInfo& blend)
    {
        (void)renderer, (void)anchor, (void)position;
        indices[0] = indices[1] = 0xFFFF;
        blend = ReflectionProbeBlendInfo{ { 0.0f, 0.0f } };
    }
    // Whether light-probe proxy volumes render at all.
    virtual bool IsProxyVolumeRenderingEnabled() { return false; }
    // The index of the proxy volume of the renderer (on its own game object
    // or on its probe anchor's override object); -1 for none.
    virtual int32_t FindProxyVolumeIndex(const BaseRenderer& renderer) { (void)renderer; return -1; }
};

// Null until the lighting module installs itself.
ILightModule* GetLightModule();
// Installs (or, with null, removes) the module; main thread.
void SetLightModule(ILightModule* module);
