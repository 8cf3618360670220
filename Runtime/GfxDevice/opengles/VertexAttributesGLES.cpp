#include "Runtime/GfxDevice/opengles/VertexAttributesGLES.h"
#include <cstring>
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

uint32_t NameOf(GfxBuffer* buffer)
{
    const BufferGLES* gles = static_cast<BufferGLES*>(buffer);
    return gles != nullptr && gles->dataBuffer != nullptr ? gles->dataBuffer->GetName() : 0;
}

// The request as the kept record would hold it; false when it has more
// streams than a record keeps.
bool DescribeRequest(VertexAttributeRequestGLES& request, uint32_t channelMask, const VertexChannelLayout& layout, const VertexStreamSource* streams,
    int32_t firstVertex, int32_t streamCount, int32_t maximum)
{
    if (streamCount < 0 || streamCount > VertexAttributeRequestGLES::kMaxStreams)
        return false;
    request.layout = layout;
    request.channelMask = channelMask;
    request.firstVertex = firstVertex;
    request.streamCount = streamCount;
    request.maximum = maximum;
    for (int32_t i = 0; i < streamCount; ++i)
    {
        request.names[i] = NameOf(streams[i].buffer);
        request.strides[i] = streams[i].stride;
    }
    return true;
}

bool SameRequest(const VertexAttributeRequestGLES& a, const VertexAttributeRequestGLES& b)
{
    if (a.channelMask != b.channelMask || a.firstVertex != b.firstVertex || a.streamCount != b.streamCount || a.maximum != b.maximum
        || memcmp(&a.layout, &b.layout, sizeof(a.layout)) != 0)
        return false;
    for (int32_t i = 0; i < a.streamCount; ++i)
        if (a.names[i] != b.names[i] || a.strides[i] != b.strides[i])
            return false;
    return true;
}
}

void BindVertexAttributesGLES(GfxDeviceGLES& device, uint32_t channelMask, const VertexChannelLayout& layout, const VertexStreamSource* streams,
    int32_t firstVertex, int32_t streamCount, int32_t defaultVertexCount)
{
    GLFunctionTable& gl = device.GetFunctionTable();
    const int32_t maximum = GetGraphicsCaps().gles.maxVertexAttributes;
    // Fast path for the common draw that repeats the last request (the same
    // mesh drawn again, a batch of one mesh): nothing would change.
    VertexAttributeRequestGLES& kept = device.GetVertexAttributeRequest();
    VertexAttributeRequestGLES request;
    const bool describable = DescribeRequest(request, channelMask, layout, streams, firstVertex, streamCount, maximum);
    if (describable && kept.kept && kept.writes == gl.GetVertexAttributeWrites() && SameRequest(request, kept))
        return;
    bool keep = describable;
    uint32_t bound = 0;
    int32_t attribute = 0;
    for (int32_t channel = 0; channel < kVertexChannelCount && (1u << channel) <= channelMask; ++channel)
    {
        if ((channelMask & (1u << channel)) == 0)
            continue;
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
        const uint32_t name = NameOf(buffer);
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
        const uint64_t offset = static_cast<uint64_t>(placement.offset) + static_cast<uint64_t>(static_cast<int64_t>(firstVertex) * stride);
        gl.SetVertexAttribute(index, name, kind, components, placement.format, stride, offset);
        bound |= 1u << index;
    }
    gl.DisableVertexAttributesExcept(bound, maximum);
    if (keep)
    {
        request.writes = gl.GetVertexAttributeWrites();
        request.kept = true;
        kept = request;
    }
    else
        kept.kept = false;
}
