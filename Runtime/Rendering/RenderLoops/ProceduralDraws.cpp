/*
 * Checks a draw that has no vertex buffers against the topology and the device's capabilities,
 * issues it, then adds it to the frame statistics. A refused draw logs an error and returns before
 * the device draws or the counters change.
 */
#include "Runtime/Rendering/RenderLoops/ProceduralDraws.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Vertices, primitives and strip primitives grow by the same amount whatever the topology: 3
// vertices in 2 instances add 6 to each, and 1 to draw calls and batches.
void CountProceduralDraw(GfxDevice& device, int32_t amount)
{
    GfxDeviceStats::Counters& counters = device.GetFrameStats().counters;
    ++counters.drawCalls;
    ++counters.batches;
    counters.vertices += amount;
    counters.primitives += amount;
    counters.stripPrimitives += amount;
}
}

void DrawProceduralGeometry(GfxDevice& device, GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount)
{
    if (!IsValidPrimitiveType(topology))
    {
        ErrorString(Format("Graphics.DrawProcedural with invalid topology %d", int32_t(topology)).c_str());
        return;
    }
    if (instanceCount > 1 && !GetGraphicsCaps().hasInstancing)
    {
        ErrorString("Can't do instanced Graphics.DrawProcedural");
        return;
    }
    device.DrawWithoutVertexBuffers(topology, vertexCount, instanceCount);
    CountProceduralDraw(device, vertexCount * instanceCount);
}

void DrawProceduralGeometryIndirect(GfxDevice& device, GfxPrimitiveType topology, ComputeBufferID argsBuffer, uint32_t argsOffset)
{
    if (!IsValidPrimitiveType(topology))
    {
        ErrorString(Format("Graphics.DrawProceduralIndirect with invalid topology %d", int32_t(topology)).c_str());
        return;
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Either indirect-draw capability will do, but instancing is required with both.
    if (!caps.hasInstancing || !(caps.gles.hasDrawIndirect || caps.metal.hasGpuIndirectArguments))
    {
        ErrorString("Can't do indirect Graphics.DrawProcedural");
        return;
    }
    if (argsBuffer == 0)
    {
        ErrorString("Graphics.DrawProceduralIndirect with invalid buffer");
        return;
    }
    device.DrawWithoutVertexBuffersIndirect(topology, argsBuffer, argsOffset);
    // The real counts sit in the argument buffer and are not read back here, so the draw counts as
    // 1.
    CountProceduralDraw(device, 1);
}
