/*
 * Drives a test device through whole dynamic batches, from begin through append to end, and
 * compares the resulting draw with hand-worked indices, one moved vertex and the frame counters.
 * Each case appends small meshes cut from the same five points, whose vertices pass through a
 * transform hook put in for the length of the test. A last batch is refused its chunk, and the
 * test checks that append and end then leave no trace. The hook table is shared state, so it is
 * saved first and written back at the end.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/DynamicMeshBatch.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/Graphics/Mesh/Batching/BatchingTestSupport.h"
#include "Runtime/Graphics/Mesh/Batching/MeshBatching.h"

namespace
{
// Five points along x (x = index), positions only.
struct TarvoBatchPoints
{
    float positions[15] = { 0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0 };
    MeshVertexSource source = {};

    TarvoBatchPoints()
    {
        // The source points into this object's own array, so the object has to stay in place for
        // as long as its items are in use.
        source.data = reinterpret_cast<const uint8_t*>(positions);
        source.stride = 12;
        source.layout.channels[0] = ChannelInfo{ 0, 0, kChannelFormatFloat32, 3 };
    }
    // An item of the first count points, with these indices.
    DynamicMeshBatchItem Item(const uint16_t* indices, uint32_t count) const
    {
        DynamicMeshBatchItem item = {};
        item.matrix = Matrix4x4f::identity;
        SetBatchVertexDescription(item.vertices, source);
        // One count serves for both vertices and indices, so the indices given must stay below it.
        item.vertexCount = count;
        item.indices = indices;
        item.indexCount = count;
        return item;
    }
};
}

TEST(DynamicMeshBatch, MeshesAreCopiedIntoOneChunkAndCounted)
{
    // The mesh renderer's module hands the device this transform.
    GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    // A copy by value, since hooks refers to the shared table and the assignment below changes it.
    const GfxDeviceHooks saved = hooks;
    hooks.transformBatchVertices = [](void* destination, const DynamicMeshBatchItem& item, uint32_t channelMask) {
        return TransformMeshVertices(destination, item.matrix, GetBatchVertexDescription<MeshVertexSource>(item.vertices), item.firstVertex,
            item.vertexCount, channelMask);
    };
    TarvoBatchTestDevice device;
    const TarvoBatchPoints points;
    struct Case
    {
        const char* name;
        GfxPrimitiveType topology;
        std::vector<std::vector<uint16_t> > meshes;
        uint32_t maxIndices;
        std::vector<uint16_t> indices;
        int32_t primitives;
        // How many meshes fit the room.
        size_t appended;
    };
    const std::vector<Case> cases = {
        { "triangles, rebased", kPrimitiveTriangles, { { 0, 1, 2 }, { 2, 1, 0 } }, 6, { 0, 1, 2, 5, 4, 3 }, 2, 2 },
        { "strips of 5 and 4: 5 + 1 repeat + 2 stitch + 4", kPrimitiveTriangleStrip, { { 0, 1, 2, 3, 4 }, { 0, 1, 2, 3 } }, 12,
            { 0, 1, 2, 3, 4, 4, 4, 5, 5, 6, 7, 8 }, 10, 2 },
        // The room asked for 4 quad indices holds their 6 triangle indices.
        { "a quad as two triangles", kPrimitiveQuads, { { 0, 1, 2, 3 } }, 4, { 0, 1, 2, 0, 2, 3 }, 2, 1 },
        // Written past the reserved indices it would leave the chunk.
        { "a mesh past the room is left out", kPrimitiveTriangles, { { 0, 1, 2 }, { 2, 1, 0 } }, 3, { 0, 1, 2 }, 1, 1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        device.notes.clear();
        device.draws.clear();
        device.GetFrameStats().ResetCounters();
        ASSERT_TRUE(device.BeginDynamicMeshBatch(DynamicMeshBatchSetup{ 1, 1, 12, nullptr, 16, c.maxIndices, c.topology }));
        uint32_t vertices = 0;
        for (size_t m = 0; m < c.meshes.size(); ++m)
        {
            DynamicMeshBatchItem item = points.Item(c.meshes[m].data(), uint32_t(c.meshes[m].size()));
            // Element 13 is the y translation, so mesh 0 stays in place and mesh 1 moves up by 10;
            // a vertex of the second mesh then shows which matrix was used.
            item.matrix.m_Data[13] = 10.0f * float(m);
            // Only meshes that fit add vertices: with room for 3 indices the second triangle is
            // refused, and the expected count stays at 3.
            vertices += m < c.appended ? item.vertexCount : 0;
            device.AppendDynamicMeshBatch(item);
        }
        device.EndDynamicMeshBatch(0);
        ASSERT_EQ(1u, device.draws.size());
        EXPECT_EQ(c.indices, device.DrawnIndices(device.draws[0]));
        // The second mesh's first vertex, moved by its matrix.
        if (c.appended > 1)
        {
            // The second mesh's vertices follow the first's, so its vertex 0 is at index 3 for the
            // triangles and 5 for the strips.
            EXPECT_EQ((std::vector<float>{ 0.0f, 10.0f, 0.0f }), device.DrawnVertex(device.draws[0], uint32_t(c.meshes[0].size()), 12));
        }
        const GfxDeviceStats::Counters& counters = device.GetFrameStats().counters;
        EXPECT_EQ(1, counters.dynamicBatches);
        EXPECT_EQ(int32_t(c.appended), counters.dynamicBatchedDrawCalls);
        EXPECT_EQ(c.primitives, counters.dynamicBatchedPrimitives);
        EXPECT_EQ(int32_t(vertices), counters.dynamicBatchedVertices);
    }

    // Without a chunk the batch is not begun: appends and its end do nothing.
    device.draws.clear();
    device.GetFrameStats().ResetCounters();
    device.failCreates = true;
    EXPECT_FALSE(device.BeginDynamicMeshBatch(DynamicMeshBatchSetup{ 1, 1, 12, nullptr, 16, 3, kPrimitiveTriangles }));
    const uint16_t triangle[3] = { 0, 1, 2 };
    device.AppendDynamicMeshBatch(points.Item(triangle, 3));
    device.EndDynamicMeshBatch(0);
    EXPECT_TRUE(device.draws.empty());
    EXPECT_EQ(0, device.GetFrameStats().counters.dynamicBatches);
    hooks = saved;
}
