#pragma once
// Test support: writes records in the stream layout the executor reads. The
// product records nothing itself; tests fill buffers through this.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include "Runtime/Rendering/CommandBuffers/CommandBufferRecords.h"
#include "Runtime/Rendering/CommandBuffers/RenderingCommandBuffer.h"

class CommandBufferTestRecorder
{
public:
    explicit CommandBufferTestRecorder(RenderingCommandBuffer& buffer) : m_Buffer(buffer) {}

    RenderingCommandBuffer& Buffer() { return m_Buffer; }

    // Starts a record of `kind` at the next 4-aligned offset, `size` bytes
    // long (kind word included), zero-filled; returns its offset. A kind
    // that takes a render node counts one.
    size_t Begin(int32_t kind, size_t size)
    {
        RenderingCommandBuffer::Stream& stream = m_Buffer.GetStream();
        const size_t start = (stream.size() + 3) & ~size_t(3);
        stream.resize_initialized(start + size, 0);
        std::memcpy(stream.data() + start, &kind, 4);
        if (CommandRecordTakesRenderNode(kind))
            m_Buffer.SetRenderNodeCount(m_Buffer.GetRenderNodeCount() + 1);
        m_Record = start;
        return start;
    }

    // Starts kind 10 or 30-32: the record runs to its 8-aligned values and
    // `valueBytes` after them; returns the values' offset in the record.
    size_t BeginAligned(int32_t kind, size_t valueBytes)
    {
        const size_t start = (m_Buffer.GetStream().size() + 3) & ~size_t(3);
        const size_t values = (start + 4 + 7) & ~size_t(7);
        Begin(kind, values - start + valueBytes);
        return values - start;
    }

    // Writes into the record begun last, at `at` bytes from its start.
    template<class T>
    CommandBufferTestRecorder& Put(size_t at, T value)
    {
        std::memcpy(m_Buffer.GetStream().data() + m_Record + at, &value, sizeof(T));
        return *this;
    }

    CommandBufferTestRecorder& PutFloats(size_t at, std::initializer_list<float> values)
    {
        for (float value : values)
            Put(at, value), at += 4;
        return *this;
    }

    // A record whose first fields are 32-bit words; more may follow by Put.
    CommandBufferTestRecorder& Words(int32_t kind, size_t size, std::initializer_list<int32_t> words)
    {
        Begin(kind, size);
        size_t at = 4;
        for (int32_t word : words)
            Put(at, word), at += 4;
        return *this;
    }

private:
    RenderingCommandBuffer& m_Buffer;
    size_t m_Record = 0;
};
