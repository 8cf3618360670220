#pragma once
// A byte sink that serialization writes through fixed-size blocks, growing
// as blocks are locked. CachedWriter keeps one block locked and copies into
// it inline.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() {}

    // Ends writing: the sink's content becomes exactly finalSize bytes.
    virtual bool CompleteWriting(uint64_t finalSize) = 0;
    // Makes block writable, growing the sink as needed, and returns its
    // range (empty when the sink could not grow).
    virtual void LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int32_t block) = 0;
    virtual uint64_t GetCacheSize() = 0;
    virtual core::string GetPathName() = 0;
    // No sink of this engine lies in one piece of memory it could give out:
    // logs an error and returns null.
    virtual void* GetAddressOfMemory();
};
