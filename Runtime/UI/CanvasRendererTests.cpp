// The canvas renderer: the records' initial values, the dirty bits of every
// setter, the material and submesh limits, the canvas's count totals, the
// sync that clears the mask, and what Clear keeps.
#include <cstring>
#include <functional>
#include <limits>
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/UI/UITestSupport.h"
#include "Tests/Support/LogSink.h"

namespace CanvasRendererTests
{
    using UI::CanvasRenderer;

    // Exercises a renderer's setters, its sync into the canvas's records and its link to the
    // canvas. The fixture builds an overlay canvas with one element below it and leaves that
    // element attached, active and synced, so a test starts from an empty dirty mask. Mask checks
    // go through BitsOf, which syncs before and after an action; the other checks change state,
    // call SyncDirtyElements and then read the main record or the canvas's totals. The first test
    // needs no fixture, as it looks at default-built records.
    TEST(CanvasRenderRecords, FreshRecordsHoldTheirInitialValues)
    {
        const UI::CanvasRenderDataSlot slot;
        EXPECT_EQ(nullptr, slot.owner);
        EXPECT_EQ(-1, slot.recordIndex);
        EXPECT_EQ(-1, slot.slotIndex);
        EXPECT_EQ(-1, slot.absoluteDepth);
        const UI::CanvasRenderData record;
        EXPECT_EQ(0, std::memcmp(&Matrix4x4f::identity, &record.localToCanvas, sizeof(Matrix4x4f)));
        EXPECT_EQ(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), record.color);
        EXPECT_EQ(1.0f, record.inheritedAlpha);
        EXPECT_EQ(std::numeric_limits<float>::infinity(), record.canvasBounds.m_Min.x);
        EXPECT_EQ(-std::numeric_limits<float>::infinity(), record.localBounds.m_Max.z);
        EXPECT_EQ(1, record.isFlat);
        EXPECT_EQ(0, record.drawCount);
        EXPECT_EQ(nullptr, record.meshData);
        EXPECT_EQ(-1, UI::CanvasDrawCall().topology);
    }

    // Keeps references to the canvas and the element and fetches the renderer through the element
    // on each use.
    class CanvasRendererTest : public UITest
    {
    protected:
        CanvasRendererTest()
            : canvas(AddCanvas("Canvas", UI::kCanvasOverlay)),
              element(Add("Element", { "RectTransform", "CanvasRenderer" }, canvas.GetGameObject()))
        {
            // All three calls are needed: the sync does nothing for an inactive GameObject or
            // without a main record, and it is the sync that clears the marks left by the set-up.
            element.SetActive(true);
            renderer().Attach(&canvas, false);
            renderer().SyncDirtyElements();
        }

        CanvasRenderer& renderer() { return Get<CanvasRenderer>(element); }

        Texture2D& AddTexture(int32_t size, int32_t format = 4)
        {
            Texture2D& texture = Keep(ProduceForTest<Texture2D>());
            texture.InitTexture(size, size, format, 0, 1, 1, nullptr);
            return texture;
        }

        Material& AddMaterial() { return Keep(ProduceForTest<Material>()); }

        // The mask the action leaves on a synced renderer, and the renderer synced again.
        uint16_t BitsOf(const std::function<void()>& action)
        {
            // Clears anything left from earlier calls, so the mask read below belongs to the
            // action alone.
            renderer().SyncDirtyElements();
            action();
            const uint16_t bits = renderer().GetDirtyFlags();
            // Besides clearing the mask, this lets a test read the action's result from the record
            // right after BitsOf returns.
            renderer().SyncDirtyElements();
            return bits;
        }

        // Needs an attached renderer: the index of an empty slot is -1, which the cast would turn
        // into a huge one.
        UI::CanvasRenderData& MainRecord() { return canvas.GetRenderData()[size_t(renderer().GetMainSlot().recordIndex)]; }

        // Declared before element because members are initialised in declaration order and the
        // element is created below this canvas's GameObject.
        UI::Canvas& canvas;
        GameObject& element;
    };

    // Runs each action twice from a synced state. Most setters mark nothing when the value is
    // unchanged, while colour, mesh, group change and Clear mark their bits again.
    TEST_F(CanvasRendererTest, EverySetterMarksWhatItChanged)
    {
        Material& material = AddMaterial();
        Texture2D& texture = AddTexture(4);
        Mesh& mesh = AddQuadMesh(1);
        CanvasRenderer& r = renderer();
        struct Case
        {
            const char* name;
            std::function<void()> first;
            uint16_t firstBits;
            // The same call again.
            uint16_t againBits;
        };
        // All cases share one renderer, so their order counts: clipping must be on before it can
        // go off, and index 0 and pop index 1 are valid only after the counts of 1 and 2 are set.
        // The masks are sums of dirty bits: 0x0825 for the mesh is rebatch 0x0800, mesh 0x0020,
        // local bounds 0x0004 and canvas bounds 0x0001. The 0x0C6D of Clear adds materials, colour
        // and the even-if-inactive bit to those.
        const Case cases[] = {
            { "colour", [&] { r.SetColor(ColorRGBAf(1, 0, 0, 1)); }, 0x0840, 0x0840 },
            { "clipping on", [&] { r.EnableRectClipping(1, 2, 3, 4); }, 0x0810, 0 },
            { "clipping off", [&] { r.DisableRectClipping(); }, 0x0810, 0 },
            { "material count", [&] { r.SetMaterialCount(1); }, 0x0808, 0 },
            { "material", [&] { r.SetMaterial(&material, 0); }, 0x0808, 0 },
            { "pop material count", [&] { r.SetPopMaterialCount(2); }, 0x0808, 0 },
            { "pop material", [&] { r.SetPopMaterial(&material, 1); }, 0x0808, 0 },
            { "texture", [&] { r.SetTexture(&texture); }, 0x0808, 0 },
            { "alpha texture", [&] { r.SetAlphaTexture(&texture); }, 0x0808, 0 },
            { "mesh", [&] { r.SetMesh(&mesh); }, 0x0825, 0x0825 },
            { "cull", [&] { r.SetCull(true); }, 0x0A00, 0 },
            { "group change", [&] { r.OnCanvasGroupChanged(); }, 0x0880, 0x0880 },
            { "pop instruction", [&] { r.SetHasPopInstruction(true); }, 0, 0 },
            { "clear", [&] { r.Clear(); }, 0x0C6D, 0x0C6D },
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.firstBits, BitsOf(c.first)) << c.name;
            EXPECT_EQ(c.againBits, BitsOf(c.first)) << c.name << " again";
        }
    }

    TEST_F(CanvasRendererTest, TheSameTextureAfterAResizeMarksNothingButUpdatesTheSizes)
    {
        Texture2D& texture = AddTexture(4);
        EXPECT_EQ(0x0808, BitsOf([&] { renderer().SetTexture(&texture); }));
        // Resizes the same object, so the texture's ID stays as it was while its size changes to
        // 16 by 8.
        texture.InitTexture(16, 8, 4, 0, 1, 1, nullptr);
        EXPECT_EQ(0, BitsOf([&] { renderer().SetTexture(&texture); }));
        EXPECT_EQ(Vector2f(16.0f, 8.0f), renderer().GetTextureSize());
        // The texel size is one over the width and one over the height.
        EXPECT_EQ(Vector2f(1.0f / 16.0f, 1.0f / 8.0f), renderer().GetTexelSize());
        // An alpha-only texture marks, though its ID may be the same kind.
        Texture2D& alpha = AddTexture(4, 1);
        EXPECT_EQ(0x0808, BitsOf([&] { renderer().SetTexture(&alpha); }));
        // The sync that ends BitsOf has already copied the flag into the record.
        EXPECT_EQ(1, MainRecord().alphaOnlyTexture);
    }

    TEST_F(CanvasRendererTest, AMaterialOutsideTheCountIsRefused)
    {
        Material& material = AddMaterial();
        {
            LogCapture log;
            // The count is still 0, so even index 0 is out of range; the pop list below is tried
            // with a negative index instead.
            EXPECT_EQ(0, BitsOf([&] { renderer().SetMaterial(&material, 0); }));
            log.ExpectMessage("Failed setting material. Index is out of bounds.", kLogTypeError);
            EXPECT_EQ(0, BitsOf([&] { renderer().SetPopMaterial(&material, -1); }));
            log.ExpectMessage("Failed setting material. Index is out of bounds.", kLogTypeError);
        }
        // A refused call must not grow the list.
        EXPECT_EQ(0, renderer().GetMaterialCount());
        renderer().SetMaterialCount(1);
        // The call refused above succeeds once the count covers the index.
        renderer().SetMaterial(&material, 0);
        EXPECT_EQ(material.GetInstanceID(), renderer().GetMaterialID(0));
    }

    TEST_F(CanvasRendererTest, MoreThanEightSubmeshesAreKeptButNotCountedOrDrawn)
    {
        Mesh& mesh = AddQuadMesh(10);
        // Ten materials, so that the limit of 8 and not a shortage of materials decides the draw
        // count.
        renderer().SetMaterialCount(10);
        {
            LogCapture log;
            renderer().SetMesh(&mesh);
            log.ExpectMessage("Mesh 'Quads' has more than the 8 submeshes. Extra submeshes will be ignored.", kLogTypeWarning);
            // One warning for the whole mesh, not one for each of the two extra submeshes.
            EXPECT_EQ(1u, log.GetMessages().size());
        }
        EXPECT_EQ(10u, renderer().GetSubMeshes().size());
        renderer().SyncDirtyElements();
        // Each quad has 4 vertices and 6 indices, so the shares are 32 and 48 rather than the 40
        // and 60 of all ten submeshes.
        EXPECT_EQ(8u * 4u, renderer().GetVertexCountShare());
        EXPECT_EQ(8u * 6u, canvas.GetIndexCount());
        EXPECT_EQ(8, MainRecord().drawCount);
        // Index 7 is the last entry a record can hold, which shows the copy reaches the limit.
        EXPECT_EQ(mesh.GetSubMesh(7).indexCount, MainRecord().subMeshes[7].indexCount);
    }

    TEST_F(CanvasRendererTest, APopInstructionDoublesTheSharesAndCullDropsThem)
    {
        Mesh& mesh = AddQuadMesh(1);
        // This setter marks no bit of its own, so it comes before the mesh, whose sync recomputes
        // the shares with the flag in place.
        renderer().SetHasPopInstruction(true);
        renderer().SetMesh(&mesh);
        renderer().SyncDirtyElements();
        // One quad's 4 vertices and 6 indices, each doubled for the pop record.
        EXPECT_EQ(8u, canvas.GetVertexCount());
        EXPECT_EQ(12u, canvas.GetIndexCount());
        renderer().SetCull(true);
        renderer().SyncDirtyElements();
        // Culling makes the new share 0, and taking the old 8 and 12 out leaves the totals empty.
        EXPECT_EQ(0u, canvas.GetVertexCount());
        EXPECT_EQ(0u, canvas.GetIndexCount());
        EXPECT_EQ(1, MainRecord().cull);
    }

    TEST_F(CanvasRendererTest, AMoveShowsUntilTheSyncAndTheDepthWaitsForACanvas)
    {
        // Has no canvas above it and is never attached, so its main slot has no owner and the
        // depth reads -1.
        GameObject& loose = Add("Loose", { "RectTransform", "CanvasRenderer" });
        EXPECT_EQ(-1, Get<CanvasRenderer>(loose).GetAbsoluteDepth());
        EXPECT_FALSE(renderer().GetHasMoved());
        element.FindTransform()->SetLocalPosition(Vector3f(5.0f, 6.0f, 0.0f));
        // The move marks 0x0813, of which the 0x0407 tested by GetHasMoved keeps 0x0003, the
        // matrix and canvas bounds bits.
        EXPECT_TRUE(renderer().GetHasMoved());
        renderer().SyncDirtyElements();
        EXPECT_FALSE(renderer().GetHasMoved());
        // The record follows the move into canvas space.
        EXPECT_EQ(5.0f, MainRecord().localToCanvas.m_Data[12]);
    }

    // A disabled canvas is still its renderers' canvas; destroyed on its own,
    // it leaves them and the manager no pointer to it.
    TEST_F(CanvasRendererTest, ADestroyedDisabledCanvasLeavesNoPointerBehind)
    {
        GameObject& holder = Add("Holder", { "RectTransform", "Canvas" });
        UI::Canvas& disabled = Get<UI::Canvas>(holder);
        disabled.SetEnabled(false);
        holder.SetActive(true);
        GameObject& below = Add("Below", { "RectTransform", "CanvasRenderer" }, &holder);
        below.SetActive(true);
        CanvasRenderer& orphan = Get<CanvasRenderer>(below);
        // The search for a parent canvas must find a disabled one too, or the rest of the test
        // would have nothing to check.
        ASSERT_EQ(&disabled, orphan.GetCanvas());
        // Any marking setter would do here: it puts the renderer in the queue kept under its
        // canvas.
        orphan.SetColor(ColorRGBAf(1, 0, 0, 1));
        ASSERT_EQ(1u, Manager().GetDirtyRenderers().count(&disabled));
        // Destroys the canvas component alone; its GameObject and the renderer below live on.
        DestroyObjectImmediate(&disabled);
        EXPECT_EQ(nullptr, orphan.GetCanvas());
        EXPECT_EQ(0u, Manager().GetDirtyRenderers().count(&disabled));
        // Queues with no canvas: nothing reaches the freed one.
        orphan.SetColor(ColorRGBAf(0, 1, 0, 1));
        // The old address serves just as a lookup key here, showing that no new queue was opened
        // under it.
        EXPECT_EQ(0u, Manager().GetDirtyRenderers().count(&disabled));
    }

    // A canvas moved as a whole updates its elements' records without a
    // rebuild; an element moved inside it asks for one.
    TEST_F(CanvasRendererTest, MovingTheCanvasMarksNoRebuildButMovingTheElementDoes)
    {
        // The moved bits without 0x0800: the change reaches the element through its ancestor, so
        // OnTransformChanged returns early.
        EXPECT_EQ(0x0013, BitsOf([&] { canvas.GetGameObject()->FindTransform()->SetLocalPosition(Vector3f(7.0f, 0.0f, 0.0f)); }));
        // The element's own move does not come through an ancestor, so the same bits arrive with
        // the rebatch bit added.
        EXPECT_EQ(0x0813, BitsOf([&] { element.FindTransform()->SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f)); }));
        // With pixel snapping the canvas's move is the element's own.
        canvas.SetStoredPixelPerfect(true);
        // Pixel-perfect on an overlay canvas rules out the early return, so the same kind of
        // canvas move now carries 0x0800.
        EXPECT_EQ(0x0813, BitsOf([&] { canvas.GetGameObject()->FindTransform()->SetLocalPosition(Vector3f(9.0f, 0.0f, 0.0f)); }));
    }

    // Gives the state that should survive values other than the defaults first, so that a Clear
    // resetting too much would show.
    TEST_F(CanvasRendererTest, ClearKeepsPopMaterialsCullClippingAndThePopFlag)
    {
        Material& material = AddMaterial();
        CanvasRenderer& r = renderer();
        r.SetPopMaterialCount(1);
        r.SetPopMaterial(&material, 0);
        r.SetCull(true);
        r.EnableRectClipping(1, 2, 3, 4);
        r.SetHasPopInstruction(true);
        // The material count and the colour are what Clear must undo: back to 0 and to opaque
        // white.
        r.SetMaterialCount(2);
        r.SetColor(ColorRGBAf(0, 0, 0, 1));
        r.Clear();
        EXPECT_EQ(1, r.GetPopMaterialCount());
        EXPECT_TRUE(r.GetCull());
        EXPECT_TRUE(r.GetClipEnabled());
        EXPECT_TRUE(r.GetHasPopInstruction());
        EXPECT_EQ(0, r.GetMaterialCount());
        EXPECT_EQ(ColorRGBAf(1, 1, 1, 1), r.GetColor());
        EXPECT_TRUE(r.GetSubMeshes().empty());
    }
}
