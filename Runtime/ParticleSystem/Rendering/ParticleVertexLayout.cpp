/*
 * Turns a stream list into vertex channel declarations, a stride and a hash. AppliedList first
 * settles which list applies, then one pass over it declares the fixed channels and packs the
 * remaining streams as floats into texture coordinates. Without custom streams, a given mesh then
 * adds its own texture-coordinate channels on top. The hash and the record stride are filled in
 * for custom lists only.
 */
#include "Runtime/ParticleSystem/Rendering/ParticleVertexLayout.h"

#include <algorithm>
#include <cstring>
#include <xxhash.h>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
    constexpr uint32_t kStreamListHashSeed = 0x8F37154Bu;

    void Declare(ParticleVertexLayout& out, int32_t channel, uint8_t format, uint32_t dimension)
    {
        out.channelMask |= 1u << channel;
        out.formats[channel] = ChannelFormat{ format, uint8_t(dimension) };
    }

    // The list the layout is made of, terminated.
    void AppliedList(const uint8_t* customList, bool custom, const ParticleMeshChannels* mesh, uint8_t (&list)[kMaxVertexStreams + 1])
    {
        // Filling the whole array first terminates the list and gives the unused tail fixed bytes,
        // which the hash relies on because it covers the entire array.
        std::fill(list, list + kMaxVertexStreams + 1, uint8_t(StreamEnd));
        if (custom)
        {
            // Stops one short of the array's size, so the last slot stays StreamEnd even for a
            // full list.
            for (uint32_t n = 0; n < kMaxVertexStreams && customList[n] != StreamEnd; ++n)
                list[n] = customList[n];
            return;
        }
        uint32_t n = 0;
        list[n++] = StreamPosition;
        if (mesh == nullptr || mesh->hasNormals)
            list[n++] = StreamNormal;
        list[n++] = StreamColor;
        if (mesh == nullptr)
            list[n++] = StreamUV;
        else if (mesh->hasTangents)
            list[n++] = StreamTangent;
    }
}

void BuildParticleVertexLayout(const uint8_t* customList, bool custom, const ParticleMeshChannels* mesh, ParticleVertexLayout& out)
{
    // The reset matters because Declare only adds bits to channelMask; a reused layout would keep
    // its old channels.
    out = ParticleVertexLayout{};
    AppliedList(customList, custom, custom ? nullptr : mesh, out.streams);
    uint32_t fixedBytes = 0, packedFloats = 0, used = 0;
    int32_t channel = kVertexChannelTexCoord0;
    for (uint32_t n = 0; n < kMaxVertexStreams && out.streams[n] != StreamEnd; ++n)
    {
        const uint32_t code = out.streams[n];
        // A skipped code adds no bytes but stays in out.streams, so it still counts in the hash.
        if (code > StreamEnd)
        {
            ErrorString(Format("Unexpected Particle System vertex stream (%d)", int(code)).c_str());
            continue;
        }
        const uint32_t bytes = GetParticleVertexStreamSize(code);
        switch (code)
        {
            case StreamPosition: Declare(out, kVertexChannelVertex, kChannelFormatFloat32, 3); fixedBytes += bytes; continue;
            case StreamNormal: Declare(out, kVertexChannelNormal, kChannelFormatFloat32, 3); fixedBytes += bytes; continue;
            case StreamTangent: Declare(out, kVertexChannelTangent, kChannelFormatFloat32, 4); fixedBytes += bytes; continue;
            case StreamColor: Declare(out, kVertexChannelColor, kChannelFormatUNorm8, 4); fixedBytes += bytes; continue;
            default: break;
        }
        // Only the UV streams count here; other packed streams, such as sizes, take
        // texture-coordinate space without raising the count.
        if (code >= StreamUV && code <= StreamUV4)
            ++out.texCoordStreams;
        const uint32_t floats = bytes / 4;
        packedFloats += floats;
        // used holds the floats waiting in the current channel. Two 3-float streams make 3, then
        // 6: channel 0 is declared four wide and 2 floats remain for channel 1.
        used += floats;
        // A full channel is declared four wide and the rest spills into the
        // next; past the fourth every channel lands on channel 3.
        while (used >= 4)
        {
            Declare(out, channel, kChannelFormatFloat32, 4);
            channel = std::min<int32_t>(channel + 1, kVertexChannelTexCoord3);
            used -= 4;
        }
    }
    // Declares the last, partly filled channel; when the floats end exactly on a channel boundary
    // there is nothing left to declare.
    if (used > 0)
        Declare(out, channel, kChannelFormatFloat32, used);
    uint32_t stride = fixedBytes + 4 * packedFloats;
    out.texCoordBytes = uint16_t(4 * packedFloats);
    // The list made for a mesh holds no packed stream, so texCoordBytes is still 0 here and can be
    // assigned outright.
    if (!custom && mesh != nullptr)
    {
        // Channel 1 is four wide: the animated sheet's blend and frame.
        const uint32_t n = std::min<uint32_t>(mesh->texCoordChannels, 4);
        for (uint32_t j = 0; j < n; ++j)
            Declare(out, kVertexChannelTexCoord0 + int32_t(j), kChannelFormatFloat32, j == 1 ? 4 : 2);
        // Two floats per channel, and 8 more bytes for the wider channel 1 once it exists: n = 1
        // gives 8, n = 2 gives 24.
        const uint32_t bytes = 8 * n + (n > 1 ? 8 : 0);
        stride += bytes;
        out.texCoordBytes = uint16_t(bytes);
        out.texCoordStreams = uint16_t(n);
    }
    out.stride = uint16_t(stride);
    out.recordStride = custom ? GetParticleStreamRecordStride(out.streams) : 0u;
    out.hash = custom ? XXH32(out.streams, sizeof(out.streams), kStreamListHashSeed) : 0u;
}
