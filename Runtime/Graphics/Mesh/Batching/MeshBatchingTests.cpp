/*
 * Checks the batching rules, the index copies, the merging of static ranges and the vertex
 * transform against small inputs worked out by hand. Two helpers build layouts and sub-meshes from
 * just the values a case needs. The transform test runs the same vertex through two source layouts
 * and expects identical bytes from both.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <utility>
#include <vector>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Mesh/Batching/MeshBatching.h"
#include "Runtime/Graphics/Mesh/MeshData.h"

namespace
{
// Each pair is a channel index and its description; channels that are not listed stay zeroed,
// which makes them absent.
ChannelLayout TarvoBatchLayout(std::initializer_list<std::pair<int, ChannelInfo> > channels)
{
    ChannelLayout layout;
    std::memset(&layout, 0, sizeof(layout));
    for (const auto& entry : channels)
        layout.channels[entry.first] = entry.second;
    return layout;
}

// Leaves the triangle-list fields unset, so a case that draws through the list copy has to fill
// them in itself.
SubMesh TarvoSubMesh(int32_t topology, uint32_t firstByte, uint32_t indexCount, uint32_t firstVertex, uint32_t vertexCount)
{
    SubMesh subMesh;
    subMesh.topology = topology;
    subMesh.firstByte = firstByte;
    subMesh.indexCount = indexCount;
    subMesh.firstVertex = firstVertex;
    subMesh.vertexCount = vertexCount;
    return subMesh;
}
}

TEST(MeshBatching, ChannelMasksLayoutsAndEligibility)
{
    // Texture coordinates 0 and 2 (bits 3 and 5) also ask for 1 (bit 4);
    // position and normal are left alone.
    EXPECT_EQ(0x3Bu, FillChannelMaskGaps(0x2Bu));
    // Bits 2 and 6 are the two ends of the extras, so the whole range 0x7C is filled.
    EXPECT_EQ(0x7Fu, FillChannelMaskGaps(0x47u));
    // Position, normal and tangent only: no extras, so the mask comes back unchanged.
    EXPECT_EQ(0x83u, FillChannelMaskGaps(0x83u));

    const ChannelInfo float3 = { 0, 0, kChannelFormatFloat32, 3 };
    const ChannelInfo half2 = { 0, 12, kChannelFormatFloat16, 2 };
    const ChannelInfo half3 = { 0, 12, kChannelFormatFloat16, 3 };
    EXPECT_TRUE(IsDynamicBatchableLayout(TarvoBatchLayout({ { 0, float3 }, { 3, half2 } })));
    // Six bytes of texture coordinates, or half-float normals, are not.
    EXPECT_FALSE(IsDynamicBatchableLayout(TarvoBatchLayout({ { 0, float3 }, { 3, half3 } })));
    EXPECT_FALSE(IsDynamicBatchableLayout(TarvoBatchLayout({ { 0, float3 }, { 1, half3 } })));
    // Mask 0x9 holds bits 0 and 3. The normal that only the second layout has is outside the mask
    // and does not matter.
    EXPECT_TRUE(HaveSameExtraChannels(TarvoBatchLayout({ { 3, half2 } }), 0x9u, TarvoBatchLayout({ { 3, half2 }, { 1, float3 } })));
    EXPECT_FALSE(HaveSameExtraChannels(TarvoBatchLayout({ { 3, half2 } }), 0x9u, TarvoBatchLayout({ { 3, half3 } })));

    // The pairs sit on both sides of the limits: 300 and 301 vertices, then vertices times
    // channels of 1000, 800 and exactly 900.
    const struct
    {
        uint32_t vertices;
        uint32_t mask;
        bool eligible;
    } cases[] = { { 300, 0x1, true }, { 301, 0x1, false }, { 200, 0x1F, false }, { 200, 0x0F, true }, { 180, 0x1F, true } };
    for (const auto& c : cases)
        EXPECT_EQ(c.eligible, IsDynamicBatchEligible(c.vertices, true, c.mask, true)) << c.vertices << " " << c.mask;
    // A small mesh still fails without CPU vertices, or when its own flag forbids batching.
    EXPECT_FALSE(IsDynamicBatchEligible(10, false, 0x1, true));
    EXPECT_FALSE(IsDynamicBatchEligible(10, true, 0x1, false));

    EXPECT_EQ(4000u, DynamicBatchIndexLimitPerJob(8));
    EXPECT_EQ(8000u, DynamicBatchIndexLimitPerJob(4));
    // Zero workers count as one, so a single job may take the full 32000 indices.
    EXPECT_EQ(32000u, DynamicBatchIndexLimitPerJob(0));
    EXPECT_EQ(64u, uint32_t(kDynamicBatchMaxMeshesPerJob));
    // Five indices round up to six, and two more stitch the strip to the previous mesh; the first
    // mesh of a chunk needs no stitching.
    EXPECT_EQ(8u, DynamicBatchIndexCount(kPrimitiveTriangleStrip, 5, false));
    EXPECT_EQ(6u, DynamicBatchIndexCount(kPrimitiveTriangleStrip, 5, true));
    EXPECT_EQ(12u, DynamicBatchIndexCount(kPrimitiveQuads, 9, false));
}

TEST(MeshBatching, IndicesAreRebasedAndStripsStitched)
{
    const uint16_t first[5] = { 10, 11, 12, 13, 14 };
    const uint16_t second[4] = { 20, 21, 22, 23 };
    uint16_t out[16] = {};
    // 5 + 1 repeated, then 2 stitching + 4.
    const uint32_t a = CopyIndicesRebased(out, first, 5, 10, 0, true);
    // The first strip used vertices 0 to 4, so the second is rebased from 20 to 5 and written
    // right behind it.
    const uint32_t b = CopyIndicesRebased(out + a, second, 4, 20, 5, true);
    EXPECT_EQ(6u, a);
    EXPECT_EQ(6u, b);
    // The second 4 pads the first strip to an even length, and the following 4, 5 are the stitch.
    // The repeated indices form triangles without area, and the second strip starts at the even
    // position 8.
    EXPECT_EQ(std::vector<uint16_t>({ 0, 1, 2, 3, 4, 4, 4, 5, 5, 6, 7, 8 }), std::vector<uint16_t>(out, out + 12));
    // Lists are only rebased.
    EXPECT_EQ(4u, CopyIndicesRebased(out, second, 4, 20, 7, false));
    EXPECT_EQ(std::vector<uint16_t>({ 7, 8, 9, 10 }), std::vector<uint16_t>(out, out + 4));
    const uint16_t quads[9] = { 0, 1, 2, 3, 4, 5, 6, 7, 8 };
    // The ninth index belongs to no complete quad and is ignored; each full quad splits along the
    // diagonal from its first to its third corner.
    EXPECT_EQ(12u, ExpandQuadIndices(out, quads, 9));
    EXPECT_EQ(std::vector<uint16_t>({ 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7 }), std::vector<uint16_t>(out, out + 12));
}

TEST(MeshBatching, StaticGroupsMergeContiguousRanges)
{
    // 600 indices of 2 bytes end at byte 1200. That is where the adjacent sub-mesh starts; the
    // next one starts a single index later, and the strip starts there too but has another
    // topology.
    const SubMesh first = TarvoSubMesh(kPrimitiveTriangles, 0, 600, 0, 100);
    const SubMesh adjacent = TarvoSubMesh(kPrimitiveTriangles, 1200, 300, 100, 50);
    const SubMesh gap = TarvoSubMesh(kPrimitiveTriangles, 1202, 300, 100, 50);
    const SubMesh strip = TarvoSubMesh(kPrimitiveTriangleStrip, 1200, 300, 100, 50);
    dynamic_array<DrawBuffersRange> ranges(kMemTempAlloc);
    const SubMesh* merged[2] = { &first, &adjacent };
    // No sub-mesh here has the quad topology, so none is drawn through a list copy.
    BuildStaticBatchRanges(merged, 2, kPrimitiveQuads, ranges);
    ASSERT_EQ(1u, ranges.size());
    EXPECT_EQ(900u, ranges[0].indexCount);
    EXPECT_EQ(0u, ranges[0].firstIndexByte);
    EXPECT_EQ(150u, ranges[0].vertexCount);
    for (const SubMesh* second : { &gap, &strip })
    {
        const SubMesh* apart[2] = { &first, second };
        // The output array is reused from the case before, so this also relies on old ranges being
        // cleared.
        BuildStaticBatchRanges(apart, 2, kPrimitiveQuads, ranges);
        EXPECT_EQ(2u, ranges.size());
    }
    // With a hull program bound, strips go through their triangle lists.
    SubMesh listed = strip;
    // The list copy starts where the first sub-mesh ends, so both become one triangle range of 600
    // + 900 indices.
    listed.triangleListFirstByte = 1200;
    listed.triangleListIndexCount = 900;
    const SubMesh* throughList[2] = { &first, &listed };
    BuildStaticBatchRanges(throughList, 2, kPrimitiveTriangleStrip, ranges);
    ASSERT_EQ(1u, ranges.size());
    EXPECT_EQ(1500u, ranges[0].indexCount);
    EXPECT_EQ(int32_t(kPrimitiveTriangles), ranges[0].topology);
}

TEST(MeshBatching, VerticesAreTransformedIntoThePackedLayout)
{
    // Position, normal, colour (4 bytes), uv0 (two floats), tangent.
    const ChannelLayout source = TarvoBatchLayout({ { 0, { 0, 0, kChannelFormatFloat32, 3 } }, { 1, { 0, 12, kChannelFormatFloat32, 3 } },
        { 2, { 0, 24, kChannelFormatUNorm8, 4 } }, { 3, { 0, 28, kChannelFormatFloat32, 2 } }, { 7, { 0, 36, kChannelFormatFloat32, 4 } } });
    uint32_t stride = 0;
    // Mask 0x0D asks for position, colour and the first texture coordinate: 12 + 4 + 8 bytes. The
    // normal is left out, so the colour moves from 24 to 12.
    const ChannelLayout packed = BuildDynamicBatchLayout(source, 0x0Du, &stride);
    EXPECT_EQ(24u, stride);
    EXPECT_EQ(12, packed.channels[2].offset);
    EXPECT_EQ(16, packed.channels[3].offset);
    EXPECT_FALSE(packed.channels[1].IsValid());

    // A vertex is 13 floats, or 52 bytes: position 0-2, normal 3-5, colour 6, texture coordinate
    // 7-8, tangent 9-12.
    std::vector<float> vertices(2 * 13, 0.0f);
    for (int v = 0; v < 2; ++v)
    {
        float* vertex = vertices.data() + v * 13;
        vertex[0] = float(v);
        vertex[1] = 2.0f;
        vertex[2] = 3.0f;
        // The normal is (0, 1, 0).
        vertex[4] = 1.0f;
        const uint8_t colour[4] = { 1, 2, 3, 4 };
        std::memcpy(vertex + 6, colour, 4);
        vertex[7] = 0.25f;
        vertex[8] = 0.5f;
    }
    Matrix4x4f matrix;
    matrix.SetIdentity();
    // Element 12 is the x translation, which must move positions but not normals.
    matrix.m_Data[12] = 10.0f;
    const MeshVertexSource meshSource = { reinterpret_cast<const uint8_t*>(vertices.data()), 52, source };
    float out[6] = {};
    // Starts at vertex 1, whose x is 1, so that a wrong first-vertex offset would show: 1 + 10
    // gives 11.
    EXPECT_EQ(1u, TransformMeshVertices(out, matrix, meshSource, 1, 1, 0x0Du));
    EXPECT_EQ(11.0f, out[0]);
    EXPECT_EQ(2.0f, out[1]);
    uint8_t colour[4];
    std::memcpy(colour, out + 3, 4);
    EXPECT_EQ(4, colour[3]);
    EXPECT_EQ(0.25f, out[4]);
    EXPECT_EQ(0.5f, out[5]);

    // With normals: the same vertex through the normal's rotation, on the
    // kernels' layout and, with the normal moved past the colour, on the
    // general routine; both write the same packed vertex.
    ChannelLayout moved = source;
    // Byte 40 overlaps the tangent, which mask 0x0F does not request. As the normal no longer
    // follows the position directly, the kernels are ruled out.
    moved.channels[1].offset = 40;
    std::vector<float> movedVertices = vertices;
    // The y of a normal at byte 40 is float 11; the other two components are zero in both places,
    // so swapping this one is enough.
    for (int v = 0; v < 2; ++v)
        std::swap(movedVertices[size_t(v) * 13 + 4], movedVertices[size_t(v) * 13 + 11]);
    const MeshVertexSource sources[2] = { meshSource, { reinterpret_cast<const uint8_t*>(movedVertices.data()), 52, moved } };
    for (const MeshVertexSource& withNormals : sources)
    {
        float packedOut[9] = {};
        EXPECT_EQ(1u, TransformMeshVertices(packedOut, matrix, withNormals, 1, 1, 0x0Fu));
        // The colour is taken from the earlier output as raw bits in a float, which is why the
        // comparison is made on bytes.
        const float expected[9] = { 11.0f, 2.0f, 3.0f, 0.0f, 1.0f, 0.0f, out[3], 0.25f, 0.5f };
        EXPECT_EQ(0, std::memcmp(expected, packedOut, sizeof(expected)));
    }
}
