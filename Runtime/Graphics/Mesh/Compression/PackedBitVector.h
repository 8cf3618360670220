#pragma once
// Packed bit vectors: arrays of numbers kept with a chosen number of bits per
// value, one after another without padding. Within a byte bits fill from the
// least significant upward; a value's low bits come first and continue into
// the next byte. The stream ends on a byte boundary, so m_Data holds
// (m_NumItems * m_BitSize + 7) / 8 bytes. A bit size of 0 stores nothing and
// every value reads as the base value (m_Start for floats, 0 for integers).
//
// Stored vectors are checked before they are read: a bit size beyond what
// the kind can hold, or data of another length than the items need, makes
// the vector corrupt, and its unpacking refuses (returns false, writes
// nothing).
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

// Floats quantised over [m_Start, m_Start + m_Range] with at most 24 bits.
class PackedBitVectorFloat
{
public:
    static constexpr uint32_t kMaxBitSize = 24;

    PackedBitVectorFloat();

    // Packs chunkCount chunks of itemsPerChunk floats, chunk k starting
    // k * chunkStride bytes after data. With adjustBitSize the bit size grows
    // by ceil(log2(range)) so that values spread over more than one unit keep
    // their absolute precision.
    void Pack(const float* data, int32_t itemsPerChunk, int32_t chunkStride, int32_t chunkCount, int32_t bitSize, bool adjustBitSize);
    // Unpacks chunkCount chunks (-1: all of them) of itemsPerChunk values from
    // item firstItem on, chunks chunkStride bytes apart. False (nothing
    // written) for a corrupt vector or a range past m_NumItems.
    bool Unpack(float* out, int32_t itemsPerChunk, int32_t chunkStride, int32_t firstItem = 0, int32_t chunkCount = -1) const;
    bool IsValid() const;
    bool IsEmpty() const { return m_NumItems == 0; }
    void Clear();

    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    uint32_t m_NumItems;
    float m_Range;
    float m_Start;
    uint8_t m_BitSize;
    dynamic_array<uint8_t> m_Data;
};

// Unsigned integers stored as they are, with the bits of the largest one.
class PackedBitVectorInt
{
public:
    static constexpr uint32_t kMaxBitSize = 32;

    PackedBitVectorInt();

    void Pack(const uint16_t* data, uint32_t count);
    void Pack(const uint32_t* data, uint32_t count);
    // Unpacks all m_NumItems values into out; false (nothing written) for a
    // corrupt vector.
    bool Unpack(uint16_t* out) const;
    bool Unpack(uint32_t* out) const;
    bool IsValid() const;
    bool IsEmpty() const { return m_NumItems == 0; }
    void Clear();

    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    uint32_t m_NumItems;
    uint8_t m_BitSize;
    dynamic_array<uint8_t> m_Data;
};

// Unit quaternions in 32 bits each: the index and sign of the largest
// component (3 bits), then the other three in 9 or 10 bits.
class PackedBitVectorQuat
{
public:
    PackedBitVectorQuat();

    // count quaternions of four floats x, y, z, w.
    void Pack(const float* data, uint32_t count);
    // m_NumItems quaternions into out; false (nothing written) for a
    // corrupt vector.
    bool Unpack(float* out) const;
    bool IsValid() const;
    void Clear();

    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    uint32_t m_NumItems;
    dynamic_array<uint8_t> m_Data;
};
