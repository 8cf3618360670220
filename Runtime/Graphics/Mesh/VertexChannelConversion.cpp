// Moving channels between two vertex layouts, converting element formats
// where the two sides differ.
#include <cmath>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Half.h"
#include "Runtime/Core/Math/HalfElements.h"
#include "Runtime/Graphics/Mesh/VertexData.h"

namespace
{
// Returns one component as a float whatever its stored format, so ConvertChannel needs one read
// and one write per component. A Format matching none of the three tests is read as a 32-bit
// float, so a format of another size needs its own branch here and in WriteComponent.
template<uint8_t Format>
float ReadComponent(const uint8_t* element, uint32_t component)
{
    if constexpr (Format == kChannelFormatFloat16)
    {
        uint16_t value;
        // The copy through memcpy works at an address that is not aligned for the type, which
        // interleaved channels can produce.
        std::memcpy(&value, element + component * 2, 2);
        return half::ToFloat(value);
    }
    else if constexpr (Format == kChannelFormatUNorm8)
        return float(element[component]) / 255.0f;
    else if constexpr (Format == kChannelFormatSNorm8)
        return float(int8_t(element[component])) * (1.0f / 127.0f);
    else
    {
        float value;
        std::memcpy(&value, element + component * 4, 4);
        return value;
    }
}

template<uint8_t Format>
void WriteComponent(uint8_t* element, uint32_t component, float value)
{
    if constexpr (Format == kChannelFormatFloat16)
    {
        const uint16_t bits = HalfConversion::FloatToHalf(value);
        std::memcpy(element + component * 2, &bits, 2);
    }
    else if constexpr (Format == kChannelFormatUNorm8)
    {
        // The clamp comes before the cast because converting a float outside the integer's range
        // is undefined. NaN fails the first comparison and becomes 0. Adding 0.5 rounds to
        // nearest: 0.5 gives 127.5 + 0.5 = 128.
        const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
        element[component] = uint8_t(clamped * 255.0f + 0.5f);
    }
    else if constexpr (Format == kChannelFormatSNorm8)
    {
        const float clamped = value > -1.0f ? (value < 1.0f ? value : 1.0f) : -1.0f;
        // A bare cast would truncate toward zero and misround negatives: -1.0 gives -127 + 0.5 =
        // -126.5, which floor takes to -127 but a cast to -126. NaN ends up at -127 through the
        // clamp.
        element[component] = uint8_t(int8_t(std::floor(clamped * 127.0f + 0.5f)));
    }
    else
        std::memcpy(element + component * 4, &value, 4);
}

// The fourth component of a widened position: one in the target format.
template<uint8_t Format>
void WriteOne(uint8_t* element, uint32_t component)
{
    if constexpr (Format == kChannelFormatUNorm8)
        element[component] = 255;
    else if constexpr (Format == kChannelFormatSNorm8)
        element[component] = 127;
    else
        WriteComponent<Format>(element, component, 1.0f);
}

// One channel as seen from both layouts. The pointers address the channel in vertex 0, strides are
// in bytes and dimensions in components. The struct gives all converters one signature, whatever
// their formats.
struct ChannelWalk
{
    const uint8_t* source;
    uint32_t sourceStride;
    uint32_t sourceDimension;
    uint8_t* dest;
    uint32_t destStride;
    uint32_t destDimension;
    bool isPosition;
};

// One channel of vertexCount vertices from one format into another; the
// format dispatch happens once per channel, not per component.
template<uint8_t From, uint8_t To>
void ConvertChannel(const ChannelWalk& walk, uint32_t vertexCount)
{
    // Components present on both sides are converted, extra source components are dropped and
    // extra destination components are filled. Three floats into four halves give shared = 3,
    // leaving component 3 to fill.
    const uint32_t shared = walk.sourceDimension < walk.destDimension ? walk.sourceDimension : walk.destDimension;
    uint32_t first = 0;
    if constexpr (From == kChannelFormatFloat32 && To == kChannelFormatFloat16)
    {
        // Narrowing to halves runs in bulk, on the processor's conversion
        // instructions where it has them; the loop below only fills the rest.
        HalfConversion::FloatElementsToHalves(walk.source, walk.sourceStride, walk.dest, walk.destStride, shared, vertexCount);
        first = shared;
        // With no components to fill, the bulk pass has done the whole channel. Otherwise the loop
        // starts at first, past the components already written.
        if (first == walk.destDimension)
            return;
    }
    const uint8_t* source = walk.source;
    uint8_t* dest = walk.dest;
    for (uint32_t vertex = 0; vertex < vertexCount; ++vertex, source += walk.sourceStride, dest += walk.destStride)
    {
        uint32_t component = first;
        for (; component < shared; ++component)
            WriteComponent<To>(dest, component, ReadComponent<From>(source, component));
        for (; component < walk.destDimension; ++component)
        {
            // A position takes part in matrix transforms as (x, y, z, 1), and a zero there would
            // cancel translation. Other channels, and a missing z, get zero.
            if (walk.isPosition && component == 3)
                WriteOne<To>(dest, component);
            else
                std::memset(dest + component * kVertexChannelFormatSizes[To], 0, kVertexChannelFormatSizes[To]);
        }
    }
}

// Whole elements of a fixed size: the copy becomes word moves.
template<uint32_t Size>
void CopyElements(const uint8_t* source, uint32_t sourceStride, uint8_t* dest, uint32_t destStride, uint32_t vertexCount)
{
    for (uint32_t vertex = 0; vertex < vertexCount; ++vertex, source += sourceStride, dest += destStride)
        std::memcpy(dest, source, Size);
}

// Same format: min(source, destination) bytes per vertex, the rest of the
// destination element zeroed.
void CopySameFormat(const uint8_t* source, uint32_t sourceStride, uint32_t sourceSize, uint8_t* dest, uint32_t destStride, uint32_t destSize, uint32_t vertexCount)
{
    // Equal sizes outside these four fall through to the general loop, where the memset then has
    // length zero.
    if (sourceSize == destSize)
    {
        switch (destSize)
        {
        case 4: CopyElements<4>(source, sourceStride, dest, destStride, vertexCount); return;
        case 8: CopyElements<8>(source, sourceStride, dest, destStride, vertexCount); return;
        case 12: CopyElements<12>(source, sourceStride, dest, destStride, vertexCount); return;
        case 16: CopyElements<16>(source, sourceStride, dest, destStride, vertexCount); return;
        default: break;
        }
    }
    // The smaller size keeps the read and the write inside their own elements: 8 bytes into 12
    // copies 8 and zeroes 4, while 12 into 8 copies just 8.
    const uint32_t copied = sourceSize < destSize ? sourceSize : destSize;
    for (uint32_t vertex = 0; vertex < vertexCount; ++vertex, source += sourceStride, dest += destStride)
    {
        std::memcpy(dest, source, copied);
        std::memset(dest + copied, 0, destSize - copied);
    }
}

typedef void (*ChannelConverter)(const ChannelWalk& walk, uint32_t vertexCount);

// Floats widen from every narrower format; floats narrow to half and bytes.
// Any other pair has no converter.
ChannelConverter FindConverter(uint8_t from, uint8_t to)
{
    // Equal formats have no entry, float to float included, because ConvertVertexChannels copies
    // those before it looks for a converter.
    if (to == kChannelFormatFloat32)
    {
        switch (from)
        {
        case kChannelFormatFloat16: return &ConvertChannel<kChannelFormatFloat16, kChannelFormatFloat32>;
        case kChannelFormatUNorm8: return &ConvertChannel<kChannelFormatUNorm8, kChannelFormatFloat32>;
        case kChannelFormatSNorm8: return &ConvertChannel<kChannelFormatSNorm8, kChannelFormatFloat32>;
        default: return nullptr;
        }
    }
    if (from != kChannelFormatFloat32)
        return nullptr;
    switch (to)
    {
    case kChannelFormatFloat16: return &ConvertChannel<kChannelFormatFloat32, kChannelFormatFloat16>;
    case kChannelFormatUNorm8: return &ConvertChannel<kChannelFormatFloat32, kChannelFormatUNorm8>;
    case kChannelFormatSNorm8: return &ConvertChannel<kChannelFormatFloat32, kChannelFormatSNorm8>;
    default: return nullptr;
    }
}
}

// Handles each masked channel on its own, so channels may change stream, offset, format and
// dimension at once. Both buffers must hold vertexCount vertices and must not overlap, as the
// copies use memcpy. Resize passes just the channels that exist in both layouts.
void ConvertVertexChannels(uint32_t vertexCount, uint32_t channelMask, const StreamInfo sourceStreams[kVertexStreamCount], const ChannelLayout& sourceChannels, const uint8_t* sourceData, const StreamInfo destStreams[kVertexStreamCount], const ChannelLayout& destChannels, uint8_t* destData)
{
    if (sourceData == nullptr || destData == nullptr)
        return;
    for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if ((channelMask & (1u << channel)) == 0)
            continue;
        const ChannelInfo& from = sourceChannels.channels[channel];
        const ChannelInfo& to = destChannels.channels[channel];
        const StreamInfo& fromStream = sourceStreams[from.stream];
        const StreamInfo& toStream = destStreams[to.stream];
        // A channel's first element lies at its stream's start plus its offset within the vertex;
        // from there the stream's stride leads to the next vertex.
        const uint8_t* source = sourceData + fromStream.offset + from.offset;
        uint8_t* dest = destData + toStream.offset + to.offset;
        if (from.format == to.format)
        {
            CopySameFormat(source, fromStream.stride, from.GetElementSize(), dest, toStream.stride, to.GetElementSize(), vertexCount);
            continue;
        }
        const ChannelConverter convert = FindConverter(from.format, to.format);
        if (convert == nullptr)
        {
            // The channel's destination bytes stay as they were and the remaining channels are
            // still handled. After Resize those bytes are zero, since its new buffer starts
            // cleared.
            ErrorString("Unsupported conversion of vertex formats");
            continue;
        }
        convert(ChannelWalk{ source, fromStream.stride, from.dimension, dest, toStream.stride, to.dimension, channel == kVertexChannelVertex }, vertexCount);
    }
}
