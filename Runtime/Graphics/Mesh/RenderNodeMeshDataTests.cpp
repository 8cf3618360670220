#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Graphics/GraphicsTestSupport.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Mesh/MeshUploadTestSupport.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/RenderNodeMeshData.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
Mesh* NewNodeTestMesh(uint32_t vertexCount)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
    std::vector<Vector3f> points(vertexCount, Vector3f(1.0f, 2.0f, 3.0f));
    mesh->SetVertices(points.data(), vertexCount);
    return mesh;
}
}

TEST(RenderNodeMeshData, RecordHoldsBothMeshesUntilReleased)
{
    MeshTestDevice device;
    Mesh* mesh = NewNodeTestMesh(3);
    Mesh* extra = NewNodeTestMesh(3);
    mesh->UploadMeshData();
    extra->UploadMeshData();
    RenderNodeMeshData record;
    RenderNodeMeshData::Fill(record, *mesh, extra, 77);
    EXPECT_EQ(&mesh->GetSharedMeshData(), record.sharedMesh);
    EXPECT_EQ(&extra->GetSharedMeshData(), record.additionalSharedMesh);
    EXPECT_EQ(&mesh->GetRenderingData(), record.rendering);
    EXPECT_EQ(&extra->GetRenderingData(), record.additionalRendering);
    EXPECT_EQ(77, record.rendererInstanceID);
    EXPECT_EQ(2, record.sharedMesh->GetRefCount());
    EXPECT_EQ(2, record.additionalRendering->GetRefCount());

    // The mesh goes on with records of its own; the node keeps drawing what
    // it was given.
    GfxBuffer* queued = record.rendering->m_VertexStreams[0].buffer;
    std::vector<Vector3f> moved(4, Vector3f(5.0f, 5.0f, 5.0f));
    mesh->SetVertices(moved.data(), 4);
    mesh->UploadMeshData();
    MeshBuffers buffers;
    ASSERT_TRUE(RenderNodeMeshData::GetMeshBuffers(record, buffers, 0x1, false));
    EXPECT_EQ(queued, buffers.vertexStreams[0].buffer);
    EXPECT_EQ(extra->GetRenderingData().m_VertexStreams[0].buffer, buffers.vertexStreams[1].buffer);
    EXPECT_EQ(3u, record.sharedMesh->m_VertexData.GetVertexCount());

    const SharedMeshRenderingData* extraRendering = record.additionalRendering;
    RenderNodeMeshData::Release(record);
    EXPECT_EQ(nullptr, record.sharedMesh);
    EXPECT_EQ(nullptr, record.rendering);
    EXPECT_EQ(1, extraRendering->GetRefCount());
    DestroySingleObject(mesh);
    DestroySingleObject(extra);
}

TEST(RenderNodeMeshData, CallerBuffersTakeStreamZeroAndAppendNormals)
{
    MeshTestDevice device;
    ScopedGraphicsCaps caps;
    caps->supportedVertexChannels = 0;
    ResolveStaticMeshVertexFormats();
    Mesh* mesh = NewNodeTestMesh(3);
    mesh->UploadMeshData();
    GfxBuffer* skinned = device.CreateBuffer(GfxBufferDesc{ 36, kGfxBufferTargetVertex, kGfxBufferModeDynamic, 0 }, nullptr, 0);
    GfxBuffer* normals = device.CreateBuffer(GfxBufferDesc{ 36, kGfxBufferTargetVertex, kGfxBufferModeDynamic, 0 }, nullptr, 0);
    SharedGfxBuffer* caller = NewWithLabel<SharedGfxBuffer>(kMemGeometry, skinned);
    SharedGfxBuffer* second = NewWithLabel<SharedGfxBuffer>(kMemGeometry, normals);
    RenderNodeMeshData record;
    RenderNodeMeshData::Fill(record, *mesh, nullptr, 1, caller, second);
    caller->Release();
    second->Release();

    MeshBuffers buffers;
    ASSERT_TRUE(RenderNodeMeshData::GetMeshBuffers(record, buffers, 0x1, true));
    ASSERT_EQ(2, buffers.vertexStreamCount);
    EXPECT_EQ(skinned, buffers.vertexStreams[0].buffer);
    EXPECT_EQ(normals, buffers.vertexStreams[1].buffer);
    EXPECT_EQ(12u, buffers.vertexStreams[1].stride);
    const VertexChannelPlacement& normal = device.requestedLayouts.back().channels[kVertexChannelNormal];
    EXPECT_EQ(1, normal.stream);
    EXPECT_EQ(3, normal.dimension);

    ASSERT_TRUE(RenderNodeMeshData::GetMeshBuffers(record, buffers, 0x1, false));
    EXPECT_EQ(1, buffers.vertexStreamCount);
    RenderNodeMeshData::Release(record);
    EXPECT_EQ(2u, device.deletedBuffers.size());
    DestroySingleObject(mesh);
}

TEST(RenderNodeMeshData, DrawRangesClampTheSubMeshAndNeedOne)
{
    MeshTestDevice device;
    Mesh* mesh = NewNodeTestMesh(4);
    mesh->SetSubMeshCount(2, false);
    const uint16_t first[3] = { 0, 1, 2 };
    const uint16_t second[4] = { 0, 1, 2, 3 };
    ASSERT_TRUE(mesh->SetIndices(first, 3, 0, kPrimitiveTriangles));
    ASSERT_TRUE(mesh->SetIndices(second, 4, 1, kPrimitiveLineStrip));
    RenderNodeMeshData record;
    RenderNodeMeshData::Fill(record, *mesh, nullptr, 1);
    DrawBuffersRange range = {};
    ASSERT_TRUE(RenderNodeMeshData::GetDrawRange(record, 9, false, range));
    EXPECT_EQ(kPrimitiveLineStrip, range.topology);
    EXPECT_EQ(6u, range.firstIndexByte);
    EXPECT_EQ(4u, range.indexCount);
    EXPECT_EQ(0, range.baseVertex);
    EXPECT_EQ(4u, range.vertexCount);
    RenderNodeMeshData::Release(record);

    mesh->SetSubMeshCount(0);
    RenderNodeMeshData::Fill(record, *mesh, nullptr, 1);
    EXPECT_FALSE(RenderNodeMeshData::GetDrawRange(record, 0, false, range));
    RenderNodeMeshData::Release(record);
    DestroySingleObject(mesh);
}
