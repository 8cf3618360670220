#pragma once
// The resources of one dispatch as the command stream carries them: the
// textures (id, dimension, unit), their sampler indices, the read-only
// buffers (id, binding, packed counter) and the random-write targets (buffer
// id, texture id, binding, a spare slot, packed counter). The packed counters
// sit at the cursor without rounding up to 8. Writer and reader share this
// one layout.
#include "Runtime/GfxDevice/ComputeTypes.h"

class GfxCommandWriter;
class GfxCommandReader;

// The most entries of one kind a command carries to the back end.
enum { kGfxMaxComputeSetEntries = 32 };

// A set read from the stream and the arrays it points into.
struct ComputeSetPayload
{
    ComputeBufferSet set;
    TextureID textureIDs[kGfxMaxComputeSetEntries];
    int32_t textureDimensions[kGfxMaxComputeSetEntries];
    int32_t textureUnits[kGfxMaxComputeSetEntries];
    int32_t textureSamplers[kGfxMaxComputeSetEntries];
    ComputeBufferID bufferIDs[kGfxMaxComputeSetEntries];
    uint32_t bufferBindings[kGfxMaxComputeSetEntries];
    int64_t bufferCounters[kGfxMaxComputeSetEntries];
    ComputeBufferID targetBufferIDs[kGfxMaxComputeSetEntries];
    TextureID targetTextureIDs[kGfxMaxComputeSetEntries];
    int32_t targetBindings[kGfxMaxComputeSetEntries];
    int64_t targetCounters[kGfxMaxComputeSetEntries];
};

// A list with a negative count or a missing array is written empty.
void WriteComputeSetPayload(GfxCommandWriter& writer, const ComputeBufferSet& set);
// Reads every entry written, keeps the first 32 of each kind (an error names
// the rest) and points payload.set at what it kept.
void ReadComputeSetPayload(GfxCommandReader& reader, ComputeSetPayload& payload);
