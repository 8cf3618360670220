// The serialized form of VertexData: channel mask, vertex count, the channel
// list and the raw bytes. The layout is always recomputed from the stored
// channels; stored offsets are never trusted.
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

namespace
{
// Every field carries meta flag 1.
constexpr uint32_t kVertexDataFieldFlags = 1;
}

template<>
struct SerializeTraits<ChannelInfo> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const ChannelInfo*) { return ChannelInfo::GetTypeString(); }
    template<class TransferFunction>
    static void Transfer(ChannelInfo& data, TransferFunction& transfer) { data.Transfer(transfer); }
};

bool VertexData::ApplyStoredChannels(const ChannelInfo* stored, size_t storedCount)
{
    ChannelLayout channels = {};
    switch (storedCount)
    {
    case kVertexChannelCount:
        std::memcpy(&channels, stored, sizeof(channels));
        break;
    case 6:
        // Older six-channel data: vertex, normal, colour, uv, uv2, tangent.
        std::memcpy(&channels, stored, 5 * sizeof(ChannelInfo));
        channels.channels[kVertexChannelTangent] = stored[5];
        if (channels.channels[kVertexChannelColor].format == kChannelFormatUNorm8)
            channels.channels[kVertexChannelColor].dimension = 4;
        break;
    case 0:
        // The oldest data has no list: its bit 5 was the tangent.
        m_CurrentChannels = (m_CurrentChannels & 0x1Fu) | ((m_CurrentChannels & 0x20u) != 0 ? 0x80u : 0u);
        break;
    default:
        // Nothing of the list can be trusted: the record ends empty.
        ErrorString("Unknown shader channel count");
        m_CurrentChannels = 0;
        return false;
    }

    uint32_t present = 0;
    uint32_t streams[kVertexStreamCount] = {};
    ChannelFormat formats[kVertexChannelCount];
    for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
    {
        const ChannelInfo& info = channels.channels[channel];
        formats[channel] = ChannelFormat{ info.format, info.dimension };
        if (!info.IsValid())
            continue;
        // Streams, formats and dimensions beyond what a layout can hold
        // would index past the size table and overflow the stride.
        if (info.stream >= kVertexStreamCount || info.format >= kChannelFormatCount || info.dimension > 4)
        {
            ErrorString("Corrupt vertex data: a channel names a stream, format or dimension out of range");
            return false;
        }
        present |= 1u << channel;
        streams[info.stream] |= 1u << channel;
    }
    if (present != 0)
        BuildLayout(m_VertexCount, present, ~present, streams, formats);
    else
        BuildLayout(m_VertexCount, m_CurrentChannels, 0, kDefaultStreamMasks, kDefaultChannelFormats);
    return true;
}

template<class TransferFunction>
void VertexData::ReadStoredBytes(TransferFunction& transfer, bool layoutValid)
{
    // A record without the field (cut off before it, or a stored type
    // without it) stores no bytes: its count reads as 0. Vertices are only
    // ever backed by bytes present in the data, so such a record may hold no
    // vertices; a layout that needs bytes is refused, never made up in
    // zeros at whatever size the stored vertex count asks.
    uint32_t byteCount = 0;
    transfer.TransferTypelessSize(byteCount, "m_DataSize", kVertexDataFieldFlags);
    FreeData();
    if (!layoutValid || byteCount != m_DataSize)
    {
        if (layoutValid)
            ErrorString("Corrupt vertex data: the stored byte count does not match the vertex layout");
        // The stored bytes are still consumed; the record stays empty.
        transfer.TransferTypelessBytes(byteCount, nullptr);
        ResetLayout();
        return;
    }
    if (byteCount != 0)
        m_Data = AllocateBuffer(m_DataSize);
    transfer.TransferTypelessBytes(byteCount, m_Data);
}

template<class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapping)
        return;
    int32_t channelMask = int32_t(m_CurrentChannels);
    transfer.Transfer(channelMask, "m_CurrentChannels", kVertexDataFieldFlags);
    transfer.Transfer(m_VertexCount, "m_VertexCount", kVertexDataFieldFlags);
    dynamic_array<ChannelInfo> channels(kMemTempAlloc);
    if constexpr (!TransferFunction::kIsReading)
    {
        channels.resize_uninitialized(kVertexChannelCount);
        std::memcpy(channels.data(), m_Channels.channels, sizeof(m_Channels));
    }
    transfer.Transfer(channels, "m_Channels", kVertexDataFieldFlags);
    if constexpr (TransferFunction::kIsReading)
    {
        m_CurrentChannels = uint32_t(channelMask);
        const bool layoutValid = ApplyStoredChannels(channels.data(), channels.size());
        ReadStoredBytes(transfer, layoutValid);
    }
    else
    {
        uint32_t byteCount = m_Data != nullptr ? uint32_t(m_DataSize) : 0;
        transfer.TransferTypelessSize(byteCount, "m_DataSize", kVertexDataFieldFlags);
        transfer.TransferTypelessBytes(byteCount, m_Data);
    }
}

INSTANTIATE_TEMPLATE_TRANSFER(VertexData)
