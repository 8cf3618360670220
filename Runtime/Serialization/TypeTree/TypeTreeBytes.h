#pragma once
// Integer fields of stored type trees: read from a metadata buffer with a
// bounds check, appended to an output buffer, in either byte order.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Serialization/Transfer/SwapEndian.h"

// A bounded read position over [data, data + size).
struct TypeTreeInput
{
    const uint8_t* data;
    size_t size;
    size_t position;
    bool swapBytes;

    size_t Remaining() const { return size - position; }

    template<class T>
    bool Read(T& value)
    {
        if (Remaining() < sizeof(T))
            return false;
        memcpy(&value, data + position, sizeof(T));
        position += sizeof(T);
        if (swapBytes)
            SwapEndianBytes(value);
        return true;
    }

    // The caller has checked that size bytes remain.
    void ReadBytes(void* destination, size_t size)
    {
        if (size != 0)
            memcpy(destination, data + position, size);
        position += size;
    }

    // A NUL-terminated string inside the buffer; null when unterminated.
    const char* ReadString()
    {
        if (Remaining() == 0)
            return nullptr;
        const char* text = reinterpret_cast<const char*>(data + position);
        const void* terminator = memchr(text, 0, Remaining());
        if (terminator == nullptr)
            return nullptr;
        position = static_cast<const uint8_t*>(terminator) - data + 1;
        return text;
    }
};

struct TypeTreeOutput
{
    dynamic_array<uint8_t>& bytes;
    bool swapBytes;

    void Append(const void* source, size_t size)
    {
        if (size == 0)
            return;
        const size_t start = bytes.size();
        bytes.resize_uninitialized(start + size);
        memcpy(bytes.data() + start, source, size);
    }

    template<class T>
    void Write(T value)
    {
        if (swapBytes)
            SwapEndianBytes(value);
        Append(&value, sizeof(T));
    }

    void WriteString(const char* text) { Append(text, strlen(text) + 1); }
};
