// Sprite nodes drawn over a device double whose dynamic vertex buffer keeps
// every chunk, and prepared by both preparation callbacks.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <list>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Rendering/Sprites/SpriteNodeDraws.h"
#include "Runtime/Rendering/Sprites/SpriteMesh.h"
#include "Runtime/Rendering/Sprites/SpriteRendererTestSupport.h"
#include "Runtime/Rendering/Sprites/SpriteSlicing.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Installed for its scope over the fixture's device.
class TarvoSpriteChunkDevice : public TestGfxDevice
{
public:
    // The device current before is read in the initialiser list, ahead of the body that replaces
    // it, and the destructor puts it back. Nested scopes must therefore end in reverse order.
    TarvoSpriteChunkDevice() : m_Previous(GetGfxDeviceUnchecked()) { SetGfxDevice(this); }
    ~TarvoSpriteChunkDevice() override { SetGfxDevice(m_Previous); }

    DynamicVBO* CreateDynamicVBO() override { return NewWithLabel<ChunkKeepingDynamicVBO>(GetMemoryLabel()); }
    void ApplyPropertySheetCopy(const ShaderPropertySheet& sheet) override
    {
        // The fixed name order decides the order of the recorded strings, so a test can compare
        // the whole list whatever order the sheet stores its properties in.
        for (const char* name : { "_RendererColor", "_Flip" })
        {
            const int32_t index = sheet.FindProperty(Varnith::MakeFastPropertyName(name), ShaderPropertySheet::kVector);
            // A property the sheet lacks as a vector adds no string, so a missing value shows up
            // as a shorter list.
            if (index >= 0)
                vectors.push_back(std::string(name) + " " + VectorText(sheet.GetVector(index)));
        }
    }
    // The cast holds only while the device's dynamic buffer is the one CreateDynamicVBO above
    // makes.
    ChunkKeepingDynamicVBO& Chunks() { return static_cast<ChunkKeepingDynamicVBO&>(GetDynamicVBO(*this)); }

    std::vector<std::string> vectors;

private:
    static std::string VectorText(const Vector4f& v)
    {
        char text[64];
        // %g drops trailing zeros, so 1.0f reads "1" in the expected strings. The longest float
        // text has 12 characters, as in -1.17549e-38, so four with three spaces and the terminator
        // need 52 of the 64.
        std::snprintf(text, sizeof(text), "%g %g %g %g", v.x, v.y, v.z, v.w);
        return text;
    }
    GfxDevice* m_Previous;
};

// A queue of sprite nodes over quads of one render data, or over a mesh of
// vertexCount points.
class SpriteNodeDrawTest : public SpriteRendererTest
{
protected:
    ~SpriteNodeDrawTest() override
    {
        // Some tests have already released their nodes by now, so this loop relies on a second
        // release of a node being harmless.
        for (int32_t i = 0; i < m_Queue.GetNodeCount(); ++i)
            ReleaseSpriteNode(m_Queue, uint32_t(i));
        m_Queue.GetNodeArrayInternal().clear();
        // Only nodes from MakeNodes have their records here. Those from PrepareOne live in the
        // queue's pages, and m_Data is then empty.
        for (SpriteNodeData& data : m_Data)
            EXPECT_EQ(nullptr, data.meshData);
    }

    // A quad from (0, 0) to (0.64, 0.64), or a fan of vertexCount points.
    SharedMeshData* MakeMesh(uint32_t vertexCount)
    {
        m_RenderData.emplace_back();
        SpriteRenderData& renderData = m_RenderData.back();
        renderData.GenerateQuadMesh(Rectf(0.0f, 0.0f, 64.0f, 64.0f), Vector2f(-32.0f, -32.0f), 100.0f);
        // The acquired reference passes to the caller. MakeNodes stores it in the node's record,
        // and ReleaseSpriteNode gives it up.
        SharedMeshData* mesh = renderData.AcquireUniqueSharedMeshData();
        if (vertexCount != 4)
        {
            // Meshes of other sizes serve only the run test, where their vertex counts matter;
            // they are not drawn.
            ResizeSpriteMesh(*mesh, vertexCount, 3);
            // The quad's own sub-mesh has to go first, or the mesh would end up with two.
            mesh->m_SubMeshes.clear();
            AppendSpriteSubMesh(*mesh, 3, vertexCount);
        }
        return mesh;
    }

    // One node per entry (0: no mesh), all with the same colour and flips.
    void MakeNodes(const std::vector<uint32_t>& vertexCounts, const ColorRGBAf& color, bool flipX)
    {
        // The records get their final size before any address is taken, since the nodes point
        // straight into this vector. Assigning also overwrites the old records, so nodes from an
        // earlier call must be released first or their mesh references are lost.
        m_Data.assign(vertexCounts.size(), SpriteNodeData{});
        m_Queue.GetNodeArrayInternal().resize_uninitialized(vertexCounts.size());
        for (size_t i = 0; i < vertexCounts.size(); ++i)
        {
            m_Data[i] = SpriteNodeData{ nullptr, vertexCounts[i] != 0 ? MakeMesh(vertexCounts[i]) : nullptr, Vector4f(), color, flipX, false };
            RenderNode& node = m_Queue.GetNodes()[i];
            // The array was resized without initialising, so the node takes its defaults here
            // before single fields are set.
            node = RenderNode{};
            node.customData = &m_Data[i];
            node.drawCallback = &DrawSpriteNode;
            node.transform.worldMatrix = Matrix4x4f::identity;
            // Node i stands i units along x, which lets a test tell from the positions whether a
            // node's matrix was applied.
            node.transform.worldMatrix.Get(0, 3) = float(i);
            // Items are appended and not reset, so a test that calls this again and reads m_Items
            // must clear them in between.
            m_Items.push_back(RenderNodeBatchItem{ uint32_t(i), 0 });
        }
    }

    // What one preparation did with the single renderer: deferred 1 and nodes 0 when it was put
    // off, 0 and 1 when it was prepared, 0 and 0 when it was refused.
    struct PreparedRun
    {
        size_t deferred;
        int32_t nodes;
    };
    // The renderer alone through a type-3 preparation into node 0 (a node
    // made earlier is released first).
    PreparedRun PrepareOne(SpriteRenderer& renderer, void (*prepare)(RenderNodeQueuePrepareContext&))
    {
        if (m_Queue.GetNodeCount() == 1)
            ReleaseSpriteNode(m_Queue, 0);
        m_Queue.GetNodeArrayInternal().resize_uninitialized(1);
        m_Queue.GetNodes()[0] = RenderNode{};
        const RendererSceneEntry entry = { &renderer, 0, -1, 0, 0, 0, 0 };
        const AABB bounds = AABB::zero;
        const int32_t visible = 0;
        RenderNodeQueuePrepareData data;
        data.flags = 0;
        RenderNodeQueuePrepareContext context;
        context.nodes = m_Queue.GetNodes();
        // The cursor allocates from the queue, so the node's record outlives this function. The
        // scene entry, bounds and visible index are locals and serve only during the call to
        // prepare.
        context.cursor = PageAllocationCursor(m_Queue.GetAllocator());
        context.visibleIndices = &visible;
        context.scenePart = RendererScenePart{ &bounds, &entry, 1 };
        context.prepareData = &data;
        context.position = 0;
        context.end = 1;
        // nodeIndex starts at the first free slot and, read after the call, is the number of nodes
        // written.
        context.nodeIndex = 0;
        prepare(context);
        // With no node written the slot is dropped, so neither the next call nor the destructor
        // releases a node that was never prepared.
        if (context.nodeIndex == 0)
            m_Queue.GetNodeArrayInternal().clear();
        return PreparedRun{ context.deferred.size(), context.nodeIndex };
    }

    RenderNodeQueue m_Queue{ kMemTempJobAlloc };
    std::vector<SpriteNodeData> m_Data;
    std::vector<RenderNodeBatchItem> m_Items;
    // A list keeps its elements in place as more are added, so the render data of earlier meshes
    // does not move.
    std::list<SpriteRenderData> m_RenderData;
};

// Jobs that hold their worker until released; waits are bounded.
class TarvoWorkerGate
{
public:
    // userData is the gate itself, so it must outlive the jobs: a test has to wait for their
    // fences before the gate goes out of scope. The ten-second limit lets a failing test end
    // instead of blocking its workers for good.
    static void Hold(void* userData)
    {
        TarvoWorkerGate& gate = *static_cast<TarvoWorkerGate*>(userData);
        // The job counts itself before it starts waiting, so a count equal to the number of
        // workers means that many jobs are running at once.
        gate.m_Held.fetch_add(1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!gate.m_Released.load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    // Returns false when the time ran out before count jobs had started. The caller must still
    // release the gate then, since some jobs may be holding.
    bool WaitForHeld(int32_t count) const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_Held.load() < count && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        return m_Held.load() >= count;
    }
    void Release() { m_Released.store(true); }

private:
    std::atomic<int32_t> m_Held{ 0 };
    std::atomic<bool> m_Released{ false };
};

// Position, colour, first texture coordinates.
struct TarvoSpriteDrawnVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
// 12 bytes of position, 4 of colour and 8 of texture coordinates. DrawnVertex steps through the
// chunk's raw bytes by this size, so padding or an extra channel would shift what it reads.
static_assert(sizeof(TarvoSpriteDrawnVertex) == 24, "the sprite vertex of a pass without normals");

// The shared vertex formats keep each declaration they made, for whatever
// device was current: passes here also read the second texture
// coordinates (a default stream), so no declaration made for this double
// is handed to a real device's draws of the usual channels later.
constexpr uint32_t kTarvoSpritePassChannels = 13 | (1u << kVertexChannelTexCoord1);

// The index is not checked against the chunk, and the layout fits only passes that read neither
// normals nor tangents.
const TarvoSpriteDrawnVertex& DrawnVertex(const ChunkKeepingDynamicVBO::Chunk& chunk, size_t index)
{
    return reinterpret_cast<const TarvoSpriteDrawnVertex*>(chunk.vertices.data())[index];
}
}

// Draws one quad twice, each time over a new device so that the chunk list starts empty, and reads
// the result back from the kept chunk. Vertex 0 lies at x = 0 and cannot show a flip; vertex 1, on
// the right edge, can.
TEST_F(SpriteNodeDrawTest, TheNodeDrawWritesItsFlipsAndColourIntoTheVertices)
{
    struct Case
    {
        const char* name;
        bool flipX;
        int32_t colorSpace;
        float rightX;
        uint8_t red;
    };
    // The red values are bytes: 0.5 x 255 = 127.5 gives 128 in gamma space, and 0.214 x 255 = 54.6
    // gives 55 in linear space.
    const Case cases[] = {
        { "gamma space, no flip", false, kGammaColorSpace, 0.64f, 128 },
        // 0.5 is about 0.214 in linear space.
        { "linear space, flipped", true, kLinearColorSpace, -0.64f, 55 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TarvoSpriteChunkDevice device;
        ScopedActiveColorSpace space(c.colorSpace);
        MakeNodes({ 4 }, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f), c.flipX);
        DrawSpriteNode(m_Queue, 0, kTarvoSpritePassChannels, 0);
        ASSERT_EQ(1u, device.Chunks().chunks.size());
        const ChunkKeepingDynamicVBO::Chunk& chunk = device.Chunks().chunks[0];
        // "release 4 6" is one quad's four vertices and six indices.
        EXPECT_EQ((std::vector<std::string>{ "release 4 6", "draw 29 13 released no-declaration ranges 0" }), device.Chunks().notes);
        EXPECT_EQ(0.0f, DrawnVertex(chunk, 0).position.x);
        EXPECT_NEAR(c.rightX, DrawnVertex(chunk, 1).position.x, 1e-6f);
        EXPECT_EQ(c.red, DrawnVertex(chunk, 1).color.r);
        // Alpha stays 128 in both cases, because only red, green and blue are converted.
        EXPECT_EQ(128, DrawnVertex(chunk, 1).color.a);
        EXPECT_EQ((std::vector<uint16_t>{ 0, 1, 2, 2, 1, 3 }), chunk.indices);
        // Released before the next case, whose MakeNodes overwrites the record that holds the mesh
        // reference.
        ReleaseSpriteNode(m_Queue, 0);
    }
}

// Asks for the run that starts at item 0 of two. The end is exclusive, so 2 means both merge and 1
// means the first is drawn alone.
TEST_F(SpriteNodeDrawTest, RunsMergeOnlySmallSpritesWithinTheLimits)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> vertexCounts;
        bool dynamicBatching;
        uint32_t channels;
        uint32_t runEnd;
    };
    // Mask 13 has three bits set, so 301 vertices make 903 channel values, while 226 would make
    // only 678. Adding bit 2 gives the last case its fourth channel and 904 values.
    const Case cases[] = {
        { "two quads", { 4, 4 }, true, 13, 2 },
        { "batching not allowed", { 4, 4 }, false, 13, 1 },
        { "a 301-vertex sprite alone", { 301, 4 }, true, 13, 1 },
        { "a small sprite before a large one", { 4, 301 }, true, 13, 1 },
        { "no mesh is never merged", { 4, 0 }, true, 13, 1 },
        // 226 vertices x 4 channels passes 900.
        { "too many channel values", { 226, 4 }, true, 13 | 2, 1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeNodes(c.vertexCounts, ColorRGBAf(1, 1, 1, 1), false);
        EXPECT_EQ(c.runEnd, FindSpriteBatchRunEnd(m_Queue.GetNodes(), m_Items.data(), uint32_t(m_Items.size()), 0, c.channels, c.dynamicBatching));
        for (int32_t i = 0; i < m_Queue.GetNodeCount(); ++i)
            ReleaseSpriteNode(m_Queue, uint32_t(i));
        // The item count passed above is the size of this list, so leftovers would lengthen the
        // next case's batch.
        m_Items.clear();
    }
}

TEST_F(SpriteNodeDrawTest, TwoQuadsDrawAsOneBatchInWorldSpaceWithNeutralColourAndFlip)
{
    TarvoSpriteChunkDevice device;
    MakeNodes({ 4, 4 }, ColorRGBAf(1, 0, 0, 1), true);
    const RenderNodeBatch batch = { m_Items.data(), 2, true, true, false, nullptr };
    DrawSpriteNodeBatch(m_Queue, batch, kTarvoSpritePassChannels);
    EXPECT_EQ((std::vector<std::string>{ "release 8 12", "draw 29 13 released no-declaration ranges 0" }), device.Chunks().notes);
    // Colour and flip are already in the merged vertices, so the properties must be neutral or
    // they would be applied twice.
    EXPECT_EQ((std::vector<std::string>{ "_RendererColor 1 1 1 1", "_Flip 1 1 0 0" }), device.vectors);
    const ChunkKeepingDynamicVBO::Chunk& chunk = device.Chunks().chunks[0];
    // The second quad is moved by its matrix and flipped: x from 1 to 0.36.
    EXPECT_NEAR(0.36f, DrawnVertex(chunk, 5).position.x, 1e-6f);
    // Vertex 5 is vertex 1 of the second quad, after the four of the first.
    EXPECT_EQ(255, DrawnVertex(chunk, 5).color.r);
    EXPECT_EQ(0, DrawnVertex(chunk, 5).color.g);
    // The second quad's indices are the first's plus 4, the number of vertices before it in the
    // chunk.
    EXPECT_EQ((std::vector<uint16_t>{ 0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7 }), chunk.indices);
}

TEST_F(SpriteNodeDrawTest, PreparationDefersDirtyDataToTheMainThreadAndRefusesIncompleteMeshes)
{
    SpriteRenderer& renderer = MakeSpriteRenderer();
    Sprite& sprite = MakeTarvoSprite(64, 100.0f, Vector4f(), Vector2f(0.5f, 0.5f));
    renderer.SetSprite(&sprite);
    renderer.SetMaterialCount(0);
    struct Step
    {
        const char* name;
        void (*prepare)(RenderNodeQueuePrepareContext&);
        bool splitMesh;
        size_t deferred;
        int32_t nodes;
        const char* warning;
    };
    // The order matters: the first step leaves the render data dirty for the second to prepare,
    // and the third spoils the mesh only after a good node was made.
    const Step steps[] = {
        { "the job defers dirty render data", &SpriteRenderer::PrepareRenderNodesJob, false, 1, 0, nullptr },
        { "the main thread prepares it", &SpriteRenderer::PrepareRenderNodesMainThread, false, 0, 1, nullptr },
        { "two sub-meshes are refused", &SpriteRenderer::PrepareRenderNodesMainThread, true, 0, 0,
            "Incomplete mesh data in Sprite. Please reimport or recreate the Sprite." },
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        if (step.splitMesh)
        {
            SharedMeshData* mesh = sprite.GetRenderData().AcquireUniqueSharedMeshData();
            mesh->m_SubMeshes.push_back(mesh->m_SubMeshes[0]);
            // Gives back the reference taken two lines up; the sprite's render data still holds
            // the changed mesh for the preparation below.
            mesh->Release();
        }
        // Capturing starts before the preparation, so that its warning is caught.
        LogCapture log;
        const PreparedRun run = PrepareOne(renderer, step.prepare);
        EXPECT_EQ(step.deferred, run.deferred);
        EXPECT_EQ(step.nodes, run.nodes);
        if (step.warning != nullptr)
            log.ExpectMessage(step.warning, kLogTypeWarning);
        // Only a step that made a node may read slot 0, since PrepareOne empties the array
        // otherwise.
        if (step.nodes == 1)
        {
            EXPECT_EQ(kBatchKeyBatchable | kBatchKeyDynamicBatchable, m_Queue.GetNodes()[0].batchKey[0]);
        }
    }
}

TEST_F(SpriteNodeDrawTest, TheJobDefersASlicedRendererWhoseGenerationIsPending)
{
    SpriteRenderer& renderer = MakeSpriteRenderer();
    renderer.SetMaterialCount(0);
    renderer.SetSprite(&MakeTarvoSprite(64, 100.0f, Vector4f(16, 16, 16, 16), Vector2f(0.5f, 0.5f)));
    renderer.SetDrawMode(kSpriteDrawModeSliced);
    renderer.SetSize(Vector2f(2.0f, 1.0f));
    // Every worker held, so the generation stays queued until released.
    const int32_t workers = GetWorkerThreadCount();
    // With no workers WaitForHeld(0) would succeed at once and nothing would keep the generation
    // pending.
    ASSERT_GT(workers, 0);
    TarvoWorkerGate gate;
    std::vector<JobFence> held(static_cast<size_t>(workers));
    // A held job occupies its worker, so as many jobs as workers leave none free to run the
    // generation scheduled below.
    for (JobFence& fence : held)
        ScheduleJob(fence, &TarvoWorkerGate::Hold, &gate);
    const bool allHeld = gate.WaitForHeld(workers);
    if (allHeld)
    {
        renderer.RebuildMesh(false);
        EXPECT_TRUE(renderer.IsGenerationPending());
        const PreparedRun pending = PrepareOne(renderer, &SpriteRenderer::PrepareRenderNodesJob);
        EXPECT_EQ(1u, pending.deferred);
        EXPECT_EQ(0, pending.nodes);
    }
    // Runs whether or not all workers were held, and before the fence waits, which would otherwise
    // last until the jobs time out.
    gate.Release();
    for (JobFence& fence : held)
        WaitForJobFence(fence);
    // Asserted only now because a failed ASSERT returns from the test, and doing so earlier would
    // destroy the gate while jobs still use it.
    ASSERT_TRUE(allHeld);
    // The main thread waits for the generation and draws its nine cells.
    const PreparedRun prepared = PrepareOne(renderer, &SpriteRenderer::PrepareRenderNodesMainThread);
    EXPECT_FALSE(renderer.IsGenerationPending());
    EXPECT_EQ(0u, prepared.deferred);
    ASSERT_EQ(1, prepared.nodes);
    const SpriteNodeData* data = static_cast<const SpriteNodeData*>(m_Queue.GetNodes()[0].customData);
    // Nine cells of four vertices each make 36, against 4 for an unsliced quad.
    EXPECT_EQ(36u, data->meshData->m_VertexData.GetVertexCount());
}
