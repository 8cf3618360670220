#pragma once
// VertexData: the vertices of a mesh. Which of the eight channels exist,
// where each lies in one of four interleaved streams, their formats, the
// vertex count, and one byte buffer holding all streams (32-byte aligned,
// 16 spare zero bytes after the data so vector code may read past the end).
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"

struct StreamInfo
{
    uint32_t channelMask;
    uint32_t offset;
    uint8_t stride;
};

// A typed walk over one channel: an address advanced by the stream stride.
template<class T>
class StrideIterator
{
public:
    StrideIterator() : m_Data(nullptr), m_Stride(0) {}
    StrideIterator(void* data, uint32_t stride) : m_Data(static_cast<uint8_t*>(data)), m_Stride(stride) {}
    T& operator*() const { return *reinterpret_cast<T*>(m_Data); }
    T* operator->() const { return reinterpret_cast<T*>(m_Data); }
    T& operator[](size_t index) const { return *reinterpret_cast<T*>(m_Data + index * m_Stride); }
    StrideIterator& operator++() { m_Data += m_Stride; return *this; }
    bool operator==(const StrideIterator& other) const { return m_Data == other.m_Data; }
    bool operator!=(const StrideIterator& other) const { return m_Data != other.m_Data; }
    uint8_t* GetPointer() const { return m_Data; }
    uint32_t GetStride() const { return m_Stride; }

private:
    uint8_t* m_Data;
    uint32_t m_Stride;
};

struct ChannelDataAndStride
{
    uint8_t* data;
    uint32_t stride;
};

// Told of each block of vertices a fresh buffer's fill has written, in
// order, while the block is still in cache.
class FreshFillObserver
{
public:
    virtual void BlockWritten(uint32_t first, uint32_t count) = 0;

protected:
    ~FreshFillObserver() = default;
};

class VertexData
{
public:
    explicit VertexData(MemoryLabel label = kMemVertexData);
    // Same vertex count, only the channels of channelMask, in the source's
    // streams and formats; the bytes are copied.
    VertexData(const VertexData& source, uint32_t channelMask, MemoryLabel label);
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // Recomputes the layout (not the bytes) for vertexCount vertices.
    void BuildLayout(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels, const uint32_t streamMasks[kVertexStreamCount], const ChannelFormat formats[kVertexChannelCount]);
    // BuildLayout, then the buffer made to match, keeping surviving vertices.
    // The caller writes the channels of rewrittenChannels whole right after:
    // a buffer made where there was none leaves their bytes unzeroed, and
    // every other byte of it is zero as usual. With rewrittenValues (packed
    // elements of the one channel rewrittenChannels names, in the channel's
    // new format) such a fresh buffer takes them in the pass that zeroes the
    // rest, and true says so; false leaves the writing to the caller. The
    // observer, when given, is told of each block the fill writes.
    bool Resize(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels, const uint32_t streamMasks[kVertexStreamCount], const ChannelFormat formats[kVertexChannelCount], uint32_t rewrittenChannels = 0, const void* rewrittenValues = nullptr, FreshFillObserver* observer = nullptr);
    void Swap(VertexData& other);
    // Frees the bytes, keeping the layout and vertex count: what is left of
    // vertices that live only on the device.
    void FreeVertexBytes() { FreeData(); }
    // Turns a reset record into a one-channel view over an outside array,
    // which the view does not own.
    void WrapChannelArray(void* data, uint32_t vertexCount, int32_t channel, uint8_t format, uint8_t dimension);

    void GetChannelFormats(ChannelFormat formatsOut[kVertexChannelCount]) const;
    void GetStreamChannelMasks(uint32_t masksOut[kVertexStreamCount]) const;

    // {address of the channel at firstVertex, stream stride}; {null, 1}
    // when the channel is absent or there is no buffer.
    ChannelDataAndStride GetChannelDataAndStride(int32_t channel, uint32_t firstVertex = 0) const;
    template<class T>
    StrideIterator<T> MakeStrideIterator(int32_t channel) const
    {
        const ChannelDataAndStride view = GetChannelDataAndStride(channel);
        return StrideIterator<T>(view.data, view.stride);
    }
    // The channel's typed walk at vertex 0 (end: at m_VertexCount); empty
    // unless the format matches and the dimension is at least minDimension.
    template<class T>
    StrideIterator<T> GetChannelIterator(int32_t channel, uint8_t format, uint8_t minDimension) const { return TypedIterator<T>(channel, format, minDimension, 0); }
    template<class T>
    StrideIterator<T> GetChannelIteratorEnd(int32_t channel, uint8_t format, uint8_t minDimension) const { return TypedIterator<T>(channel, format, minDimension, m_VertexCount); }

    // Each channel of the mask gets, for the vertices in range, its
    // format's default: colours 1.0 in their format, all else zero.
    void FillDefaultValues(uint32_t firstVertex, uint32_t count, uint32_t channelMask);
    // Swaps the 32- and 16-bit float components of every vertex.
    void SwapEndianness();

    bool HasChannel(int32_t channel) const { return (m_CurrentChannels & (1u << channel)) != 0; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint8_t* GetDataPtr() const { return m_Data; }
    size_t GetDataSize() const { return m_DataSize; }
    size_t GetVertexSize() const { return m_VertexSize; }
    bool IsPlainFloatLayout() const { return m_PlainFloatLayout; }
    const ChannelInfo& GetChannel(int32_t channel) const { return m_Channels.channels[channel]; }
    const ChannelLayout& GetChannels() const { return m_Channels; }
    const StreamInfo& GetStream(int32_t stream) const { return m_Streams[stream]; }
    MemoryLabel GetMemoryLabel() const { return m_Label; }

    static const char* GetTypeString() { return "VertexData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    template<class T>
    StrideIterator<T> TypedIterator(int32_t channel, uint8_t format, uint8_t minDimension, uint32_t vertex) const
    {
        const ChannelInfo& info = m_Channels.channels[channel];
        if (info.format != format || info.dimension < minDimension)
            return StrideIterator<T>();
        const ChannelDataAndStride view = GetChannelDataAndStride(channel, vertex);
        return StrideIterator<T>(view.data, view.stride);
    }
    // data size + 16 zeroed bytes, 32-byte aligned, under "VertexData".
    static uint8_t* AllocateBuffer(size_t dataSize);
    // The same block left unwritten.
    static uint8_t* AllocateUnzeroedBuffer(size_t dataSize);
    // Zeroes the buffer but for the bytes of the channels of skipChannels.
    void ZeroAllButChannels(uint32_t skipChannels);
    // The gaps that align the streams and the spare bytes after the last.
    void ZeroStreamGaps();
    // The vertices [first, first + count) of every stream, but for the
    // bytes of the channels of skipChannels.
    void ZeroVerticesButChannels(uint32_t skipChannels, uint32_t first, uint32_t count);
    // A fresh buffer's channel copied from packed values and every other
    // byte zeroed, a block of vertices at a time.
    void FillFreshBuffer(int32_t channel, const uint8_t* values, FreshFillObserver* observer);
    void FreeData();
    void ResetLayout();
    void UpdatePlainFloatFlag();
    // From a stored channel list: the layout it names (false, record left
    // empty, when it names channels this format cannot hold).
    bool ApplyStoredChannels(const ChannelInfo* stored, size_t storedCount);
    template<class TransferFunction>
    void ReadStoredBytes(TransferFunction& transfer, bool layoutValid);

    ChannelLayout m_Channels;
    StreamInfo m_Streams[kVertexStreamCount];
    size_t m_VertexSize;
    uint8_t* m_Data;
    uint32_t m_CurrentChannels;
    uint32_t m_VertexCount;
    size_t m_DataSize;
    bool m_PlainFloatLayout;
    // False for a view over an outside array.
    bool m_OwnsData;
    MemoryLabel m_Label;
};

// Converts vertexCount vertices of the channels of channelMask from one
// layout into another (formats converted where they differ).
void ConvertVertexChannels(uint32_t vertexCount, uint32_t channelMask, const StreamInfo sourceStreams[kVertexStreamCount], const ChannelLayout& sourceChannels, const uint8_t* sourceData, const StreamInfo destStreams[kVertexStreamCount], const ChannelLayout& destChannels, uint8_t* destData);
void CopyVertexDataChannels(uint32_t vertexCount, uint32_t channelMask, const VertexData& source, VertexData& dest);
// Copies count packed elements of size bytes into a channel whose elements
// lie stride bytes apart.
void CopyChannelElements(uint8_t* dest, uint32_t stride, const uint8_t* source, uint32_t size, uint32_t count);
