/*
 * Checks how sprite render data builds its rectangle mesh, derives texture coordinates, fills
 * device buffers and reads stored records, the oldest form included. The helpers copy positions,
 * coordinates and indices out of the shared mesh, so a check compares plain values and keeps no
 * pointer into a mesh that a later call may replace. Several cases start from one 64 x 32 pixel
 * rectangle, then run UpdateUVs or UpdateGPUBuffers and look at the dirty flags as well as the
 * data. The record cases first write an object to bytes and then read these into a second one,
 * through the streamed reader or through a type tree and the safe reader.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Graphics/Mesh/MeshUploadTestSupport.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Rendering/Sprites/SpriteRenderData.h"
#include "Runtime/Graphics/Texture2D/Texture2DTestSupport.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"
#include "Runtime/Serialization/ValueTypes/RectSerialization.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"

namespace
{
std::vector<Vector3f> SpritePositions(const SpriteRenderData& data)
{
    const VertexData& vertices = data.GetSharedMeshData()->m_VertexData;
    // Position and coordinate lie interleaved in one stream, so the iterator steps by the stream's
    // stride and not by the size of a Vector3f.
    StrideIterator<Vector3f> position = vertices.MakeStrideIterator<Vector3f>(kVertexChannelVertex);
    std::vector<Vector3f> out;
    for (uint32_t i = 0; i < vertices.GetVertexCount(); ++i, ++position)
        out.push_back(*position);
    return out;
}

std::vector<Vector2f> SpriteUVs(const SpriteRenderData& data)
{
    const VertexData& vertices = data.GetSharedMeshData()->m_VertexData;
    StrideIterator<Vector2f> uv = vertices.MakeStrideIterator<Vector2f>(kVertexChannelTexCoord0);
    std::vector<Vector2f> out;
    for (uint32_t i = 0; i < vertices.GetVertexCount(); ++i, ++uv)
        out.push_back(*uv);
    return out;
}

std::vector<uint16_t> SpriteIndices(const SpriteRenderData& data)
{
    const SharedMeshData& mesh = *data.GetSharedMeshData();
    // The count is in indices, not bytes, so it can be added to the typed pointer as it is.
    return std::vector<uint16_t>(mesh.GetIndices(), mesh.GetIndices() + mesh.GetIndexCount());
}

void ExpectNear(const std::vector<Vector2f>& expected, const std::vector<Vector2f>& actual)
{
    // A failed ASSERT leaves this helper at once, which keeps the loop from indexing past the
    // shorter vector; the calling test goes on.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(expected[i].x, actual[i].x, 1e-6f) << "vertex " << i;
        EXPECT_NEAR(expected[i].y, actual[i].y, 1e-6f) << "vertex " << i;
    }
}

// The 64 x 32 rectangle at the origin with its pivot at the bottom left.
void GenerateBottomLeftQuad(SpriteRenderData& data)
{
    // The offset is the pivot less the rectangle's centre: (0, 0) - (32, 16) = (-32, -16). At 100
    // pixels to the unit the corners fall at x 0 and 0.64 and at y 0 and 0.32.
    data.GenerateQuadMesh(Rectf(0, 0, 64, 32), Vector2f(-32, -16), 100.0f);
}

// The stored record of the oldest form: vertices and indices in place of
// the mesh fields.
struct TarvoLegacySpriteVertex
{
    Vector3f pos;
    Vector2f uv;

    static const char* GetTypeString() { return "SpriteVertex"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The reading vertex is at version 2 and takes its uv only from version 1 data, so this
        // number decides whether the coordinates arrive.
        transfer.SetVersion(1);
        transfer.Transfer(pos, "pos");
        transfer.Transfer(uv, "uv");
    }
};

// Has no m_SubMeshes field and states version 1, the two conditions on which the reader turns to
// the vertex and index arrays. Field names and order are those the reader asks for.
struct TarvoLegacySpriteRenderData
{
    PPtr<Texture2D> texture;
    PPtr<Texture2D> alphaTexture;
    dynamic_array<TarvoLegacySpriteVertex> vertices;
    dynamic_array<uint16_t> indices;
    // Four different numbers, so that a swapped or skipped component shows after the read.
    Rectf textureRect = Rectf(1, 2, 3, 4);
    Vector2f textureRectOffset;
    Vector2f atlasRectOffset;
    uint32_t settingsRaw = 0x11;
    Vector4f uvTransform = Vector4f(100, 0, 100, 0);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(texture, "texture");
        transfer.Transfer(alphaTexture, "alphaTexture");
        transfer.Transfer(vertices, "vertices");
        transfer.Transfer(indices, "indices");
        transfer.Transfer(textureRect, "textureRect");
        transfer.Transfer(textureRectOffset, "textureRectOffset");
        transfer.Transfer(atlasRectOffset, "atlasRectOffset");
        transfer.Transfer(settingsRaw, "settingsRaw");
        transfer.Transfer(uvTransform, "uvTransform");
    }
};

// Describes the stored object in a type tree under the name SpriteRenderData, writes it to bytes
// and lets the safe reader match these to the current fields by that tree. The stored type may
// therefore be the legacy record or SpriteRenderData itself.
template<class T>
void SafeReadSpriteRecord(T& stored, SpriteRenderData& read)
{
    TypeTree tree;
    TypeTreeGenerator generator(tree, 0, nullptr, 0);
    generator.TransferWithTypeName(stored, "Base", "SpriteRenderData");
    SafeReadObject(tree, WriteValue(stored), read, "SpriteRenderData");
}
}

TEST(SpriteRenderData, QuadMeshHasFourVerticesAroundThePivot)
{
    SpriteRenderData data;
    // No texture and no vertices yet: even a forced update has to pass without effect.
    data.UpdateUVs(true, Vector2f(), Rectf());
    GenerateBottomLeftQuad(data);
    // The vertex order is top left, top right, bottom left, bottom right; the index list below
    // relies on it for two triangles that share the edge from 1 to 2.
    const std::vector<Vector3f> expected = { Vector3f(0, 0.32f, 0), Vector3f(0.64f, 0.32f, 0), Vector3f(0, 0, 0), Vector3f(0.64f, 0, 0) };
    EXPECT_EQ(expected, SpritePositions(data));
    EXPECT_EQ((std::vector<uint16_t>{ 0, 1, 2, 2, 1, 3 }), SpriteIndices(data));
    // Scale and offset for x, then for y, from units back to pixels: 0.64 * 100 + 0 = 64, the
    // rectangle's right edge.
    EXPECT_EQ(Vector4f(100, 0, 100, 0), data.uvTransform);
    const SharedMeshData& mesh = *data.GetSharedMeshData();
    EXPECT_EQ(uint32_t((1 << kVertexChannelVertex) | (1 << kVertexChannelTexCoord0)), mesh.m_VertexData.GetChannelMask());
    ASSERT_EQ(1u, mesh.m_SubMeshes.size());
    EXPECT_EQ(6u, mesh.m_SubMeshes[0].indexCount);
    EXPECT_EQ(4u, mesh.m_SubMeshes[0].vertexCount);
    EXPECT_TRUE(data.IsUVDirty());
    EXPECT_TRUE(data.IsGPUDirty());
}

class SpriteRenderDataTexture : public Texture2DTest
{
};

TEST_F(SpriteRenderDataTexture, TextureCoordinatesFollowThePackingRotation)
{
    Texture2D* texture = MakeFilled(128, 64, kTexFormatRGBA32, false, [](size_t) { return 0; });
    // The coordinates of the four vertices when nothing is rotated. The texture is twice the
    // rectangle on both axes, so the far edges land on 64 / 128 = 0.5 and 32 / 64 = 0.5.
    const Vector2f a(0, 0.5f), b(0.5f, 0.5f), c(0, 0), d(0.5f, 0);
    struct Case
    {
        uint32_t settings;
        std::vector<Vector2f> uvs;
    };
    // The rotation sits in bits 2 to 5. For rotation 4 the second vertex, at pixel (64, 32), gets
    // u = 32 / 128 = 0.25 and v = 64 / 64 = 1. Rotation 5 is past the known ones, so its
    // coordinates stay at the zeros the mesh was generated with. 0x11 adds the packed bit to
    // rotation 4 and must map the same.
    const Case cases[] = {
        { 0u << 2, { a, b, c, d } },
        { 1u << 2, { b, a, d, c } },
        { 2u << 2, { c, d, a, b } },
        { 3u << 2, { d, c, b, a } },
        // Axes exchanged: u from y, v from x.
        { 4u << 2, { Vector2f(0.25f, 0), Vector2f(0.25f, 1), Vector2f(0, 0), Vector2f(0, 1) } },
        { 5u << 2, { Vector2f(), Vector2f(), Vector2f(), Vector2f() } },
        { 0x11u, { Vector2f(0.25f, 0), Vector2f(0.25f, 1), Vector2f(0, 0), Vector2f(0, 1) } },
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.settings);
        SpriteRenderData data;
        data.texture = PPtr<Texture2D>(texture);
        data.textureRect = Rectf(0, 0, 64, 32);
        data.settingsRaw = row.settings;
        GenerateBottomLeftQuad(data);
        data.UpdateUVs(false, Vector2f(0, 0), Rectf(0, 0, 64, 32));
        ExpectNear(row.uvs, SpriteUVs(data));
        // The coordinate flag is cleared even for the unknown rotation. The device flag stays set,
        // since the buffers have yet to take the new coordinates.
        EXPECT_FALSE(data.IsUVDirty());
        EXPECT_TRUE(data.IsGPUDirty());
    }
    SpriteRenderData packed;
    packed.settingsRaw = 0x11;
    EXPECT_TRUE(packed.IsPacked());
    EXPECT_FALSE(packed.IsRectanglePacked());
    EXPECT_EQ(4u, packed.GetPackingRotation());
}

TEST_F(SpriteRenderDataTexture, TextureCoordinatesUseTheDeviceSizeAndWaitForATexture)
{
    // Without support for other sizes the 100 x 50 texture becomes 128 x 64 on the device. The
    // mapping has to divide by that size: 64 / 128 = 0.5, where the data width would give 0.64.
    caps->npotSupport = 0;
    Texture2D* texture = MakeFilled(100, 50, kTexFormatRGBA32, false, [](size_t) { return 0; });
    ASSERT_EQ(128, texture->GetGpuWidth());
    ASSERT_EQ(64, texture->GetGpuHeight());
    SpriteRenderData data;
    GenerateBottomLeftQuad(data);
    data.UpdateUVs(true, Vector2f(), Rectf(0, 0, 64, 32));
    // Being forced does not clear the flag when there is no texture, so the unforced call below
    // still does the work once one is set.
    EXPECT_TRUE(data.IsUVDirty());
    data.texture = PPtr<Texture2D>(texture);
    data.UpdateUVs(false, Vector2f(), Rectf(0, 0, 64, 32));
    ExpectNear({ Vector2f(0, 0.5f), Vector2f(0.5f, 0.5f), Vector2f(0, 0), Vector2f(0.5f, 0) }, SpriteUVs(data));
    // Clean: a second pass changes nothing unless forced.
    data.uvTransform = Vector4f(200, 0, 200, 0);
    data.UpdateUVs(false, Vector2f(), Rectf(0, 0, 64, 32));
    EXPECT_NEAR(0.5f, SpriteUVs(data)[1].x, 1e-6f);
    data.UpdateUVs(true, Vector2f(), Rectf(0, 0, 64, 32));
    // 0.64 * 200 / 128 = 1, from the transform changed above.
    EXPECT_NEAR(1.0f, SpriteUVs(data)[1].x, 1e-6f);
}

TEST(SpriteRenderData, DeviceBuffersHeldByANodeStayWhileAFreshRecordIsFilled)
{
    // Declared first and so destroyed last, after the render data whose buffers it counts.
    MeshTestDevice device;
    SpriteRenderData data;
    GenerateBottomLeftQuad(data);
    data.UpdateGPUBuffers();
    EXPECT_FALSE(data.IsGPUDirty());
    SharedMeshRenderingData* node = data.GetRenderingData();
    // Plays the part of a render node: with a second reference on the record, its buffers may no
    // longer be rewritten in place.
    node->Retain();
    GfxBuffer* nodeVertices = node->m_VertexStreams[0].buffer;
    GfxBuffer* nodeIndices = node->m_IndexBuffer;
    ASSERT_NE(nullptr, nodeVertices);
    ASSERT_NE(nullptr, nodeIndices);
    // A vertex is 12 bytes of position and 8 of coordinate, 20 in all; four of them make 80 bytes,
    // and six 16-bit indices make 12.
    EXPECT_EQ(20u, node->m_VertexStreams[0].stride);
    EXPECT_EQ(80u, nodeVertices->desc.size);
    EXPECT_EQ(12u, nodeIndices->desc.size);
    ASSERT_EQ(2u, device.names.size());
    EXPECT_EQ("Sprite-Mesh-VB", device.names[0].second);
    EXPECT_EQ("Sprite-Mesh-IB", device.names[1].second);
    EXPECT_NE(nullptr, node->m_VertexFormat);

    // The mesh changes while the node holds the old record, so the update has to fill another
    // record and leave the old buffers alive with their contents.
    data.GenerateQuadMesh(Rectf(0, 0, 8, 8), Vector2f(), 1.0f);
    data.UpdateGPUBuffers();
    EXPECT_NE(node, data.GetRenderingData());
    EXPECT_TRUE(device.deletedBuffers.empty());
    EXPECT_EQ(nodeVertices, node->m_VertexStreams[0].buffer);
    EXPECT_EQ(0, std::memcmp(MeshTestDevice::Contents(nodeIndices).data(), std::vector<uint16_t>{ 0, 1, 2, 2, 1, 3 }.data(), 12));
    // Two records with a vertex and an index buffer each.
    EXPECT_EQ(4, device.createdBuffers);
    // The node's buffers go with its last reference.
    node->Release();
    EXPECT_EQ(2u, device.deletedBuffers.size());
    data.Release();
    EXPECT_EQ(4u, device.deletedBuffers.size());
}

TEST(SpriteRenderData, WithoutVerticesOrIndicesNoBufferIsMade)
{
    MeshTestDevice device;
    SpriteRenderData data;
    data.UpdateGPUBuffers();
    EXPECT_EQ(0, device.createdBuffers);
    EXPECT_EQ(nullptr, data.GetRenderingData()->m_IndexBuffer);
    // Cleared although nothing was made: an empty mesh leaves no work for a later call.
    EXPECT_FALSE(data.IsGPUDirty());
    data.ResetRenderingData();
    EXPECT_TRUE(data.IsUVDirty());
    EXPECT_TRUE(data.IsGPUDirty());
}

TEST(SpriteRenderData, ReadsKeepTheMeshAReaderHolds)
{
    SpriteRenderData source;
    source.GenerateQuadMesh(Rectf(0, 0, 8, 4), Vector2f(), 1.0f);
    // 0x45 is bit 0 (packed), 1 << 2 (flipped horizontally) and bit 6 (tight mesh).
    source.settingsRaw = 0x45;
    source.atlasRectOffset = Vector2f(3, 4);
    const Bytes bytes = WriteValue(source);

    SpriteRenderData data;
    GenerateBottomLeftQuad(data);
    // The mesh now has two holders, so the read must go to another mesh and leave this one as it
    // was.
    SharedMeshData* reader = data.AcquireSharedMeshData();
    ReadValue<StreamedReader>(bytes, data);
    EXPECT_NE(reader, data.GetSharedMeshData());
    EXPECT_EQ(Vector3f(0.64f, 0.32f, 0), reader->m_VertexData.MakeStrideIterator<Vector3f>(kVertexChannelVertex)[1]);
    // An 8 x 4 rectangle about its centre at one pixel to the unit reaches from -4 to 4 and from
    // -2 to 2.
    EXPECT_EQ((std::vector<Vector3f>{ Vector3f(-4, 2, 0), Vector3f(4, 2, 0), Vector3f(-4, -2, 0), Vector3f(4, -2, 0) }), SpritePositions(data));
    EXPECT_EQ(0x45u, data.settingsRaw);
    EXPECT_EQ(Vector2f(3, 4), data.atlasRectOffset);
    // The render data has let go of the old mesh; the reader's reference is the last.
    EXPECT_EQ(1, reader->GetRefCount());
    reader->Release();

    // The safe reader over the current tree reads the same.
    SpriteRenderData safe;
    SafeReadSpriteRecord(source, safe);
    EXPECT_EQ(SpritePositions(data), SpritePositions(safe));
    EXPECT_EQ(SpriteIndices(data), SpriteIndices(safe));
    EXPECT_EQ(0x45u, safe.settingsRaw);
}

TEST(SpriteRenderData, OldestFormReadsIntoOneSubMesh)
{
    TarvoLegacySpriteRenderData stored;
    const Vector3f positions[4] = { Vector3f(0, 1, 0), Vector3f(1, 1, 0), Vector3f(0, 0, 0), Vector3f(1, 0, 0) };
    for (int i = 0; i < 4; ++i)
        stored.vertices.push_back(TarvoLegacySpriteVertex{ positions[i], Vector2f(0.25f * float(i), 0.5f) });
    for (uint16_t index : { 0, 1, 2, 2, 1, 3 })
        stored.indices.push_back(index);
    SpriteRenderData read;
    SafeReadSpriteRecord(stored, read);
    const SharedMeshData& mesh = *read.GetSharedMeshData();
    // The legacy record stores no sub-meshes; the reader makes this one over all indices and
    // vertices.
    ASSERT_EQ(1u, mesh.m_SubMeshes.size());
    EXPECT_EQ(6u, mesh.m_SubMeshes[0].indexCount);
    EXPECT_EQ(4u, mesh.m_SubMeshes[0].vertexCount);
    EXPECT_EQ(0u, mesh.m_SubMeshes[0].firstByte);
    EXPECT_EQ((std::vector<uint16_t>{ 0, 1, 2, 2, 1, 3 }), SpriteIndices(read));
    EXPECT_EQ(std::vector<Vector3f>(positions, positions + 4), SpritePositions(read));
    // Vertex 3 was stored with u = 0.25 * 3 = 0.75.
    EXPECT_EQ(Vector2f(0.75f, 0.5f), SpriteUVs(read)[3]);
    EXPECT_EQ(Rectf(1, 2, 3, 4), read.textureRect);
    EXPECT_EQ(0x11u, read.settingsRaw);
    EXPECT_EQ(nullptr, read.FindMeshFault());
}
