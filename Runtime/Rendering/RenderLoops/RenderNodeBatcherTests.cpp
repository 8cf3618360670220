/*
 * Runs the batcher against a recording device and checks the exact sequence of draws that comes
 * out. The fixture's three nodes carry callbacks that write each draw as text into one global
 * list, and most tests enter through RecordAppliedPass, which sets the channels, batching mode and
 * layout without a real pass. DrawAll then adds the nodes, flushes and returns that list for
 * comparison. Property sheets are checked by counting the calls the device recorded. The last test
 * needs no batcher and checks the order in which two draw states are compared.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Rendering/RenderLoops/RenderLoopTestSupport.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
// What the nodes' callbacks were asked to draw, in order.
std::vector<std::string> s_BatcherDraws;

// The text holds node, sub-mesh and channels: node 1 with sub-mesh 11 under channels 9 gives "draw
// 1/11 c9".
void BatcherTestDraw(const RenderNodeQueue&, uint32_t nodeIndex, uint32_t channels, int32_t subMesh)
{
    s_BatcherDraws.push_back("draw " + std::to_string(nodeIndex) + "/" + std::to_string(subMesh) + " c" + std::to_string(channels));
}

void BatcherTestBatch(const RenderNodeQueue&, const RenderNodeBatch& batch, uint32_t channels)
{
    std::string text = "batch";
    for (uint32_t i = 0; i < batch.count; ++i)
        text += " " + std::to_string(batch.items[i].nodeIndex);
    // An instanced batch shows its channels twice, first those in the instancing buffer and then
    // those passed to the callback, so "instanced by 4 c9 c9" also proves that the two agree.
    if (batch.instancing != nullptr)
        text += " instanced by " + std::to_string(batch.instancing->layout->maxInstances) + " c" + std::to_string(batch.instancing->channels);
    s_BatcherDraws.push_back(text + " c" + std::to_string(channels) + (batch.dynamicBatching ? " dynamic" : ""));
}

// Records the node sheets handed to the device too.
class BatcherTestDevice : public RecordingGfxDevice
{
public:
    // A node's own sheet arrives through this call, while the tests count the batcher's sheet as
    // ApplyPropertySheetCopy, so the two can be told apart.
    void ApplyPropertySheetShared(const ShaderPropertySheet&) override { calls.push_back("ApplyPropertySheetShared"); }
};

class RenderNodeBatcherTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The list is global and outlives each fixture, so draws of an earlier test would
        // otherwise show up in this one.
        s_BatcherDraws.clear();
        SetGfxDevice(&device);
        for (int i = 0; i < 3; ++i)
        {
            const uint32_t index = scene.AddNode(Vector3f(0, 0, 0), {});
            RenderNode& node = scene.Node(index);
            node.drawCallback = &BatcherTestDraw;
            node.batchedDrawCallback = &BatcherTestBatch;
            // The three nodes get the same callbacks and key, so by default they share one pending
            // list; a test changes one field to break it.
            node.batchKey[0] = kBatchKeyBatchable | kBatchKeyDynamicBatchable;
            node.batchKey[1] = 7;
        }
    }
    // Runs before the fixture's members are destroyed, so the global device pointer does not
    // outlast the device.
    void TearDown() override { SetGfxDevice(nullptr); }

    std::vector<std::string> DrawAll(RenderNodeBatcher& batcher)
    {
        // Sub-meshes are the node index plus 10, so a mix-up of the two numbers shows in the text.
        for (uint32_t i = 0; i < 3; ++i)
            batcher.AddNode(RenderNodeBatchItem{ i, i + 10 });
        // Without this the last list would be drawn by the batcher's destructor, after the caller
        // has compared the result.
        batcher.Flush();
        return s_BatcherDraws;
    }

    BatcherTestDevice device;
    RenderLoopTestScene scene;
};
}

TEST_F(RenderNodeBatcherTest, BatchingModesDecideWhatJoinsOneBatchedCall)
{
    struct Case
    {
        const char* name;
        uint32_t mode;
        float lodFadeOfNode1;
        uint32_t keyOfNode2;
        std::vector<std::string> draws;
    };
    // A list that ends with one node and no instancing goes through the node's own callback. With
    // node 1 faded under mode 2, node 0 is flushed as a list of one, node 1 is drawn at once and
    // node 2 is left alone, hence three "draw" entries and no "batch".
    const Case cases[] = {
        { "equal callbacks and key, mode 0", kShaderBatchingOn, 0.0f, 7, { "batch 0 1 2 c9 dynamic" } },
        { "mode 1 draws each alone", kShaderBatchingNever, 0.0f, 7, { "draw 0/10 c9", "draw 1/11 c9", "draw 2/12 c9" } },
        { "a LOD-faded node under mode 2 alone", kShaderBatchingNotLODFaded, 0.5f, 7, { "draw 0/10 c9", "draw 1/11 c9", "draw 2/12 c9" } },
        { "a LOD fade under mode 0 still batches", kShaderBatchingOn, 0.5f, 7, { "batch 0 1 2 c9 dynamic" } },
        { "another key starts a new list", kShaderBatchingOn, 0.0f, 8, { "batch 0 1 c9 dynamic", "draw 2/12 c9" } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_BatcherDraws.clear();
        // Both fields are written for every case because the nodes are shared and keep what the
        // previous case set.
        scene.Node(1).lodFade = c.lodFadeOfNode1;
        scene.Node(2).batchKey[1] = c.keyOfNode2;
        RenderNodeBatcher batcher(device, scene.scene->nodeQueue, nullptr, true, false, false);
        batcher.RecordAppliedPass(9, 0, c.mode, nullptr);
        EXPECT_EQ(c.draws, DrawAll(batcher));
    }
    // Under mode 2 the unfaded neighbours still batch: the list breaks
    // around the faded node only.
    s_BatcherDraws.clear();
    scene.Node(1).lodFade = 0.0f;
    scene.Node(0).lodFade = 0.5f;
    // The last case left 8 here; node 2 must match node 1 again to join it.
    scene.Node(2).batchKey[1] = 7;
    RenderNodeBatcher batcher(device, scene.scene->nodeQueue, nullptr, true, false, false);
    // The multi-pass flag removes " dynamic" from the expected text, although the batcher was
    // created with dynamic batching on.
    batcher.RecordAppliedPass(9, kBatcherPassMultiPass, kShaderBatchingNotLODFaded, nullptr);
    EXPECT_EQ((std::vector<std::string>{ "draw 0/10 c9", "batch 1 2 c9" }), DrawAll(batcher));
}

TEST_F(RenderNodeBatcherTest, AFailedPassDrawsNothingAndDropsTheSheetValues)
{
    RenderNodeBatcher batcher(device, scene.scene->nodeQueue, nullptr, true, false, false);
    // The value is set before the pass is recorded as failed, so it has to be dropped by the first
    // AddNode, which returns before it reaches the device.
    batcher.SetFloat(1, 2.0f);
    batcher.RecordAppliedPass(-1, 0, kShaderBatchingOn, nullptr);
    EXPECT_TRUE(DrawAll(batcher).empty());
    EXPECT_EQ(0, batcher.GetPropertyCount());
    EXPECT_EQ(0, device.CountCalls("ApplyPropertySheetCopy"));
}

TEST_F(RenderNodeBatcherTest, TheSheetGoesToTheDeviceOnlyWhenItHoldsValues)
{
    // A vector waits in the sheet's pending list until the sheet is handed
    // over; the batch's own pending nodes say nothing about the sheet.
    struct Case
    {
        const char* name;
        bool setVector;
        bool passApplied;
        int copies;
    };
    // The first AddNode sends the sheet and empties it, so the two nodes after it find nothing to
    // send and the count stays at 1.
    const Case cases[] = {
        { "an empty sheet is never sent", false, true, 0 },
        { "a pending vector goes once, with the first node", true, true, 1 },
        { "a failed pass drops a pending vector", true, false, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        device.calls.clear();
        s_BatcherDraws.clear();
        RenderNodeBatcher batcher(device, scene.scene->nodeQueue, nullptr, true, false, false);
        if (c.setVector)
            batcher.SetVector(5, Vector4f(1, 2, 3, 4), 0);
        batcher.RecordAppliedPass(c.passApplied ? 9 : -1, 0, kShaderBatchingOn, nullptr);
        DrawAll(batcher);
        EXPECT_EQ(c.copies, device.CountCalls("ApplyPropertySheetCopy"));
        EXPECT_EQ(0, batcher.GetPropertyCount());
        // The qualified name is needed: the batcher's own GetPendingCount counts waiting nodes and
        // hides the one of the sheet.
        EXPECT_EQ(0u, batcher.DynamicPropertySheet::GetPendingCount());
    }
}

TEST_F(RenderNodeBatcherTest, AnInstancedPassHandsItsLayoutToTheRunAndSendsSheetsItCannotHoldToTheDevice)
{
    // Property 5 is a constant the pass reads but not per instance: a node
    // sheet holding it cannot go into the per-instance data.
    ShaderPropertySheet fits(kMemTempAlloc), doesNotFit(kMemTempAlloc);
    // Property 6 is not listed in the layout below, and a sheet holding only that is expected to
    // stay off the device.
    fits.SetFloat(6, 1.0f);
    doesNotFit.SetFloat(5, 1.0f);
    struct Case
    {
        const char* name;
        int32_t maxInstances;
        const ShaderPropertySheet* firstSheet;
        int32_t appliedSheets;
        std::string draw;
    };
    // Only the first node of an instanced list has its sheet checked, so node 0 carries it. Node 0
    // still shares the batch with nodes that have no sheet, because JoinBatch compares callbacks
    // and key but no sheets.
    const Case cases[] = {
        { "a sheet the layout holds stays with the node", 4, &fits, 0, "batch 0 1 2 instanced by 4 c9 c9 dynamic" },
        { "a sheet it cannot hold goes to the device", 4, &doesNotFit, 1, "batch 0 1 2 instanced by 4 c9 c9 dynamic" },
        { "no instances per batch: not instanced", 0, nullptr, 0, "batch 0 1 2 c9 dynamic" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_BatcherDraws.clear();
        device.calls.clear();
        InstancingLayout layout;
        // With 0 here the pass counts as not instanced even though a layout is passed, which is
        // what the third case relies on.
        layout.maxInstances = c.maxInstances;
        layout.properties.push_back(InstancedProperty{ 5, kInstancedNotPerInstance });
        scene.Node(0).data.customProperties = const_cast<ShaderPropertySheet*>(c.firstSheet);
        RenderNodeBatcher batcher(device, scene.scene->nodeQueue, nullptr, true, true, false);
        batcher.RecordAppliedPass(9, 0, kShaderBatchingOn, &layout);
        EXPECT_EQ(std::vector<std::string>{ c.draw }, DrawAll(batcher));
        EXPECT_EQ(c.appliedSheets, device.CountCalls("ApplyPropertySheetShared"));
    }
    // The sheets are locals of this test while the scene belongs to the fixture, so the node must
    // not keep the pointer.
    scene.Node(0).data.customProperties = nullptr;
}

// Whatever kind of node it is, one without a batched draw is drawn through
// its own callback, instanced pass or not, and its neighbours still batch.
TEST_F(RenderNodeBatcherTest, ANodeWithoutABatchedDrawIsDrawnAloneThroughItsCallback)
{
    InstancingLayout layout;
    layout.maxInstances = 4;
    struct Case
    {
        const char* name;
        const InstancingLayout* layout;
        std::vector<std::string> draws;
    };
    const Case cases[] = {
        { "instanced", &layout, { "batch 0 instanced by 4 c9 c9 dynamic", "draw 1/11 c9", "batch 2 instanced by 4 c9 c9 dynamic" } },
        { "not instanced", nullptr, { "draw 0/10 c9", "draw 1/11 c9", "draw 2/12 c9" } },
    };
    // The key keeps its batchable bit, so the missing callback alone decides. It also differs from
    // the open list's callback, which flushes node 0 before node 1 is drawn and makes node 2 start
    // a new list.
    scene.Node(1).batchedDrawCallback = nullptr;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_BatcherDraws.clear();
        RenderNodeBatcher batcher(device, scene.scene->nodeQueue, nullptr, true, true, false);
        batcher.RecordAppliedPass(9, 0, kShaderBatchingOn, c.layout);
        EXPECT_EQ(c.draws, DrawAll(batcher));
    }
}

// The pass is left unbuilt, so applying it fails with channels -1 and no node is drawn; the
// keywords must be set all the same.
TEST_F(RenderNodeBatcherTest, ApplyPassSetsTheInstancingKeywordsByTheCallerFlags)
{
    Varnith::Pass* pass = Varnith::Pass::Create();
    pass->kind = Varnith::Pass::kUnbuilt;
    RenderLoopTestMaterials materials;
    SharedMaterialData* material = materials.Make(nullptr);
    ShaderPassContext context;
    struct Case
    {
        uint32_t flags;
        bool instancing;
        bool procedural;
    };
    // No device instancing: bit 1 never turns INSTANCING_ON on.
    const Case cases[] = { { 0, false, false }, { kBatcherPassProceduralInstancing, false, true }, { kBatcherPassInstancing, false, false } };
    for (const Case& c : cases)
    {
        // Switched on beforehand so that the check proves ApplyPass turns it off. The context is
        // shared by the cases, so the third one also proves that the procedural keyword left on by
        // the second is cleared.
        context.keywords.Enable(kKeywordInstancingOn);
        RenderNodeBatcher batcher(device, scene.scene->nodeQueue, nullptr, true, true, false);
        batcher.ApplyPass(context, *material, nullptr, *pass, 0, c.flags);
        EXPECT_EQ(c.instancing, context.keywords.IsEnabled(kKeywordInstancingOn));
        EXPECT_EQ(c.procedural, context.keywords.IsEnabled(kKeywordProceduralInstancingOn));
        EXPECT_EQ(-1, batcher.GetChannels());
        EXPECT_TRUE(DrawAll(batcher).empty());
    }
    // Released after the loop, when the batchers that were given this pass are gone.
    pass->Release();
}

TEST(RenderNodeBatcherState, ComparisonReasonsInOrder)
{
    // The comparison looks at addresses only, so two ints can stand in for materials and passes;
    // these pointers must not be dereferenced.
    int a = 0, b = 0;
    const SharedMaterialData* m1 = reinterpret_cast<const SharedMaterialData*>(&a);
    const SharedMaterialData* m2 = reinterpret_cast<const SharedMaterialData*>(&b);
    const Varnith::Pass* p1 = reinterpret_cast<const Varnith::Pass*>(&a);
    const Varnith::Pass* p2 = reinterpret_cast<const Varnith::Pass*>(&b);
    const BatchDrawState base = { m1, nullptr, p1, 3, 0, 0 };
    struct Case
    {
        BatchDrawState other;
        int32_t reason;
    };
    // Most rows differ in several fields, and the earliest check must win: the second changes
    // material, pass and lightmap word and reports the material. Among stencil values, 33 has bit
    // 5 and a low bit set and reports bit 5, while 128 has neither and falls back to the
    // draw-flags reason.
    const Case cases[] = {
        { base, kBatchBreakNone },
        { { m2, nullptr, p2, 3, 1, 0 }, kBatchBreakMaterial },
        { { m1, nullptr, p2, 3 | kDrawFlagsMirrored, 1, 0 }, kBatchBreakPass },
        { { m1, nullptr, p1, 3 | kDrawFlagsMirrored | kDrawFlagsShadowReceiver, 1, 0 }, kBatchBreakMirror },
        { { m1, nullptr, p1, 3 | kDrawFlagsShadowReceiver, 1, 0 }, kBatchBreakShadowReceiver },
        { { m1, nullptr, p1, 3 | kDrawFlagsLODFade, 1, 0 }, kBatchBreakDrawFlags },
        { { m1, nullptr, p1, 3, 1, 0 }, kBatchBreakLightmap },
        { { m1, nullptr, p1, 3, 0, 1u << 5 | 1u }, kBatchBreakStencilBit5 },
        { { m1, nullptr, p1, 3, 0, 2u }, kBatchBreakStencilLowBits },
        { { m1, nullptr, p1, 3, 0, 1u << 7 }, kBatchBreakDrawFlags },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.reason, CompareBatchDrawState(base, c.other));
}
