#pragma once
// The frozen, reference-counted snapshot of what one camera render's jobs
// read about the scene: the prepared render nodes, the command buffers'
// node queue, the per-node light lists (filled by a job behind the
// light-list fence) and the light-probe context. Built once on the main
// thread, read without locks afterwards; the last release waits for the
// light-list job before freeing.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/Objects/Modules/LightModule.h"
#include "Runtime/Rendering/Renderers/LightProbeContext.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"

// One light of a node's run: the light's index among the visible lights and
// its importance key.
struct SharedRendererSceneLight
{
    int32_t lightIndex;
    float key;
};

// A sorting group as the render loops see it: its members sort by its
// bounds and key instead of their own.
struct SortingGroupRecord
{
    AABB worldBounds;
    uint32_t sortingKey;
};

class SharedRendererScene : public ThreadSharedObject
{
public:
    explicit SharedRendererScene(MemoryLabel label);
    // Waits for the light-list fence first.
    ~SharedRendererScene() override;

    RenderNodeQueue nodeQueue;
    RenderNodeQueue commandBufferNodeQueue;
    JobFence lightListFence;
    dynamic_array<SharedRendererSceneLight> perNodeLightEntries;
    // Per node: its run's start in bits 0-30, a flag in bit 31.
    dynamic_array<uint32_t> perNodeLightOffsets;
    LightProbeContext lightProbeContext;
    // The lighting's copy of the cull's visible lights (each holding its own
    // references) and how to free it; null without lights.
    void* lights = nullptr;
    void (*releaseLights)(void* lights) = nullptr;
    // The lighting's lightmap snapshot, one reference held (label Default);
    // null without lighting.
    ThreadSharedObject* lightmapData = nullptr;
    // Indexed by a node's sorting-group index.
    dynamic_array<SortingGroupRecord> sortingGroups;
    // The published reflection probes and default reflection when the
    // snapshot was made; all empty without lighting.
    ReflectionProbeSetData reflectionProbes;
    // The proxy volumes' render records, by a node's proxy-volume index;
    // empty without lighting.
    dynamic_array<ProxyVolumeRenderRecord> proxyVolumes;
};
