#pragma once
// Geometry drawn without any vertex buffer: the vertex shader makes the
// vertices from their index. The counts come from the caller or, for the
// indirect form, from a GPU buffer.
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;

// A topology outside the six is refused with a message naming it. More than
// one instance needs instancing support ("Can't do instanced
// Graphics.DrawProcedural" otherwise, nothing drawn).
void DrawProceduralGeometry(GfxDevice& device, GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount);
// Needs instancing and indirect draws, and a buffer.
void DrawProceduralGeometryIndirect(GfxDevice& device, GfxPrimitiveType topology, ComputeBufferID argsBuffer, uint32_t argsOffset);
