#pragma once
// The compiled programs of a shader record: one LZ4 block per compiler
// platform, of which the running device's is unpacked once when the record
// is read. The unpacked data starts with a table of entries (count N, then
// N pairs of byte offset and byte length, all 32-bit little-endian words),
// and each entry is one binary sub-program (BinarySubProgram.h).
//
// Inconsistent data counts as missing data and nothing is read outside its
// range: a block whose index is outside any of the four arrays, whose
// compressed range leaves the blob or whose unpacked length LZ4 cannot
// produce from its compressed length is not unpacked; a failed or short
// decode leaves the program data empty; the table counts only when it fits,
// and an entry whose range leaves the data is missing.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

class IDecompressor;

// One platform's unpacked data, 4-byte aligned so it can be read in place.
typedef dynamic_array<uint8_t, 4> ShaderProgramData;

// A 32-bit little-endian word at any byte position.
inline uint32_t LoadProgramDataWord(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}

// The packed blocks of a record; they exist only while it is transferred.
struct ShaderProgramBlocks
{
    // Per block: its compiler-platform id, its offset in compressedBlob, its
    // compressed and its unpacked length.
    dynamic_array<uint32_t> platforms{ kMemTempAlloc };
    dynamic_array<uint32_t> offsets{ kMemTempAlloc };
    dynamic_array<uint32_t> compressedLengths{ kMemTempAlloc };
    dynamic_array<uint32_t> decompressedLengths{ kMemTempAlloc };
    dynamic_array<uint8_t> compressedBlob{ kMemTempAlloc };

    // The five fields of the record; the stream is aligned after the blob.
    template<class TransferFunction>
    void TransferFields(TransferFunction& transfer);

    // With platforms: the running device's block into output, through an
    // LZ4 decompressor of its own. Without: nothing, and no decompressor.
    void UnpackInto(ShaderProgramData& output) const;
};

// The index of the running device's compiler platform in platforms; 0 with
// no device or the null device, and, after an error naming the platform,
// when platforms lacks it.
uint32_t FindCompilerPlatformIndex(const dynamic_array<uint32_t>& platforms);

// Unpacks one block into output (sized to exactly decompressedLength).
void UnpackPlatformProgramData(const IDecompressor& decompressor, const dynamic_array<uint8_t>& compressedBlob, ShaderProgramData& output,
    uint32_t decompressedLength, uint32_t compressedLength, uint32_t offset);

// Entries of the table; 0 when the data is too short for it.
uint32_t GetProgramDataEntryCount(const ShaderProgramData& data);
// Entry index's bytes [begin, end); false when it is missing.
bool FindProgramDataEntry(const ShaderProgramData& data, uint32_t index, const uint8_t*& begin, const uint8_t*& end);
