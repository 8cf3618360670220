/*
 * Decides which sub-meshes may join a dynamic batch, describes and fills the packed vertices of
 * such a batch on the CPU, and separately merges the index ranges of static groups. The dynamic
 * side hangs on one channel mask: BuildDynamicBatchLayout and TransformMeshVertices both take the
 * colour and texture-coordinate block from RequestedExtraBlock, so the layout matches the written
 * bytes only if both get the same mask and source layout. The functions keep no state of their own
 * between calls.
 */
#include "Runtime/Graphics/Mesh/Batching/MeshBatching.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "Runtime/Core/Math/Kernels/VectorKernels.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Graphics/Mesh/Batching/TransformVertices.h"

namespace
{
// These values serve both as bit numbers in a channel mask and as indices into
// ChannelLayout::channels.
enum : uint32_t
{
    kBatchPositionChannel = 0,
    kBatchNormalChannel = 1,
    kBatchFirstExtraChannel = 2,
    kBatchLastExtraChannel = 6,
    kBatchTangentChannel = 7,
    // Colour and texture coordinates 0-3.
    kBatchExtraChannelsMask = 0x7Cu
};

// The bytes from the lowest requested colour or texture coordinate to the
// end of the highest; end == start when none is requested.
void RequestedExtraBlock(const ChannelLayout& layout, uint32_t channelMask, uint32_t& start, uint32_t& end)
{
    // The extreme starting values let the first matching channel replace both. Colour at byte 24
    // with 4 bytes and a coordinate at 28 with 8 bytes give the block 24 to 36.
    start = 0xFFFFFFFFu;
    end = 0;
    for (uint32_t channel = kBatchFirstExtraChannel; channel <= kBatchLastExtraChannel; ++channel)
    {
        const ChannelInfo& info = layout.channels[channel];
        // A requested channel that the mesh lacks adds nothing, so the mask may name more than the
        // layout holds.
        if ((channelMask & (1u << channel)) == 0 || !info.IsValid())
            continue;
        start = std::min<uint32_t>(start, info.offset);
        end = std::max<uint32_t>(end, info.offset + info.GetElementSize());
    }
    // True only when no channel matched; start then becomes 0, so that callers get 0 from end -
    // start and not a wrapped difference.
    if (end < start)
        start = end;
}

bool IsFloatChannelOrAbsent(const ChannelInfo& channel)
{
    return !channel.IsValid() || channel.format == kChannelFormatFloat32;
}
}

uint32_t FillChannelMaskGaps(uint32_t channelMask)
{
    const uint32_t extras = channelMask & kBatchExtraChannelsMask;
    // Must leave before the shifts: countr_zero of 0 is 32, and shifting a 32-bit value that far
    // is undefined.
    if (extras == 0)
        return channelMask;
    const uint32_t lowest = uint32_t(std::countr_zero(extras));
    const uint32_t highest = 31u - uint32_t(std::countl_zero(extras));
    // For the mask 0x2B the extras are bits 3 and 5: 0x3F without its low three bits is 0x38,
    // which makes the result 0x3B.
    const uint32_t span = ((2u << highest) - 1u) & ~((1u << lowest) - 1u);
    return channelMask | span;
}

bool IsDynamicBatchableLayout(const ChannelLayout& layout)
{
    if (!IsFloatChannelOrAbsent(layout.channels[kBatchPositionChannel]) || !IsFloatChannelOrAbsent(layout.channels[kBatchNormalChannel]) ||
        !IsFloatChannelOrAbsent(layout.channels[kBatchTangentChannel]))
        return false;
    // The sum starts at channel 3, so the colour's size is not counted. Two half floats give 4
    // bytes and pass; three give 6 and fail.
    uint32_t texCoordBytes = 0;
    for (uint32_t channel = 3; channel <= kBatchLastExtraChannel; ++channel)
        texCoordBytes += layout.channels[channel].IsValid() ? layout.channels[channel].GetElementSize() : 0;
    return texCoordBytes % 4 == 0;
}

bool HaveSameExtraChannels(const ChannelLayout& a, uint32_t channelMask, const ChannelLayout& b)
{
    // Offsets are not compared, so the two vertices may hold a channel in different places.
    // Position, normal and tangent bits in the mask have no effect.
    for (uint32_t channel = kBatchFirstExtraChannel; channel <= kBatchLastExtraChannel; ++channel)
    {
        if ((channelMask & (1u << channel)) == 0)
            continue;
        if (a.channels[channel].format != b.channels[channel].format || a.channels[channel].dimension != b.channels[channel].dimension)
            return false;
    }
    return true;
}

bool IsDynamicBatchEligible(uint32_t vertexCount, bool hasCpuVertices, uint32_t channelMask, bool meshAllowsBatching)
{
    if (vertexCount > kDynamicBatchMaxVertices || !hasCpuVertices)
        return false;
    // Both limits are inclusive: five channels on 180 vertices make exactly 900 and pass, on 200
    // they make 1000 and fail.
    if (uint64_t(vertexCount) * uint32_t(std::popcount(channelMask)) > kDynamicBatchMaxVertexChannels)
        return false;
    return meshAllowsBatching;
}

uint32_t DynamicBatchIndexLimitPerJob(int32_t workerCount)
{
    // The inner max keeps a worker count of zero or less from reaching the division. Four workers
    // give 8000 each; from eight upward the floor of 4000 applies.
    return std::max<uint32_t>(kDynamicBatchMaxIndices / uint32_t(std::max(workerCount, 1)), 4000u);
}

uint32_t DynamicBatchIndexCount(GfxPrimitiveType topology, uint32_t indexCount, bool firstInChunk)
{
    switch (topology)
    {
        // Triangles in a strip alternate their winding, so each mesh has to start at an even
        // position. Rounding up and adding exactly two stitching indices keeps it so: 5 indices
        // take 6 places, or 8 after another mesh.
        case kPrimitiveTriangleStrip: return ((indexCount + 1u) & ~1u) + (firstInChunk ? 0u : 2u);
        // The division comes first, so indices left over from an incomplete quad are dropped: 9
        // indices count as two quads and give 12.
        case kPrimitiveQuads: return indexCount / 4u * 6u;
        default: return indexCount;
    }
}

ChannelLayout BuildDynamicBatchLayout(const ChannelLayout& source, uint32_t channelMask, uint32_t* strideOut)
{
    ChannelLayout layout;
    // Channels that are not placed below stay zeroed and so read as absent.
    std::memset(&layout, 0, sizeof(layout));
    uint32_t offset = 0;
    // Appends a channel at the running offset and moves the offset on, so the order of the calls
    // is the order within the vertex.
    auto place = [&](uint32_t channel) {
        const ChannelInfo& info = source.channels[channel];
        if ((channelMask & (1u << channel)) == 0 || !info.IsValid())
            return;
        // Offsets are stored in 8 bits, so each must stay below 256.
        layout.channels[channel] = ChannelInfo{ 0, uint8_t(offset), info.format, info.dimension };
        offset += info.GetElementSize();
    };
    place(kBatchPositionChannel);
    place(kBatchNormalChannel);
    // The colour and texture coordinates keep their places relative to each
    // other: they are copied as one block from the lowest requested one.
    uint32_t extraStart = 0;
    uint32_t extraEnd = 0;
    RequestedExtraBlock(source, channelMask, extraStart, extraEnd);
    for (uint32_t channel = kBatchFirstExtraChannel; channel <= kBatchLastExtraChannel; ++channel)
    {
        const ChannelInfo& info = source.channels[channel];
        if ((channelMask & (1u << channel)) != 0 && info.IsValid())
            layout.channels[channel] = ChannelInfo{ 0, uint8_t(offset + info.offset - extraStart), info.format, info.dimension };
    }
    // Moves on by the whole block, including bytes between requested channels that the mask does
    // not name. With mask 0x0D, a 12-byte position and extras at 24 to 36, the extras land at 12
    // and the stride is 24.
    offset += extraEnd - extraStart;
    place(kBatchTangentChannel);
    if (strideOut != nullptr)
        *strideOut = offset;
    return layout;
}

uint32_t TransformMeshVertices(void* destination, const Matrix4x4f& matrix, const MeshVertexSource& source, uint32_t firstVertex, uint32_t vertexCount,
    uint32_t channelMask)
{
    if (vertexCount == 0)
        return 0;
    const ChannelLayout& layout = source.layout;
    const uint8_t* vertices = source.data + size_t(firstVertex) * source.stride;
    const bool normal = (channelMask & (1u << kBatchNormalChannel)) != 0 && layout.channels[kBatchNormalChannel].IsValid();
    const bool tangent = (channelMask & (1u << kBatchTangentChannel)) != 0 && layout.channels[kBatchTangentChannel].IsValid();
    // The requested colour and texture coordinates, copied as one block of
    // whole words in the source's channel order.
    uint32_t extraStart = 0;
    uint32_t extraEnd = 0;
    RequestedExtraBlock(layout, channelMask, extraStart, extraEnd);
    // Held in 64 bits because the general call shifts it into the upper half of its layout
    // argument.
    const uint64_t extraBytes = extraEnd - extraStart;
    const uint8_t* extraSource = extraBytes != 0 ? vertices + extraStart : vertices;
    // The vector kernels take normals right after positions and up to 20
    // extra bytes; other layouts take the general routine.
    const int32_t positionOffset = layout.channels[kBatchPositionChannel].offset;
    // The 12 bytes are the three floats of the position. The block size also has to be whole
    // words, since it picks the table column as a word count.
    const bool kernelLayout = (!normal || int32_t(layout.channels[kBatchNormalChannel].offset) == positionOffset + 12) && extraBytes % 4 == 0 &&
        extraBytes / 4 < kVertexTransformExtraColumns;
    if (kernelLayout)
    {
        // A tangent without a normal asks for row 3; a row beyond the table falls through to the
        // general routine.
        const uint32_t row = tangent ? (normal ? uint32_t(kTransformPositionsNormalsTangents) : 3u) : uint32_t(normal ? kTransformPositionsNormals : kTransformPositions);
        if (row < kVertexTransformRowCount)
        {
            const uint8_t* positions = vertices + positionOffset;
            const uint8_t* tangents = tangent ? vertices + layout.channels[kBatchTangentChannel].offset : nullptr;
            // The kernel is given the position of the first vertex and the address one stride past
            // the last as its end.
            GetVertexTransformKernelTable()[row][extraBytes / 4](positions, positions + size_t(vertexCount) * source.stride, extraSource, matrix, destination,
                int32_t(source.stride), tangents);
            return vertexCount;
        }
    }
    // Normal and tangent are read relative to the position.
    TransformVertices(destination, matrix, int32_t(vertexCount), vertices + positionOffset,
        normal ? int32_t(layout.channels[kBatchNormalChannel].offset) - positionOffset : -1,
        tangent ? int32_t(layout.channels[kBatchTangentChannel].offset) - positionOffset : -1, int32_t(source.stride),
        extraBytes != 0 ? extraSource : nullptr, (extraBytes << 32) | source.stride, 0);
    return vertexCount;
}

void BuildStaticBatchRanges(const SubMesh* const* subMeshes, int32_t count, int32_t triangleListTopology, dynamic_array<DrawBuffersRange>& ranges)
{
    ranges.clear();
    // No sub-mesh precedes the first one, and the test for an empty list keeps it from being
    // merged.
    int32_t previousTopology = -1;
    uint32_t previousEnd = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const SubMesh& subMesh = *subMeshes[i];
        // Sub-meshes that already are triangle lists keep their own indices even when triangles
        // are the requested topology.
        const bool listCopy = subMesh.topology == triangleListTopology && subMesh.topology != kPrimitiveTriangles;
        const int32_t topology = listCopy ? int32_t(kPrimitiveTriangles) : subMesh.topology;
        const uint32_t firstByte = listCopy ? subMesh.triangleListFirstByte : subMesh.firstByte;
        const uint32_t indexCount = listCopy ? subMesh.triangleListIndexCount : subMesh.indexCount;
        // Strips stay apart because joining them end to end would draw extra triangles across the
        // seam.
        const bool mergeable = topology == kPrimitiveTriangles || topology == kPrimitiveQuads;
        if (!ranges.empty() && mergeable && topology == previousTopology && firstByte == previousEnd)
        {
            DrawBuffersRange& range = ranges.back();
            range.indexCount += indexCount;
            // The end has to be taken before firstVertex is lowered, as it depends on the old
            // start. Vertices 0 to 100 and 100 to 150 unite to 150 vertices from 0.
            const uint32_t end = std::max(range.firstVertex + range.vertexCount, subMesh.firstVertex + subMesh.vertexCount);
            range.firstVertex = std::min(range.firstVertex, subMesh.firstVertex);
            range.vertexCount = end - range.firstVertex;
        }
        else
            ranges.push_back(DrawBuffersRange{ topology, firstByte, indexCount, 0, subMesh.firstVertex, subMesh.vertexCount, 0 });
        previousTopology = topology;
        // Positions are in bytes and indices take 2 each: 600 indices from byte 0 end at 1200,
        // where the next sub-mesh must start to be merged.
        previousEnd = firstByte + 2 * indexCount;
    }
}
