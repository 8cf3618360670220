#pragma once
// An object's serialized bytes read by the fuzz entries: by a streamed
// reader (native or byte-swapped) or by the safe reader over a type tree.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include "Runtime/Serialization/SafeReader/SafeReader.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedReader.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"

// The fuzz input copied into a buffer the readers take.
inline dynamic_array<uint8_t> CopyFuzzInput(const uint8_t* input, size_t size)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.resize_uninitialized(size);
    if (size != 0)
        std::memcpy(bytes.data(), input, size);
    return bytes;
}

// The type tree of a reset object of the type, for the safe reads; made
// once when the target starts.
inline TypeTree* NewTypeTreeOf(const TypeRecord& type)
{
    TypeTree* tree = new TypeTree();
    Object* object = Object::Produce(&type, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    GenerateTypeTree(*object, *tree, 0);
    DestroySingleObject(object);
    return tree;
}

template<class Reader>
void ReadObjectStreamed(Object& object, dynamic_array<uint8_t>& bytes, uint32_t flags)
{
    MemoryCacheReader source(bytes);
    Reader reader(flags, kMemDefault);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    if constexpr (std::is_same_v<Reader, SwappedStreamedReader>)
        object.SerializeStreamedReadSwapped(reader);
    else
        object.SerializeStreamedRead(reader);
    reader.GetCachedReader().End();
}

inline void ReadObjectSafe(Object& object, const TypeTree& tree, dynamic_array<uint8_t>& bytes, uint32_t flags)
{
    MemoryCacheReader source(bytes);
    SafeReader reader;
    reader.Init(tree.Root(), 0, bytes.size(), flags, kMemDefault).InitRead(source, 0, bytes.size());
    object.SerializeSafeRead(reader);
    reader.GetCachedReader().End();
}

// A new object of the type (reset) filled by read(object), walked by
// walk(object) (its sum kept from the optimizer) and destroyed.
template<class T, class Read, class Walk>
void ReadIntoNewObject(const TypeRecord& type, Read read, Walk walk)
{
    T* object = static_cast<T*>(Object::Produce(&type, 0, kMemBaseObject, kCreateObjectDefault));
    object->Reset();
    read(*object);
    volatile uint32_t sink = walk(*object);
    (void)sink;
    DestroySingleObject(object);
}
