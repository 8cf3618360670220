#pragma once
// Test helpers: bytes read with a SafeReader over a stored tree.
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include "Runtime/Serialization/SafeReader/SafeReader.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"

// Runs steps(reader) over [start, start + byteSize) of bytes as one object
// stored with tree; returns the cursor's end position. The reader is bound
// by its constructor, as objects are read (ObjectSafeRead tests Init).
template<class Steps>
uint64_t SafeReadRange(const TypeTree& tree, const Bytes& bytes, uint64_t start, uint64_t byteSize, Steps steps, uint32_t flags = 0)
{
    dynamic_array<uint8_t> data = ToArray(bytes);
    MemoryCacheReader source(data);
    SafeReader reader(tree.Root(), start, byteSize, flags, kMemDefault);
    reader.GetCachedReader().InitRead(source, start, byteSize);
    steps(reader);
    return reader.GetCachedReader().End();
}

// SafeReadRange over the whole of bytes.
template<class Steps>
uint64_t SafeReadWith(const TypeTree& tree, const Bytes& bytes, Steps steps, uint32_t flags = 0)
{
    return SafeReadRange(tree, bytes, 0, bytes.size(), steps, flags);
}

// Reads value as the root "Base" of type typeName.
template<class T>
uint64_t SafeReadObject(const TypeTree& tree, const Bytes& bytes, T& value, const char* typeName, uint32_t flags = 0)
{
    return SafeReadWith(tree, bytes, [&](SafeReader& reader) { reader.TransferWithTypeName(value, "Base", typeName); }, flags);
}

// The tree value's layout stores, as the root "Base" of type typeName.
template<class T>
TypeTree StoredTreeOf(T& value, const char* typeName)
{
    TypeTree tree;
    TypeTreeGenerator generator(tree, 0, nullptr, 0);
    generator.TransferWithTypeName(value, "Base", typeName);
    return tree;
}
