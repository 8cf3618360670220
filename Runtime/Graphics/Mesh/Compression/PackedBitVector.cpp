/*
 * Packs floats, unsigned integers and unit quaternions into one continuous run of bits and reads
 * them back. Packing first settles the bit size and sizes zero-filled data, then appends codes one
 * by one through PackedBitsAppend. Unpacking first compares the data length with the item count
 * and refuses on a mismatch, and the read helpers rely on that check for their bounds. Floats
 * become steps within their own range, integers are stored unchanged, and a quaternion leaves out
 * its largest component, which is rebuilt from the unit length.
 */
#include "Runtime/Graphics/Mesh/Compression/PackedBitVector.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

// Stored values are read as little-endian words.
static_assert(std::endian::native == std::endian::little, "packed vectors are read on little-endian machines");

namespace
{
// Appends the low bits of value at bitPosition of zero-filled data.
inline void PackedBitsAppend(uint8_t* data, uint64_t& bitPosition, uint32_t value, uint32_t bits)
{
    uint64_t pending = bits < 32 ? value & ((uint64_t(1) << bits) - 1) : value;
    uint32_t left = bits;
    while (left != 0)
    {
        const uint32_t shift = uint32_t(bitPosition & 7);
        // A value may cross byte borders, so each turn fills what is left of the current byte. A
        // 3-bit 7 at bit 6 puts two ones at the top of the first byte and the last one at the
        // bottom of the next.
        const uint32_t taken = std::min(left, 8 - shift);
        // The OR needs bytes that start at zero, and the cast drops the bits that belong to later
        // bytes.
        data[bitPosition >> 3] |= uint8_t(pending << shift);
        pending >>= taken;
        bitPosition += taken;
        left -= taken;
    }
}

// The bits-wide value at bitPosition (bits at most 32). The caller has
// checked that it lies inside the size bytes of data.
inline uint32_t PackedBitsRead(const uint8_t* data, size_t size, uint64_t bitPosition, uint32_t bits)
{
    const size_t byte = size_t(bitPosition >> 3);
    uint64_t word = 0;
    // One 8-byte load is enough, because a value starts at most 7 bits into its byte and 7 + 32 =
    // 39 bits fit in 64. Near the end of the data such a load would run past it, so the remaining
    // bytes are gathered singly.
    if (byte + sizeof(word) <= size)
        std::memcpy(&word, data + byte, sizeof(word));
    else
        for (size_t i = byte; i < size; ++i)
            word |= uint64_t(data[i]) << ((i - byte) * 8);
    word >>= bitPosition & 7;
    return uint32_t(bits < 32 ? word & ((uint64_t(1) << bits) - 1) : word);
}

// The byte count of items values of bits each.
inline uint64_t PackedByteCount(uint64_t items, uint32_t bits)
{
    // Rounds up to whole bytes: four 3-bit values take (12 + 7) / 8 = 2. The 64-bit product cannot
    // overflow for a 32-bit count and these bit sizes.
    return (items * bits + 7) / 8;
}

inline uint32_t SignificantBits(uint32_t value)
{
    // Zero is handled apart because __builtin_clz is undefined for it. 7 needs 3 bits and 8 needs
    // 4.
    return value == 0 ? 0 : 32 - uint32_t(__builtin_clz(value));
}

template<class Integer>
void PackIntegers(PackedBitVectorInt& vector, const Integer* data, uint32_t count)
{
    uint32_t largest = 0;
    for (uint32_t i = 0; i < count; ++i)
        largest = std::max<uint32_t>(largest, data[i]);
    vector.m_NumItems = count;
    vector.m_BitSize = uint8_t(SignificantBits(largest));
    vector.m_Data.clear();
    vector.m_Data.resize_initialized(size_t(PackedByteCount(count, vector.m_BitSize)), 0);
    uint64_t position = 0;
    for (uint32_t i = 0; i < count && vector.m_BitSize != 0; ++i)
        PackedBitsAppend(vector.m_Data.data(), position, data[i], vector.m_BitSize);
}

template<class Integer>
bool UnpackIntegers(const PackedBitVectorInt& vector, Integer* out)
{
    // This check bounds all reads below, so it has to come before the first of them.
    if (!vector.IsValid())
        return false;
    uint64_t position = 0;
    for (uint32_t i = 0; i < vector.m_NumItems; ++i, position += vector.m_BitSize)
        out[i] = vector.m_BitSize == 0 ? Integer(0) : Integer(PackedBitsRead(vector.m_Data.data(), vector.m_Data.size(), position, vector.m_BitSize));
    return true;
}

// Float unpacking of chunks; Width is the code's byte count when codes lie
// on byte boundaries (the common 8-, 16- and 24-bit vectors: one load per
// value), else 0 for the general bit walk.
template<uint32_t Width>
void UnpackFloatCodes(const PackedBitVectorFloat& vector, float* out, int32_t itemsPerChunk, int32_t chunkStride, int32_t firstItem, int32_t chunkCount)
{
    const uint32_t bits = vector.m_BitSize;
    // The highest code stands for the full range, hence the division by 2^bits - 1: a range of 7
    // in 3 bits gives steps of 1. Zero bits would divide by zero, and there the scale is
    // irrelevant because the code stays 0.
    const double scale = bits == 0 ? double(vector.m_Range) : double(vector.m_Range) / double((uint64_t(1) << bits) - 1);
    const double start = vector.m_Start;
    const uint8_t* data = vector.m_Data.data();
    const size_t size = vector.m_Data.size();
    uint64_t position = uint64_t(firstItem) * bits;
    uint8_t* chunkOut = reinterpret_cast<uint8_t*>(out);
    for (int32_t chunk = 0; chunk < chunkCount; ++chunk, chunkOut += chunkStride)
    {
        float* values = reinterpret_cast<float*>(chunkOut);
        for (int32_t i = 0; i < itemsPerChunk; ++i, position += bits)
        {
            // The copy fills only the low Width bytes, so the rest must already be zero. Position
            // is a multiple of 8 in that case, as bits equals 8 * Width. With zero bits no data is
            // read and the value becomes start.
            uint32_t code = 0;
            if constexpr (Width != 0)
                std::memcpy(&code, data + (position >> 3), Width);
            else if (bits != 0)
                code = PackedBitsRead(data, size, position, bits);
            values[i] = float(scale * double(code) + start);
        }
    }
}

// Quaternion components: 9 bits for the one after the largest, else 10.
inline uint32_t QuatComponentBits(int32_t component, int32_t largest)
{
    // The shorter component makes the sum come out even: 3 + 9 + 10 + 10 = 32 bits. The index
    // wraps, so when w is the largest, x gets the 9 bits.
    return component == ((largest + 1) & 3) ? 9 : 10;
}
}

PackedBitVectorFloat::PackedBitVectorFloat()
    : m_NumItems(0)
    , m_Range(0.0f)
    , m_Start(0.0f)
    , m_BitSize(0)
    , m_Data(kMemGeometry)
{
}

void PackedBitVectorFloat::Clear()
{
    m_NumItems = 0;
    m_Range = m_Start = 0.0f;
    m_BitSize = 0;
    m_Data.clear_dealloc();
}

void PackedBitVectorFloat::Pack(const float* data, int32_t itemsPerChunk, int32_t chunkStride, int32_t chunkCount, int32_t bitSize, bool adjustBitSize)
{
    const auto chunkAt = [&](int32_t chunk) {
        return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(data) + ptrdiff_t(chunk) * chunkStride);
    };
    float minimum = std::numeric_limits<float>::infinity();
    float maximum = -std::numeric_limits<float>::infinity();
    for (int32_t chunk = 0; chunk < chunkCount; ++chunk)
        for (int32_t i = 0; i < itemsPerChunk; ++i)
        {
            const float value = chunkAt(chunk)[i];
            // The argument order matters: a NaN value compares false and the running bound is
            // returned, so NaN never reaches the range. With the arguments swapped it would
            // replace the bound.
            minimum = std::min(minimum, value);
            maximum = std::max(maximum, value);
        }
    m_Range = maximum - minimum;
    // A range of 1000 adds ceil(9.97) = 10 bits. A range of at most one half lowers the size
    // instead, by 2 bits for 0.25. A zero range is skipped, as it has no finite logarithm.
    if (adjustBitSize && m_Range > 0.0f)
        bitSize += int32_t(std::ceil(std::log2(m_Range)));
    m_Start = minimum;
    m_NumItems = uint32_t(std::max(itemsPerChunk, 0)) * uint32_t(std::max(chunkCount, 0));
    m_BitSize = minimum == maximum ? 0 : uint8_t(std::clamp<int32_t>(bitSize, 0, int32_t(kMaxBitSize)));
    m_Data.clear();
    m_Data.resize_initialized(size_t(PackedByteCount(m_NumItems, m_BitSize)), 0);
    if (m_BitSize == 0)
        return;

    const float scale = m_Range > 0.0f ? 1.0f / m_Range : 0.0f;
    const uint32_t maxCode = (1u << m_BitSize) - 1;
    uint64_t position = 0;
    for (int32_t chunk = 0; chunk < chunkCount; ++chunk)
        for (int32_t i = 0; i < itemsPerChunk; ++i)
        {
            // NaN stores the lowest code.
            const float offset = (chunkAt(chunk)[i] - m_Start) * scale;
            const float t = offset > 0.0f ? std::min(offset, 1.0f) : 0.0f;
            // Adding 0.5 rounds to the nearest code. The upper limit is needed at 24 bits: for t =
            // 1 the sum 16777215.5 is not representable as a float and becomes 16777216, one more
            // than maxCode and a bit too wide.
            const uint32_t code = std::min(uint32_t(t * float(maxCode) + 0.5f), maxCode);
            PackedBitsAppend(m_Data.data(), position, code, m_BitSize);
        }
}

bool PackedBitVectorFloat::IsValid() const
{
    return m_BitSize <= kMaxBitSize && m_Data.size() == PackedByteCount(m_NumItems, m_BitSize);
}

bool PackedBitVectorFloat::Unpack(float* out, int32_t itemsPerChunk, int32_t chunkStride, int32_t firstItem, int32_t chunkCount) const
{
    if (!IsValid() || itemsPerChunk < 0 || firstItem < 0 || chunkCount < -1)
        return false;
    // The count covers the whole vector, not the part from firstItem on. Six items in chunks of
    // one with firstItem 1 give 1 + 6 > 6 and are refused below. Items that do not fill a last
    // chunk are left out.
    if (chunkCount == -1)
        chunkCount = itemsPerChunk == 0 ? 0 : int32_t(m_NumItems / uint32_t(itemsPerChunk));
    if (uint64_t(firstItem) + uint64_t(chunkCount) * uint64_t(itemsPerChunk) > m_NumItems)
        return false;
    switch (m_BitSize)
    {
    case 8: UnpackFloatCodes<1>(*this, out, itemsPerChunk, chunkStride, firstItem, chunkCount); break;
    case 16: UnpackFloatCodes<2>(*this, out, itemsPerChunk, chunkStride, firstItem, chunkCount); break;
    case 24: UnpackFloatCodes<3>(*this, out, itemsPerChunk, chunkStride, firstItem, chunkCount); break;
    default: UnpackFloatCodes<0>(*this, out, itemsPerChunk, chunkStride, firstItem, chunkCount); break;
    }
    return true;
}

PackedBitVectorInt::PackedBitVectorInt()
    : m_NumItems(0)
    , m_BitSize(0)
    , m_Data(kMemGeometry)
{
}

void PackedBitVectorInt::Clear()
{
    m_NumItems = 0;
    m_BitSize = 0;
    m_Data.clear_dealloc();
}

void PackedBitVectorInt::Pack(const uint16_t* data, uint32_t count)
{
    PackIntegers(*this, data, count);
}

void PackedBitVectorInt::Pack(const uint32_t* data, uint32_t count)
{
    PackIntegers(*this, data, count);
}

bool PackedBitVectorInt::Unpack(uint16_t* out) const
{
    return UnpackIntegers(*this, out);
}

bool PackedBitVectorInt::Unpack(uint32_t* out) const
{
    return UnpackIntegers(*this, out);
}

bool PackedBitVectorInt::IsValid() const
{
    return m_BitSize <= kMaxBitSize && m_Data.size() == PackedByteCount(m_NumItems, m_BitSize);
}

PackedBitVectorQuat::PackedBitVectorQuat()
    : m_NumItems(0)
    , m_Data(kMemGeometry)
{
}

void PackedBitVectorQuat::Clear()
{
    m_NumItems = 0;
    m_Data.clear_dealloc();
}

void PackedBitVectorQuat::Pack(const float* data, uint32_t count)
{
    m_NumItems = count;
    m_Data.clear();
    m_Data.resize_initialized(size_t(count) * 4, 0);
    uint64_t position = 0;
    for (uint32_t q = 0; q < count; ++q)
    {
        const float* value = data + size_t(q) * 4;
        int32_t largest = 0;
        for (int32_t i = 1; i < 4; ++i)
            if (std::fabs(value[i]) > std::fabs(value[largest]))
                largest = i;
        // The low two bits hold the index and the third the sign, which the square root taken in
        // Unpack could not recover.
        PackedBitsAppend(m_Data.data(), position, uint32_t(largest) | (value[largest] < 0.0f ? 4u : 0u), 3);
        for (int32_t i = 0; i < 4; ++i)
        {
            if (i == largest)
                continue;
            const uint32_t bits = QuatComponentBits(i, largest);
            const float offset = (value[i] + 1.0f) * 0.5f;
            const float t = offset > 0.0f ? std::min(offset, 1.0f) : 0.0f;
            // The code is cut off, not rounded, so decoding can fall short by almost a step: a 0
            // in 10 bits is 511.5, stored as 511, and reads back as about -0.001.
            PackedBitsAppend(m_Data.data(), position, uint32_t(float((1u << bits) - 1) * t), bits);
        }
    }
}

bool PackedBitVectorQuat::IsValid() const
{
    return m_Data.size() == uint64_t(m_NumItems) * 4;
}

bool PackedBitVectorQuat::Unpack(float* out) const
{
    if (!IsValid())
        return false;
    uint64_t position = 0;
    for (uint32_t q = 0; q < m_NumItems; ++q)
    {
        float* value = out + size_t(q) * 4;
        const uint32_t header = PackedBitsRead(m_Data.data(), m_Data.size(), position, 3);
        position += 3;
        const int32_t largest = int32_t(header & 3);
        double sumOfSquares = 0.0;
        for (int32_t i = 0; i < 4; ++i)
        {
            if (i == largest)
                continue;
            const uint32_t bits = QuatComponentBits(i, largest);
            const uint32_t code = PackedBitsRead(m_Data.data(), m_Data.size(), position, bits);
            position += bits;
            // Code 0 gives exactly -1 and the highest code exactly 1, as in 1023 / 511.5 - 1.
            const double decoded = double(code) / (double((1u << bits) - 1) * 0.5) - 1.0;
            value[i] = float(decoded);
            sumOfSquares += decoded * decoded;
        }
        // Stored data may put the three beyond the unit sphere: the omitted
        // component is then 0, never NaN.
        const float omitted = float(std::sqrt(std::max(0.0, 1.0 - sumOfSquares)));
        value[largest] = (header & 4) != 0 ? -omitted : omitted;
    }
    return true;
}
