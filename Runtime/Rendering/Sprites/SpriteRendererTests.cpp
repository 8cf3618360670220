/*
 * Checks a sprite renderer's defaults, sprite assignment, mesh building, render nodes, storage,
 * reset and transform updates. Sprites are 64 or 32 pixels wide, and with 100 pixels per unit that
 * makes 0.64 or 0.32 local units, the figures the expected bounds and sizes derive from. Tests
 * that need sliced or tiled geometry set the sprite first, then the mode and size, and call
 * RebuildMesh before looking at the result.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/PageAllocator.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Rendering/Sprites/SpriteNodeDraws.h"
#include "Runtime/Rendering/Sprites/SpriteRendererTestSupport.h"
#include "Runtime/Rendering/Sprites/SpriteSlicing.h"
#include "Runtime/Objects/Transform/SpriteTilingSeam.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Reads the bounds stored in the transform info instead of calling GetLocalBounds, so a test sees
// what the last sprite change or rebuild left there.
const AABB& SpriteRendererLocalBounds(const SpriteRenderer& renderer)
{
    return renderer.GetTransformInfoRaw().localBounds;
}

// Compares both corners with a tolerance, because quotients such as 64 / 100 have no exact float
// value.
void ExpectBoundsNear(const Vector3f& low, const Vector3f& high, const AABB& bounds)
{
    for (int32_t axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(low[axis], bounds.GetMin()[axis], 1e-6f) << "axis " << axis;
        EXPECT_NEAR(high[axis], bounds.GetMax()[axis], 1e-6f) << "axis " << axis;
    }
}
}

TEST_F(SpriteRendererTest, ANewRendererCastsAndReceivesNoShadowsAndHasNoBounds)
{
    SpriteRenderer& renderer = MakeSpriteRenderer();
    EXPECT_EQ(0u, renderer.GetShadowCastingMode());
    EXPECT_EQ(0u, renderer.GetFlags() & kRendererReceiveShadowsBit);
    EXPECT_EQ(AABB::zero, SpriteRendererLocalBounds(renderer));
    EXPECT_EQ(nullptr, renderer.GetRenderData());
}

// The first sprite replaces even a size set by hand: 7 x 7 becomes 64 / 100 = 0.64 on both axes.
// The second finds a sprite already assigned, so the size stays, yet the bounds follow the new
// sprite: 32 / 10 = 3.2 units, or 1.6 to either side of the centred pivot.
TEST_F(SpriteRendererTest, AFirstSpriteSetsTheSizeAndASecondKeepsIt)
{
    SpriteRenderer& renderer = MakeSpriteRenderer();
    Sprite& first = MakeTarvoSprite(64, 100.0f, Vector4f(), Vector2f(0.5f, 0.5f));
    Sprite& second = MakeTarvoSprite(32, 10.0f, Vector4f(), Vector2f(0.5f, 0.5f));
    renderer.SetSize(Vector2f(7.0f, 7.0f));
    renderer.SetSprite(&first);
    EXPECT_EQ(Vector2f(0.64f, 0.64f), renderer.GetSize());
    EXPECT_EQ(&first, renderer.GetCachedSprite());
    EXPECT_TRUE(first.HasUsers());
    renderer.SetSprite(&second);
    EXPECT_EQ(Vector2f(0.64f, 0.64f), renderer.GetSize());
    // The user registration moves with the assignment: a sprite that is no longer shown must not
    // keep the renderer among its users.
    EXPECT_FALSE(first.HasUsers());
    EXPECT_TRUE(second.HasUsers());
    ExpectBoundsNear(Vector3f(-1.6f, -1.6f, -0.1f), Vector3f(1.6f, 1.6f, 0.1f), SpriteRendererLocalBounds(renderer));
}

TEST_F(SpriteRendererTest, LocalBoundsFollowTheDrawModeSizeAndFlips)
{
    struct Case
    {
        const char* name;
        int32_t drawMode;
        Vector2f pivot;
        bool flipX;
        Vector3f low, high;
    };
    // With the pivot at 0.25 of 0.64 units, x runs from -0.16 to 0.48, and a flip mirrors that
    // about the pivot to -0.48 and 0.16. Sliced cases take the 2 x 1 size instead: -0.25 * 2 =
    // -0.5 up to 1.5. The simple cases get the same size and must ignore it.
    const Case cases[] = {
        { "simple: the sprite's bounds", kSpriteDrawModeSimple, Vector2f(0.25f, 0.5f), false, Vector3f(-0.16f, -0.32f, -0.1f), Vector3f(0.48f, 0.32f, 0.1f) },
        { "simple, flipped", kSpriteDrawModeSimple, Vector2f(0.25f, 0.5f), true, Vector3f(-0.48f, -0.32f, -0.1f), Vector3f(0.16f, 0.32f, 0.1f) },
        { "sliced around the centre", kSpriteDrawModeSliced, Vector2f(0.5f, 0.5f), false, Vector3f(-1.0f, -0.5f, -0.1f), Vector3f(1.0f, 0.5f, 0.1f) },
        { "sliced, off-centre pivot", kSpriteDrawModeSliced, Vector2f(0.25f, 0.5f), false, Vector3f(-0.5f, -0.5f, -0.1f), Vector3f(1.5f, 0.5f, 0.1f) },
        { "sliced, flipped about the pivot", kSpriteDrawModeSliced, Vector2f(0.25f, 0.5f), true, Vector3f(-1.5f, -0.5f, -0.1f), Vector3f(0.5f, 0.5f, 0.1f) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SpriteRenderer& renderer = MakeSpriteRenderer();
        renderer.SetSprite(&MakeTarvoSprite(64, 100.0f, Vector4f(16, 16, 16, 16), c.pivot));
        renderer.SetFlipX(c.flipX);
        renderer.SetDrawMode(c.drawMode);
        // Has to come after SetSprite, since a first sprite overwrites the size.
        renderer.SetSize(Vector2f(2.0f, 1.0f));
        renderer.RebuildMesh(false);
        ExpectBoundsNear(c.low, c.high, SpriteRendererLocalBounds(renderer));
    }
}

// The transform's scale absorbs the difference between the sprite's own size and the sliced size,
// so the object covers the same area in the world as before.
TEST_F(SpriteRendererTest, SwitchingToSlicedOnAwakeKeepsTheDrawnSize)
{
    SpriteRenderer& renderer = MakeSpriteRenderer();
    renderer.SetSprite(&MakeTarvoSprite(64, 100.0f, Vector4f(16, 16, 16, 16), Vector2f(0.5f, 0.5f)));
    Transform& transform = *renderer.GetGameObject()->FindTransform();
    transform.SetLocalScale(Vector3f(2.0f, 2.0f, 1.0f));
    renderer.SetDrawMode(kSpriteDrawModeSliced);
    renderer.SetSize(Vector2f(0.32f, 0.16f));
    renderer.AwakeAfterLoad(kActivateAwakeFromLoad);
    // Drawn 1.28 x 1.28 before; the sliced local size is 0.32 x 0.16.
    const Vector3f scale = transform.GetLocalScale();
    // The new scale is the drawn size over the new local size: 1.28 / 0.32 = 4 and 1.28 / 0.16 =
    // 8. The depth has no size to make up for, so z stays at 1.
    EXPECT_NEAR(4.0f, scale.x, 1e-5f);
    EXPECT_NEAR(8.0f, scale.y, 1e-5f);
    EXPECT_EQ(1.0f, scale.z);
}

TEST_F(SpriteRendererTest, TwoMaterialsWarnAtEveryNodeRequestAndNeverDraw)
{
    SpriteRenderer& renderer = MakeSpriteRenderer("tarvo_two_materials");
    renderer.SetSprite(&MakeTarvoSprite(64, 100.0f, Vector4f(), Vector2f(0.5f, 0.5f)));
    renderer.SetMaterialCount(2);
    RenderNodeQueue queue(kMemTempJobAlloc);
    PageAllocationCursor cursor(queue.GetAllocator());
    // AppendRenderNode fills a slot it is handed, so the test provides one by sizing the array
    // itself.
    queue.GetNodeArrayInternal().resize_uninitialized(1);
    RenderNode& node = queue.GetNodes()[0];
    LogCapture log;
    // Two requests show that the warning is repeated and not just logged the first time; -1 is the
    // answer when no node was made.
    for (int32_t request = 0; request < 2; ++request)
    {
        EXPECT_EQ(-1, renderer.AppendRenderNode(&node, RenderNodePrepareRecord{ &renderer, 0.0f, 0, &cursor }));
        log.ExpectMessage("tarvo_two_materials has more than 1 material attached to its SpriteRenderer. Use Debug Inspector to reset the "
                          "SpriteRenderer's material list.",
            kLogTypeWarning);
    }
    // With one material again the same renderer fills slot 0, so the earlier refusals left nothing
    // behind.
    renderer.SetMaterialCount(1);
    ASSERT_EQ(0, renderer.AppendRenderNode(&node, RenderNodePrepareRecord{ &renderer, 0.0f, 0, &cursor }));
    EXPECT_EQ(kBatchKeyBatchable, node.batchKey[0]);
    EXPECT_EQ(&DrawSpriteNode, node.drawCallback);
    // The slot was filled directly, so the test gives back what the node holds and empties the
    // array itself before the queue goes out of scope.
    ReleaseSpriteNode(queue, 0);
    queue.GetNodeArrayInternal().clear();
}

// One renderer keeps its first draw mode and the other has a rebuilt sliced mesh. Both must drop
// the sprite pointer and stop offering render data, since the sprite no longer exists once
// DestroySingleObject returns.
TEST_F(SpriteRendererTest, ADestroyedSpriteLeavesItsRenderersDrawingNothing)
{
    Sprite& sprite = MakeTarvoSprite(64, 100.0f, Vector4f(16, 16, 16, 16), Vector2f(0.5f, 0.5f));
    SpriteRenderer& simple = MakeSpriteRenderer();
    SpriteRenderer& sliced = MakeSpriteRenderer();
    simple.SetSprite(&sprite);
    sliced.SetSprite(&sprite);
    sliced.SetDrawMode(kSpriteDrawModeSliced);
    sliced.RebuildMesh(false);
    ASSERT_NE(nullptr, simple.GetRenderData());
    ASSERT_NE(nullptr, sliced.GetRenderData());
    // The fixture's destructor later finds no object under this sprite's ID and passes over it.
    DestroySingleObject(&sprite);
    for (SpriteRenderer* renderer : { &simple, &sliced })
    {
        EXPECT_EQ(nullptr, renderer->GetCachedSprite());
        EXPECT_EQ(nullptr, renderer->GetRenderData());
        EXPECT_FALSE(renderer->PrepareForRendering(true));
    }
}

TEST_F(SpriteRendererTest, ClearingTheSpriteOfASlicedRendererReplacesItsOwnRenderDataOnce)
{
    SpriteRenderer& renderer = MakeSpriteRenderer();
    renderer.SetSprite(&MakeTarvoSprite(64, 100.0f, Vector4f(16, 16, 16, 16), Vector2f(0.5f, 0.5f)));
    renderer.SetDrawMode(kSpriteDrawModeSliced);
    renderer.SetSize(Vector2f(2.0f, 1.0f));
    renderer.RebuildMesh(false);
    // A border of 16 on each side of 64 pixels leaves all nine cells non-empty, and nine quads of
    // four vertices make 36.
    ASSERT_EQ(36u, renderer.GetRenderData()->GetSharedMeshData()->m_VertexData.GetVertexCount());
    EXPECT_TRUE(renderer.GetWasSpriteAssigned());
    // A node's hold on the filled mesh outlives the render data.
    SharedMeshData* filled = renderer.GetOwnRenderData().AcquireSharedMeshData();
    renderer.SetSprite(PPtr<Sprite>());
    const SpriteRenderData* emptied = &renderer.GetOwnRenderData();
    EXPECT_NE(filled, emptied->GetSharedMeshData());
    // The renderer let go of the filled mesh instead of emptying it in place, so the reference
    // taken above is the last one. The count is read before Release, which may free the mesh.
    EXPECT_EQ(1, filled->GetRefCount());
    filled->Release();
    EXPECT_EQ(0u, emptied->GetSharedMeshData()->m_VertexData.GetVertexCount());
    EXPECT_FALSE(renderer.GetWasSpriteAssigned());
    renderer.RebuildMesh(false);
    // The same address shows that a rebuild without a sprite keeps the already empty render data
    // and does not swap it again.
    EXPECT_EQ(emptied, &renderer.GetOwnRenderData());
}

TEST_F(SpriteRendererTest, ANewDeviceGivesEverySlicedRendererFreshBuffers)
{
    SpriteRenderer& renderer = MakeSpriteRenderer();
    renderer.SetSprite(&MakeTarvoSprite(64, 100.0f, Vector4f(16, 16, 16, 16), Vector2f(0.5f, 0.5f)));
    renderer.SetDrawMode(kSpriteDrawModeSliced);
    renderer.RebuildMesh(false);
    // Preparing with false leaves the buffers up to date, which gives the callback below a clean
    // state to undo.
    ASSERT_TRUE(renderer.PrepareForRendering(false));
    ASSERT_FALSE(renderer.GetOwnRenderData().IsGPUDirty());
    GetGlobalCallbacks().afterGfxDeviceCreated.Invoke();
    EXPECT_TRUE(renderer.GetOwnRenderData().IsGPUDirty());
    // With true the call does not make up for stale buffers: it returns false while the render
    // data is still dirty.
    EXPECT_FALSE(renderer.PrepareForRendering(true));
}

TEST_F(SpriteRendererTest, TheTilingRecordCarriesTheSpriteOnlyWhenThereIsOne)
{
    SpriteRenderer& renderer = MakeSpriteRenderer();
    renderer.SetDrawMode(kSpriteDrawModeTiled);
    renderer.SetSpriteTileMode(1);
    renderer.SetAdaptiveModeThreshold(0.25f);
    SpriteTilingInfo info;
    // Asks through the registered services instead of the renderer, so this also depends on
    // InstallSpriteRendererSeams having run.
    ASSERT_TRUE(GetSpriteTilingServices().GetSpriteTilingProperty(*renderer.GetGameObject(), info));
    EXPECT_EQ(kSpriteDrawModeTiled, info.drawMode);
    // Tile mode 1 was set above, but without a sprite the record carries the draw mode and leaves
    // adaptive tiling off and the new size at zero.
    EXPECT_FALSE(info.adaptiveTiling);
    EXPECT_EQ(Vector2f(), info.newSize);

    renderer.SetSprite(&MakeTarvoSprite(64, 100.0f, Vector4f(16, 8, 16, 8), Vector2f(0.25f, 0.5f)));
    renderer.SetSize(Vector2f(2.0f, 1.0f));
    renderer.RebuildMesh(false);
    ASSERT_TRUE(GetSpriteTilingServices().GetSpriteTilingProperty(*renderer.GetGameObject(), info));
    // The border is converted from pixels to local units: 16 / 100 = 0.16 and 8 / 100 = 0.08. The
    // old size is the sprite's own 0.64 square and the new size is the renderer's.
    EXPECT_EQ(Vector4f(0.16f, 0.08f, 0.16f, 0.08f), info.border);
    EXPECT_EQ(Vector2f(0.25f, 0.5f), info.pivot);
    EXPECT_EQ(Vector2f(0.64f, 0.64f), info.oldSize);
    EXPECT_EQ(Vector2f(2.0f, 1.0f), info.newSize);
    EXPECT_TRUE(info.adaptiveTiling);
    EXPECT_EQ(0.25f, info.adaptiveTilingThreshold);
    AABB bounds;
    ASSERT_TRUE(GetSpriteTilingServices().GetSpriteBounds(*renderer.GetGameObject(), bounds));
    ExpectBoundsNear(Vector3f(-0.5f, -0.5f, -0.1f), Vector3f(1.5f, 0.5f, 0.1f), bounds);
}

TEST_F(SpriteRendererTest, TheStoredFormFollowsTheRendererFieldsAndReadsBack)
{
    SpriteRenderer& source = MakeSpriteRenderer();
    source.SetSprite(&MakeTarvoSprite(64, 100.0f, Vector4f(), Vector2f(0.5f, 0.5f)));
    source.SetColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    source.SetFlipY(true);
    source.SetDrawMode(kSpriteDrawModeTiled);
    source.SetSize(Vector2f(3.0f, 2.0f));
    source.SetSpriteTileMode(1);
    source.SetAdaptiveModeThreshold(0.75f);
    TypeTree tree;
    GenerateTypeTree(source, tree, 0);
    std::vector<std::string> fields;
    uint32_t sizeMeta = 0, assignedMeta = 0;
    for (const TypeTreeNode& node : tree.m_Nodes)
    {
        // Depth 1 holds the object's direct fields; deeper nodes are the parts of compound ones,
        // such as the components of the size.
        if (node.m_Depth != 1)
            continue;
        // Name and type are joined, so the comparison below notices a renamed, retyped or
        // reordered field.
        fields.push_back(std::string(tree.GetString(node.m_FieldNameOffset)) + ":" + tree.GetString(node.m_TypeNameOffset));
        const std::string name = tree.GetString(node.m_FieldNameOffset);
        sizeMeta = name == "m_Size" ? node.m_MetaFlag : sizeMeta;
        assignedMeta = name == "m_WasSpriteAssigned" ? node.m_MetaFlag : assignedMeta;
    }
    const std::vector<std::string> own = { "m_Sprite:PPtr<Sprite>", "m_Color:ColorRGBA", "m_FlipX:bool", "m_FlipY:bool", "m_DrawMode:int",
        "m_Size:Vector2f", "m_AdaptiveModeThreshold:float", "m_SpriteTileMode:int", "m_WasSpriteAssigned:bool" };
    ASSERT_LE(own.size(), fields.size());
    // Only the tail is compared, because inherited fields come before the renderer's own. The size
    // assertion above keeps the iterator from moving before the beginning.
    EXPECT_EQ(own, std::vector<std::string>(fields.end() - std::ptrdiff_t(own.size()), fields.end()));
    // Alignment bits are masked off here and in the next check, so just the remaining flags count.
    EXPECT_EQ(uint32_t(kMetaVectorValue), sizeMeta & 0xFFFFFFu & ~uint32_t(kMetaAlignBytes | kMetaAnyChildAligned));
    EXPECT_EQ(0x800001u, assignedMeta & ~uint32_t(kMetaAlignBytes | kMetaAnyChildAligned));

    dynamic_array<uint8_t> written(kMemTempAlloc);
    WriteObjectToBuffer(source, written, 0);
    // The target is a new renderer, so the vertical flip, the tiled mode and the 3 x 2 size can
    // have come only from the buffer.
    SpriteRenderer& read = MakeSpriteRenderer();
    ReadObjectFromBuffer(read, written, 0);
    EXPECT_EQ(source.GetSpriteReference(), read.GetSpriteReference());
    EXPECT_EQ(source.GetColor(), read.GetColor());
    EXPECT_FALSE(read.GetFlipX());
    EXPECT_TRUE(read.GetFlipY());
    EXPECT_EQ(kSpriteDrawModeTiled, read.GetDrawMode());
    EXPECT_EQ(Vector2f(3.0f, 2.0f), read.GetSize());
    EXPECT_TRUE(read.GetWasSpriteAssigned());
}

// (The default material comes from the graphics settings, whose header
// cannot share a batch with the material's.)
TEST_F(SpriteRendererTest, AContextualResetGivesOneMaterialSimpleModeAndTheSpritesSize)
{
    SpriteRenderer& renderer = MakeSpriteRenderer();
    renderer.SetSprite(&MakeTarvoSprite(32, 100.0f, Vector4f(8, 8, 8, 8), Vector2f(0.5f, 0.5f)));
    renderer.SetMaterialCount(3);
    renderer.SetDrawMode(kSpriteDrawModeSliced);
    renderer.SetSize(Vector2f(5.0f, 5.0f));
    // Three materials, the sliced mode and the 5 x 5 size are set up to be undone. The sprite
    // stays, and the size comes from it: 32 / 100 = 0.32.
    renderer.ContextualReset();
    EXPECT_EQ(1, renderer.GetMaterialCount());
    EXPECT_EQ(kSpriteDrawModeSimple, renderer.GetDrawMode());
    EXPECT_EQ(Vector2f(0.32f, 0.32f), renderer.GetSize());
}

// The transform job writes world bounds into the scene's array and the
// renderer, and starts the previous matrix at the first one.
TEST_F(SpriteRendererTest, TheTransformJobWritesWorldBoundsAndKeepsThePreviousMatrixByFrame)
{
    SpriteRenderer& renderer = MakeSpriteRenderer();
    renderer.SetSprite(&MakeTarvoSprite(64, 100.0f, Vector4f(), Vector2f(0.5f, 0.5f)));
    Transform& transform = *renderer.GetGameObject()->FindTransform();
    // Earlier than frame 7, the first one used below, so the first update has no earlier matrix to
    // carry over.
    renderer.SetLastMovedFrame(-1);
    // The renderer joins the scene only when pending changes are applied. The bounds array and the
    // scene handle used below are therefore read after this call.
    GetRendererScene().ApplyPendingChanges();
    ASSERT_TRUE(renderer.IsInScene());
    RendererUpdateJobData data = { GetRendererScene().GetBounds(), 7, AABB::zero };
    struct Step
    {
        float x;
        int32_t frame;
        float previousX;
    };
    // Frame 7 starts the previous matrix at its own x of 3. The first update in frame 8 takes that
    // 3 over from the frame before. The second update in frame 8 moves on to 6 but must keep 3,
    // because the previous matrix belongs to the last frame and not to the last call.
    const Step steps[] = { { 3.0f, 7, 3.0f }, { 5.0f, 8, 3.0f }, { 6.0f, 8, 3.0f } };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.x);
        transform.SetPosition(Vector3f(step.x, 0.0f, 0.0f));
        data.frame = step.frame;
        const TransformAccess access = transform.GetTransformAccess();
        SpriteRenderer::UpdateTransforms(&data, 0, &access, 1);
        const RendererTransformInfo& info = renderer.GetTransformInfoRaw();
        EXPECT_EQ(step.x, info.worldMatrix.Get(0, 3));
        EXPECT_EQ(step.previousX, info.previousWorldMatrix.Get(0, 3));
        // The pivot is the sprite's centre, so the world bounds are centred on the position
        // itself.
        EXPECT_EQ(Vector3f(step.x, 0.0f, 0.0f), info.worldBounds.m_Center);
        EXPECT_EQ(info.worldBounds, GetRendererScene().GetBounds()[renderer.GetSceneHandle()]);
    }
}
