// Moving channels between two vertex layouts, converting element formats
// where the two sides differ.
#include <cmath>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Half.h"
#include "Runtime/Graphics/Mesh/VertexData.h"

namespace
{
float ReadComponent(const uint8_t* element, uint8_t format, uint32_t component)
{
    switch (format)
    {
    case kChannelFormatFloat16: { uint16_t value; std::memcpy(&value, element + component * 2, 2); return half::ToFloat(value); }
    case kChannelFormatUNorm8: return float(element[component]) / 255.0f;
    case kChannelFormatSNorm8: return float(int8_t(element[component])) * (1.0f / 127.0f);
    default: { float value; std::memcpy(&value, element + component * 4, 4); return value; }
    }
}

void WriteComponent(uint8_t* element, uint8_t format, uint32_t component, float value)
{
    switch (format)
    {
    case kChannelFormatFloat16:
    {
        const uint16_t bits = HalfConversion::FloatToHalf(value);
        std::memcpy(element + component * 2, &bits, 2);
        break;
    }
    case kChannelFormatUNorm8:
    {
        const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
        element[component] = uint8_t(clamped * 255.0f + 0.5f);
        break;
    }
    case kChannelFormatSNorm8:
    {
        const float clamped = value > -1.0f ? (value < 1.0f ? value : 1.0f) : -1.0f;
        element[component] = uint8_t(int8_t(std::floor(clamped * 127.0f + 0.5f)));
        break;
    }
    default:
        std::memcpy(element + component * 4, &value, 4);
        break;
    }
}

// Floats widen from every narrower format; floats narrow to half and bytes.
bool IsSupportedConversion(uint8_t from, uint8_t to)
{
    if (to == kChannelFormatFloat32)
        return from == kChannelFormatFloat16 || from == kChannelFormatUNorm8 || from == kChannelFormatSNorm8;
    return from == kChannelFormatFloat32 && (to == kChannelFormatFloat16 || to == kChannelFormatUNorm8 || to == kChannelFormatSNorm8);
}

// The fourth component of a widened position: one in the target format.
void WriteOne(uint8_t* element, uint8_t format, uint32_t component)
{
    switch (format)
    {
    case kChannelFormatUNorm8: element[component] = 255; break;
    case kChannelFormatSNorm8: element[component] = 127; break;
    default: WriteComponent(element, format, component, 1.0f); break;
    }
}
}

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
        const uint8_t* source = sourceData + fromStream.offset + from.offset;
        uint8_t* dest = destData + toStream.offset + to.offset;
        const uint32_t fromSize = from.GetElementSize();
        const uint32_t toSize = to.GetElementSize();
        if (from.format == to.format)
        {
            const uint32_t copied = fromSize < toSize ? fromSize : toSize;
            for (uint32_t vertex = 0; vertex < vertexCount; ++vertex, source += fromStream.stride, dest += toStream.stride)
            {
                std::memcpy(dest, source, copied);
                std::memset(dest + copied, 0, toSize - copied);
            }
            continue;
        }
        if (!IsSupportedConversion(from.format, to.format))
        {
            ErrorString("Unsupported conversion of vertex formats");
            continue;
        }
        const uint32_t shared = from.dimension < to.dimension ? from.dimension : to.dimension;
        for (uint32_t vertex = 0; vertex < vertexCount; ++vertex, source += fromStream.stride, dest += toStream.stride)
        {
            uint32_t component = 0;
            for (; component < shared; ++component)
                WriteComponent(dest, to.format, component, ReadComponent(source, from.format, component));
            for (; component < to.dimension; ++component)
            {
                if (channel == kVertexChannelVertex && component == 3)
                    WriteOne(dest, to.format, component);
                else
                    std::memset(dest + component * kVertexChannelFormatSizes[to.format], 0, kVertexChannelFormatSizes[to.format]);
            }
        }
    }
}
