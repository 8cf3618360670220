#pragma once
// Per render node of a camera's snapshot: the lights that touch it, most
// important first. One run per node in the light list; offsets hold where
// each node's run begins (bit 31: some off-screen light touches it) and, at
// the end, the list's length. Scheduled when the snapshot is made, read by
// the render loops after the snapshot's light-list fence.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Lighting/Culling/CameraLight.h"
#include "Runtime/Rendering/Culling/SharedRendererScene.h"

enum : uint32_t
{
    kLightOffsetOffscreenBit = 0x80000000u,
    kLightOffsetMask = 0x7FFFFFFFu
};

struct PerObjectLightResult
{
    JobFence* fence;
    dynamic_array<SharedRendererSceneLight>* lightList;
    dynamic_array<uint32_t>* lightOffsets;
};

// Nothing is scheduled (and the result stays as it is) without nodes or
// lights. The nodes and the lights must outlive the fence.
void SchedulePerObjectLightCulling(int32_t renderingPath, const RenderNode* nodes, int32_t nodeCount, const CameraLightList& lights,
    const PerObjectLightResult& result);
// Appends the light's key for a node at position: its luminance (x 16 for a
// shadowed directional light, attenuated by distance for the others) plus
// the render mode's bias.
void ComputeLightImportance(const CameraLightList& lights, const Vector3f& position, int32_t lightIndex, dynamic_array<SharedRendererSceneLight>& list);
bool IsNodeOutsideSpotLight(const CameraLight& light, uint32_t layerMask, bool lightmapped, const RenderNode& node);
