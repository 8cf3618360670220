#pragma once
// Test helpers: bytes read with a SafeReader over a stored tree.
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include "Runtime/Serialization/SafeReader/SafeReader.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"

// Runs steps(reader) over the whole of bytes as one object stored with
// tree; returns the cursor's end position.
template<class Steps>
uint64_t SafeReadWith(const TypeTree& tree, const Bytes& bytes, Steps steps, uint32_t flags = 0)
{
    dynamic_array<uint8_t> data = ToArray(bytes);
    MemoryCacheReader source(data);
    SafeReader reader;
    reader.Init(tree.Root(), 0, data.size(), flags, kMemDefault).InitRead(source, 0, data.size());
    steps(reader);
    return reader.GetCachedReader().End();
}

// Reads value as the root "Base" of type typeName.
template<class T>
uint64_t SafeReadObject(const TypeTree& tree, const Bytes& bytes, T& value, const char* typeName, uint32_t flags = 0)
{
    return SafeReadWith(tree, bytes, [&](SafeReader& reader) { reader.TransferWithTypeName(value, "Base", typeName); }, flags);
}
