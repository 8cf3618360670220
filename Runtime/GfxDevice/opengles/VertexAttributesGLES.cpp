/*
 * Turns a channel mask, a vertex layout and a set of streams into attribute settings on the
 * device's function table. One walk over the channels sets an attribute for each channel that has
 * a source, then a single call switches off what the walk left unbound. Afterwards the request is
 * stored in the device's record, or the record is emptied, and the inline check in the header
 * compares the next draw against it.
 */
#include "Runtime/GfxDevice/opengles/VertexAttributesGLES.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

namespace
{
enum { kFormatColor = 2, kFormatInteger = 4 };
enum { kPointerFloat = 0, kPointerNormalized = 1, kPointerInteger = 2 };

// streamCount must lie between 0 and kMaxStreams, which the caller checks, because the loop fills
// fixed arrays. GL names are stored instead of buffer pointers, so a buffer whose name has changed
// no longer matches.
void KeepRequest(VertexAttributeRequestGLES& kept, uint32_t channelMask, const VertexDeclarationGLES& declaration, const VertexStreamSource* streams,
    int32_t firstVertex, int32_t streamCount, int32_t maximum, uint32_t writes)
{
    kept.declarationSerial = declaration.serial;
    kept.channelMask = channelMask;
    kept.firstVertex = firstVertex;
    kept.streamCount = streamCount;
    kept.maximum = maximum;
    for (int32_t i = 0; i < streamCount; ++i)
    {
        kept.names[i] = GetBufferNameGLES(streams[i].buffer);
        kept.strides[i] = streams[i].stride;
    }
    kept.writes = writes;
}
}

// The walk over the channels, out of line: the repeated request that
// BindVertexAttributesGLES answers first then needs no saved registers.
[[gnu::noinline]] void BindEveryVertexAttributeGLES(GfxDeviceGLES& device, uint32_t channelMask, const VertexDeclarationGLES& declaration,
    const VertexStreamSource* streams, int32_t firstVertex, int32_t streamCount, int32_t defaultVertexCount, int32_t maximum)
{
    const VertexChannelLayout& layout = declaration.layout;
    GLFunctionTable& gl = device.GetFunctionTable();
    VertexAttributeRequestGLES& kept = device.GetVertexAttributeRequest();
    bool keep = streamCount >= 0 && streamCount <= VertexAttributeRequestGLES::kMaxStreams;
    uint32_t bound = 0;
    int32_t attribute = 0;
    for (int32_t channel = 0; channel < kVertexChannelCount && (1u << channel) <= channelMask; ++channel)
    {
        if ((channelMask & (1u << channel)) == 0)
            continue;
        // Counted before the skips below, so a channel without a source still uses up its number:
        // mask 0x45 gives channels 0, 2 and 6 the attributes 0, 1 and 2 even if channel 2 has no
        // data.
        const int32_t index = attribute++;
        const VertexChannelPlacement& placement = layout.channels[channel];
        if (placement.dimension == 0 || placement.stream > streamCount)
            continue;
        const bool defaults = placement.stream == streamCount;
        if (defaults && defaultVertexCount == 0)
            continue;
        GfxBuffer* buffer;
        int32_t stride;
        if (defaults)
        {
            keep = false;
            const int32_t kind = channel == 1 || channel == 7 ? 1 : 0;
            buffer = GetDefaultVertexBuffer(device, kind, defaultVertexCount, &stride);
        }
        else
        {
            buffer = streams[placement.stream].buffer;
            stride = static_cast<int32_t>(streams[placement.stream].stride);
        }
        const uint32_t name = GetBufferNameGLES(buffer);
        if (name == 0)
            continue;
        if (index >= maximum)
        {
            PrintToConsole("OpenGL warning: Trying to bind too many vertex attributes (got %i max is %i).\n", index, maximum);
            keep = false;
            continue;
        }
        const int32_t kind = placement.format == kFormatInteger ? kPointerInteger : (placement.format == kFormatColor ? kPointerNormalized : kPointerFloat);
        const int32_t components = placement.format == kFormatColor ? 4 : placement.dimension;
        // The product is taken in signed 64 bits, so a large first vertex does not overflow:
        // vertex 2 at stride 32 with offset 12 gives 76.
        const uint64_t offset = static_cast<uint64_t>(placement.offset) + static_cast<uint64_t>(static_cast<int64_t>(firstVertex) * stride);
        gl.SetVertexAttribute(index, name, kind, components, placement.format, stride, offset);
        bound |= 1u << index;
    }
    gl.DisableVertexAttributesExcept(bound, maximum);
    // The write count is read after the calls above, so this walk's own writes do not make the
    // next equal request look changed.
    if (keep)
        KeepRequest(kept, channelMask, declaration, streams, firstVertex, streamCount, maximum, gl.GetVertexAttributeWrites());
    else
        kept.declarationSerial = 0;
}
