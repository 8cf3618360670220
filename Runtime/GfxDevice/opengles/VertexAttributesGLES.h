#pragma once
// Pointing the GL vertex attribute arrays at the streams that feed the
// channels a draw reads. Attribute k is the k-th channel of the mask, bound
// or not; attributes left unbound are switched off, except attribute 0.
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/VertexDeclarationGLES.h"

class GfxDeviceGLES;

// The request the attributes were last set for and the function table's
// attribute write count right after. A draw that asks the same again while
// no attribute was written since would only hit the table's cache on every
// channel, so it sets nothing. Requests that read the default-value buffer
// or warned are never kept.
struct VertexAttributeRequestGLES
{
    enum { kMaxStreams = 4 };
    // 0 while nothing is kept: no declaration has that serial.
    uint32_t declarationSerial = 0;
    uint32_t channelMask;
    int32_t firstVertex;
    int32_t streamCount;
    int32_t maximum;
    uint32_t names[kMaxStreams];
    uint32_t strides[kMaxStreams];
    uint32_t writes;
};

// The GL name of a device buffer's data buffer; 0 without one.
inline uint32_t GetBufferNameGLES(GfxBuffer* buffer)
{
    const BufferGLES* gles = static_cast<BufferGLES*>(buffer);
    return gles != nullptr && gles->dataBuffer != nullptr ? gles->dataBuffer->GetName() : 0;
}

// Whether a request repeats the kept one while no attribute was written
// since (writes: the function table's attribute write count now); a request
// with more streams than a record keeps never does. Inline: every draw asks
// first, and the draws of one mesh nearly always repeat.
inline bool IsRepeatedVertexAttributeRequest(const VertexAttributeRequestGLES& kept, uint32_t writes, uint32_t channelMask,
    const VertexDeclarationGLES& declaration, const VertexStreamSource* streams, int32_t firstVertex, int32_t streamCount, int32_t maximum)
{
    if (kept.declarationSerial != declaration.serial || kept.writes != writes || kept.channelMask != channelMask
        || kept.firstVertex != firstVertex || kept.streamCount != streamCount || kept.maximum != maximum)
        return false;
    for (int32_t i = 0; i < streamCount; ++i)
        if (kept.strides[i] != streams[i].stride || kept.names[i] != GetBufferNameGLES(streams[i].buffer))
            return false;
    return true;
}

// firstVertex moves every attribute's start by that many vertices; a
// channel whose stream number equals the stream count reads the device's
// default-value buffer, sized for defaultVertexCount (0: left unbound).
// maximum is the caps' attribute count. BindVertexAttributesGLES
// (GfxDeviceGLES.h) answers a repeated request before calling this.
void BindEveryVertexAttributeGLES(GfxDeviceGLES& device, uint32_t channelMask, const VertexDeclarationGLES& declaration, const VertexStreamSource* streams,
    int32_t firstVertex, int32_t streamCount, int32_t defaultVertexCount, int32_t maximum);
