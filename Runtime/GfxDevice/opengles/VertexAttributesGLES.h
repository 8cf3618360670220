#pragma once
// Pointing the GL vertex attribute arrays at the streams that feed the
// channels a draw reads. Attribute k is the k-th channel of the mask, bound
// or not; attributes left unbound are switched off, except attribute 0.
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"

class GfxDeviceGLES;

// The request the attributes were last set for and the function table's
// attribute write count right after. A draw that asks the same again while
// no attribute was written since would only hit the table's cache on every
// channel, so it sets nothing. Requests that read the default-value buffer
// or warned are never kept.
struct VertexAttributeRequestGLES
{
    enum { kMaxStreams = 4 };
    VertexChannelLayout layout;
    uint32_t channelMask;
    int32_t firstVertex;
    int32_t streamCount;
    int32_t maximum;
    uint32_t names[kMaxStreams];
    uint32_t strides[kMaxStreams];
    uint32_t writes;
    bool kept = false;
};

// firstVertex moves every attribute's start by that many vertices; a
// channel whose stream number equals the stream count reads the device's
// default-value buffer, sized for defaultVertexCount (0: left unbound).
void BindVertexAttributesGLES(GfxDeviceGLES& device, uint32_t channelMask, const VertexChannelLayout& layout, const VertexStreamSource* streams,
    int32_t firstVertex, int32_t streamCount, int32_t defaultVertexCount);
