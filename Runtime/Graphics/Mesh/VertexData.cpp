/*
 * Keeps a mesh's vertices in one padded buffer and changes their layout without losing the values
 * that survive. BuildLayout computes stream offsets, strides and channel records from masks and
 * formats; Resize runs it first, then reallocates in place, fills a fresh buffer, or converts the
 * old bytes into a new one. The layout and the buffer are separate state, so a record may describe
 * vertices while m_Data is null, and code that touches bytes has to test for that. An ownership
 * flag keeps outside arrays from being freed here.
 */
#include "Runtime/Graphics/Mesh/VertexData.h"
#include <algorithm>
#include <cstring>
#include <utility>
#include "Runtime/Core/Memory/Memory.h"

namespace
{
// Added to each allocation but not counted in m_DataSize, so code that clears or reallocates the
// buffer has to add it again.
constexpr size_t kVertexBufferPadding = 16;
constexpr size_t kVertexBufferAlignment = 32;
}

uint8_t* VertexData::AllocateUnzeroedBuffer(size_t dataSize)
{
    return static_cast<uint8_t*>(MallocWithLabel(dataSize + kVertexBufferPadding, kVertexBufferAlignment, kMemVertexData, kAllocateOptionNone, __FILE__, __LINE__));
}

uint8_t* VertexData::AllocateBuffer(size_t dataSize)
{
    // The spare bytes are cleared too, so a read running past the last vertex sees zeros.
    uint8_t* data = AllocateUnzeroedBuffer(dataSize);
    if (data != nullptr)
        std::memset(data, 0, dataSize + kVertexBufferPadding);
    return data;
}

namespace
{
template<uint32_t kSize>
void ZeroFixedSizeElements(uint8_t* dest, uint32_t stride, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i, dest += stride)
        std::memset(dest, 0, kSize);
}

// Zeroes one channel's elements in an interleaved stream; the usual element
// sizes become fixed-size stores the compiler inlines, not a call a vertex.
void ZeroChannelElements(uint8_t* dest, uint32_t stride, uint32_t size, uint32_t count)
{
    // With a constant size the memset can become a store or two. Sizes outside the four use the
    // general loop below.
    switch (size)
    {
    case 4: ZeroFixedSizeElements<4>(dest, stride, count); return;
    case 8: ZeroFixedSizeElements<8>(dest, stride, count); return;
    case 12: ZeroFixedSizeElements<12>(dest, stride, count); return;
    case 16: ZeroFixedSizeElements<16>(dest, stride, count); return;
    default: break;
    }
    for (uint32_t i = 0; i < count; ++i, dest += stride)
        std::memset(dest, 0, size);
}

template<uint32_t kSize>
void CopyFixedSizeElements(uint8_t* dest, uint32_t stride, const uint8_t* source, uint32_t count)
{
    // The source advances by the element size because its elements are packed, while the
    // destination advances by the stream's stride.
    for (uint32_t i = 0; i < count; ++i, dest += stride, source += kSize)
        std::memcpy(dest, source, kSize);
}

// A fresh buffer is filled this many vertices at a time: zeroing the other
// channels of a block and copying the rewritten one into it while the
// block's lines are still in the first-level cache writes each line of a
// buffer larger than the cache once, not once per pass. Even, so that an
// observer's blocks each start at an even vertex.
constexpr uint32_t kFreshFillBlockVertices = 256;

// In place for an unchanged layout; zeroed from the old end (or the new
// end when shrinking) through the spare bytes.
uint8_t* ReallocVertexBuffer(uint8_t* data, size_t oldSize, size_t newSize)
{
    uint8_t* grown = static_cast<uint8_t*>(ReallocWithLabel(data, newSize + kVertexBufferPadding, kVertexBufferAlignment, kMemVertexData, kAllocateOptionNone, __FILE__, __LINE__));
    // The smaller size marks the end of the bytes worth keeping. Growing from 96 to 160 clears
    // bytes 96 to 175; shrinking from 96 to 64 clears 64 to 79, where old vertex data would
    // otherwise sit in the spare bytes.
    const size_t start = oldSize < newSize ? oldSize : newSize;
    if (grown != nullptr)
        std::memset(grown + start, 0, newSize + kVertexBufferPadding - start);
    return grown;
}
}

// A channel alone in its stream takes one block copy; the element sizes of
// the usual formats copy with fixed-size moves the compiler inlines, not a
// call per vertex.
void CopyChannelElements(uint8_t* dest, uint32_t stride, const uint8_t* source, uint32_t size, uint32_t count)
{
    if (stride == size)
    {
        // Widening before the multiplication keeps a large channel's byte count from wrapping at
        // 32 bits.
        std::memcpy(dest, source, size_t(size) * count);
        return;
    }
    switch (size)
    {
    case 4: CopyFixedSizeElements<4>(dest, stride, source, count); return;
    case 8: CopyFixedSizeElements<8>(dest, stride, source, count); return;
    case 12: CopyFixedSizeElements<12>(dest, stride, source, count); return;
    case 16: CopyFixedSizeElements<16>(dest, stride, source, count); return;
    default: break;
    }
    for (uint32_t i = 0; i < count; ++i, dest += stride, source += size)
        std::memcpy(dest, source, size);
}

VertexData::VertexData(MemoryLabel label)
    : m_Data(nullptr), m_OwnsData(true), m_Label(label)
{
    ResetLayout();
}

VertexData::VertexData(const VertexData& source, uint32_t channelMask, MemoryLabel label)
    : VertexData(label)
{
    ChannelFormat formats[kVertexChannelCount];
    uint32_t streams[kVertexStreamCount];
    source.GetChannelFormats(formats);
    source.GetStreamChannelMasks(streams);
    // The wanted channels go in as added ones because this record is still empty: BuildLayout
    // takes formats from the array for added channels alone. Streams that lose all their channels
    // become empty but keep their index.
    BuildLayout(source.m_VertexCount, source.m_CurrentChannels & channelMask, 0, streams, formats);
    // A source without bytes still passes on its layout and vertex count.
    if (source.m_Data == nullptr || m_VertexCount == 0)
        return;
    m_Data = AllocateBuffer(m_DataSize);
    if (m_Data == nullptr)
        return;
    if (m_DataSize == source.m_DataSize)
        std::memcpy(m_Data, source.m_Data, m_DataSize);
    else
        CopyVertexDataChannels(m_VertexCount, m_CurrentChannels, source, *this);
}

VertexData::~VertexData()
{
    FreeData();
}

void VertexData::FreeData()
{
    // An outside array is merely forgotten. Resetting the pointer and the flag makes a second call
    // harmless and leaves the record ready to own its next buffer. The layout is not touched.
    if (m_Data != nullptr && m_OwnsData)
        FreeWithLabel(m_Data, kMemVertexData);
    m_Data = nullptr;
    m_OwnsData = true;
}

// Leaves m_Data and m_OwnsData alone, so a record that holds a buffer must go through FreeData
// first, as WrapChannelArray does.
void VertexData::ResetLayout()
{
    std::memset(&m_Channels, 0, sizeof(m_Channels));
    std::memset(m_Streams, 0, sizeof(m_Streams));
    m_VertexSize = 0;
    m_CurrentChannels = 0;
    m_VertexCount = 0;
    m_DataSize = 0;
    m_PlainFloatLayout = true;
}

// The flag holds when position, normal and tangent are each absent or 32-bit float, and the
// texture coordinates together fill whole 4-byte words. Only the sum is tested for the latter, not
// each format. It depends on the channel records, so it must be recomputed whenever they change.
void VertexData::UpdatePlainFloatFlag()
{
    bool plain = true;
    for (int32_t channel : { kVertexChannelVertex, kVertexChannelNormal, kVertexChannelTangent })
        plain = plain && (!m_Channels.channels[channel].IsValid() || m_Channels.channels[channel].format == kChannelFormatFloat32);
    uint32_t texCoordBytes = 0;
    for (int32_t channel = kVertexChannelTexCoord0; channel <= kVertexChannelTexCoord3; ++channel)
        texCoordBytes += m_Channels.channels[channel].GetElementSize();
    m_PlainFloatLayout = plain && texCoordBytes % 4 == 0;
}

// Packs the wanted channels of each stream in ascending channel order, without gaps, and starts
// each stream on a 16-byte boundary. A wanted channel that no stream mask names is dropped. The
// stream masks must not overlap, or a channel would take room in two streams while its record
// points at the later one.
void VertexData::BuildLayout(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels, const uint32_t streamMasks[kVertexStreamCount], const ChannelFormat formats[kVertexChannelCount])
{
    // Removal comes before addition, so a channel named in both stays and takes its new format.
    const uint32_t wanted = (m_CurrentChannels & ~removeChannels) | addChannels;
    m_CurrentChannels = 0;
    m_VertexCount = vertexCount;
    m_VertexSize = 0;
    // 64-bit: a stored vertex count times a stride may pass 32 bits, and a
    // wrapped size must not pass for a small one.
    uint64_t total = 0;
    for (int32_t stream = 0; stream < kVertexStreamCount; ++stream)
    {
        StreamInfo& info = m_Streams[stream];
        info = StreamInfo{ 0, 0, 0 };
        const uint32_t mask = streamMasks[stream] & wanted & kAllVertexChannelsMask;
        info.channelMask = mask;
        if (mask == 0)
            continue;
        m_CurrentChannels |= mask;
        uint32_t stride = 0;
        for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
        {
            if ((mask & (1u << channel)) == 0)
                continue;
            ChannelInfo& record = m_Channels.channels[channel];
            record.stream = uint8_t(stream);
            record.offset = uint8_t(stride);
            // Kept channels retain their format and dimension; just the added ones read the array.
            // This has to precede the stride update, which uses the element size.
            if ((addChannels & (1u << channel)) != 0)
            {
                record.format = formats[channel].format;
                record.dimension = formats[channel].dimension;
            }
            stride += record.GetElementSize();
        }
        info.stride = uint8_t(stride);
        // Rounds up to a multiple of 16. Five vertices with strides 12 and 8 put stream 0 at 0 to
        // 59 and stream 1 at 64, so the total is 64 + 40 = 104 and the vertex size 20.
        const uint64_t offset = (total + 15u) & ~uint64_t(15u);
        info.offset = uint32_t(offset);
        total = offset + uint64_t(stride) * vertexCount;
        m_VertexSize += stride;
    }
    // Absent channels get zeroed records, so that no stale format or offset survives and equal
    // layouts compare equal byte for byte in Resize.
    for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
        if ((m_CurrentChannels & (1u << channel)) == 0)
            m_Channels.channels[channel] = ChannelInfo{ 0, 0, 0, 0 };
    m_DataSize = total;
    UpdatePlainFloatFlag();
}

bool VertexData::Resize(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels, const uint32_t streamMasks[kVertexStreamCount], const ChannelFormat formats[kVertexChannelCount], uint32_t rewrittenChannels, const void* rewrittenValues, FreshFillObserver* observer)
{
    // BuildLayout overwrites the layout in place, so the old one is saved first: the old bytes can
    // be read only through the streams and channels they were written with.
    const ChannelLayout oldChannels = m_Channels;
    StreamInfo oldStreams[kVertexStreamCount];
    std::memcpy(oldStreams, m_Streams, sizeof(oldStreams));
    uint8_t* oldData = m_Data;
    const bool ownedOld = m_OwnsData;
    const uint32_t oldMask = m_CurrentChannels;
    const uint32_t oldCount = m_VertexCount;
    const size_t oldSize = m_DataSize;
    BuildLayout(vertexCount, addChannels, removeChannels, streamMasks, formats);

    if (vertexCount == 0)
    {
        // BuildLayout did not touch m_Data, so this still releases the old buffer. The new layout
        // stays, with zero vertices.
        FreeData();
        return false;
    }
    bool sameLayout = std::memcmp(&oldChannels, &m_Channels, sizeof(ChannelLayout)) == 0;
    // Streams are compared field by field because StreamInfo has padding bytes after its stride.
    // Offsets matter as well: with stride 12 in stream 0, going from 100 to 101 vertices moves
    // stream 1 from 1200 to 1216, so the buffer cannot simply be extended.
    for (int32_t stream = 0; stream < kVertexStreamCount && sameLayout; ++stream)
        sameLayout = oldStreams[stream].channelMask == m_Streams[stream].channelMask && oldStreams[stream].offset == m_Streams[stream].offset
            && oldStreams[stream].stride == m_Streams[stream].stride;
    // A wrapped array never takes this path, as it did not come from this allocator; its values
    // are copied into an owned buffer further down.
    if (oldData != nullptr && ownedOld && sameLayout)
    {
        m_Data = ReallocVertexBuffer(oldData, oldSize, m_DataSize);
        return false;
    }
    if (oldData == nullptr && (rewrittenChannels & m_CurrentChannels) != 0)
    {
        // A mesh refilled after a clear sets its positions into a fresh
        // buffer: zeroing them first would write those bytes twice.
        m_Data = AllocateUnzeroedBuffer(m_DataSize);
        m_OwnsData = true;
        if (m_Data == nullptr)
            return false;
        if (rewrittenValues == nullptr)
        {
            // The caller has yet to write its channels, so the rest is cleared now and false tells
            // it to go ahead.
            ZeroAllButChannels(rewrittenChannels & m_CurrentChannels);
            return false;
        }
        // The condition above guarantees a set bit, which __builtin_ctz needs, its result for zero
        // being undefined. It picks the lowest channel, so rewrittenValues must go with a mask
        // naming one channel.
        FillFreshBuffer(__builtin_ctz(rewrittenChannels & m_CurrentChannels), static_cast<const uint8_t*>(rewrittenValues), observer);
        return true;
    }
    // Starting from zeros covers what the conversion does not write: new channels, vertices beyond
    // the old count, alignment gaps and spare bytes.
    m_Data = AllocateBuffer(m_DataSize);
    m_OwnsData = true;
    if (oldData == nullptr)
        return false;
    if (m_Data != nullptr)
    {
        // The smaller count keeps the conversion inside both buffers, and the mask restricts it to
        // channels that exist before and after.
        const uint32_t keep = oldCount < vertexCount ? oldCount : vertexCount;
        ConvertVertexChannels(keep, oldMask & m_CurrentChannels, oldStreams, oldChannels, oldData, m_Streams, m_Channels, m_Data);
    }
    // The old buffer is the conversion's source, so it cannot be released earlier. A wrapped array
    // stays with its owner.
    if (ownedOld)
        FreeWithLabel(oldData, kMemVertexData);
    return false;
}

// Clears from each stream's end to the next one's start. With streams at 0 to 59 and 64 to 103,
// that is bytes 60 to 63, then 104 to 119 after the last. The offsets must ascend, or the unsigned
// length would wrap; BuildLayout places them that way.
void VertexData::ZeroStreamGaps()
{
    // Streams lie in order.
    size_t end = 0;
    for (const StreamInfo& info : m_Streams)
    {
        if (info.channelMask == 0)
            continue;
        std::memset(m_Data + end, 0, info.offset - end);
        end = info.offset + size_t(info.stride) * m_VertexCount;
    }
    std::memset(m_Data + end, 0, m_DataSize + kVertexBufferPadding - end);
}

void VertexData::ZeroVerticesButChannels(uint32_t skipChannels, uint32_t first, uint32_t count)
{
    for (const StreamInfo& info : m_Streams)
    {
        if (info.channelMask == 0)
            continue;
        uint8_t* base = m_Data + info.offset + size_t(info.stride) * first;
        const uint32_t zeroed = info.channelMask & ~skipChannels;
        // A stream with no skipped channel is one contiguous clear. Otherwise its other channels
        // are cleared one by one, which misses no bytes because BuildLayout leaves no gaps inside
        // a vertex.
        if (zeroed == info.channelMask)
            std::memset(base, 0, size_t(info.stride) * count);
        else
            for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
                if ((zeroed & (1u << channel)) != 0)
                    ZeroChannelElements(base + m_Channels.channels[channel].offset, info.stride, m_Channels.channels[channel].GetElementSize(), count);
    }
}

void VertexData::ZeroAllButChannels(uint32_t skipChannels)
{
    ZeroStreamGaps();
    ZeroVerticesButChannels(skipChannels, 0, m_VertexCount);
}

void VertexData::FillFreshBuffer(int32_t channel, const uint8_t* values, FreshFillObserver* observer)
{
    // Gaps and spare bytes belong to no vertex, so the block loop would not reach them.
    ZeroStreamGaps();
    const ChannelDataAndStride dest = GetChannelDataAndStride(channel);
    const uint32_t size = m_Channels.channels[channel].GetElementSize();
    // A channel sharing its stream is copied over rows zeroed whole: one
    // contiguous clear of the block costs less than strided stores around
    // the channel, and the block is still in the first-level cache when the
    // channel is copied over it. A channel alone in its stream is not
    // cleared first.
    const uint32_t zeroSkip = m_Streams[m_Channels.channels[channel].stream].channelMask == (1u << channel) ? 1u << channel : 0;
    for (uint32_t first = 0; first < m_VertexCount; first += kFreshFillBlockVertices)
    {
        // The last block takes the remainder: 600 vertices give blocks of 256, 256 and 88.
        const uint32_t count = std::min(kFreshFillBlockVertices, m_VertexCount - first);
        // Clearing has to come before the copy, since with a shared stream it covers the channel's
        // own bytes too. The observer is called after both, so it sees complete vertices.
        ZeroVerticesButChannels(zeroSkip, first, count);
        CopyChannelElements(dest.data + size_t(dest.stride) * first, dest.stride, values + size_t(size) * first, size, count);
        if (observer != nullptr)
            observer->BlockWritten(first, count);
    }
}

// Exchanges pointers and layout without copying vertex bytes. The ownership flag has to travel
// with its pointer, or an outside array could be freed and an owned buffer leaked.
void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    std::swap(m_Label, other.m_Label);
    std::swap(m_PlainFloatLayout, other.m_PlainFloatLayout);
    std::swap(m_OwnsData, other.m_OwnsData);
}

void VertexData::WrapChannelArray(void* data, uint32_t vertexCount, int32_t channel, uint8_t format, uint8_t dimension)
{
    FreeData();
    ResetLayout();
    ChannelInfo& info = m_Channels.channels[channel];
    info = ChannelInfo{ 0, 0, format, dimension };
    m_CurrentChannels = 1u << channel;
    m_VertexCount = vertexCount;
    // The array must be tightly packed, since the stride is the element size. Stream 0 at offset 0
    // holds the sole channel.
    m_Streams[0] = StreamInfo{ m_CurrentChannels, 0, uint8_t(info.GetElementSize()) };
    m_VertexSize = info.GetElementSize();
    m_DataSize = m_VertexSize * vertexCount;
    m_Data = static_cast<uint8_t*>(data);
    // Keeps FreeData from releasing the caller's array, which must outlive the view. A later
    // Resize to a nonzero count moves the record to a buffer of its own.
    m_OwnsData = false;
    UpdatePlainFloatFlag();
}

// Absent channels come out with zero format and dimension. Together with the stream masks, this is
// what BuildLayout needs to reproduce the layout.
void VertexData::GetChannelFormats(ChannelFormat formatsOut[kVertexChannelCount]) const
{
    for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
        formatsOut[channel] = ChannelFormat{ m_Channels.channels[channel].format, m_Channels.channels[channel].dimension };
}

void VertexData::GetStreamChannelMasks(uint32_t masksOut[kVertexStreamCount]) const
{
    for (int32_t stream = 0; stream < kVertexStreamCount; ++stream)
        masksOut[stream] = m_Streams[stream].channelMask;
}

ChannelDataAndStride VertexData::GetChannelDataAndStride(int32_t channel, uint32_t firstVertex) const
{
    const ChannelInfo& info = m_Channels.channels[channel];
    if (!info.IsValid() || m_Data == nullptr)
        return { nullptr, 1 };
    const StreamInfo& stream = m_Streams[info.stream];
    // firstVertex is not checked against the count; GetChannelIteratorEnd passes the count itself
    // to get the end address. The size_t product keeps large offsets from wrapping.
    return { m_Data + stream.offset + info.offset + size_t(firstVertex) * stream.stride, stream.stride };
}

void VertexData::FillDefaultValues(uint32_t firstVertex, uint32_t count, uint32_t channelMask)
{
    if (m_Data == nullptr || firstVertex >= m_VertexCount)
        return;
    // Subtracting avoids the overflow that firstVertex + count could have, and the test above
    // keeps the difference positive. With 100 vertices, first 90 and count 50 become 10 vertices.
    if (count > m_VertexCount - firstVertex)
        count = m_VertexCount - firstVertex;
    for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
    {
        const ChannelInfo& info = m_Channels.channels[channel];
        if ((channelMask & (1u << channel)) == 0 || !info.IsValid())
            continue;
        // One element's default, built once: colours are opaque white in
        // their own format (1.0, half 1.0, 255, 127), the rest zero.
        uint8_t element[16] = {};
        if (channel == kVertexChannelColor)
        {
            for (uint32_t component = 0; component < info.dimension; ++component)
            {
                switch (info.format)
                {
                case kChannelFormatFloat32: { const float one = 1.0f; std::memcpy(element + component * 4, &one, 4); break; }
                case kChannelFormatFloat16: { const uint16_t one = 0x3C00; std::memcpy(element + component * 2, &one, 2); break; }
                case kChannelFormatUNorm8: element[component] = 255; break;
                case kChannelFormatSNorm8: element[component] = 127; break;
                default: std::memset(element + component * 4, 0xFF, 4); break;
                }
            }
        }
        ChannelDataAndStride view = GetChannelDataAndStride(channel, firstVertex);
        const uint32_t size = info.GetElementSize();
        for (uint32_t vertex = 0; vertex < count; ++vertex, view.data += view.stride)
            std::memcpy(view.data, element, size);
    }
}

// Reverses bytes in place using a layout that is itself in native order, so running it twice
// restores the buffer. Only float and half components are swapped; single-byte ones have no order
// to change.
void VertexData::SwapEndianness()
{
    if (m_Data == nullptr)
        return;
    for (int32_t stream = 0; stream < kVertexStreamCount; ++stream)
    {
        const StreamInfo& info = m_Streams[stream];
        if (info.stride == 0 || m_VertexCount == 0)
            continue;
        uint8_t* vertex = m_Data + info.offset;
        for (uint32_t index = 0; index < m_VertexCount; ++index, vertex += info.stride)
        {
            // Summing element sizes in ascending channel order arrives at the offsets BuildLayout
            // assigned, because it packs in that same order.
            uint32_t position = 0;
            for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
            {
                if ((info.channelMask & (1u << channel)) == 0)
                    continue;
                const ChannelInfo& record = m_Channels.channels[channel];
                for (uint32_t component = 0; component < record.dimension; ++component)
                {
                    if (record.format == kChannelFormatFloat32)
                    {
                        uint32_t word;
                        std::memcpy(&word, vertex + position + component * 4, 4);
                        // For instance, 1.0f stored as 0x3F800000 becomes 0x0000803F.
                        word = __builtin_bswap32(word);
                        std::memcpy(vertex + position + component * 4, &word, 4);
                    }
                    else if (record.format == kChannelFormatFloat16)
                    {
                        uint16_t word;
                        std::memcpy(&word, vertex + position + component * 2, 2);
                        word = __builtin_bswap16(word);
                        std::memcpy(vertex + position + component * 2, &word, 2);
                    }
                }
                position += record.GetElementSize();
            }
        }
    }
}

// The destination must already have its layout and buffer, as nothing is allocated here.
// vertexCount may not exceed either side's count, and a null buffer on either side makes the call
// do nothing.
void CopyVertexDataChannels(uint32_t vertexCount, uint32_t channelMask, const VertexData& source, VertexData& dest)
{
    StreamInfo sourceStreams[kVertexStreamCount];
    StreamInfo destStreams[kVertexStreamCount];
    for (int32_t stream = 0; stream < kVertexStreamCount; ++stream)
    {
        sourceStreams[stream] = source.GetStream(stream);
        destStreams[stream] = dest.GetStream(stream);
    }
    ConvertVertexChannels(vertexCount, channelMask, sourceStreams, source.GetChannels(), source.GetDataPtr(), destStreams, dest.GetChannels(), dest.GetDataPtr());
}
