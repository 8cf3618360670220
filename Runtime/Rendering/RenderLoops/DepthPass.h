#pragma once
// The depth pass: the shadow-caster pass of every opaque object (queue 2500
// and below, shadows-only renderers left out), drawn into the camera's depth
// texture, from the camera's whole scene or from a record list. Items sort
// by their 64-bit key, then material slot, for few state changes.
#include "Runtime/Rendering/RenderLoops/DepthPassCommon.h"

struct DepthPassItem
{
    uint64_t key;
    uint32_t nodeIndex;
    int32_t subShaderIndex;
    Shader* shader;
    uint32_t materialIndex;
};

class DepthPass : public DepthOrReplacementPassBase
{
public:
    // Under TempJobAlloc, 16-byte aligned; null when memory ran out.
    static DepthPass* Create(SharedRendererScene& scene, uint32_t flags);

    dynamic_array<DepthPassItem> items;
    // The current quality level's shadow projection.
    int32_t shadowProjection;
    bool instancing;

private:
    DepthPass(SharedRendererScene& scene, uint32_t flags);
};

// True when a draws before b: key, then material slot.
bool DepthPassItemLess(const DepthPassItem& a, const DepthPassItem& b);

// Over every node of the scene (nothing for an empty scene).
void RenderSceneDepth(SharedRendererScene& scene, const ReplacementShaderRecord& replacement, uint32_t flags, ShaderPassContext& context);
// Over the records (nothing for none), whose node indices are the scene's.
void RenderObjectsDepth(const dynamic_array<RenderObjectData>& objects, SharedRendererScene& scene, const ReplacementShaderRecord& replacement,
    uint32_t flags, ShaderPassContext& context);

// One device job over its range of a depth pass's sorted items.
void DepthPassJob(GfxDeviceAsyncCommandArgs* scratch, void* pass);
