#pragma once
// Test helpers for the cache readers: a cacher that records which blocks a
// cursor locks and which direct reads it issues, passing everything on to
// the cacher it wraps; byte patterns without zeros, so zero-filled bytes
// stand out; and the corrupt-file message.
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Serialization/CacheReaders/CacheReaderBase.h"

class RecordingCacher : public CacheReaderBase
{
public:
    explicit RecordingCacher(CacheReaderBase& inner) : m_Inner(inner) {}

    void DirectRead(void* destination, uint64_t position, uint64_t size) override
    {
        directReads.push_back({ position, size });
        m_Inner.DirectRead(destination, position, size);
    }
    void LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end) override
    {
        locks.push_back(block);
        m_Inner.LockCacheBlock(block, start, end);
    }
    void UnlockCacheBlock(int32_t block) override { m_Inner.UnlockCacheBlock(block); }
    uint64_t GetCacheSize() override { return m_Inner.GetCacheSize(); }
    core::string GetPathName() override { return m_Inner.GetPathName(); }
    uint64_t GetFileLength() override { return m_Inner.GetFileLength(); }

    std::vector<int32_t> locks;
    std::vector<std::pair<uint64_t, uint64_t> > directReads;

private:
    CacheReaderBase& m_Inner;
};

// Byte i of a pattern; never zero.
inline uint8_t PatternByte(size_t i, int seed = 0)
{
    return static_cast<uint8_t>(1 + (i * 7 + i / 256 + size_t(seed) * 13) % 255);
}

inline std::string MakePattern(size_t length, int seed = 0)
{
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>(PatternByte(i, seed));
    return bytes;
}

inline std::string CorruptFileMessage(const std::string& path)
{
    return "The file '" + path + "' is corrupted! Remove it and launch tarvo again!\n[Position out of bounds!]";
}
