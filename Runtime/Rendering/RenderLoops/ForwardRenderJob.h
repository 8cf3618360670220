#pragma once
// ForwardRenderJob: draws one range of a forward loop's sorted passes. For
// every entry it decides whether the previous draw's state can be kept,
// sets the per-object values the forward passes read, hands the draw to
// the batcher and runs the node queue's render-queue callbacks at their
// queue. The per-draw setters change a value only when it differs from
// what was set last, flushing pending draws first.
#include <cstdint>
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/Modules/LightModule.h"

class RenderNodeBatcher;
struct RenderNode;
struct ShaderPassContext;

// The job function ExecuteAsync runs once per scratch; the loop is the
// user data.
void ForwardRenderJob(GfxDeviceAsyncCommandArgs* scratch, void* loop);

// What the setters compare against: the values last set by this job.
struct ForwardDrawState
{
    GfxDevice* device;
    RenderNodeBatcher* batcher;
    // The unlightmapped scale-offsets are set and not set again until a
    // lightmapped node was drawn.
    bool lightmapDefaultsSet = false;
    float lodFade = 0.0f;
    // The draw joins an instanced run: its LOD fade goes into the
    // per-instance data.
    bool instanced = false;
    float sh[27] = {};
    // The job's own coefficient source that sh was last found equal to
    // (sources do not change during a job); null once sh is set otherwise.
    const float* shSource = nullptr;
    // The proxy volume set last, -1 for the disabled record.
    int32_t probeVolume = -1;
    // A light's shadow keywords are set in the job's context.
    bool shadowKeywordsSet = false;
    // tarvo_ProbesOcclusion as set last; nothing set yet while false.
    bool probesOcclusionSet = false;
    Vector4f probesOcclusion = Vector4f(1, 1, 1, 1);
    // The reflection probes set last.
    ReflectionProbeBlendData reflectionProbes = {};
};

// tarvo_LightmapST and tarvo_DynamicLightmapST from the node.
void SetLightmapScaleOffset(ForwardDrawState& state, const RenderNode& node);
// The device's lightmap matrix for vertex-lit lightmapped passes.
void SetLightmapMatrix(ForwardDrawState& state, const RenderNode& node);
// tarvo_LODFade = (|v|, its sixteenth step, 0, 0), unless v stays in the
// same sign class and step as the value last set; nothing for an instanced
// draw, which neither flushes.
inline void SetLODFade(ForwardDrawState& state, float value);
// SetLODFade for a value other than the one last set.
void ChangeLODFade(ForwardDrawState& state, float value);
// The seven ambient constants from 27 coefficients.
void SetSphericalHarmonics(ForwardDrawState& state, const float* coefficients);

// A light-probe proxy volume as the loop sets it.
struct ProbeVolumeRecord
{
    bool enabled;
    bool worldSpace;
    float texelSize;
    Vector4f centre;
    Vector4f halfSize;
    Matrix4x4f worldToObject;
    TextureID texture;
};
// A disabled volume: the 3D default texture, texel size 1, world space,
// centre 0 and an infinite half-size.
ProbeVolumeRecord GetDisabledProbeVolume();
void SetProbeVolume(ForwardDrawState& state, const ProbeVolumeRecord& volume);
// In a scene with light probes, the node's proxy volume (0xFFFF none) from
// the snapshot's records when it is not the one set last.
void UpdateProbeVolume(ForwardDrawState& state, bool sceneHasLightProbes, const dynamic_array<ProxyVolumeRenderRecord>& volumes, uint16_t proxyVolumeIndex);

// The node's two reflection cubemaps and their blend into the built-ins.
void SetReflectionProbes(ForwardDrawState& state, const ReflectionProbeBlendData& blend);
// The node's blend of the snapshot's probes, set when it differs from the
// one set last.
void UpdateReflectionProbes(ForwardDrawState& state, const ReflectionProbeSetData& probes, const RenderNode& node);

inline void SetLODFade(ForwardDrawState& state, float value)
{
    // The value last set again (every node outside a LOD group has 0) keeps
    // it whatever its class: answered inline, as the loops set it for every
    // draw.
    if (state.instanced || value == state.lodFade)
        return;
    ChangeLODFade(state, value);
}
