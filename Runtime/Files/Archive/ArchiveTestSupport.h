/*
 * Supplies repeatable test data, a one-call way to write an archive through ArchiveStorageCreator,
 * and byte-level access to the result. A test can write an archive, read it back raw, patch a
 * big-endian field and write it out again to see how a reader takes the change.
 */
#pragma once
// Test helpers for archives: data patterns, archives written by the writer,
// and raw access to their bytes for patching.
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Files/Archive/ArchiveFormat.h"
#include "Runtime/Files/Archive/ArchiveStorageCreator.h"
#include "Runtime/Files/Archive/BigEndianStream.h"
#include "Runtime/Files/FileTestSupport.h"

// The text has 19 characters, so the index never reaches its terminator. Every 4093 bytes the
// characters shift by one more, up to four: with seed 0, byte 4093 is character 8, 'b', plus 1,
// giving 'c'.
inline std::vector<uint8_t> CompressibleBytes(size_t size, uint8_t seed = 0)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t("archive block text "[(i + seed) % 19] + (i / 4093) % 5);
    return bytes;
}

inline std::vector<uint8_t> NoiseBytes(size_t size, uint32_t seed = 7)
{
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes)
    {
        seed = seed * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat after short
        // periods.
        byte = uint8_t(seed >> 24);
    }
    return bytes;
}

struct TestArchiveNode
{
    std::string path;
    uint64_t offset;
    uint64_t size;
    uint32_t flags;
};

struct TestArchiveBlock
{
    std::vector<uint8_t> data;
    uint32_t compressionType;
    uint64_t blockSize;
    bool streamed;
};

// Writes the blocks in order and the nodes; false when any step fails.
inline bool WriteTestArchive(const std::string& path, const std::vector<TestArchiveBlock>& blocks, const std::vector<TestArchiveNode>& nodes, bool useTemporaryFile = false, uint32_t* crc = nullptr)
{
    // Only Finish receives crc, so an earlier failure leaves the caller's value untouched.
    ArchiveStorageCreator creator;
    if (!creator.Create(core::string(path.c_str()), useTemporaryFile))
        return false;
    for (const TestArchiveBlock& block : blocks)
    {
        if (!creator.BeginBlock(block.streamed, block.compressionType, 1, block.blockSize) || !creator.AddData(block.data.data(), block.data.size()))
            return false;
    }
    for (const TestArchiveNode& node : nodes)
    {
        if (!creator.AddNode(core::string(node.path.c_str()), node.flags, node.offset, node.size))
            return false;
    }
    return creator.Finish(crc);
}

// start + size must not exceed the vector's size; nothing is clamped.
inline std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t start, size_t size)
{
    return std::vector<uint8_t>(bytes.begin() + start, bytes.begin() + start + size);
}

inline std::vector<uint8_t> ReadRawBytes(const std::string& path)
{
    const std::string text = ReadRawFile(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

inline bool WriteRawBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return WriteRawFile(path, std::string(bytes.begin(), bytes.end()));
}

// Overwrites four existing bytes, highest first, and never grows the vector: 0x01020304 becomes 01
// 02 03 04.
inline void PatchU32(std::vector<uint8_t>& bytes, size_t position, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[position + i] = uint8_t(value >> (24 - 8 * i));
}

inline void PatchU64(std::vector<uint8_t>& bytes, size_t position, uint64_t value)
{
    PatchU32(bytes, position, uint32_t(value >> 32));
    PatchU32(bytes, position + 4, uint32_t(value));
}
