/*
 * Holds the shared tables of vertex formats and packs channels one after another into a single
 * stream. Sizes and offsets come from one rule: walk the channels in ascending index, place each
 * present one at the running total, then add its component size times its dimension. The two
 * layout builders share one packing routine and differ only in where a channel's format comes
 * from.
 */
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include <cstring>

// Indexed by VertexChannelFormat, so the order of the entries must follow that enum.
const uint8_t kVertexChannelFormatSizes[kChannelFormatCount] = { 4, 2, 1, 1, 4 };

const ChannelFormat kDefaultChannelFormats[kVertexChannelCount] = {
    { kChannelFormatFloat32, 3 }, { kChannelFormatFloat32, 3 }, { kChannelFormatUNorm8, 4 }, { kChannelFormatFloat32, 2 },
    { kChannelFormatFloat32, 2 }, { kChannelFormatFloat32, 2 }, { kChannelFormatFloat32, 2 }, { kChannelFormatFloat32, 4 },
};

const uint32_t kDefaultStreamMasks[kVertexStreamCount] = { kAllVertexChannelsMask, 0, 0, 0 };

const char* GetVertexChannelName(int32_t channel)
{
    static const char* const kNames[kVertexChannelCount] = { "vertices", "normals", "colors", "uv", "uv2", "uv3", "uv4", "tangents" };
    return channel >= 0 && channel < kVertexChannelCount ? kNames[channel] : "";
}

// Absent channels' bytes take part too, so a layout should start zeroed: leftovers in an unused
// entry make two otherwise equal layouts differ.
bool ChannelLayoutLess(const ChannelLayout& a, const ChannelLayout& b)
{
    return std::memcmp(&a, &b, sizeof(ChannelLayout)) < 0;
}

// With the default formats, mask 0x7 gives offsets 0, 12 and 24 and returns 28. Entries of
// offsetsOut for absent channels are not written.
uint32_t CalculateVertexSize(int32_t channelMask, const ChannelFormat formats[kVertexChannelCount], uint32_t* offsetsOut)
{
    if (channelMask <= 0)
        return 0;
    uint32_t size = 0;
    for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if ((channelMask & (1 << channel)) == 0)
            continue;
        if (offsetsOut != nullptr)
            offsetsOut[channel] = size;
        size += uint32_t(kVertexChannelFormatSizes[formats[channel].format]) * formats[channel].dimension;
    }
    return size;
}

namespace
{
uint32_t PlaceInterleaved(uint32_t channelMask, uint32_t givenMask, const ChannelFormat* givenFormats, const ChannelFormat* otherFormats, ChannelLayout& layoutOut)
{
    uint32_t stride = 0;
    for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if ((channelMask & (1u << channel)) == 0)
            continue;
        const ChannelFormat& format = (givenMask & (1u << channel)) != 0 ? givenFormats[channel] : otherFormats[channel];
        // The offset is kept in one byte. With dimensions up to 4 a channel takes at most 16
        // bytes, so the last of eight starts at 112 at the latest.
        layoutOut.channels[channel] = { 0, uint8_t(stride), format.format, format.dimension };
        stride += uint32_t(kVertexChannelFormatSizes[format.format]) * format.dimension;
    }
    return stride;
}
}

uint32_t BuildInterleavedChannelLayout(uint32_t channelMask, const ChannelFormat formats[kVertexChannelCount], ChannelLayout& layoutOut)
{
    return PlaceInterleaved(channelMask, channelMask, formats, formats, layoutOut);
}

uint32_t BuildInterleavedChannelLayoutWithDefaults(uint32_t givenMask, const ChannelFormat givenFormats[kVertexChannelCount], uint32_t extraMask, const ChannelFormat defaultFormats[kVertexChannelCount], ChannelLayout& layoutOut)
{
    // A channel in both masks takes its given format.
    return PlaceInterleaved(givenMask | extraMask, givenMask, givenFormats, defaultFormats, layoutOut);
}
