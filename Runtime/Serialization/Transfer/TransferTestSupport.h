#pragma once
// Test helpers: one value (or a sequence of transfers) written with
// StreamedWriter into bytes, and bytes read back with either streamed reader.
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedReader.h"

typedef std::vector<uint8_t> Bytes;

inline Bytes ToBytes(const dynamic_array<uint8_t>& data)
{
    return Bytes(data.begin(), data.end());
}

inline dynamic_array<uint8_t> ToArray(const Bytes& bytes)
{
    dynamic_array<uint8_t> data;
    data.resize_uninitialized(bytes.size(), true);
    for (size_t i = 0; i < bytes.size(); ++i)
        data[i] = bytes[i];
    return data;
}

// Runs steps(writer) and returns the bytes written.
template<class Steps>
Bytes WriteWith(Steps steps, uint32_t flags = 0)
{
    dynamic_array<uint8_t> data;
    MemoryCacheWriter sink(data);
    StreamedWriter writer(flags);
    writer.GetCachedWriter().InitWrite(sink);
    steps(writer);
    writer.GetCachedWriter().CompleteWriting();
    return ToBytes(data);
}

template<class T>
Bytes WriteValue(T& value, uint32_t flags = 0)
{
    return WriteWith([&](StreamedWriter& writer) { writer.Transfer(value, "value"); }, flags);
}

// Runs steps(reader) over bytes with a reader of kind Reader; returns the
// cursor's end position.
template<class Reader, class Steps>
uint64_t ReadWith(const Bytes& bytes, Steps steps, uint32_t flags = 0, MemoryLabel label = kMemDefault)
{
    dynamic_array<uint8_t> data = ToArray(bytes);
    MemoryCacheReader source(data);
    Reader reader(flags, label);
    reader.GetCachedReader().InitRead(source, 0, data.size());
    steps(reader);
    return reader.GetCachedReader().End();
}

template<class Reader, class T>
uint64_t ReadValue(const Bytes& bytes, T& value, uint32_t flags = 0, MemoryLabel label = kMemDefault)
{
    return ReadWith<Reader>(bytes, [&](Reader& reader) { reader.Transfer(value, "value"); }, flags, label);
}

// Streamed bytes built by hand, little-endian: words, floats, and strings
// with their length and padding to 4.
struct StreamBytes
{
    Bytes bytes;

    StreamBytes& Int(int32_t value)
    {
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), raw, raw + 4);
        return *this;
    }
    StreamBytes& Float(float value)
    {
        int32_t raw;
        std::memcpy(&raw, &value, 4);
        return Int(raw);
    }
    StreamBytes& String(const char* text)
    {
        const size_t length = std::strlen(text);
        Int(int32_t(length));
        bytes.insert(bytes.end(), text, text + length);
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return *this;
    }
};
