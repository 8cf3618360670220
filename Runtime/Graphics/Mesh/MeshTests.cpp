/*
 * Runs meshes through their public setters and getters and checks limits, layouts, bounds, index
 * ranges, strips, normals, sharing and notifications. Most tests fill a mesh from `Grid`, change
 * one thing, then read the result back through the mesh, because a setter may re-lay the streams
 * or move index data. Refused calls run inside a `LogCapture`, which has to be alive before the
 * call so that the expected error is caught. The graphics caps are state shared between tests, so
 * the test that alters them puts them back. The last two tests compare bounds bit for bit with a
 * second computation over pseudo-random points.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshTestClasses.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Graphics/Mesh/MeshUniqueIDGenerator.h"
#include "Runtime/Graphics/Mesh/TriangleStrips.h"
#include "Runtime/Graphics/Mesh/VertexNormals.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Lays points in rows of ten at z = 0, so point 15 is (5, 1, 0). With ten or more points x spans 0
// to 9, which gives the centre and half extent of 4.5 that the bounds checks rely on.
std::vector<Vector3f> Grid(uint32_t count)
{
    std::vector<Vector3f> points(count);
    for (uint32_t i = 0; i < count; ++i)
        points[i] = Vector3f(float(i % 10), float(i / 10), 0.0f);
    return points;
}

std::vector<uint32_t> ToVector(const dynamic_array<uint32_t>& list)
{
    return std::vector<uint32_t>(list.begin(), list.end());
}

// Makes a submesh layout: counts[i] indices (0, 1, 2, ...) with topologies.
void SetSubMeshes(Mesh& mesh, std::initializer_list<std::pair<std::vector<uint16_t>, int32_t> > subMeshes)
{
    // The count comes first because `SetIndices` refuses a submesh index outside it. The submeshes
    // are then filled in order, so their index data follow one another in the buffer.
    mesh.SetSubMeshCount(uint32_t(subMeshes.size()), false);
    uint32_t index = 0;
    for (const auto& entry : subMeshes)
        EXPECT_TRUE(mesh.SetIndices(entry.first.data(), uint32_t(entry.first.size()), index++, entry.second, false));
}
}

TEST(Mesh, SetVerticesLimitsAndBounds)
{
    ScopedMesh mesh;
    // One point more than the largest accepted count: 65536 is refused and leaves the mesh empty,
    // 65535 goes through.
    const std::vector<Vector3f> many = Grid(65536);
    {
        LogCapture log;
        mesh->SetVertices(many.data(), 65536);
        EXPECT_TRUE(log.ExpectMessage("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", kLogTypeError));
        EXPECT_EQ(mesh->GetVertexCount(), 0u);
    }
    mesh->SetVertices(many.data(), 65535);
    EXPECT_EQ(mesh->GetVertexCount(), 65535u);
    EXPECT_EQ(mesh->GetLocalAABB().m_Extent.x, 4.5f);

    mesh->SetVertices(many.data(), 20);
    // The highest index is 15, so the mesh needs at least 16 vertices from here on. That makes 15
    // the largest count refused below and 16 the smallest one accepted.
    const uint16_t triangle[] = { 0, 1, 15 };
    ASSERT_TRUE(mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles));
    {
        LogCapture log;
        mesh->SetVertices(many.data(), 15);
        EXPECT_TRUE(log.ExpectMessage("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array.", kLogTypeError));
        // A refused call leaves the earlier 20 vertices in place.
        EXPECT_EQ(mesh->GetVertexCount(), 20u);
    }
    // The same count keeps the bounds; another count recalculates them.
    mesh->SetLocalAABB(AABB(Vector3f(9, 9, 9), Vector3f(1, 1, 1)));
    // The bounds were set by hand to a centre no grid gives, so a 9 read back proves that they
    // were not recalculated.
    mesh->SetVertices(many.data(), 20);
    EXPECT_EQ(mesh->GetLocalAABB().m_Center.x, 9.0f);
    mesh->SetVertices(many.data(), 16);
    EXPECT_EQ(mesh->GetLocalAABB().m_Center.x, 4.5f);

    // Growth from a non-zero count fills colours white.
    const std::vector<ColorRGBA32> colors(16, ColorRGBA32{ 1, 2, 3, 4 });
    mesh->SetColors32(colors.data(), 16);
    // Growing from 16 to 18 keeps the old colours up to index 15 and adds 16 and 17, which must
    // come out opaque white and not zero.
    mesh->SetVertices(many.data(), 18);
    std::vector<ColorRGBA32> read(18);
    mesh->GetColors32(read.data());
    EXPECT_EQ(read[15].r, 1);
    EXPECT_EQ(read[17].r, 255);
    EXPECT_EQ(read[17].a, 255);
}

TEST(Mesh, ChannelSetters)
{
    ScopedMesh mesh;
    const std::vector<Vector3f> points = Grid(4);
    mesh->SetVertices(points.data(), 4);
    const std::vector<Vector3f> normals(4, Vector3f(0, 0, 1));
    {
        LogCapture log;
        // Three normals for four vertices are refused before the channel is added, so the mesh
        // must still have no normals afterwards.
        mesh->SetNormals(normals.data(), 3);
        EXPECT_TRUE(log.ExpectMessage("Mesh.normals is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", kLogTypeError));
        EXPECT_FALSE(mesh->GetVertexData().HasChannel(kVertexChannelNormal));
    }
    mesh->SetNormals(normals.data(), 4);
    EXPECT_TRUE(mesh->GetVertexData().HasChannel(kVertexChannelNormal));
    // A null array with a count of zero is the way to remove a channel, not an error.
    mesh->SetNormals(nullptr, 0);
    EXPECT_FALSE(mesh->GetVertexData().HasChannel(kVertexChannelNormal));

    const std::vector<ColorRGBA32> colors(4, ColorRGBA32{ 10, 20, 30, 40 });
    // The swizzle flag has to follow the device setting at the time of each call, both when it
    // turns on and when the colours are set again.
    for (bool swapped : { false, true })
    {
        GetGraphicsCaps().needsSwappedVertexColors = swapped;
        mesh->SetColors32(colors.data(), 4);
        EXPECT_EQ((mesh->GetStateFlags() & Mesh::kVertexColorsSwizzled) != 0, swapped);
    }
    // The caps are global, so they go back to false here; the float colours below and later tests
    // depend on it.
    GetGraphicsCaps().needsSwappedVertexColors = false;
    const std::vector<ColorRGBAf> floatColors(4, ColorRGBAf{ 0.5f, 0.25f, 1.0f, 1.0f });
    mesh->SetColors(floatColors.data(), 4);
    EXPECT_EQ(mesh->GetStateFlags() & Mesh::kVertexColorsSwizzled, 0);
    std::vector<ColorRGBA32> read(4);
    mesh->GetColors32(read.data());
    // 0.25 x 255 is 63.75, which has to round to 64; cutting off the fraction would give 63.
    EXPECT_EQ(read[3].g, 64);

    // Twelve floats are enough for four vertices of three components, the widest call here that is
    // accepted.
    const float uvs[12] = {};
    const uint32_t before = mesh->GetVertexData().GetChannelMask();
    // Set index 4 and a dimension of 5 are both out of range. Each call must return without
    // touching the channels, so the mask is compared with the one taken before.
    mesh->SetUVs(4, uvs, 2, 4);
    mesh->SetUVs(0, uvs, 5, 4);
    EXPECT_EQ(mesh->GetVertexData().GetChannelMask(), before);
    mesh->SetUVs(1, uvs, 3, 4);
    EXPECT_EQ(mesh->GetVertexData().GetChannel(kVertexChannelTexCoord1).dimension, 3);

    const std::vector<BoneInfluence> skin(4, BoneInfluence{ { 1, 0, 0, 0 }, { 0, 0, 0, 0 } });
    // Adding a skin splits the vertices: positions stay alone in stream 0, while the colours and
    // second texture coordinates, the other channels present by now, go to stream 1 as 0x14.
    mesh->SetBoneWeights(skin.data(), 4);
    EXPECT_EQ(mesh->GetVertexData().GetStream(0).channelMask, 0x01u);
    EXPECT_EQ(mesh->GetVertexData().GetStream(1).channelMask, 0x14u);
    uint32_t streams[kVertexStreamCount];
    // The layout also assigns channels the mesh does not have. 0x83 and 0x7C share no bit and
    // together make 0xFF, so each of the eight channels has exactly one stream.
    mesh->GetStreamLayout(streams);
    EXPECT_EQ(streams[0], 0x83u);
    EXPECT_EQ(streams[1], 0x7Cu);
}

// Texture coordinates of every width, set into a stream shared with the
// positions (strided copies that must leave the positions alone) and into a
// stream of their own (one block).
TEST(Mesh, ChannelValuesLandInSharedAndOwnStreams)
{
    const uint32_t kCount = 7;
    const std::vector<Vector3f> points = Grid(kCount);
    // Sized for the widest case of four components; narrower ones use only the front, for example
    // 14 floats for two components.
    std::vector<float> values(kCount * 4);
    // Every value is different, so a copy with a wrong stride or offset can't pass by chance.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = float(i) + 0.5f;
    for (bool ownStream : { false, true })
    {
        for (int32_t dimension = 1; dimension <= 4; ++dimension)
        {
            SCOPED_TRACE(testing::Message() << "own stream " << ownStream << ", dimension " << dimension);
            ScopedMesh mesh;
            mesh->SetVertices(points.data(), kCount);
            // The texture channel is created beforehand in stream 1 with the dimension that
            // `SetUVs` will pass. Otherwise `SetUVs` would have to add the channel itself, which
            // is the shared case.
            if (ownStream)
            {
                const uint32_t uv = 1u << kVertexChannelTexCoord0;
                const uint32_t streams[kVertexStreamCount] = { 1u << kVertexChannelVertex, uv, 0, 0 };
                ChannelFormat formats[kVertexChannelCount];
                for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
                    formats[channel] = kDefaultChannelFormats[channel];
                formats[kVertexChannelTexCoord0] = ChannelFormat{ kChannelFormatFloat32, uint8_t(dimension) };
                ASSERT_TRUE(mesh->ResizeVertices(kCount, (1u << kVertexChannelVertex) | uv, 0, formats, streams));
            }
            mesh->SetUVs(0, values.data(), dimension, kCount);
            const StreamInfo& stream = mesh->GetVertexData().GetStream(mesh->GetVertexData().GetChannel(kVertexChannelTexCoord0).stream);
            // With two components a stream of its own has a stride of 8 bytes. In the shared
            // stream the 12 bytes of the position come on top, so the equality must fail there.
            EXPECT_EQ(stream.stride == uint32_t(dimension) * 4, ownStream);

            std::vector<float> read(kCount * uint32_t(dimension));
            mesh->GetChannelAsFloats(kVertexChannelTexCoord0, dimension, read.data());
            EXPECT_TRUE(std::equal(read.begin(), read.end(), values.begin()));
            // Reading the positions back shows that the strided copy wrote only its own bytes in
            // each vertex.
            std::vector<Vector3f> positions(kCount);
            mesh->GetVertices(positions.data());
            for (uint32_t i = 0; i < kCount; ++i)
                EXPECT_EQ(positions[i], points[i]) << i;
        }
    }
}

TEST(Mesh, SetIndicesRulesAndSubMeshRanges)
{
    ScopedMesh mesh;
    const std::vector<Vector3f> points = Grid(12);
    mesh->SetVertices(points.data(), 12);
    const uint16_t quad[] = { 2, 3, 4, 5 };
    struct Case { const uint16_t* indices; uint32_t count; uint32_t subMesh; int32_t topology; const char* message; };
    // Each row breaks one rule: a null array with a count above zero, submesh 1 on a mesh that has
    // only submesh 0, and four indices for triangles.
    const Case refusals[] = {
        { nullptr, 3, 0, kPrimitiveTriangles, "failed setting triangles. triangles is NULL" },
        { quad, 3, 1, kPrimitiveTriangles, "Failed setting triangles. Submesh index is out of bounds." },
        { quad, 4, 0, kPrimitiveTriangles, "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3." },
    };
    for (const Case& c : refusals)
    {
        LogCapture log;
        EXPECT_FALSE(mesh->SetIndices(c.indices, c.count, c.subMesh, c.topology));
        EXPECT_TRUE(log.ExpectMessage(c.message, kLogTypeError));
    }
    {
        // Twelve vertices end at index 11, so 12 is the first one out of range.
        const uint32_t far[] = { 0, 1, 12 };
        LogCapture log;
        EXPECT_FALSE(mesh->SetIndices(far, 3, 0, kPrimitiveTriangles));
        EXPECT_TRUE(log.ExpectMessage("Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: 3, VertexCount: 12", kLogTypeError));
    }
    // The four indices refused as triangles are valid as one quad, so the multiple depends on the
    // topology.
    EXPECT_TRUE(mesh->SetIndices(quad, 4, 0, kPrimitiveQuads));

    SetSubMeshes(*mesh, { { { 0, 1, 2, 3, 4, 5 }, kPrimitiveTriangles }, { { 6, 7, 8 }, kPrimitiveTriangles }, { { 9, 10, 11 }, kPrimitiveTriangles } });
    // Submeshes 0 and 1 hold 6 + 3 = 9 indices of two bytes each, so submesh 2 starts at byte 18.
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 18u);
    const uint16_t fewer[] = { 5, 3, 4 };
    // Submesh 0 shrinks from six indices to three, so the data behind it must move down by 6
    // bytes: submesh 1 from 12 to 6, submesh 2 from 18 to 12.
    EXPECT_TRUE(mesh->SetIndices(fewer, 3, 0, kPrimitiveTriangles));
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 6u);
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 12u);
    // The indices 5, 3, 4 are out of order on purpose: the range is the lowest index, 3, and the
    // span 3 to 5, which is three vertices.
    EXPECT_EQ(mesh->GetSubMesh(0).firstVertex, 3u);
    EXPECT_EQ(mesh->GetSubMesh(0).vertexCount, 3u);
    dynamic_array<uint32_t> indices;
    // Offsets alone could be right over wrong data, so the indices of the moved submesh are read
    // as well.
    mesh->GetIndices(indices, 2);
    EXPECT_EQ(ToVector(indices), (std::vector<uint32_t>{ 9, 10, 11 }));
    // Vertices 3 to 5 have x from 3 to 5, so the centre is 4; bounds over the whole mesh would
    // give 4.5.
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB.m_Center.x, 4.0f);

    // 32-bit indices keep their low 16 bits after the range check.
    mesh->SetSubMeshCount(1, false);
    const uint32_t wide[] = { 0, 1, 2 };
    EXPECT_TRUE(mesh->SetIndices(wide, 3, 0, kPrimitiveTriangles));
    mesh->GetIndices(indices, 0);
    EXPECT_EQ(ToVector(indices), (std::vector<uint32_t>{ 0, 1, 2 }));
    {
        LogCapture log;
        // The list still holds three indices from the call above, so a failed call has to empty it
        // and not just leave it alone.
        mesh->GetIndices(indices, 1);
        EXPECT_TRUE(log.ExpectMessage("Failed getting indices. Submesh index is out of bounds.", kLogTypeError));
        EXPECT_TRUE(indices.empty());
    }
}

TEST(Mesh, TrianglesAndPrimitiveCountsPerTopology)
{
    ScopedMesh mesh;
    const std::vector<Vector3f> points = Grid(10);
    mesh->SetVertices(points.data(), 10);
    SetSubMeshes(*mesh, {
        { { 0, 1, 2 }, kPrimitiveTriangles },
        { { 3, 4, 5, 6 }, kPrimitiveQuads },
        { { 0, 1, 2, 2, 3, 4 }, kPrimitiveTriangleStrip },
    });
    dynamic_array<uint32_t> triangles;
    // The quad 3, 4, 5, 6 splits into 3, 4, 5 and 3, 5, 6. In the strip, positions 1 and 2 repeat
    // vertex 2 and drop out, and 2, 3, 4 at position 3 becomes 3, 2, 4.
    mesh->GetTriangles(triangles);
    // The strip's triangle at odd position 3 is flipped; two degenerate ones drop.
    EXPECT_EQ(ToVector(triangles), (std::vector<uint32_t>{ 0, 1, 2, 3, 4, 5, 3, 5, 6, 0, 1, 2, 3, 2, 4 }));
    // The strip counts as 6 - 2 = 4 primitives here, with its degenerate triangles included,
    // although only two of them reach the triangle list.
    EXPECT_EQ(mesh->GetPrimitiveCount(), 1 + 2 + 4);

    struct Case { int32_t topology; int32_t primitives; };
    // Eight indices make 8 / 2 lines, 8 - 1 line strip segments, 8 points or 8 - 2 strip
    // triangles.
    for (const Case& c : { Case{ kPrimitiveLines, 4 }, Case{ kPrimitiveLineStrip, 7 }, Case{ kPrimitivePoints, 8 }, Case{ kPrimitiveTriangleStrip, 6 } })
    {
        const uint16_t eight[] = { 0, 1, 2, 3, 4, 5, 6, 7 };
        mesh->SetSubMeshCount(1, false);
        ASSERT_TRUE(mesh->SetIndices(eight, 8, 0, c.topology, false));
        EXPECT_EQ(mesh->GetPrimitiveCount(), c.primitives) << c.topology;
    }
}

TEST(TriangleStrips, DropDegenerateTrianglesAndFlipOddOnes)
{
    // The doubled 3 makes positions 2 and 3 degenerate, so four of six triangles remain. Dropped
    // ones still count for the winding: 3, 4, 5 at position 4 stays as it is and 4, 5, 6 at
    // position 5 turns into 5, 4, 6.
    const uint16_t strip[] = { 0, 1, 2, 3, 3, 4, 5, 6 };
    EXPECT_EQ(CountTrianglesInStrip(strip, 8), 4);
    EXPECT_EQ(CountTrianglesInStrip(strip, 2), 0);
    uint16_t out16[12];
    // The return value is the number of indices written, 4 x 3, not the number of triangles.
    EXPECT_EQ(StripToTriangleList(strip, 8, out16), 12);
    const uint16_t expected[] = { 0, 1, 2, 2, 1, 3, 3, 4, 5, 5, 4, 6 };
    EXPECT_EQ(std::vector<uint16_t>(out16, out16 + 12), std::vector<uint16_t>(expected, expected + 12));
    dynamic_array<uint32_t> list;
    // An entry put in first shows that appending keeps what the list holds. The triangles then
    // start at index 1, so `list[4]` is the first index of the second triangle, 2.
    list.push_back(99);
    AppendStripAsTriangleList(strip, 8, list);
    ASSERT_EQ(list.size(), 13u);
    EXPECT_EQ(list[0], 99u);
    EXPECT_EQ(list[4], 2u);
    EXPECT_EQ(list[12], 6u);
}

TEST(Mesh, NormalsFromTriangles)
{
    // Positions: two triangles sharing vertex 0 (areas 0.5 and 2), a
    // degenerate one, and an unused vertex 6.
    const Vector3f points[] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 2 }, { 2, 0, 0 }, { 5, 5, 5 }, { 7, 7, 7 } };
    const uint32_t triangles[] = { 0, 1, 2, 0, 3, 4, 5, 5, 1 };
    Vector3f normals[7];
    // The strides are 12 bytes for tightly packed vectors, followed by 7 vertices and 3 triangles.
    // The cast is there because the iterator takes a non-const pointer.
    CalculateVertexNormals(StrideIterator<Vector3f>(const_cast<Vector3f*>(points), 12), triangles, 7, 3, StrideIterator<Vector3f>(normals, 12));
    EXPECT_FLOAT_EQ(normals[1].z, 1.0f);
    EXPECT_FLOAT_EQ(normals[3].y, 1.0f);
    // (0, 0, 1) x 1 + (0, 4, 0): tilted towards the larger triangle.
    EXPECT_GT(normals[0].y, normals[0].z);
    EXPECT_NEAR(Magnitude(normals[0]), 1.0f, 1e-6f);
    // Vertex 5 is used only by the degenerate triangle and vertex 6 by none. Their sums have no
    // length, so they must come out as zero and not as NaN from a division.
    EXPECT_EQ(normals[5].x, 0.0f);
    EXPECT_EQ(normals[6].x, 0.0f);
    normals[6] = Vector3f(3, 3, 3);
    // Zero vertices and a negative triangle count must write nothing, so the marker value in
    // vertex 6 survives.
    CalculateVertexNormals(StrideIterator<Vector3f>(const_cast<Vector3f*>(points), 12), triangles, 0, -1, StrideIterator<Vector3f>(normals, 12));
    EXPECT_EQ(normals[6].x, 3.0f);

    // Through the mesh: a lines submesh is reported and skipped.
    ScopedMesh mesh;
    mesh->SetVertices(points, 7);
    SetSubMeshes(*mesh, { { { 0, 1, 2 }, kPrimitiveTriangles }, { { 3, 4 }, kPrimitiveLines } });
    LogCapture log;
    mesh->RecalculateNormals();
    EXPECT_TRUE(log.ExpectMessage("Failed getting triangles. Submesh topology is lines or points.", kLogTypeError));
    std::vector<Vector3f> read(7);
    mesh->GetChannelAsFloats(kVertexChannelNormal, 3, &read[0].x);
    EXPECT_FLOAT_EQ(read[1].z, 1.0f);
    // Vertex 3 is used only by the lines submesh, so it gets a zero normal, while vertex 1 still
    // gets its own from the triangles submesh.
    EXPECT_EQ(read[3].y, 0.0f);
}

// Bounds take every position, whichever place it has among the vertices,
// and skip NaN components in any place.
TEST(Mesh, BoundsReachEveryPositionWhateverTheCount)
{
    // Starting at two leaves at least one point with a real z, since the far one has NaN there.
    // From the corners (-8, 1, 1) and (1, 4, 1) come the centre (-3.5, 2.5, 1) and half extent
    // (4.5, 1.5, 0).
    for (uint32_t count = 2; count <= 7; ++count)
    {
        for (uint32_t far = 0; far < count; ++far)
        {
            ScopedMesh mesh;
            std::vector<Vector3f> points(count, Vector3f(1, 1, 1));
            points[far] = Vector3f(-8, 4, NAN);
            mesh->SetVertices(points.data(), count);
            const AABB bounds = mesh->GetLocalAABB();
            EXPECT_EQ(Vector3f(-3.5f, 2.5f, 1), bounds.m_Center) << count << " vertices, far one at " << far;
            EXPECT_EQ(Vector3f(4.5f, 1.5f, 0), bounds.m_Extent) << count << " vertices, far one at " << far;
        }
    }
}

TEST(Mesh, BoundsClearDynamicAndTransformedCopies)
{
    ScopedMesh mesh;
    const Vector3f points[] = { { 0, 0, 0 }, { NAN, 100, 0 }, { 2, 2, 2 } };
    mesh->SetVertices(points, 3);
    // The shape moves vertex 2 from z = 2 to -2, so z spans -2 to 2 and the half extent is 2; the
    // vertices alone would give 1. The shape is pushed straight into the data, hence the explicit
    // recalculation after it.
    mesh->GetBlendShapeData().vertices.push_back(BlendShapeVertex{ { 0, 0, -4 }, {}, {}, 2 });
    mesh->RecalculateBounds();
    EXPECT_EQ(mesh->GetLocalAABB().m_Center.x, 1.0f);
    // The NaN in x costs vertex 1 only that component; its y of 100 still counts.
    EXPECT_EQ(mesh->GetLocalAABB().m_Extent.y, 50.0f);
    EXPECT_EQ(mesh->GetLocalAABB().m_Extent.z, 2.0f);

    const AABB bounds = mesh->GetLocalAABB();
    // Passing true empties the mesh but keeps its channel layout and bounds. Passing false,
    // further down, drops the channels too and leaves one submesh.
    mesh->Clear(true);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_EQ(mesh->GetVertexData().GetChannelMask(), 0x01u);
    EXPECT_EQ(mesh->GetLocalAABB().m_Center.x, bounds.m_Center.x);
    mesh->SetVertices(points, 3);
    mesh->Clear(false);
    EXPECT_EQ(mesh->GetVertexData().GetChannelMask(), 0u);
    EXPECT_EQ(mesh->GetSubMeshCount(), 1u);

    MeshUserRecorder* user = static_cast<MeshUserRecorder*>(Object::Produce(MeshUserRecorder::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    mesh->AddObjectUser(user->meshNode);
    // The flags are emptied first so that the comparison below sees only what `MarkDynamic` sets.
    mesh->ClearStateFlags(0xFF);
    mesh->MarkDynamic();
    // Marking a mesh that is already dynamic must not notify its users a second time.
    mesh->MarkDynamic();
    EXPECT_EQ(user->received.size(), 1u);
    EXPECT_EQ(mesh->GetStateFlags(), Mesh::kMarkedDynamic | Mesh::kVerticesChanged | Mesh::kIndicesChanged);
    // The mesh lives on after this user, so the node has to leave the mesh's list before the user
    // is destroyed.
    user->meshNode.RemoveFromList();
    DestroySingleObject(user);

    ScopedMesh source;
    const Vector3f positions[] = { { 1, 0, 0 }, { 0, 1, 0 } };
    source->SetVertices(positions, 2);
    const Vector3f normals[] = { { 1, 0, 0 }, { 0, 1, 0 } };
    source->SetNormals(normals, 2);
    // The second tangent has no direction, to check that normalising it gives zero, and that w
    // passes through unchanged in both.
    const Vector4f tangents[] = { { 1, 0, 0, -1 }, { 0, 0, 0, 1 } };
    source->SetTangents(tangents, 2);
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(2, 4, 1));
    mesh->CopyTransformed(*source.mesh, matrix);
    // Eight floats hold two tangents of four components; the positions and normals fill only the
    // first six, with index 4 being the y of the second vertex.
    std::vector<float> read(8);
    mesh->GetChannelAsFloats(kVertexChannelVertex, 3, read.data());
    EXPECT_EQ(read[4], 4.0f);
    mesh->GetChannelAsFloats(kVertexChannelNormal, 3, read.data());
    // A scale of 4 along y moves the position to 4, but the normal has to come back to length 1.
    EXPECT_FLOAT_EQ(read[4], 1.0f);
    mesh->GetChannelAsFloats(kVertexChannelTangent, 4, read.data());
    EXPECT_FLOAT_EQ(read[0], 1.0f);
    EXPECT_EQ(read[3], -1.0f);
    EXPECT_EQ(read[4], 0.0f);
    EXPECT_EQ(read[7], 1.0f);
}

TEST(Mesh, SharingCopiesOnlyWhileHeld)
{
    ScopedMesh mesh;
    const std::vector<Vector3f> points = Grid(4);
    mesh->SetVertices(points.data(), 4);
    // The address tells whether a write replaced the data block: with no other holder the mesh
    // changes it in place.
    const SharedMeshData* own = &mesh->GetSharedMeshData();
    mesh->SetVertices(points.data(), 3);
    EXPECT_EQ(&mesh->GetSharedMeshData(), own);

    // Holding a reference makes the next write detach. The mesh goes on with a block of its own,
    // the held one keeps its three vertices, and each is left with one reference.
    SharedMeshData* held = mesh->AcquireSharedMeshData();
    mesh->SetVertices(points.data(), 1);
    EXPECT_NE(&mesh->GetSharedMeshData(), held);
    EXPECT_EQ(mesh->GetSharedMeshData().GetRefCount(), 1);
    EXPECT_EQ(held->GetRefCount(), 1);
    EXPECT_EQ(held->m_VertexData.GetVertexCount(), 3u);
    EXPECT_EQ(mesh->GetVertexCount(), 1u);
    // Ends the reference acquired above, after the last look at the held data.
    held->Release();
}

TEST(Mesh, NotificationsIDsAndInstancing)
{
    // A plain pointer and not a `ScopedMesh`, because the test destroys the mesh midway to see
    // what its users are told.
    Mesh* mesh = NewMesh();
    const uint32_t id = mesh->GetUniqueID();
    EXPECT_NE(id, 0u);
    MeshUserRecorder* user = static_cast<MeshUserRecorder*>(Object::Produce(MeshUserRecorder::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    struct Listener : MeshBoundsListener
    {
        int calls = 0;
        void OnMeshBoundsChanged(Mesh&) override { ++calls; }
    } listener;
    mesh->AddObjectUser(user->meshNode);
    mesh->AddBoundsListener(listener);
    const std::vector<Vector3f> points = Grid(3);
    mesh->SetVertices(points.data(), 3);
    // The order matters as well: the change to the mesh is reported before the change to its
    // bounds.
    EXPECT_EQ(user->received, (std::vector<std::string>{ "OnDidModifyMesh", "OnDidModifyMeshBounds" }));
    EXPECT_EQ(listener.calls, 1);
    const uint16_t triangle[] = { 0, 1, 2 };
    mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles, true);
    EXPECT_EQ(listener.calls, 2);
    // Emptied so that the next check sees only the messages sent by the destruction.
    user->received.clear();
    DestroySingleObject(mesh);
    // Destruction sends the delete message alone, with no call to the bounds listener, and takes
    // the user out of the mesh's list.
    EXPECT_EQ(user->received, (std::vector<std::string>{ "OnDidModifyMeshDelete" }));
    EXPECT_EQ(listener.calls, 2);
    EXPECT_FALSE(user->meshNode.IsInList());
    Mesh* next = NewMesh();
    // The ID of the destroyed mesh is free again and goes to the next one created.
    EXPECT_EQ(next->GetUniqueID(), id);
    DestroySingleObject(next);

    // Instancing: an owned mesh comes back, a mesh with vertices is copied,
    // an empty one is reset for the filter.
    GameObject* owner = CreateGameObject("Tile Chunk", { "MeshUserRecorder" });
    // The requested component is taken as the last one on the object, so the lookup doesn't depend
    // on how many come before it.
    Tarvo::Component& filter = *owner->GetComponentAt(owner->GetComponentCount() - 1);
    ScopedMesh source;
    source->SetName("Ground");
    source->SetVertices(points.data(), 3);
    Mesh* instance = Mesh::InstantiateForFilter(source.mesh, filter);
    ASSERT_NE(instance, source.mesh);
    EXPECT_STREQ(instance->GetName(), "Ground Instance");
    EXPECT_EQ(instance->GetOwnerFilter(), filter.GetInstanceID());
    // The instance already belongs to this filter, so asking again must not copy it once more.
    EXPECT_EQ(Mesh::InstantiateForFilter(instance, filter), instance);
    // With no source mesh the filter gets a new one, named after its game object and with a unique
    // ID of its own.
    Mesh* fresh = Mesh::InstantiateForFilter(nullptr, filter);
    EXPECT_STREQ(fresh->GetName(), "Tile Chunk");
    EXPECT_NE(fresh->GetUniqueID(), 0u);
    DestroySingleObject(instance);
    DestroySingleObject(fresh);
    DestroyObjectImmediate(owner);
    user->meshNode.RemoveFromList();
    DestroySingleObject(user);
}

// Positions set into a fresh buffer give their bounds block by block as they
// are copied; those must be the bits a recalculation over the mesh gives:
// counts around the copy's blocks (odd and even), an interleaved layout kept
// by a clear, and zeros of both signs and NaNs, whose outcome depends on
// which running box and which order each position goes in.
TEST(Mesh, FreshPositionBoundsMatchTheRecalculatedOnes)
{
    uint32_t seed = 3;
    // The fixed seed gives the same points on every run. The unsigned arithmetic wraps, and the
    // shift drops the low bits, which repeat quickly in a generator of this kind.
    const auto next = [&seed]() { return (seed = seed * 1664525u + 1013904223u) >> 16; };
    for (const bool interleaved : { false, true })
        for (const uint32_t count : { 1u, 2u, 3u, 255u, 256u, 257u, 512u, 513u, 700u })
        {
            std::vector<Vector3f> points(count);
            for (Vector3f& point : points)
            {
                const uint32_t r = next();
                point.x = (r & 1) != 0 ? -0.0f : 0.0f;
                // Gives -25 to 25 in quarter steps, which floats hold exactly.
                point.y = float(int32_t(r % 201) - 100) * 0.25f;
                point.z = r % 97 == 5 ? NAN : ((r & 2) != 0 ? -0.0f : 0.0f);
            }
            ScopedMesh mesh;
            if (interleaved)
            {
                // Texture coordinates add 8 bytes to the 12 of the position, hence the stride of
                // 20 checked below. The clear then leaves the layout without vertices, so the next
                // `SetVertices` fills a fresh buffer in it.
                const std::vector<Vector2f> uvs(count, Vector2f(0.5f, 0.5f));
                mesh->SetVertices(points.data(), count);
                mesh->SetUVs(0, &uvs[0].x, 2, count);
                mesh->Clear(true);
                ASSERT_EQ(mesh->GetVertexData().GetStream(0).stride, 20);
            }
            mesh->SetVertices(points.data(), count);
            // Copied before the recalculation, which overwrites the bounds held by the mesh.
            const AABB fresh = mesh->GetLocalAABB();
            mesh->RecalculateBounds();
            const AABB recalculated = mesh->GetLocalAABB();
            // Compared as bytes because a float comparison takes -0 and 0 as equal and would miss
            // a difference in the sign.
            EXPECT_EQ(std::memcmp(&fresh, &recalculated, sizeof(AABB)), 0) << count << (interleaved ? " interleaved" : "");
        }
}

// A submesh's vertex range and bounds come from vector scans of its
// indices; they must be the scalar ones: lists of every length around the
// eight-index steps, indices above 0x7FFF (the signed vector compares need
// an offset), and positions with zeros of both signs and NaNs, whose
// outcome depends on the order the positions go in.
TEST(Mesh, SubMeshRangesAndBoundsMatchAnInOrderScalarScan)
{
    // Large enough for indices beyond 0x7FFF, yet within 16 bits.
    constexpr uint32_t kVertices = 40000;
    uint32_t seed = 11;
    const auto next = [&seed]() { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    std::vector<Vector3f> points(kVertices);
    for (Vector3f& point : points)
    {
        const uint32_t r = next();
        point.x = (r & 1) != 0 ? -0.0f : 0.0f;
        point.y = float(int32_t(r % 401) - 200) * 0.5f;
        point.z = r % 89 == 7 ? NAN : float(int32_t(r % 7) - 3);
    }
    ScopedMesh mesh;
    mesh->SetVertices(points.data(), kVertices);
    // Steps of three keep each list valid for triangles. The highest index goes to place 1 of 3,
    // then to the last of 6, then to the first of 9, and so on round.
    for (uint32_t count = 3; count <= 51; count += 3)
    {
        std::vector<uint16_t> indices(count);
        for (uint16_t& index : indices)
            index = uint16_t(next() % kVertices);
        // The extremes at the first, a middle and the last place in turn.
        indices[(count / 3) % 3 == 0 ? 0 : (count / 3) % 3 == 1 ? count / 2 : count - 1] = uint16_t(kVertices - 1);
        ASSERT_TRUE(mesh->SetIndices(indices.data(), count, 0, kPrimitiveTriangles));

        uint32_t low = 0xFFFFFFFFu, high = 0;
        // Starting from reversed infinities lets the first real number replace both ends.
        Vector3f lowPoint(INFINITY, INFINITY, INFINITY), highPoint(-INFINITY, -INFINITY, -INFINITY);
        for (const uint16_t index : indices)
        {
            low = std::min<uint32_t>(low, index);
            high = std::max<uint32_t>(high, index);
            for (int axis = 0; axis < 3; ++axis)
            {
                // A strict comparison with the point on the left is false for NaN and for zeros of
                // opposite sign, so the running value stays and the first zero met keeps its sign.
                // Swapping the operands would change the expected bits.
                lowPoint[axis] = points[index][axis] < lowPoint[axis] ? points[index][axis] : lowPoint[axis];
                highPoint[axis] = points[index][axis] > highPoint[axis] ? points[index][axis] : highPoint[axis];
            }
        }
        const AABB expected((lowPoint + highPoint) * 0.5f, (highPoint - lowPoint) * 0.5f);
        const SubMesh& record = mesh->GetSubMesh(0);
        EXPECT_EQ(record.firstVertex, low) << count;
        // Both ends belong to the range, hence the added one.
        EXPECT_EQ(record.vertexCount, high - low + 1) << count;
        EXPECT_EQ(std::memcmp(&record.localAABB, &expected, sizeof(AABB)), 0) << count;
    }
}
