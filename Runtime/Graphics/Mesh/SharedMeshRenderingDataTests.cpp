#include <gtest/gtest.h>
#include "Runtime/Graphics/Mesh/MeshUploadTestSupport.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"

TEST(SharedMeshRenderingData, IndexBufferIsUpdatedOnlyForTheSameUpdatableDescriptor)
{
    struct Case
    {
        const char* name;
        GfxBufferDesc first;
        GfxBufferDesc second;
        bool updatedInPlace;
    };
    const std::vector<Case> cases = {
        { "same size, target and mode 1", { 8, kGfxBufferTargetIndex, kGfxBufferModeDynamic, 0 }, { 8, kGfxBufferTargetIndex, kGfxBufferModeDynamic, 0 }, true },
        { "another size", { 8, kGfxBufferTargetIndex, kGfxBufferModeDynamic, 0 }, { 12, kGfxBufferTargetIndex, kGfxBufferModeDynamic, 0 }, false },
        { "mode 0", { 8, kGfxBufferTargetIndex, kGfxBufferModeImmutable, 0 }, { 8, kGfxBufferTargetIndex, kGfxBufferModeImmutable, 0 }, false },
        { "mode 3", { 8, kGfxBufferTargetIndex, GfxBufferMode(3), 0 }, { 8, kGfxBufferTargetIndex, GfxBufferMode(3), 0 }, false },
        { "another further word", { 8, kGfxBufferTargetIndex, kGfxBufferModeDynamic, 0 }, { 8, kGfxBufferTargetIndex, kGfxBufferModeDynamic, 1 }, false },
    };
    const uint16_t before[6] = { 0, 1, 2, 3, 4, 5 };
    const uint16_t after[6] = { 5, 4, 3, 2, 1, 0 };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MeshTestDevice device;
        SharedMeshRenderingData* data = NewWithLabel<SharedMeshRenderingData>(kMemGeometry, kMemGeometry);
        data->SetIndexBuffer(c.first, before);
        GfxBuffer* firstBuffer = data->m_IndexBuffer;
        data->SetIndexBuffer(c.second, after);
        EXPECT_EQ(c.updatedInPlace ? 1 : 2, device.createdBuffers);
        EXPECT_EQ(c.updatedInPlace ? 1 : 0, device.updatedBuffers);
        EXPECT_EQ(c.updatedInPlace ? 0u : 1u, device.deletedBuffers.size());
        if (!c.updatedInPlace)
        {
            EXPECT_EQ(firstBuffer, device.deletedBuffers[0]);
        }
        ASSERT_NE(nullptr, data->m_IndexBuffer);
        EXPECT_EQ(uint8_t(5), MeshTestDevice::Contents(data->m_IndexBuffer)[0]);
        data->ReleaseAll();
        data->Release();
    }
}

TEST(SharedMeshRenderingData, ReleasesAndCopiesKeepWhatTheyDoNotOwn)
{
    MeshTestDevice device;
    SharedMeshRenderingData* data = NewWithLabel<SharedMeshRenderingData>(kMemGeometry, kMemGeometry);
    data->m_VertexStreams[1].stride = 24;
    data->ReleaseVertexStream(1);
    EXPECT_EQ(24u, data->m_VertexStreams[1].stride);

    data->m_VertexStreams[0] = { device.CreateBuffer(GfxBufferDesc{ 48, kGfxBufferTargetVertex, kGfxBufferModeImmutable, 0 }, nullptr, 0), 12 };
    SharedMeshRenderingData* copy = NewWithLabel<SharedMeshRenderingData>(kMemGeometry, *data);
    EXPECT_EQ(1, copy->GetRefCount());
    EXPECT_EQ(data->m_VertexStreams[0].buffer, copy->m_VertexStreams[0].buffer);
    EXPECT_EQ(12u, copy->m_VertexStreams[0].stride);
    data->Release();
    EXPECT_TRUE(device.deletedBuffers.empty());
    copy->ReleaseVertexStream(0);
    EXPECT_EQ(nullptr, copy->m_VertexStreams[0].buffer);
    EXPECT_EQ(0u, copy->m_VertexStreams[0].stride);
    EXPECT_EQ(1u, device.deletedBuffers.size());
    copy->Release();
}

TEST(SharedMeshRenderingData, SharedBufferDeletesItsDeviceBufferAtTheLastRelease)
{
    MeshTestDevice device;
    GfxBuffer* buffer = device.CreateBuffer(GfxBufferDesc{ 16, kGfxBufferTargetVertex, kGfxBufferModeDynamic, 0 }, nullptr, 0);
    SharedGfxBuffer* shared = NewWithLabel<SharedGfxBuffer>(kMemGeometry, buffer);
    shared->Retain();
    shared->Release();
    EXPECT_TRUE(device.deletedBuffers.empty());
    shared->Release();
    ASSERT_EQ(1u, device.deletedBuffers.size());
    EXPECT_EQ(buffer, device.deletedBuffers[0]);
}
