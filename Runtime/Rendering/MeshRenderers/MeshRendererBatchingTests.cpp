/*
 * Drives DrawMeshNodesBatched against a recording device and compares the text notes each run
 * leaves. A TarvoBatchRun turns a list of meshes into queue nodes, mesh records and batch items,
 * and the draw is then called on that run. Merged ranges, chunks and instanced draws are noted by
 * the device, while TarvoOwnDraw adds a note for a node drawn by itself, so one list shows which
 * path was taken and in what order. The device pointer has to be set before a run is drawn,
 * because the node callback reaches the device through it.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/InstancingLayout.h"
#include "Runtime/Graphics/Mesh/Batching/BatchingTestSupport.h"
#include "Runtime/Graphics/Mesh/Batching/InstancedDraws.h"
#include "Runtime/Rendering/MeshRenderers/MeshRendererBatching.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/RenderNodeMeshData.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
// Positions and the fourth texture coordinate.
const uint32_t kTarvoBatchChannels = 0x41;

// A node's draw callback is a plain function pointer without user data, so the device it notes to
// is kept here.
TarvoBatchTestDevice* s_TarvoBatchTestDevice = nullptr;

void TarvoOwnDraw(const RenderNodeQueue&, uint32_t nodeIndex, uint32_t, int32_t subMesh)
{
    s_TarvoBatchTestDevice->notes.push_back("own " + std::to_string(nodeIndex) + "/" + std::to_string(subMesh));
}

// A readable mesh of vertexCount points (x = index) with a fourth texture
// coordinate (index, 1, 2, 3) whose sub-meshes hold the index lists given.
// No device test draws that layout: formats keep the declarations this test
// device makes.
Mesh* NewTarvoBatchMesh(uint32_t vertexCount, const std::vector<std::vector<uint16_t> >& subMeshes)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
    std::vector<Vector3f> points;
    std::vector<float> uvs;
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        points.push_back(Vector3f(float(i), 0.0f, 0.0f));
        // Four floats after a three-float position make 28 bytes a vertex, the stride the chunk
        // check reads with.
        uvs.insert(uvs.end(), { float(i), 1.0f, 2.0f, 3.0f });
    }
    mesh->SetVertices(points.data(), vertexCount);
    mesh->SetUVs(3, uvs.data(), 4, vertexCount);
    // The count comes first because the loop below fills sub-meshes by index.
    mesh->SetSubMeshCount(uint32_t(subMeshes.size()));
    for (size_t s = 0; s < subMeshes.size(); ++s)
        mesh->SetIndices(subMeshes[s].data(), uint32_t(subMeshes[s].size()), uint32_t(s), kPrimitiveTriangles);
    mesh->UploadMeshData();
    return mesh;
}

// A queue of mesh nodes, each translated along y by ten times its index.
struct TarvoBatchRun
{
    RenderNodeQueue queue{ kMemTempJobAlloc };
    // Sized once in the constructor and never grown: the nodes keep pointers to its elements,
    // which a reallocation would leave dangling.
    std::vector<RenderNodeMeshData> records;
    std::vector<RenderNodeBatchItem> items;

    TarvoBatchRun(const std::vector<Mesh*>& meshes, const std::vector<uint32_t>& subMeshes, bool staticBatched) : records(meshes.size())
    {
        dynamic_array<RenderNode>& nodes = queue.GetNodeArrayInternal();
        for (size_t i = 0; i < meshes.size(); ++i)
        {
            RenderNode node{};
            node.transform.worldMatrix.SetIdentity();
            // Element 13 is the y translation, so node 2 sits at y = 20 and each vertex in a chunk
            // can be traced to its node.
            node.transform.worldMatrix.m_Data[13] = 10.0f * float(i);
            node.data.staticBatchSubMeshCount = staticBatched ? 1 : 0;
            RenderNodeMeshData::Fill(records[i], *meshes[i], nullptr, 1);
            node.customData = &records[i];
            node.drawCallback = &TarvoOwnDraw;
            node.batchKey[0] = kBatchKeyBatchable | kBatchKeyDynamicBatchable;
            nodes.push_back(node);
            items.push_back(RenderNodeBatchItem{ uint32_t(i), subMeshes[i] });
        }
        queue.SetPreparedCountInternal(int32_t(nodes.size()));
    }
    // Balances the Fill done for each record in the constructor.
    ~TarvoBatchRun()
    {
        for (RenderNodeMeshData& record : records)
            RenderNodeMeshData::Release(record);
    }
    // The batch borrows the items array, so the run must outlive the draw that uses it.
    RenderNodeBatch Batch(bool dynamicBatching, InstancingBuffer* instancing = nullptr) const
    {
        return RenderNodeBatch{ items.data(), uint32_t(items.size()), dynamicBatching, true, false, instancing };
    }
};

// Repeats first, first + 1, first + 2 until count indices are written: (600, 0) gives 200 copies
// of the triangle 0, 1, 2. Large index counts thus need only three vertices.
std::vector<uint16_t> TarvoTriangles(uint16_t count, uint16_t first)
{
    std::vector<uint16_t> indices;
    for (uint16_t i = 0; i < count; ++i)
        indices.push_back(uint16_t(first + i % 3));
    return indices;
}

// Does nothing but return 1, so the instanced case can run without a real shader pass.
int32_t TarvoPassSetupSucceeds(const InstancingBuffer&, const RenderNode&, uint32_t)
{
    return 1;
}
}

TEST(MeshRendererBatching, RunsDrawAsStaticRangesDynamicChunksOrOneByOne)
{
    TarvoBatchTestDevice device;
    s_TarvoBatchTestDevice = &device;
    // A combined mesh: 600 indices from byte 0, 300 from byte 1200, 300
    // from 1800.
    Mesh* combined = NewTarvoBatchMesh(3, { TarvoTriangles(600, 0), TarvoTriangles(300, 0), TarvoTriangles(300, 0) });
    Mesh* small = NewTarvoBatchMesh(3, { { 0, 1, 2 } });
    // Three indices, as in the small mesh; only the vertex count differs, so that is what keeps it
    // out of a chunk. Index 300 is its last vertex.
    Mesh* large = NewTarvoBatchMesh(301, { { 0, 1, 300 } });
    struct Case
    {
        const char* name;
        std::vector<Mesh*> meshes;
        std::vector<uint32_t> subMeshes;
        bool staticBatched;
        bool dynamicBatching;
        std::vector<std::string> notes;
    };
    // A range is noted as index count x instance count, with 0 for a draw that isn't instanced.
    // Indices take 2 bytes, so sub-mesh 0 ends at byte 1200, where sub-mesh 1 starts, and the two
    // merge into 900. Sub-mesh 2 starts at 1800, so it stays a second range of the same draw. Mode
    // 1 surrounds static ranges and mode 2 a dynamic chunk; own draws set no mode.
    const std::vector<Case> cases = {
        { "static sub-meshes that follow each other: one range", { combined, combined }, { 0, 1 }, true, true, { "mode 1", "draw 900x0", "mode 0" } },
        { "a gap between them: two ranges", { combined, combined }, { 0, 2 }, true, true, { "mode 1", "draw 600x0 300x0", "mode 0" } },
        { "small meshes: one chunk", { small, small, small }, { 0, 0, 0 }, false, true, { "mode 2", "draw 9x0", "mode 0" } },
        { "one eligible item: its own draw", { small }, { 0 }, false, true, { "own 0/0" } },
        { "dynamic batching off: own draws", { small, small }, { 0, 0 }, false, false, { "own 0/0", "own 1/0" } },
        { "301 vertices: own draws", { large, large }, { 0, 0 }, false, true, { "own 0/0", "own 1/0" } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TarvoBatchRun run(c.meshes, c.subMeshes, c.staticBatched);
        device.notes.clear();
        device.draws.clear();
        // The counter runs on across cases, so the check needs the change and not the total.
        const int releases = device.sharedReleases;
        DrawMeshNodesBatched(run.queue, run.Batch(c.dynamicBatching), kTarvoBatchChannels);
        EXPECT_EQ(c.notes, device.notes);
        // Of the cases, only the one with three small meshes fills a chunk to look into.
        if (c.meshes[0] != small || c.meshes.size() != 3)
            continue;
        // The chunk holds the three triangles rebased one after another, at
        // the nodes' translations, each vertex followed by its texture
        // coordinate; the one mesh data's extra reference is released
        // through the device.
        EXPECT_EQ(releases + 1, device.sharedReleases);
        ASSERT_EQ(1u, device.draws.size());
        const TarvoBatchTestDevice::Draw& draw = device.draws[0];
        const std::vector<uint16_t> indices = device.DrawnIndices(draw);
        for (uint16_t i = 0; i < 9; ++i)
        {
            // Each mesh's indices 0, 1, 2 are shifted by the vertices before it, so the second
            // triangle reads 3, 4, 5.
            EXPECT_EQ(i, indices[i]) << i;
            // Index 7, for example, is vertex 1 of node 2: position (1, 20, 0), then texture
            // coordinate (1, 1, 2, 3).
            const std::vector<float> expected = { float(i % 3), 10.0f * float(i / 3), 0.0f, float(i % 3), 1.0f, 2.0f, 3.0f };
            EXPECT_EQ(expected, device.DrawnVertex(draw, i, 28)) << i;
        }
    }

    // An instanced pass takes the whole run.
    GpuProgramParameters params;
    const int32_t buffer = params.AddConstantBuffer("TarvoDrawCallInfo", 65536, 0, 1);
    // The array has room for 100 matrices, so the three nodes fit in one instanced draw.
    params.AddMatrixParam("tarvo_ObjectToWorldArray", 0, 100, GpuProgramParameters::kFloat, 4, 4, buffer, 0);
    const GpuProgramParameters* programs[kShaderStageCount] = { nullptr, &params };
    InstancingLayout layout;
    layout.Build(programs);
    InstancingBuffer instancing = { &layout, 1, &TarvoPassSetupSucceeds, nullptr };
    // The same run as the chunk case, again with dynamic batching on: the expected note shows that
    // instancing is chosen first, with 3 indices, 3 instances and no mode change.
    TarvoBatchRun run({ small, small, small }, { 0, 0, 0 }, false);
    device.notes.clear();
    DrawMeshNodesBatched(run.queue, run.Batch(true, &instancing), kTarvoBatchChannels);
    EXPECT_EQ(std::vector<std::string>{ "draw 3x3" }, device.notes);

    // The device is a local of this test, so the pointer must not outlast it.
    s_TarvoBatchTestDevice = nullptr;
    DestroySingleObject(combined);
    DestroySingleObject(small);
    DestroySingleObject(large);
}
