/*
 * Checks the procedural, dynamic-geometry and raw mesh draws against a device double that records
 * what reaches it. The double hands out a dynamic buffer backed by ordinary vectors, so a test can
 * read back the bytes, ranges and channel masks of a chunk draw, while procedural and indexed
 * draws are merely noted. The capabilities are global and the tests change them, so the fixture
 * saves and restores them around each test. Refused draws are judged by three things together: the
 * logged message, the absence of a device call and unchanged frame counters.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Rendering/RenderLoops/DynamicGeometryDraws.h"
#include "Runtime/Rendering/RenderLoops/MeshDraws.h"
#include "Runtime/Rendering/RenderLoops/ProceduralDraws.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshUploadTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Tests/Support/LogSink.h"

namespace
{
// A dynamic buffer whose chunks are real memory and whose draws are
// recorded.
class GeometryTestVBO : public DynamicVBO
{
public:
    struct ChunkDraw
    {
        uint32_t wanted;
        uint32_t available;
        int32_t rangeCount;
        // A copy taken at the draw, because the next allocation overwrites the buffer's bytes.
        std::vector<uint8_t> vertices;
    };
    void DrawChunk(const DynamicVBOChunkHandle&, uint32_t wanted, uint32_t available, VertexDeclaration*, const DynamicVBOSubRange* ranges,
        int32_t count) override
    {
        draws.push_back(ChunkDraw{ wanted, available, count, vertexBytes });
        // Just the last range is kept, and a draw without ranges leaves the earlier value in
        // place.
        if (count > 0)
            lastRange = ranges[count - 1];
    }
    std::vector<ChunkDraw> draws;
    DynamicVBOSubRange lastRange = {};
    std::vector<uint8_t> vertexBytes;
    std::vector<uint8_t> indexBytes;
    DynamicVBOChunk record;

protected:
    void* AllocateVertices(size_t bytes, DynamicVBOChunkHandle&) override
    {
        // Memory handed out earlier is invalid after the next allocation, since assign may move
        // the vector. One chunk at a time is enough for these tests.
        vertexBytes.assign(bytes, 0);
        return vertexBytes.data();
    }
    void* AllocateIndices(size_t bytes, DynamicVBOChunkHandle&) override
    {
        indexBytes.assign(bytes, 0);
        return indexBytes.data();
    }
    DynamicVBOChunk* GetChunkRecord(const DynamicVBOChunkHandle&, bool) override { return &record; }
    void DrawBuffers(const DynamicVBOChunkHandle&, uint32_t, uint32_t, VertexDeclaration*, DrawBuffersRange*, int32_t, uint32_t) override {}
    // Cuts the bytes down to what was really written: 3 vertices at a stride of 12 leave 36. The
    // test has to set stride first, because at its default of 0 the commit would drop the
    // contents.
    void CommitChunk(const DynamicVBOChunkHandle&, uint32_t vertices, uint32_t) override { vertexBytes.resize(vertices * stride); }

public:
    uint32_t stride = 0;
};

class GeometryTestDevice : public MeshTestDevice
{
public:
    DynamicVBO* CreateDynamicVBO() override
    {
        vbo = NewWithLabel<GeometryTestVBO>(GetMemoryLabel());
        return vbo;
    }
    void DrawWithoutVertexBuffers(GfxPrimitiveType, int32_t vertexCount, int32_t instanceCount) override
    {
        // Packs both counts into one number, so 3 vertices and 1 instance read as 301. This is
        // unambiguous while there are fewer than 100 instances.
        procedural.push_back(vertexCount * 100 + instanceCount);
    }
    void DrawIndexedStreams(GfxBuffer*, const VertexStreamSource*, int32_t, const DrawBuffersRange*, int32_t, VertexDeclaration*, uint32_t) override
    {
        ++indexedDraws;
    }
    GeometryTestVBO& VBO()
    {
        // The buffer is created on demand through CreateDynamicVBO, which sets vbo; without this
        // call the pointer could still be null.
        GetDynamicVBO(*this);
        return *vbo;
    }
    GeometryTestVBO* vbo = nullptr;
    std::vector<int32_t> procedural;
    int indexedDraws = 0;
};

class GeometryDrawsTest : public testing::Test
{
protected:
    void SetUp() override { saved = GetGraphicsCaps(); }
    void TearDown() override { GetGraphicsCaps() = saved; }
    GraphicsCaps saved;
    GeometryTestDevice device;
};
}

TEST_F(GeometryDrawsTest, ProceduralDrawsRefuseWhatTheDeviceCannotDo)
{
    LogCapture log(LogCapture::kAllowErrors);
    GetGraphicsCaps().hasInstancing = false;
    // Two instances need instancing and are refused, while the single instance below passes with
    // the capability still off.
    DrawProceduralGeometry(device, kPrimitiveTriangles, 3, 2);
    EXPECT_TRUE(device.procedural.empty());
    EXPECT_TRUE(log.ExpectMessage("Can't do instanced Graphics.DrawProcedural", kLogTypeError));
    DrawProceduralGeometry(device, kPrimitiveTriangles, 3, 1);
    EXPECT_EQ((std::vector<int32_t>{ 301 }), device.procedural);
    EXPECT_EQ(1, device.GetFrameStats().counters.drawCalls);
    EXPECT_EQ(3, device.GetFrameStats().counters.vertices);

    DrawProceduralGeometryIndirect(device, kPrimitiveTriangles, 5, 0);
    EXPECT_TRUE(log.ExpectMessage("Can't do indirect Graphics.DrawProcedural", kLogTypeError));
    GetGraphicsCaps().hasInstancing = true;
    GetGraphicsCaps().gles.hasDrawIndirect = true;
    // With the capabilities now present, the buffer id of 0 is what remains to be refused.
    DrawProceduralGeometryIndirect(device, kPrimitiveTriangles, 0, 0);
    EXPECT_TRUE(log.ExpectMessage("Graphics.DrawProceduralIndirect with invalid buffer", kLogTypeError));
    EXPECT_EQ(1, device.GetFrameStats().counters.drawCalls);
    // One message per refusal, three in all; the accepted draw logged nothing.
    EXPECT_EQ(3u, log.GetMessages().size());
}

TEST_F(GeometryDrawsTest, ProceduralDrawsRefuseATopologyOutsideTheSixNamingIt)
{
    LogCapture log(LogCapture::kAllowErrors);
    GetGraphicsCaps().hasInstancing = true;
    GetGraphicsCaps().gles.hasDrawIndirect = true;
    // The first value past the six, one below zero and one far outside, so a check of just one end
    // of the range would be caught.
    for (int32_t topology : { 6, -1, 1000000 })
    {
        DrawProceduralGeometry(device, GfxPrimitiveType(topology), 3, 1);
        EXPECT_TRUE(log.ExpectMessage("Graphics.DrawProcedural with invalid topology " + std::to_string(topology), kLogTypeError));
        DrawProceduralGeometryIndirect(device, GfxPrimitiveType(topology), 5, 0);
        EXPECT_TRUE(log.ExpectMessage("Graphics.DrawProceduralIndirect with invalid topology " + std::to_string(topology), kLogTypeError));
    }
    EXPECT_TRUE(device.procedural.empty());
    EXPECT_EQ(0, device.GetFrameStats().counters.drawCalls);
    // A valid topology still draws after the refusals, and it is the first draw to be counted.
    DrawProceduralGeometry(device, kPrimitivePoints, 3, 1);
    EXPECT_EQ(1, device.GetFrameStats().counters.drawCalls);
}

TEST_F(GeometryDrawsTest, DynamicGeometryBatchesAreOneChunkDrawOfEveryNodesRange)
{
    for (uint32_t count : { 99u, 150u })
    {
        SCOPED_TRACE(count);
        RenderLoopTestScene scene;
        // Sized up front because the nodes keep pointers to its elements; growing it in the loop
        // would leave them dangling.
        std::vector<DynamicGeometryNodeData> data(count);
        std::vector<RenderNodeBatchItem> items;
        for (uint32_t i = 0; i < count; ++i)
        {
            // The offset is in bytes: at 4 vertices a node, node 2 starts 8 strides in. For 99
            // nodes the last range must therefore start at 98 * 4 strides.
            data[i].vertexOffset = i * 4 * kDynamicGeometryVertexStride;
            data[i].vertexCount = 4;
            const uint32_t index = scene.AddNode(Vector3f(0, 0, 0), {});
            scene.Node(index).customData = &data[i];
            items.push_back(RenderNodeBatchItem{ index, 0 });
        }
        // The batch draw takes no device argument, so the double has to be the current device
        // while it runs.
        SetGfxDevice(&device);
        // Both rounds share the fixture's buffer, so the test counts the draws added by this one.
        const size_t before = device.VBO().draws.size();
        DrawDynamicGeometryNodeBatch(scene.scene->nodeQueue, RenderNodeBatch{ items.data(), count, true, true, false, nullptr }, 13u);
        SetGfxDevice(nullptr);
        ASSERT_EQ(before + 1, device.VBO().draws.size());
        EXPECT_EQ(int32_t(count), device.VBO().draws.back().rangeCount);
        EXPECT_EQ((count - 1) * 4 * kDynamicGeometryVertexStride, device.VBO().lastRange.vertexByteOffset);
        EXPECT_EQ(uint32_t(kDynamicGeometryVertexStride), device.VBO().lastRange.vertexStride);
    }
}

TEST_F(GeometryDrawsTest, RawDrawsCopyTheMeshsOwnLayoutOnMetal)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
    const Vector3f points[3] = { Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9) };
    mesh->SetVertices(points, 3);
    const uint16_t triangle[3] = { 0, 1, 2 };
    ASSERT_TRUE(mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles));

    // Positions only (12 bytes a vertex); the pass wants normals and colours
    // too, whose stride would read past the mesh's bytes.
    device.SetRenderer(kGfxRendererMetal);
    device.VBO().stride = 12;
    DrawMeshRaw(device, 0x7u, *mesh);
    ASSERT_EQ(1u, device.VBO().draws.size());
    const GeometryTestVBO::ChunkDraw& draw = device.VBO().draws[0];
    EXPECT_EQ(0x7u, draw.wanted);
    // The mesh has positions alone, so one of the three wanted channels is available. The 36 bytes
    // below are 3 vertices at the mesh's own 12-byte layout.
    EXPECT_EQ(0x1u, draw.available);
    ASSERT_EQ(36u, draw.vertices.size());
    EXPECT_EQ(0, memcmp(points, draw.vertices.data(), 36));
    EXPECT_EQ(0, memcmp(triangle, device.VBO().indexBytes.data(), 6));

    // Away from Metal the same call uses the mesh's buffers through an indexed draw, and the
    // number of dynamic chunk draws stays at 1.
    device.SetRenderer(kGfxRendererOpenGLES3x);
    DrawMeshRaw(device, 0x1u, *mesh);
    EXPECT_EQ(1, device.indexedDraws);
    EXPECT_EQ(1u, device.VBO().draws.size());
    // The mesh was produced by hand and the fixture doesn't own it, so the test destroys it.
    DestroySingleObject(mesh);
}
