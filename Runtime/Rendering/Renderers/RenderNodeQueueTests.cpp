/*
 * Fills render-node queues from a scene of stub renderers and checks which nodes come out. The
 * fixture registers callbacks for one renderer type and builds a dynamic scene part whose visible
 * list names every renderer; the other parts stay empty. Nodes then take one of three ways:
 * written in a job, deferred by the job callback, or deferred by default and written through
 * AppendRenderNode. Because the combine step does not keep order, the checks look nodes up by
 * renderer or by id instead of by position. The callback table is shared static state, so the
 * fixture clears its entry again when it goes away.
 */
#include <set>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Rendering/Renderers/BaseRenderer.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// Renderer types of these tests: one with callbacks, one without.
const uint32_t kQueueTestTypeWithCallbacks = 12;
const uint32_t kQueueTestTypeWithoutCallbacks = 13;

// Keeps an id for finding the renderer behind a node, and notes whether AppendRenderNode last ran
// on the main thread. It reports no materials, so no test needs a real one.
class TarvoQueueTestRenderer : public BaseRenderer
{
public:
    TarvoQueueTestRenderer(uint32_t type, int32_t id) : BaseRenderer(type), id(id) {}

    int32_t AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record) override
    {
        // Stays false both when the call came from a worker and when there was no call at all, so
        // one check covers both failures.
        appendedOnMainThread = CurrentThreadIsMainThread();
        return BaseRenderer::AppendRenderNode(nodes, record);
    }
    int32_t GetLayer() const override { return id % 32; }
    int32_t GetMaterialCount() const override { return 0; }
    int32_t GetMaterial(int32_t) const override { return 0; }

    int32_t id;
    bool appendedOnMainThread = false;
};

// Writes the node without probe or material work.
void PackQueueTestNode(RenderNodeQueuePrepareContext& context, const RendererSceneEntry& entry)
{
    const RenderNodePrepareRecord record = { entry.renderer, 0.0f, static_cast<uint32_t>(context.nodeIndex), &context.cursor };
    BaseRenderer::PackBasicData(*entry.renderer, record, context.nodes[context.nodeIndex], 0.0f);
    ++context.nodeIndex;
}

// Prepares the even renderers in the job and defers the odd ones.
void PrepareEvenDeferOdd(RenderNodeQueuePrepareContext& context)
{
    // Stops at the first node of another type and leaves position on it, so the queue's walk can
    // pick the callback for the next run.
    while (context.position < context.end)
    {
        const RendererSceneEntry& entry = context.GetCurrentSceneNode();
        if (entry.renderer->GetRendererType() != kQueueTestTypeWithCallbacks)
            break;
        if (!entry.IsRemoved())
        {
            // The cast holds because the fixture fills the scene with this renderer class only.
            if (static_cast<TarvoQueueTestRenderer*>(entry.renderer)->id % 2 == 0)
                PackQueueTestNode(context, entry);
            else
                context.DeferCurrentNode();
        }
        ++context.position;
    }
}

// Gets the odd renderers that PrepareEvenDeferOdd put off. The queue hands them over one at a
// time, with end just past position, so the loop runs once per call.
void PrepareOnMainThread(RenderNodeQueuePrepareContext& context)
{
    while (context.position < context.end)
    {
        const RendererSceneEntry& entry = context.GetCurrentSceneNode();
        if (entry.renderer->GetRendererType() != kQueueTestTypeWithCallbacks)
            break;
        if (!entry.IsRemoved())
            PackQueueTestNode(context, entry);
        ++context.position;
    }
}

// A scene part of renderers (types alternating in blocks when mixed), the
// dynamic visible list naming all of them.
class RenderNodeQueueTest : public testing::Test
{
protected:
    RenderNodeQueueTest()
    {
        RegisterRenderNodePrepareCallbacks(kQueueTestTypeWithCallbacks, &PrepareOnMainThread, &PrepareEvenDeferOdd, nullptr, nullptr);
    }
    ~RenderNodeQueueTest() override
    {
        // Null callbacks restore the defaults, so tests that run later do not find these functions
        // in the table.
        RegisterRenderNodePrepareCallbacks(kQueueTestTypeWithCallbacks, nullptr, nullptr, nullptr, nullptr);
    }

    // Gives renderer i the id i. It appends to the vectors, so a second call within one test needs
    // them cleared first.
    void Build(int32_t count, uint32_t (*typeOf)(int32_t))
    {
        for (int32_t i = 0; i < count; ++i)
        {
            renderers.emplace_back(new TarvoQueueTestRenderer(typeOf(i), i));
            entries.push_back(RendererSceneEntry{ renderers.back().get(), 0, -1, 0, 0, 0, 0 });
            bounds.push_back(AABB::zero);
            visible.push_back(i);
        }
        // The pointers are taken after the loop because the vectors may move while they grow.
        // Tests may still edit entries in place afterwards, but must not add any.
        parts[kScenePartDynamic] = RendererScenePart{ bounds.data(), entries.data(), count };
        lists[kScenePartDynamic] = RenderNodeVisibleList{ visible.data(), count, 0 };
    }

    // A set drops duplicates, so a size equal to the node count shows that no renderer was written
    // twice.
    std::set<BaseRenderer*> NodeRenderers(const RenderNodeQueue& queue) const
    {
        std::set<BaseRenderer*> seen;
        for (int32_t i = 0; i < queue.GetNodeCount(); ++i)
            seen.insert(queue.GetNodes()[i].renderer);
        return seen;
    }

    std::vector<std::unique_ptr<TarvoQueueTestRenderer> > renderers;
    std::vector<RendererSceneEntry> entries;
    std::vector<AABB> bounds;
    std::vector<int32_t> visible;
    RendererScenePart parts[kScenePartCount] = {};
    RenderNodeVisibleList lists[kScenePartCount] = {};
};

uint32_t AllWithCallbacks(int32_t) { return kQueueTestTypeWithCallbacks; }
uint32_t AllWithoutCallbacks(int32_t) { return kQueueTestTypeWithoutCallbacks; }
// Indices 0 to 6 have callbacks, 7 to 13 do not, 14 to 20 do again, so runs of both kinds follow
// each other throughout the list.
uint32_t MixedInBlocksOfSeven(int32_t i) { return (i / 7) % 2 == 0 ? kQueueTestTypeWithCallbacks : kQueueTestTypeWithoutCallbacks; }
}

TEST_F(RenderNodeQueueTest, EveryVisibleEntryBecomesOneNodeDenselyPacked)
{
    // With callbacks throughout, 500 even ids are written in jobs and 500 odd ones deferred. The
    // mixed case adds runs that are deferred as a whole.
    for (auto typeOf : { &AllWithCallbacks, &MixedInBlocksOfSeven })
    {
        renderers.clear(), entries.clear(), bounds.clear(), visible.clear();
        Build(1000, typeOf);
        RenderNodeQueue queue(kMemTempJobAlloc);
        EXPECT_TRUE(PrepareRenderNodeQueue(queue, parts, lists, 0));
        ASSERT_EQ(1000, queue.GetNodeCount());
        EXPECT_EQ(1000, queue.GetPreparedCount());
        const std::set<BaseRenderer*> seen = NodeRenderers(queue);
        EXPECT_EQ(1000u, seen.size());
        EXPECT_EQ(0u, seen.count(nullptr));
    }
}

TEST_F(RenderNodeQueueTest, TypesWithoutCallbacksArePreparedOnTheCallingThreadThroughTheRenderer)
{
    Build(600, &AllWithoutCallbacks);
    RenderNodeQueue queue(kMemTempJobAlloc);
    EXPECT_TRUE(PrepareRenderNodeQueue(queue, parts, lists, 0));
    EXPECT_EQ(600, queue.GetNodeCount());
    for (const auto& renderer : renderers)
        EXPECT_TRUE(renderer->appendedOnMainThread) << renderer->id;
}

TEST_F(RenderNodeQueueTest, RemovedSceneNodesNeverBecomeNodes)
{
    Build(400, &MixedInBlocksOfSeven);
    for (size_t i = 0; i < entries.size(); i += 3)
        entries[i].bits |= kSceneEntryRemoved;
    RenderNodeQueue queue(kMemTempJobAlloc);
    PrepareRenderNodeQueue(queue, parts, lists, 0);
    // The step of 3 removes indices 0, 3, up to 399, which is 134 of the 400 and leaves 266.
    EXPECT_EQ(400 - 134, queue.GetNodeCount());
    for (BaseRenderer* renderer : NodeRenderers(queue))
        EXPECT_NE(0, static_cast<TarvoQueueTestRenderer*>(renderer)->id % 3);
}

// Each row of the table becomes one renderer, with its row number as id. The expected sign comes
// from the group's active mask: with 0x1 a renderer on level 0x1 gets -0.3, with 0x3 it gets +0.3.
TEST_F(RenderNodeQueueTest, NodesTheRenderersWriteTakeTheirLODGroupsFade)
{
    // Groups 1 and 2 of one set: one level active (fading out by 0.3), and
    // two levels cross-fading at 0.3 where the renderer is the lower one.
    const uint8_t masks[] = { 0, 0x1, 0x3 };
    const float fades[] = { 0.0f, 0.3f, 0.3f };
    const LODDataSet set = { masks, 3, fades };
    struct Case
    {
        uint32_t group;
        uint8_t rendererMask;
        uint16_t dataIndex;
        float fade;
    };
    const Case cases[] = {
        { 0, 0x1, 0, 0.0f },  // in no group
        { 1, 0x1, 0, -0.3f }, // the group's one level
        { 2, 0x1, 0, 0.3f },  // the lower of two levels
        { 2, 0x0, 0, 0.0f },  // no LOD mask
        { 3, 0x1, 0, 0.0f },  // a group past the set
        { 1, 0x1, 1, 0.0f },  // a set past the data
    };
    const int32_t count = static_cast<int32_t>(sizeof(cases) / sizeof(cases[0]));
    // The type has to be the one without callbacks: only the default path looks up a LOD fade,
    // while PackQueueTestNode always writes 0.
    Build(count, &AllWithoutCallbacks);
    for (int32_t i = 0; i < count; ++i)
    {
        entries[i].bits = cases[i].group;
        entries[i].lodMask = cases[i].rendererMask;
        entries[i].lodDataIndex = cases[i].dataIndex;
    }
    RenderNodeQueue queue(kMemTempJobAlloc);
    // Calls the two halves directly, because the overload that takes parts and lists passes no LOD
    // data.
    EXPECT_TRUE(EndRenderNodeQueuePrepare(BeginRenderNodeQueuePrepare(queue, parts, lists, RenderNodeLODData{ &set, 1 }, 0, nullptr)));
    ASSERT_EQ(count, queue.GetNodeCount());
    for (int32_t i = 0; i < count; ++i)
    {
        const RenderNode& node = queue.GetNodes()[i];
        EXPECT_FLOAT_EQ(cases[static_cast<TarvoQueueTestRenderer*>(node.renderer)->id].fade, node.lodFade) << static_cast<TarvoQueueTestRenderer*>(node.renderer)->id;
    }
}

// Build is not called, so every list count is 0 and no prepare data is allocated. Cleanup must
// also cope with a queue that was never filled.
TEST_F(RenderNodeQueueTest, EmptyListsStartNothing)
{
    RenderNodeQueue queue(kMemTempJobAlloc);
    EXPECT_EQ(nullptr, BeginRenderNodeQueuePrepare(queue, parts, lists, RenderNodeLODData{ nullptr, 0 }, 0, nullptr));
    EXPECT_FALSE(EndRenderNodeQueuePrepare(nullptr));
    EXPECT_EQ(0, queue.GetNodeCount());
    queue.Cleanup();
    EXPECT_EQ(0, queue.GetNodeCount());
}

// The sheet starts with the test's own reference and each of the 300 nodes adds one, giving 301.
// Cleanup has to bring it back to 1.
TEST_F(RenderNodeQueueTest, CleanupReleasesEveryNodesSheetReferenceOnce)
{
    Build(300, &MixedInBlocksOfSeven);
    ShaderPropertySheet* sheet = new ShaderPropertySheet(kMemShader);
    for (const auto& renderer : renderers)
        renderer->GetWritablePackedData().customProperties = sheet;
    {
        RenderNodeQueue queue(kMemTempJobAlloc);
        PrepareRenderNodeQueue(queue, parts, lists, 0);
        EXPECT_EQ(1 + 300, sheet->GetRefCount());
        queue.Cleanup();
        EXPECT_EQ(1, sheet->GetRefCount());
    }
    // The queue has been destroyed after its Cleanup; a count still at 1 shows that its destructor
    // released nothing a second time.
    EXPECT_EQ(1, sheet->GetRefCount());
    // The pointers were stored without taking a reference, so they are cleared before the test
    // gives up the last one.
    for (const auto& renderer : renderers)
        renderer->GetWritablePackedData().customProperties = nullptr;
    sheet->Release();
}
