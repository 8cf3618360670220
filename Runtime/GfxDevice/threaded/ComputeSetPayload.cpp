/*
 * Carries the resource lists of one compute dispatch through the command stream: the write
 * function flattens a set into counts and entries, and the read function rebuilds it in a payload
 * that owns fixed-size arrays. Both sides walk textures, samplers, buffers and random-write
 * targets in the same order, so a field added or moved on one side needs the same change on the
 * other. The writer puts no upper limit on a list; the limit is applied while reading, where
 * surplus entries are consumed but not stored.
 */
#include "Runtime/GfxDevice/threaded/ComputeSetPayload.h"
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/threaded/GfxCommandStream.h"

namespace
{
// A list counts as absent unless all its parallel arrays are given, so the loops below can index
// each of them without a null check.
int32_t ComputeSetWrittenCount(int32_t count, bool arraysGiven)
{
    return arraysGiven ? std::max(count, 0) : 0;
}

// How many of a list's entries the payload keeps.
int32_t ComputeSetKeptCount(int32_t count, const char* kind)
{
    if (count > kGfxMaxComputeSetEntries)
        ErrorString(Format("GfxDeviceWorker: a dispatch binds %d compute %s; only the first %d are bound", count, kind, (int)kGfxMaxComputeSetEntries).c_str());
    // The lower bound turns a negative count from the stream into an empty list, matching the read
    // loops, which do not run for it.
    return std::clamp(count, 0, (int32_t)kGfxMaxComputeSetEntries);
}
}

void WriteComputeSetPayload(GfxCommandWriter& writer, const ComputeBufferSet& set)
{
    // The sampler array is part of this test: without it the textures are dropped too, and both
    // counts go out as 0.
    const int32_t textures = ComputeSetWrittenCount(set.textureCount,
        set.textureIDs != nullptr && set.textureDimensions != nullptr && set.textureUnits != nullptr && set.textureSamplers != nullptr);
    writer.WriteInt(textures);
    for (int32_t i = 0; i < textures; ++i)
    {
        writer.WriteInt((int32_t)set.textureIDs[i]);
        writer.WriteInt(set.textureDimensions[i]);
        writer.WriteInt(set.textureUnits[i]);
    }
    // The count is written again because the reader takes the samplers as a list of their own,
    // with its own length.
    writer.WriteInt(textures);
    for (int32_t i = 0; i < textures; ++i)
        writer.WriteInt(set.textureSamplers[i]);

    const int32_t buffers = ComputeSetWrittenCount(set.bufferCount, set.bufferIDs != nullptr && set.bufferBindings != nullptr && set.bufferCounters != nullptr);
    writer.WriteInt(buffers);
    for (int32_t i = 0; i < buffers; ++i)
    {
        writer.WriteInt((int32_t)set.bufferIDs[i]);
        writer.WriteInt((int32_t)set.bufferBindings[i]);
        writer.WriteU64Unaligned((uint64_t)set.bufferCounters[i]);
    }

    const int32_t targets = ComputeSetWrittenCount(set.targetCount,
        set.targetBufferIDs != nullptr && set.targetTextureIDs != nullptr && set.targetBindings != nullptr && set.targetCounters != nullptr);
    writer.WriteInt(targets);
    for (int32_t i = 0; i < targets; ++i)
    {
        writer.WriteInt((int32_t)set.targetBufferIDs[i]);
        writer.WriteInt((int32_t)set.targetTextureIDs[i]);
        writer.WriteInt(set.targetBindings[i]);
        // Fills the spare slot, which the reader consumes and discards; leaving it out would shift
        // the counter and everything after it.
        writer.WriteInt(0);
        writer.WriteU64Unaligned((uint64_t)set.targetCounters[i]);
    }
}

void ReadComputeSetPayload(GfxCommandReader& reader, ComputeSetPayload& payload)
{
    const int32_t textures = reader.ReadInt();
    for (int32_t i = 0; i < textures; ++i)
    {
        // All three values are read before the limit is tested, since the cursor has to pass
        // dropped entries as well. With 40 textures, entries 32 to 39 are read and discarded, and
        // the sampler count is then found where it was written.
        const int32_t id = reader.ReadInt();
        const int32_t dimension = reader.ReadInt();
        const int32_t unit = reader.ReadInt();
        if (i >= kGfxMaxComputeSetEntries)
            continue;
        payload.textureIDs[i] = (TextureID)id;
        payload.textureDimensions[i] = dimension;
        payload.textureUnits[i] = unit;
    }
    const int32_t samplers = reader.ReadInt();
    for (int32_t i = 0; i < samplers; ++i)
    {
        const int32_t sampler = reader.ReadInt();
        if (i < kGfxMaxComputeSetEntries)
            payload.textureSamplers[i] = sampler;
    }

    const int32_t buffers = reader.ReadInt();
    for (int32_t i = 0; i < buffers; ++i)
    {
        const int32_t id = reader.ReadInt();
        const int32_t binding = reader.ReadInt();
        const uint64_t counter = reader.ReadU64Unaligned();
        if (i >= kGfxMaxComputeSetEntries)
            continue;
        payload.bufferIDs[i] = (ComputeBufferID)id;
        payload.bufferBindings[i] = (uint32_t)binding;
        payload.bufferCounters[i] = (int64_t)counter;
    }

    const int32_t targets = reader.ReadInt();
    for (int32_t i = 0; i < targets; ++i)
    {
        const int32_t bufferID = reader.ReadInt();
        const int32_t textureID = reader.ReadInt();
        const int32_t binding = reader.ReadInt();
        reader.ReadInt();
        const uint64_t counter = reader.ReadU64Unaligned();
        if (i >= kGfxMaxComputeSetEntries)
            continue;
        payload.targetBufferIDs[i] = (ComputeBufferID)bufferID;
        payload.targetTextureIDs[i] = (TextureID)textureID;
        payload.targetBindings[i] = binding;
        payload.targetCounters[i] = (int64_t)counter;
    }

    // The set's pointers lead into the payload's own arrays, so the payload must stay alive and in
    // place while the set is used; a plain copy of it would still point at the original's arrays.
    // Array elements past the kept counts are left as they were.
    ComputeBufferSet& set = payload.set;
    // A texture without its sampler index is not bound.
    set.textureCount = std::min(ComputeSetKeptCount(textures, "textures"), ComputeSetKeptCount(samplers, "samplers"));
    set.textureIDs = payload.textureIDs;
    set.textureDimensions = payload.textureDimensions;
    set.textureUnits = payload.textureUnits;
    set.textureSamplers = payload.textureSamplers;
    set.bufferCount = ComputeSetKeptCount(buffers, "buffers");
    set.bufferIDs = payload.bufferIDs;
    set.bufferBindings = payload.bufferBindings;
    set.bufferCounters = payload.bufferCounters;
    set.targetCount = ComputeSetKeptCount(targets, "random-write targets");
    set.targetBufferIDs = payload.targetBufferIDs;
    set.targetTextureIDs = payload.targetTextureIDs;
    set.targetBindings = payload.targetBindings;
    set.targetCounters = payload.targetCounters;
}
