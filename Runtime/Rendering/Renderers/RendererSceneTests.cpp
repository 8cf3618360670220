/*
 * Checks the renderer scene from the outside: the static part built from occlusion data, removals
 * asked for while locked, the entry words that mirror a renderer's state, the life of intermediate
 * renderers and the storing of previous matrices. The tests work on the one global scene that the
 * fixture cleans up, so node counts are compared with a count taken beforehand. Two doubles stand
 * in for the occlusion module and for an intermediate renderer, and both count destructions so
 * that ownership can be checked.
 */
#include "Runtime/Rendering/Renderers/IntermediateRenderers.h"
#include "Runtime/Rendering/Renderers/RendererTestSupport.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
// Occlusion data of three objects whose static renderers the test names.
class TarvoOcclusionDouble : public IRendererSceneOcclusion
{
public:
    // The double is the scene's occlusion source for exactly its own lifetime, so no pointer to it
    // stays registered after the test body ends.
    TarvoOcclusionDouble() { SetRendererSceneOcclusion(this); }
    ~TarvoOcclusionDouble() override { SetRendererSceneOcclusion(nullptr); }

    // The data pointer is only a token, since the other calls ignore it; clearing hasData makes
    // the data appear unloaded.
    const void* GetOcclusionData() override { return hasData ? this : nullptr; }
    int32_t GetObjectCount(const void*) override { return static_cast<int32_t>(staticRenderers.size()); }
    void FillStaticRendererTable(const void*, dynamic_array<int32_t>& table) override
    {
        // Row i of the table is object i, because GetRendererIndex returns its argument. The
        // position in staticRenderers is therefore also the expected scene handle.
        for (int32_t id : staticRenderers)
            table.push_back(id);
    }
    int32_t GetRendererIndex(const void*, int32_t object) override { return object; }
    void* CreateQueryData(const void*) override { return &queryData; }
    // The query data is a member, so nothing is freed here; only a call that returns the very
    // pointer handed out is counted.
    void DestroyQueryData(void* data) override { destroyedQueryData += data == &queryData ? 1 : 0; }

    bool hasData = true;
    std::vector<int32_t> staticRenderers;
    int32_t queryData = 0;
    int32_t destroyedQueryData = 0;
};

// Reports its destruction through a counter owned by the test, which must outlive the object.
class TarvoIntermediateDouble : public BaseRenderer
{
public:
    explicit TarvoIntermediateDouble(int32_t* destroyed) : BaseRenderer(kRendererTypeCanvasBatch), m_Destroyed(destroyed) {}
    ~TarvoIntermediateDouble() override { ++*m_Destroyed; }
    int32_t GetLayer() const override { return 7; }
    int32_t GetMaterialCount() const override { return 1; }
    int32_t GetMaterial(int32_t) const override { return 0; }

private:
    int32_t* m_Destroyed;
};

// A handle is an index into the nodes, so any rebuild or swap that moves a node must also update
// its renderer. Empty static slots hold no renderer and are skipped.
void ExpectHandlesConsistent(const RendererScene& scene)
{
    for (int32_t i = 0; i < scene.GetNodeCount(); ++i)
    {
        if (const BaseRenderer* renderer = scene.GetNodes()[i].renderer)
        {
            EXPECT_EQ(i, static_cast<const Renderer*>(renderer)->GetSceneHandle()) << i;
        }
    }
}
}

TEST_F(RendererTest, TheStaticPartFollowsTheOcclusionData)
{
    RendererScene& scene = GetRendererScene();
    TarvoTestRenderer& a = AddRenderer("A");
    TarvoTestRenderer& b = AddRenderer("B");
    TarvoTestRenderer& c = AddRenderer("C");
    TarvoOcclusionDouble occlusion;
    // Object 1 names a renderer that does not exist: an empty slot.
    occlusion.staticRenderers = { b.GetInstanceID(), 0x7FFFFF10, a.GetInstanceID() };
    // With just A, B and C in the scene, 3 nodes become 4: B and A move into slots 0 and 2, and
    // the empty slot 1 is the one addition.
    const int32_t before = scene.GetNodeCount();
    scene.SetRebuildStatic();
    scene.RebuildStaticIfNeeded();
    ASSERT_EQ(3, scene.GetStaticCount());
    EXPECT_EQ(before + 1, scene.GetNodeCount());
    EXPECT_EQ(&b, scene.GetNodes()[0].renderer);
    EXPECT_EQ(nullptr, scene.GetNodes()[1].renderer);
    EXPECT_EQ(&a, scene.GetNodes()[2].renderer);
    EXPECT_EQ(&occlusion.queryData, scene.GetOcclusionQueryData());
    EXPECT_LE(3, c.GetSceneHandle());
    ExpectHandlesConsistent(scene);
    // Static indices are handles; dynamic ones count from the static count.
    scene.BeginFrame();
    // Static index 1 is the empty slot, so marking must also cope with a visible node that has no
    // renderer.
    ReportCulled({ 0, 1 }, { c.GetSceneHandle() - 3 });
    EXPECT_EQ(1, b.becameVisibleMessages);
    EXPECT_EQ(1, c.becameVisibleMessages);
    EXPECT_EQ(0, a.becameVisibleMessages);

    // A static renderer leaving keeps its slot.
    a.SetEnabled(false);
    // Closing the gap would shift later nodes, and occlusion index 2 would then name another
    // renderer.
    EXPECT_EQ(before + 1, scene.GetNodeCount());
    EXPECT_EQ(nullptr, scene.GetNodes()[2].renderer);
    // Without occlusion data the empty slots go.
    occlusion.hasData = false;
    scene.SetRebuildStatic();
    scene.RebuildStaticIfNeeded();
    EXPECT_EQ(0, scene.GetStaticCount());
    // Continuing the example, 4 nodes lose the empty slots 1 and 2, which leaves B and C: 3 - 1 =
    // 2.
    EXPECT_EQ(before - 1, scene.GetNodeCount());
    EXPECT_EQ(1, occlusion.destroyedQueryData);
    ExpectHandlesConsistent(scene);
}

TEST_F(RendererTest, ANodeWaitingForRemovalHearsNoVisibility)
{
    RendererScene& scene = GetRendererScene();
    TarvoTestRenderer& renderer = AddRenderer();
    scene.BeginFrame();
    // The index is taken before the disable, while the handle still names the node.
    const int32_t dynamicIndex = renderer.GetSceneHandle() - scene.GetStaticCount();
    scene.Lock(true);
    renderer.SetEnabled(false);
    // The lock has only queued the removal, so the node is still at this index when the cull
    // reports it.
    ReportCulled({}, { dynamicIndex });
    scene.Lock(false);
    EXPECT_EQ(0, renderer.becameVisibleMessages);
    // Pending changes may be applied only once the lock count is back to zero.
    scene.ApplyPendingChanges();
    EXPECT_EQ(0, NodesOf(renderer));
}

TEST_F(RendererTest, EntryWordsFollowMessagesLayersAndShadows)
{
    TarvoTestRenderer& renderer = AddRenderer();
    // Looks the node up on each call, so no reference into the array is kept across changes.
    auto entry = [&renderer]() -> const RendererSceneEntry& { return GetRendererScene().GetNodes()[renderer.GetSceneHandle()]; };
    GameObject& gameObject = *renderer.GetGameObject();
    EXPECT_EQ(0u, entry().bits & kSceneEntryWillRenderObject);
    renderer.messageMask = 1u << EngineMessages::OnWillRenderObject.messageIndex;
    // Setting messageMask changes only what the renderer answers; this call makes the game object
    // ask again and pass the result to the entry.
    gameObject.SetSupportedMessagesDirty();
    EXPECT_NE(0u, entry().bits & kSceneEntryWillRenderObject);
    renderer.messageMask = 0;
    gameObject.SetSupportedMessagesDirty();
    EXPECT_EQ(0u, entry().bits & kSceneEntryWillRenderObject);

    gameObject.SetLayer(5);
    EXPECT_EQ(5, entry().layer);
    EXPECT_EQ(1u, entry().bits >> kSceneEntryShadowCastingShift);
    renderer.SetShadowCastingMode(6);
    // The field is two bits wide, so 6 (binary 110) is cut to 2 in the entry and in the renderer
    // alike.
    EXPECT_EQ(2u, entry().bits >> kSceneEntryShadowCastingShift);
    EXPECT_EQ(2u, renderer.GetShadowCastingMode());
}

TEST_F(RendererTest, IntermediateRenderersLiveUntilTheirListIsEmptied)
{
    int32_t destroyed = 0;
    IntermediateRenderers list;
    TarvoIntermediateDouble* first = new TarvoIntermediateDouble(&destroyed);
    // Set before the renderer is handed over, so that the new entry can show it in its top two
    // bits.
    first->GetWritablePackedData().SetFlagField(kRendererCastShadowsShift, kRendererCastShadowsMask, 3);
    ASSERT_TRUE(list.Add(first));
    ASSERT_TRUE(list.Add(new TarvoIntermediateDouble(&destroyed)));
    ASSERT_TRUE(list.Add(new TarvoIntermediateDouble(&destroyed)));
    const RendererSceneEntry& entry = list.GetSceneNodes()[0];
    EXPECT_EQ(first, entry.renderer);
    EXPECT_EQ(7, entry.layer);
    EXPECT_EQ(0xFFFF, entry.lodDataIndex);
    EXPECT_EQ(0xFF, entry.lodMask);
    EXPECT_EQ(3u << kSceneEntryShadowCastingShift, entry.bits);
    // The argument is the number of entries to keep: of three renderers the first stays and the
    // other two are deleted by the list.
    list.Clear(1);
    EXPECT_EQ(2, destroyed);
    EXPECT_EQ(1u, list.GetCount());
    list.Clear(0);
    EXPECT_EQ(3, destroyed);

    RendererScene& scene = GetRendererScene();
    scene.GetIntermediateRenderers().Add(new TarvoIntermediateDouble(&destroyed));
    scene.EndFrame();
    EXPECT_EQ(4, destroyed);
    EXPECT_EQ(0u, scene.GetIntermediateRenderers().GetCount());
}

TEST_F(RendererTest, MotionVectorFramesStoreThePreviousMatrixOnceARendererStops)
{
    TarvoTestRenderer& renderer = AddRenderer();
    RendererUpdateTable& table = *GetRendererUpdateTable();
    RendererScene& scene = GetRendererScene();
    // This first update settles the matrices at the starting position, so the move below is the
    // only change.
    table.UpdateAll(scene);
    renderer.GetGameObject()->FindTransform()->SetPosition(Vector3f(3.0f, 0.0f, 0.0f));
    table.UpdateAll(scene);
    const RendererTransformInfo& info = renderer.GetTransformInfoRaw();
    EXPECT_EQ(3.0f, info.worldMatrix.GetPosition().x);
    EXPECT_NE(3.0f, info.previousWorldMatrix.GetPosition().x);
    // No move happens in the new frame. The update still has to copy the current matrix into the
    // previous one, or the stopped renderer would seem to be moving on.
    table.IncrementMotionVectorFrame();
    table.UpdateAll(scene);
    EXPECT_EQ(3.0f, info.previousWorldMatrix.GetPosition().x);
}
