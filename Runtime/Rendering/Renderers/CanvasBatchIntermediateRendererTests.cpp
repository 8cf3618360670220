/*
 * Follows canvas batch renderers from creation through node, draw and clean-up, using a device
 * that records calls instead of drawing. Ownership is checked through reference counts: the
 * fixture holds one reference on each buffer and sheet, so anything above 1 belongs to a renderer
 * or a node, and a return to 1 shows that they let go. Make and Append supply renderers and nodes
 * to the fixture's tests, whose destructor cleans the queue and the scene's list before dropping
 * its own references. The asset-user list is also tested alone, with users that count their
 * callbacks.
 */
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Rendering/Renderers/CanvasBatchIntermediateRenderer.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// Sheets applied and draws issued, in order, as "sheet" and
// "draw <first index byte> <channel mask>"; the sheets in their own list.
class TarvoCanvasDrawDevice : public TestGfxDevice
{
public:
    // Installs itself as the global device, because DrawNode fetches its device from there and
    // takes none as a parameter.
    TarvoCanvasDrawDevice() { SetGfxDevice(this); }
    ~TarvoCanvasDrawDevice() override { SetGfxDevice(nullptr); }

    void ApplyPropertySheetCopy(const ShaderPropertySheet& sheet) override 
    {
        events.push_back("sheet");
        // The address is kept for comparison and no reference is taken.
        appliedSheets.push_back(&sheet);
    }
    void DrawIndexedStreams(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount, const DrawBuffersRange* ranges, int32_t rangeCount,
        VertexDeclaration* declaration, uint32_t channelMask) override
    {
        EXPECT_EQ(expectedIndexBuffer, indexBuffer);
        // A failed ASSERT leaves just this function, so a call with a wrong stream or range count
        // adds no draw event.
        ASSERT_EQ(1, streamCount);
        EXPECT_EQ(expectedVertexBuffer, streams[0].buffer);
        // Matches the stride that Make puts in the setup.
        EXPECT_EQ(24u, streams[0].stride);
        EXPECT_EQ(expectedDeclaration, declaration);
        ASSERT_EQ(1, rangeCount);
        // The mask is written in decimal, so 0x83 appears as 131.
        events.push_back("draw " + std::to_string(ranges[0].firstIndexByte) + " " + std::to_string(channelMask));
    }

    GfxBuffer* expectedIndexBuffer = nullptr;
    GfxBuffer* expectedVertexBuffer = nullptr;
    VertexDeclaration* expectedDeclaration = nullptr;
    std::vector<std::string> events;
    std::vector<const ShaderPropertySheet*> appliedSheets;
};

DrawBuffersRange CanvasRange(uint32_t firstIndexByte)
{
    // Zeroes the fields that are not set below. The byte offset is what tells one range from
    // another in the device's log.
    DrawBuffersRange range = {};
    range.topology = kPrimitiveTriangles;
    range.firstIndexByte = firstIndexByte;
    range.indexCount = 6;
    return range;
}

class CanvasBatchRendererTest : public CameraTest
{
protected:
    CanvasBatchRendererTest()
        : vertexBuffer(NewWithLabel<SharedGfxBuffer>(kMemGeometry, device.CreateBuffer(GfxBufferDesc{}, nullptr, 0)))
        , indexBuffer(NewWithLabel<SharedGfxBuffer>(kMemGeometry, device.CreateBuffer(GfxBufferDesc{}, nullptr, 0)))
        , queue(kMemTempJobAlloc)
        , cursor(queue.GetAllocator())
    {
        // DrawNode passes the device the inner buffers, not the shared wrappers, so those are what
        // the recorder compares.
        device.expectedVertexBuffer = vertexBuffer->GetBuffer();
        device.expectedIndexBuffer = indexBuffer->GetBuffer();
        device.expectedDeclaration = declaration;
    }
    ~CanvasBatchRendererTest() override
    {
        // Nodes and renderers give up their references first, then the fixture drops its own. The
        // members, the device included, are still alive while this body runs.
        queue.Cleanup();
        GetRendererScene().GetIntermediateRenderers().Clear(0);
        vertexBuffer->Release();
        indexBuffer->Release();
        for (ShaderPropertySheet* sheet : sheets)
            sheet->Release(kMemShader);
    }

    CanvasBatchIntermediateRenderer* Make(Camera* camera = nullptr, int32_t layer = 5, AssetUserList* canvas = nullptr,
        const Matrix4x4f& world = Matrix4x4f::identity)
    {
        const AABB local(Vector3f(1.0f, 2.0f, 3.0f), Vector3f(0.5f, 0.5f, 0.5f));
        // The tests read these values back: stride 24, batch index 7, material 123, shadow mode 2
        // and shadows received.
        const CanvasBatchRendererSetup setup = { vertexBuffer, declaration, 24u, indexBuffer, &world, 7, &local, PPtr<Material>(123), layer, 2u, true };
        return CanvasBatchIntermediateRenderer::Create(canvas, setup, camera);
    }

    ShaderPropertySheet* MakeSheet()
    {
        // The fixture keeps the creating reference until its destructor, so a sheet that nobody
        // else holds has a count of 1.
        sheets.push_back(NewWithLabel<ShaderPropertySheet>(kMemShader, kMemShader));
        return sheets.back();
    }

    // Appends the renderer's node at the queue's end; its index or -1.
    int32_t Append(CanvasBatchIntermediateRenderer& renderer)
    {
        dynamic_array<RenderNode>& nodes = queue.GetNodeArrayInternal();
        const uint32_t index = static_cast<uint32_t>(nodes.size());
        // The slot is added before the data pointer is taken, since growing the array may move it.
        nodes.push_back(RenderNode{});
        const int32_t result = renderer.AppendRenderNode(nodes.data(), RenderNodePrepareRecord{ &renderer, 0.0f, index, &cursor });
        // A refused renderer leaves no empty slot behind, so the next append gets the same index.
        if (result < 0)
            nodes.resize_uninitialized(index);
        return result;
    }

    // Declared first because the buffers are created through it in the initializer list. Members
    // are destroyed in reverse, so it also outlives the queue and cursor.
    TarvoCanvasDrawDevice device;
    // A made-up address that the recorder compares and does not dereference, so no declaration has
    // to exist behind it.
    VertexDeclaration* declaration = reinterpret_cast<VertexDeclaration*>(uintptr_t(0x40));
    SharedGfxBuffer* vertexBuffer;
    SharedGfxBuffer* indexBuffer;
    RenderNodeQueue queue;
    PageAllocationCursor cursor;
    std::vector<ShaderPropertySheet*> sheets;
};

struct TarvoCountingAssetUser : AssetUser
{
    void OnAssetDeleted() override { ++deleted; }
    void OnAssetChanged() override { ++changed; }
    int deleted = 0;
    int changed = 0;
};
}

TEST(AssetUserList, EachEventReachesEveryUserAndEmptiesTheList)
{
    struct Case
    {
        int32_t event;
        int deleted;
        int changed;
    };
    // Event 0 calls the deleted callback, 1 the changed one and 2 neither, yet all three must
    // unlink every user.
    for (const Case& c : { Case{ 0, 1, 0 }, Case{ 1, 0, 1 }, Case{ 2, 0, 0 } })
    {
        TarvoCountingAssetUser users[3];
        AssetUserList list;
        for (TarvoCountingAssetUser& user : users)
            list.PushFront(user);
        EXPECT_EQ(3, list.GetCount());
        list.NotifyAll(c.event);
        EXPECT_TRUE(list.IsEmpty());
        for (TarvoCountingAssetUser& user : users)
        {
            EXPECT_EQ(c.deleted, user.deleted) << "event " << c.event;
            EXPECT_EQ(c.changed, user.changed) << "event " << c.event;
            EXPECT_FALSE(user.GetAssetNode().IsLinked());
        }
    }
    // A user destroyed first leaves the list.
    AssetUserList list;
    TarvoCountingAssetUser kept;
    list.PushFront(kept);
    {
        // Destroyed at the end of this scope without being told to unlink, which must bring the
        // count from 2 back to 1.
        TarvoCountingAssetUser gone;
        list.PushFront(gone);
        EXPECT_EQ(2, list.GetCount());
    }
    EXPECT_EQ(1, list.GetCount());
}

TEST_F(CanvasBatchRendererTest, CreateSetsUpTheRendererAndItsSceneEntry)
{
    struct Case
    {
        int32_t layer;
        int32_t expectedLayer;
    };
    Matrix4x4f world = Matrix4x4f::identity;
    world.Get(0, 0) = 2.0f;
    world.Get(1, 1) = 2.0f;
    world.Get(2, 2) = 2.0f;
    // Scale 2 on all three axes with a move of 10 along x. Equal scales are what make the expected
    // transform type uniform.
    world.Get(0, 3) = 10.0f;
    IntermediateRenderers& list = GetRendererScene().GetIntermediateRenderers();
    // Layers 5 and 31 are kept, while 40 and -1 lie outside 0 to 31 and become layer 0, with mask
    // 1.
    for (const Case& c : { Case{ 5, 5 }, Case{ 31, 31 }, Case{ 40, 0 }, Case{ -1, 0 } })
    {
        CanvasBatchIntermediateRenderer* renderer = Make(nullptr, c.layer, nullptr, world);
        ASSERT_NE(nullptr, renderer);
        EXPECT_EQ(c.expectedLayer, renderer->GetLayer());
        EXPECT_EQ(1u << c.expectedLayer, renderer->GetLayerMask());
        // New renderers go to the end of the list, so the last entry is the one just made.
        const RendererSceneEntry& entry = list.GetSceneNodes()[list.GetCount() - 1];
        EXPECT_EQ(renderer, entry.renderer);
        EXPECT_EQ(c.expectedLayer, entry.layer);
    }
    CanvasBatchIntermediateRenderer& renderer = *static_cast<CanvasBatchIntermediateRenderer*>(list.GetSceneNodes()[0].renderer);
    EXPECT_EQ(kRendererTypeCanvasBatch, renderer.GetRendererType());
    EXPECT_EQ(kDefaultSortingKey, renderer.GetPackedData().sortingKey);
    EXPECT_EQ(1, renderer.GetMaterialCount());
    // Index 4 is past the single material, and that material is still returned.
    EXPECT_EQ(123, renderer.GetMaterial(4));
    EXPECT_EQ(2u, renderer.GetShadowCastingMode());
    EXPECT_NE(0u, renderer.GetFlags() & kRendererReceiveShadowsBit);
    EXPECT_TRUE(renderer.IsVisibleFlagSet());
    EXPECT_EQ(kMatrixUniformScale, renderer.GetTransformInfoRaw().transformType);
    // Local centre (1, 2, 3), extent 0.5, scaled by 2 and moved 10 along x.
    const AABB expectedBounds(Vector3f(12.0f, 4.0f, 6.0f), Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(expectedBounds, renderer.GetTransformInfoRaw().worldBounds);
    EXPECT_EQ(expectedBounds, list.GetBounds()[0]);
    const RendererSceneEntry& entry = list.GetSceneNodes()[0];
    EXPECT_EQ(0xFFFF, entry.lodDataIndex);
    EXPECT_EQ(0xFF, entry.lodMask);
    EXPECT_EQ(0xFF, entry.spare);
    EXPECT_EQ(2u << 30, entry.bits);
    // Each renderer holds a reference on both buffers until it is destroyed.
    EXPECT_EQ(5, vertexBuffer->GetRefCount());
    // Five is the fixture's reference plus one for each of the four renderers made in the loop.
    EXPECT_EQ(5, indexBuffer->GetRefCount());
    list.Clear(0);
    EXPECT_EQ(1, vertexBuffer->GetRefCount());
    EXPECT_EQ(1, indexBuffer->GetRefCount());
}

TEST_F(CanvasBatchRendererTest, ACameraRendererGoesToThatCameraOnly)
{
    Camera& first = AddCamera();
    Camera& second = AddCamera(1.0f);
    CanvasBatchIntermediateRenderer* own = Make(&first);
    CanvasBatchIntermediateRenderer* shared = Make(nullptr);
    ASSERT_EQ(1u, first.GetIntermediateRenderers().GetCount());
    EXPECT_EQ(own, first.GetIntermediateRenderers().GetSceneNodes()[0].renderer);
    EXPECT_EQ(0u, second.GetIntermediateRenderers().GetCount());
    ASSERT_EQ(1u, GetRendererScene().GetIntermediateRenderers().GetCount());
    EXPECT_EQ(shared, GetRendererScene().GetIntermediateRenderers().GetSceneNodes()[0].renderer);
    first.ClearIntermediateRenderers();
    // Of three references, the one held by the first camera's renderer is gone; the fixture's and
    // the scene renderer's remain.
    EXPECT_EQ(2, vertexBuffer->GetRefCount());
}

TEST_F(CanvasBatchRendererTest, NodesDrawTheirEntriesAndKeepTheBuffersUntilCleanedUp)
{
    CanvasBatchIntermediateRenderer& renderer = *Make();
    // With no entries yet the renderer is refused, and Append takes its slot back, which is why
    // the later append yields index 0.
    EXPECT_EQ(-1, Append(renderer));

    ShaderPropertySheet* sheet = MakeSheet();
    // The list doubles: capacities 1, 2, 4.
    ASSERT_TRUE(CanvasBatchIntermediateRenderer::AddDrawEntry(renderer, CanvasRange(0), sheet));
    ASSERT_TRUE(CanvasBatchIntermediateRenderer::AddDrawEntry(renderer, CanvasRange(12), nullptr));
    ASSERT_TRUE(CanvasBatchIntermediateRenderer::AddDrawEntry(renderer, CanvasRange(24), sheet));
    // The fixture's reference and one for each of the two entries that use the sheet.
    EXPECT_EQ(3, sheet->GetRefCount());

    const int32_t index = Append(renderer);
    ASSERT_EQ(0, index);
    const RenderNode& node = queue.GetNodes()[0];
    EXPECT_EQ(7, node.canvasBatchIndex);
    EXPECT_EQ(&CanvasBatchIntermediateRenderer::DrawNode, node.drawCallback);
    EXPECT_EQ(&CanvasBatchIntermediateRenderer::CleanupNode, node.cleanupCallback);
    // The node adds one more for each of those two entries, 3 + 2 = 5. The vertex buffer is held
    // once each by fixture, renderer and node, giving 3.
    EXPECT_EQ(5, sheet->GetRefCount());
    EXPECT_EQ(3, vertexBuffer->GetRefCount());

    // The renderer goes with its list; the node's record still holds.
    GetRendererScene().GetIntermediateRenderers().Clear(0);
    EXPECT_EQ(2, vertexBuffer->GetRefCount());
    EXPECT_EQ(2, indexBuffer->GetRefCount());
    // The renderer's two sheet references went with it, 5 - 2 = 3, and the node's two keep the
    // sheet usable.
    EXPECT_EQ(3, sheet->GetRefCount());

    node.drawCallback(queue, 0, 0x83u, 0);
    // The middle entry has no sheet, so its draw follows the first without a sheet event between
    // them.
    EXPECT_EQ((std::vector<std::string>{ "sheet", "draw 0 131", "draw 12 131", "sheet", "draw 24 131" }), device.events);
    EXPECT_EQ((std::vector<const ShaderPropertySheet*>{ sheet, sheet }), device.appliedSheets);

    queue.Cleanup();
    EXPECT_EQ(1, vertexBuffer->GetRefCount());
    EXPECT_EQ(1, indexBuffer->GetRefCount());
    EXPECT_EQ(1, sheet->GetRefCount());
}

TEST_F(CanvasBatchRendererTest, ACanvasGoneFirstLeavesItsRenderersDrawingNothing)
{
    Camera& camera = AddCamera();
    AssetUserList canvas;
    // One renderer sits in a camera's list and one in the scene's, so the canvas must reach both
    // wherever they are kept.
    CanvasBatchIntermediateRenderer* renderers[2] = { Make(&camera, 5, &canvas), Make(nullptr, 5, &canvas) };
    ShaderPropertySheet* sheet = MakeSheet();
    for (CanvasBatchIntermediateRenderer* renderer : renderers)
        ASSERT_TRUE(CanvasBatchIntermediateRenderer::AddDrawEntry(*renderer, CanvasRange(0), sheet));
    EXPECT_EQ(2, canvas.GetCount());

    // The event runs ReleaseAssetReferences on each renderer, dropping buffers and sheets while
    // the renderers themselves stay in their lists.
    canvas.NotifyAll(kAssetUserEventDeleted);
    EXPECT_TRUE(canvas.IsEmpty());
    EXPECT_EQ(1, vertexBuffer->GetRefCount());
    EXPECT_EQ(1, indexBuffer->GetRefCount());
    EXPECT_EQ(1, sheet->GetRefCount());
    for (CanvasBatchIntermediateRenderer* renderer : renderers)
    {
        EXPECT_EQ(0u, renderer->GetDrawEntryCount());
        EXPECT_EQ(nullptr, renderer->GetVertexBuffer());
        // The draw list is empty now, so the renderer is refused just like one that never had
        // entries.
        EXPECT_EQ(-1, Append(*renderer));
    }
    // Still destroyed with their lists.
    camera.ClearIntermediateRenderers();
    GetRendererScene().GetIntermediateRenderers().Clear(0);
    EXPECT_TRUE(device.events.empty());
}

TEST_F(CanvasBatchRendererTest, ARendererDestroyedFirstLeavesTheCanvasList)
{
    AssetUserList canvas;
    Make(nullptr, 5, &canvas);
    Make(nullptr, 5, &canvas);
    // Clear(1) leaves one renderer in the list, so exactly one destructor has unlinked itself from
    // the canvas.
    GetRendererScene().GetIntermediateRenderers().Clear(1);
    EXPECT_EQ(1, canvas.GetCount());
    GetRendererScene().GetIntermediateRenderers().Clear(0);
    EXPECT_TRUE(canvas.IsEmpty());
}

TEST_F(CanvasBatchRendererTest, AVisibleBatchWithoutEntriesAddsNoNodeWhenTheQueueIsPrepared)
{
    Camera& camera = AddCamera();
    CanvasBatchIntermediateRenderer& empty = *Make(&camera);
    CanvasBatchIntermediateRenderer& drawn = *Make(&camera);
    ASSERT_TRUE(CanvasBatchIntermediateRenderer::AddDrawEntry(drawn, CanvasRange(0), nullptr));
    const IntermediateRenderers& list = camera.GetIntermediateRenderers();
    RendererScenePart parts[kScenePartCount] = {};
    RenderNodeVisibleList lists[kScenePartCount] = {};
    // Both renderers are marked visible, so the missing node can come only from the empty draw
    // list and not from culling.
    const int32_t visible[] = { 0, 1 };
    parts[kScenePartCameraIntermediate] = RendererScenePart{ list.GetBounds(), list.GetSceneNodes(), 2 };
    lists[kScenePartCameraIntermediate] = RenderNodeVisibleList{ visible, 2, 0 };
    ASSERT_TRUE(PrepareRenderNodeQueue(queue, parts, lists, 0));
    // The refused renderer leaves no gap: the second one's node lands at index 0.
    ASSERT_EQ(1, queue.GetNodeCount());
    EXPECT_EQ(&drawn, queue.GetNodes()[0].renderer);
    EXPECT_NE(&empty, queue.GetNodes()[0].renderer);
    queue.Cleanup();
    camera.ClearIntermediateRenderers();
}

TEST_F(CanvasBatchRendererTest, ThePoolOutlivesRenderersStillInACameraList)
{
    Camera& camera = AddCamera();
    Make(&camera);
    Make(nullptr);
    // The scene's renderer is deleted at once. The camera's one keeps the live count at 1, so the
    // pool is marked as closing and not freed.
    DestroyCanvasBatchRendererPool();
    EXPECT_NE(nullptr, GetCanvasBatchRendererPool());
    EXPECT_EQ(0u, GetRendererScene().GetIntermediateRenderers().GetCount());
    // The fixture's reference and that of the camera's renderer.
    EXPECT_EQ(2, vertexBuffer->GetRefCount());
    // The camera's renderer is still whole and goes back to the closing pool.
    ASSERT_EQ(1u, camera.GetIntermediateRenderers().GetCount());
    EXPECT_EQ(7, static_cast<CanvasBatchIntermediateRenderer*>(camera.GetIntermediateRenderers().GetSceneNodes()[0].renderer)->GetCanvasBatchIndex());
    // Deleting the last live renderer also frees the pool, which the null pointer below confirms.
    camera.ClearIntermediateRenderers();
    EXPECT_EQ(1, vertexBuffer->GetRefCount());
    EXPECT_EQ(nullptr, GetCanvasBatchRendererPool());
    // A new pool can be made after a delayed close. The renderer taken from it joins the scene's
    // list, which the fixture's destructor clears.
    CreateCanvasBatchRendererPool();
    EXPECT_NE(nullptr, Make(nullptr));
}
