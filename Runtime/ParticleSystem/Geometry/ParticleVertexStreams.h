#pragma once
// The per-particle values a particle renderer can hand its vertex shader,
// named by byte codes in an ordered list. Position, normal, colour and
// tangent are fixed vertex channels; every other listed stream lands in the
// particle's stream record, packed in list order, which
// WriteParticleStreamRecords fills before the geometry turns particles into
// vertices.
#include <alloca.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Core/Memory/TempAllocation.h"

class ParticleStorage;

enum ParticleVertexStream : uint8_t
{
    StreamPosition = 0,
    StreamNormal,
    StreamTangent,
    StreamColor,
    StreamUV,
    StreamUV2,
    StreamUV3,
    StreamUV4,
    StreamFrameBlend,
    StreamFrameIndex,
    StreamCenter,
    StreamCornerIndex,
    StreamSize1,
    StreamSize2,
    StreamSize3,
    StreamRotation1,
    StreamRotation3,
    StreamSpin1,
    StreamSpin3,
    StreamVelocity,
    StreamSpeed,
    StreamAgeFraction,
    StreamInverseStartLifetime,
    StreamSeedRandom1,
    StreamSeedRandom2,
    StreamSeedRandom3,
    StreamSeedRandom4,
    StreamAgeRandom1,
    StreamAgeRandom2,
    StreamAgeRandom3,
    StreamAgeRandom4,
    StreamCustomA1,
    StreamCustomA2,
    StreamCustomA3,
    StreamCustomA4,
    StreamCustomB1,
    StreamCustomB2,
    StreamCustomB3,
    StreamCustomB4,
    StreamEnd
};

// A list holds at most this many codes; StreamEnd ends a shorter one.
enum { kMaxVertexStreams = 39 };

// Bytes of a stream in a vertex or record; 0 for StreamEnd and invalid codes.
uint32_t GetParticleVertexStreamSize(uint32_t code);
// Whether a listed stream lives in the record (not a fixed channel).
bool IsParticleStreamInRecord(uint32_t code);
// Bytes of one particle's record: the record streams' sizes summed.
uint32_t GetParticleStreamRecordStride(const uint8_t* list);

// Where each listed stream's slot is in the first particle's record (the
// slot of particle i is i × stride further); the fixed channels get a mark
// that is only non-null. Null for streams not listed.
struct StreamSlotTable
{
    uint8_t* slots[kMaxVertexStreams];
};

// What the renderer's frame computed for its particles: their sizes, and
// the frame values (null without a running texture sheet) with the sheet's
// frame count.
struct ParticleStreamRenderInputs
{
    const float* sizeX;
    const float* sizeY;
    const float* sizeZ;
    const float* frameValues;
    float frameCount;
};

// Fills the record of every particle for every record stream of the list
// (stopping at StreamEnd or after kMaxVertexStreams codes) and the slot
// table. The streams whose values come from the geometry (UVs, centre,
// corner index) get their slot only; velocity and speed are written and get
// their slot. An invalid code logs "Unexpected Particle System vertex
// stream (%d)" and takes no room.
void WriteParticleStreamRecords(const uint8_t* list, uint8_t* recordBase, uint32_t recordStride, bool rotation3D, const ParticleStreamRenderInputs& render,
    const ParticleStorage& particles, StreamSlotTable& slots);

// Copies bytes of value to out; the cursor past them. The vertex writers
// lay their vertices out with it.
inline uint8_t* AppendVertexBytes(uint8_t* out, const void* value, size_t bytes)
{
    std::memcpy(out, value, bytes);
    return out + bytes;
}

// A float in [0, 1] from one xorshift128 step seeded with seed + offset.
float ParticleRandom(uint32_t seed, uint32_t offset);

// Bytes of the record block for count particles (rounded up to four).
inline size_t ParticleStreamRecordBytes(uint32_t recordStride, size_t count)
{
    return TempAllocByteSize(recordStride, (count + 3) / 4 * 4);
}

// Declares `uint8_t* name`: the 16-aligned record block, in the calling
// frame while it and its alignment stay below 2000 bytes, else a TempAlloc
// block freed when the scope ends; null for a stride of 0.
#define ALLOC_PARTICLE_STREAM_RECORDS(name, recordStride, count) \
    const size_t name##Bytes = ParticleStreamRecordBytes((recordStride), (count)); \
    void* name##Stack = name##Bytes != 0 && name##Bytes + 15 < kTempAllocStackLimit ? alloca(name##Bytes + 16) : nullptr; \
    ScopedTempAlloc name##Guard; \
    uint8_t* name = static_cast<uint8_t*>(name##Guard.Acquire(name##Stack, name##Bytes, 16))
