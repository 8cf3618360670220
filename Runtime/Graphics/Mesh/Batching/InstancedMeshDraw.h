#pragma once
// A command buffer's instanced mesh draw: the mesh drawn as many times as
// the caller's sheet holds object-to-world matrices, in batches of the
// pass's instances per batch, each batch with its slice of the caller's
// per-instance arrays.
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;
class InstancingLayout;
class ShaderPropertySheet;

// The mesh as a draw takes it; range's instance count is set per batch.
struct InstancedMeshDraw
{
    GfxBuffer* indexBuffer;
    const VertexStreamSource* streams;
    int32_t streamCount;
    DrawBuffersRange range;
    VertexDeclaration* declaration;
    uint32_t channelMask;
};

// Returns the instances drawn (0 when the sheet has no
// "tarvo_ObjectToWorldArray").
int32_t DrawMeshInstancedFromSheet(GfxDevice& device, const InstancingLayout& layout, const ShaderPropertySheet& userSheet, const InstancedMeshDraw& draw);
