// A tile-chunk-like mesh built through the C++ API on the OpenGL ES device
// (level 2, headless): its buffers hold its vertices and indices, and its
// render-node record draws it with a fixture material; stored compressed and
// loaded again it draws the same pixels.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Mesh/MeshTransferTestSupport.h"
#include "Runtime/Graphics/Mesh/RenderNodeMeshData.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
const float kTileColour[4] = { 0.2f, 0.6f, 1.0f, 1.0f };
// 10 × 25 tiles of four vertices each: 1000 vertices covering half of the
// target, x from left to left + 1 in clip space.
constexpr int kTilesAcross = 10;
constexpr int kTilesDown = 25;
constexpr uint32_t kTileVertexCount = kTilesAcross * kTilesDown * 4;

std::vector<Vector3f> TileCorners(float left)
{
    std::vector<Vector3f> corners;
    const float width = 1.0f / kTilesAcross;
    const float height = 2.0f / kTilesDown;
    for (int y = 0; y < kTilesDown; ++y)
        for (int x = 0; x < kTilesAcross; ++x)
        {
            const float x0 = left + x * width;
            const float y0 = -1.0f + y * height;
            corners.push_back(Vector3f(x0, y0, 0.0f));
            corners.push_back(Vector3f(x0 + width, y0, 0.0f));
            corners.push_back(Vector3f(x0 + width, y0 + height, 0.0f));
            corners.push_back(Vector3f(x0, y0 + height, 0.0f));
        }
    return corners;
}

std::vector<uint16_t> TileTriangles()
{
    std::vector<uint16_t> indices;
    for (uint16_t tile = 0; tile < kTilesAcross * kTilesDown; ++tile)
        for (uint16_t corner : { 0, 1, 2, 0, 2, 3 })
            indices.push_back(uint16_t(tile * 4 + corner));
    return indices;
}

// The target's pixels with the columns from firstColumn on (32 of them)
// in the tile colour.
std::vector<uint8_t> HalfCovered(int firstColumn)
{
    std::vector<uint8_t> pixels(64 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = firstColumn; x < firstColumn + 32; ++x)
            for (int c = 0; c < 4; ++c)
                pixels[(y * 64 + x) * 4 + c] = uint8_t(kTileColour[c] * 255.0f + 0.5f);
    return pixels;
}

std::vector<uint8_t> DeviceBufferBytes(const GfxBuffer* buffer)
{
    const BufferGLES* gles = static_cast<const BufferGLES*>(buffer);
    if (gles == nullptr || gles->dataBuffer == nullptr)
        return {};
    return ReadGLBufferContents(gles->dataBuffer->GetName(), gles->desc.size);
}

class MeshOnGLES : public ShaderDrawingGLESTest
{
protected:
    void TearDown() override
    {
        if (m_Material != nullptr)
            DestroySingleObject(m_Material);
        if (m_Mesh != nullptr)
            DestroySingleObject(m_Mesh);
        ShaderDrawingGLESTest::TearDown();
    }

    void MakeMaterial()
    {
        SerializedShader form;
        BuildOnePassShaderForm(form, "Fixture/TileSolid", "P", 4, kNoProgramBlobIndex, kTileColour);
        Shader* shader = objects.Load(form);
        ASSERT_TRUE(shader->IsSupported());
        m_Material = Material::CreateMaterial(shader, 0);
    }

    // Draws the mesh's node record the way a mesh draw does.
    void DrawNode()
    {
        ShaderPassContext context;
        context.CopyFrom(*ShaderPassContext::GetGlobal());
        const uint32_t channels = uint32_t(m_Material->SetPass(0, context));
        RenderNodeMeshData record;
        RenderNodeMeshData::Fill(record, *m_Mesh, nullptr, 1);
        MeshBuffers buffers;
        DrawBuffersRange range = {};
        ASSERT_TRUE(RenderNodeMeshData::GetMeshBuffers(record, buffers, channels, false));
        ASSERT_TRUE(RenderNodeMeshData::GetDrawRange(record, 0, false, range));
        device->DrawIndexedStreams(buffers.indexBuffer, buffers.vertexStreams, buffers.vertexStreamCount, &range, 1, buffers.vertexDeclaration, channels);
        RenderNodeMeshData::Release(record);
    }

    // A new mesh of the tile grid at left.
    void MakeTileMesh(float left)
    {
        m_Mesh = NewMesh();
        const std::vector<Vector3f> corners = TileCorners(left);
        const std::vector<uint16_t> triangles = TileTriangles();
        m_Mesh->SetVertices(corners.data(), kTileVertexCount);
        ASSERT_TRUE(m_Mesh->SetIndices(triangles.data(), uint32_t(triangles.size()), 0, kPrimitiveTriangles));
    }

    Material* m_Material = nullptr;
    Mesh* m_Mesh = nullptr;
};

TEST_F(MeshOnGLES, ATileGridUploadsItsDataAndDrawsThroughItsNode)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    MakeMaterial();
    m_Mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    m_Mesh->Reset();
    m_Mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
    m_Mesh->MarkDynamic();
    const std::vector<Vector3f> left = TileCorners(-1.0f);
    const std::vector<uint16_t> triangles = TileTriangles();
    m_Mesh->SetVertices(left.data(), kTileVertexCount);
    ASSERT_TRUE(m_Mesh->SetIndices(triangles.data(), uint32_t(triangles.size()), 0, kPrimitiveTriangles));

    MeshBuffers buffers;
    ASSERT_TRUE(m_Mesh->GetMeshBuffers(buffers, 1));
    ASSERT_EQ(1, buffers.vertexStreamCount);
    const std::vector<uint8_t> vertexBytes(reinterpret_cast<const uint8_t*>(left.data()), reinterpret_cast<const uint8_t*>(left.data() + left.size()));
    const std::vector<uint8_t> indexBytes(reinterpret_cast<const uint8_t*>(triangles.data()), reinterpret_cast<const uint8_t*>(triangles.data() + triangles.size()));
    EXPECT_EQ(vertexBytes, DeviceBufferBytes(buffers.vertexStreams[0].buffer));
    EXPECT_EQ(indexBytes, DeviceBufferBytes(buffers.indexBuffer));

    QuadTargetGLES target(*device);
    DrawNode();
    EXPECT_EQ(HalfCovered(0), target.Pixels());

    // Moved to the right half: the same device buffer takes the new corners.
    GfxBuffer* before = buffers.vertexStreams[0].buffer;
    const std::vector<Vector3f> right = TileCorners(0.0f);
    m_Mesh->SetVertices(right.data(), kTileVertexCount);
    ASSERT_TRUE(m_Mesh->GetMeshBuffers(buffers, 1));
    EXPECT_EQ(before, buffers.vertexStreams[0].buffer);
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    DrawNode();
    EXPECT_EQ(HalfCovered(32), target.Pixels());
}

TEST_F(MeshOnGLES, ACompressedMeshLoadsAndDrawsWithinItsQuantisation)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    MakeMaterial();
    // A grid off the pixel grid, so the stored positions' rounding could
    // move edges.
    MakeTileMesh(-0.73f);
    // Normals too: the stored form packs them, and a layout of its own keeps
    // this draw off the vertex declarations an earlier device cached for
    // positions alone.
    const std::vector<Vector3f> normals(kTileVertexCount, Vector3f(0.0f, 0.6f, -0.8f));
    m_Mesh->SetNormals(normals.data(), kTileVertexCount);
    MeshBuffers buffers;
    ASSERT_TRUE(m_Mesh->GetMeshBuffers(buffers, 1));
    QuadTargetGLES target(*device);
    DrawNode();
    const std::vector<uint8_t> original = target.Pixels();
    EXPECT_NE(std::vector<uint8_t>(original.size(), 0), original);
    const Bytes stored = WriteMeshAtCompression(*m_Mesh, 1);
    DestroySingleObject(m_Mesh);

    m_Mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    m_Mesh->Reset();
    ReadWith<StreamedReader>(stored, [&](StreamedReader& reader) { m_Mesh->SerializeStreamedRead(reader); });
    m_Mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
    // The load completion uploaded what was read.
    EXPECT_EQ(0, m_Mesh->GetStateFlags() & (Mesh::kVerticesChanged | Mesh::kIndicesChanged));
    ASSERT_EQ(kTileVertexCount, m_Mesh->GetVertexCount());
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    DrawNode();
    const std::vector<uint8_t> loaded = target.Pixels();
    ASSERT_EQ(original.size(), loaded.size());
    // 20-bit positions over two units move a vertex by about a millionth of
    // the target: at most a pixel on an edge may flip.
    size_t differing = 0;
    for (size_t i = 0; i < original.size(); i += 4)
        differing += std::memcmp(&original[i], &loaded[i], 4) != 0 ? 1 : 0;
    EXPECT_LE(differing, 8u);
    EXPECT_NE(std::vector<uint8_t>(original.size(), 0), loaded);
}
}
