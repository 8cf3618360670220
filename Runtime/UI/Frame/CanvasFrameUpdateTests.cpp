// The canvas frame update: collecting and numbering records where the
// hierarchy changed, a colour change rebuilt without a walk, an unchanged
// frame that builds nothing, a transparent canvas and its nested canvas, the
// pop record after the descendants, the sort cell size, and the player-loop
// steps the canvas class installs.
#include <string>
#include <vector>
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Runtime/UI/Batching/CanvasBatchBuild.h"
#include "Runtime/UI/Batching/CanvasBatchTestSupport.h"
#include "Runtime/UI/UITestSupport.h"
#include "Scripts/Engine/UI/Canvas.h"

namespace CanvasFrameUpdateTests
{
    using UI::Canvas;
    using UI::CanvasRenderer;

    class CanvasFrameUpdateTest : public UITest
    {
    protected:
        ~CanvasFrameUpdateTest() override
        {
            // The destructor body runs before the members are destroyed, so the jobs end while
            // m_Device is still there.
            for (Canvas* canvas : m_Canvases)
                if (InstanceIDToObject(canvas->GetInstanceID()) != nullptr)
                    UI::WaitForCanvasBatches(canvas->GetBatchData());
        }

        // Registers the canvas for the wait in the destructor. Tests that add a nested canvas have
        // to push it to m_Canvases themselves.
        Canvas& Root()
        {
            Canvas& canvas = AddCanvas("Root", UI::kCanvasOverlay);
            m_Canvases.push_back(&canvas);
            return canvas;
        }

        // An active element under parent drawing a 10 x 10 quad at x.
        CanvasRenderer& Element(const char* name, GameObject& parent, float x)
        {
            GameObject& object = Add(name, { "RectTransform", "CanvasRenderer" }, &parent);
            object.FindTransform()->SetLocalPosition(Vector3f(x, 0, 0));
            object.FindTransform()->SetLocalScale(Vector3f(10, 10, 1));
            CanvasRenderer& renderer = Get<CanvasRenderer>(object);
            renderer.SetMesh(m_Mesh);
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(m_Material, 0);
            // Activated last, so the element already has its mesh and material when it becomes
            // active.
            object.SetActive(true);
            return renderer;
        }

        // Waits for this canvas only. UpdateBatches also starts the builds of nested canvases, and
        // a test that reads their batches must wait for those separately.
        void Update(Canvas& canvas)
        {
            canvas.UpdateBatches();
            UI::WaitForCanvasBatches(canvas.GetBatchData());
        }

        // Declared first, so it is constructed before the mesh and material below and destroyed
        // after them.
        ScopedCanvasMappingDevice m_Device;
        Mesh* m_Mesh = &AddQuadMesh(1);
        Material* m_Material = &Keep(ProduceForTest<Material>());
        std::vector<Canvas*> m_Canvases;
    };

    TEST_F(CanvasFrameUpdateTest, ChangesRebuildOnlyWhatTheyTouchAndAnUnchangedFrameBuildsNothing)
    {
        Canvas& canvas = Root();
        CanvasRenderer& first = Element("First", *canvas.GetGameObject(), 0);
        CanvasRenderer& second = Element("Second", *canvas.GetGameObject(), 50);
        Update(canvas);
        ASSERT_EQ(2u, canvas.GetRenderData().size());
        EXPECT_EQ(0, first.GetAbsoluteDepth());
        EXPECT_EQ(1, second.GetAbsoluteDepth());
        ASSERT_EQ(1u, canvas.GetBatchData().batches.size());
        // Both quads share the material and are merged into one draw call: 2 * 4 vertices.
        EXPECT_EQ(8u, canvas.GetBatchData().drawCalls[0].vertexCount);
        EXPECT_EQ(0, canvas.GetDirtyFlags());

        // Called directly rather than through Update, whose extra wait could hide whether a build
        // was requested.
        canvas.UpdateBatches();
        EXPECT_EQ(0u, canvas.GetBatchData().fillJobHandle) << "nothing changed: no build";

        second.SetColor(ColorRGBAf(1, 0, 0, 1));
        EXPECT_EQ(0, canvas.GetDirtyFlags() & UI::kCanvasDirtyOrder) << "a colour change walks no hierarchy";
        canvas.UpdateBatches();
        EXPECT_NE(0u, canvas.GetBatchData().fillJobHandle);
        UI::WaitForCanvasBatches(canvas.GetBatchData());
        // recordIndex leads from the renderer's slot to its record in the canvas; a green of 0
        // shows that the sync wrote the new colour into the existing record.
        EXPECT_EQ(0.0f, canvas.GetRenderData()[size_t(second.GetMainSlot().recordIndex)].color.g);
        EXPECT_EQ(1, second.GetAbsoluteDepth());
    }

    TEST_F(CanvasFrameUpdateTest, ATransparentCanvasAndItsNestedCanvasBuildNothing)
    {
        Canvas& canvas = Root();
        Element("Outer", *canvas.GetGameObject(), 0);
        // Parented to the root canvas's object, which makes it a nested canvas and not a second
        // root.
        Canvas& nested = AddCanvas("Nested", UI::kCanvasOverlay, canvas.GetGameObject());
        m_Canvases.push_back(&nested);
        Element("Inner", *nested.GetGameObject(), 50);
        Update(canvas);
        // The root's update has started this build too, but Update waited only for the root's.
        UI::WaitForCanvasBatches(nested.GetBatchData());
        ASSERT_EQ(1u, canvas.GetNestedCanvases().size());
        EXPECT_EQ(2u, canvas.GetRenderData().size()) << "the renderer and the nested canvas's place";
        EXPECT_EQ(1u, nested.GetRenderData().size()) << "the inner renderer belongs to the nested canvas only";
        EXPECT_EQ(2u, canvas.GetBatchData().batches.size()) << "a draw call and the placeholder";
        EXPECT_EQ(1u, nested.GetBatchData().batches.size());

        GameObject& group = *canvas.GetGameObject();
        ASSERT_NE(nullptr, AddComponent(group, &TypeRecords::CanvasGroup, nullptr, nullptr));
        // The group sits on the root's object, and the nested canvas inherits its alpha of 0 from
        // there.
        Get<UI::CanvasGroup>(group).SetAlpha(0.0f);
        // Both need the flag, because UpdateBatches looks only at a canvas's own bits before it
        // requests a rebuild.
        canvas.SetDirty(UI::kCanvasDirtyBatches);
        nested.SetDirty(UI::kCanvasDirtyBatches);
        Update(canvas);
        UI::WaitForCanvasBatches(nested.GetBatchData());
        // Zero records were submitted, so even the root's batch for the nested canvas's
        // placeholder is gone.
        EXPECT_TRUE(canvas.GetBatchData().batches.empty());
        EXPECT_TRUE(nested.GetBatchData().batches.empty());
    }

    TEST_F(CanvasFrameUpdateTest, APopRecordFollowsItsDescendantsAndNestedCanvasesAreNumberedInPlace)
    {
        Canvas& canvas = Root();
        CanvasRenderer& parent = Element("Parent", *canvas.GetGameObject(), 0);
        // Set before the first update, so the collecting walk attaches a second record for Parent
        // once its children are done.
        parent.SetHasPopInstruction(true);
        CanvasRenderer& a = Element("A", *parent.GetGameObject(), 20);
        Canvas& nested = AddCanvas("Nested", UI::kCanvasOverlay, parent.GetGameObject());
        m_Canvases.push_back(&nested);
        CanvasRenderer& inner = Element("Inner", *nested.GetGameObject(), 40);
        CanvasRenderer& b = Element("B", *canvas.GetGameObject(), 60);
        Update(canvas);
        // Parent, A, the nested canvas (its renderer), the pop, then B.
        ASSERT_EQ(5u, canvas.GetRenderData().size());
        // Index 2 is the placeholder, left where the walk met Inner, the first renderer owned by
        // the nested canvas.
        EXPECT_EQ(1, canvas.GetRenderData()[2].isNestedCanvas);
        EXPECT_EQ(0, parent.GetAbsoluteDepth());
        EXPECT_EQ(1, a.GetAbsoluteDepth());
        // Inner continues the root's count at the placeholder instead of starting again from 0 in
        // its own canvas.
        EXPECT_EQ(2, inner.GetAbsoluteDepth());
        EXPECT_EQ(4, b.GetAbsoluteDepth()) << "the pop record took 3";
    }

    TEST_F(CanvasFrameUpdateTest, TheSortCellSizeFollowsTheLargerSizeAndTheBucket)
    {
        Canvas& canvas = AddCanvas("World", UI::kCanvasWorld);
        RectOf(canvas).SetSizeDelta(Vector2f(1024, 768));
        struct Case
        {
            float bucket;
            int32_t cell;
        };
        // The larger side, 1024, counts. A stored 0 falls back to 0.1, and 102.4 is cut to 102;
        // 0.001 gives 1.024 and so the minimum of 1; 0.5 gives 512.
        for (const Case& c : { Case{ 0.0f, 102 }, Case{ 0.001f, 1 }, Case{ 0.5f, 512 } })
        {
            canvas.SetStoredSortingBucketSize(c.bucket);
            EXPECT_EQ(c.cell, canvas.GetSortingCellSize()) << c.bucket;
        }
    }

    // Nothing is installed here: the steps must already be in place once the test environment has
    // set up the canvas class.
    TEST_F(CanvasFrameUpdateTest, TheCanvasClassFillsTheCanvasStepsOfThePlayerLoop)
    {
        const PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
        EXPECT_NE(nullptr, callbacks.steps[kPlayerLoopCanvasUpdateSlot]);
        EXPECT_EQ(callbacks.steps[kPlayerLoopCanvasUpdateSlot], callbacks.steps[kPlayerLoopCanvasUpdateAfterLateUpdateSlot]);
        EXPECT_NE(nullptr, callbacks.canvasWillRenderBegin);
        EXPECT_NE(nullptr, callbacks.canvasWillRenderEnd);
    }

    namespace
    {
        std::vector<std::string> s_Events;

        // Uses the root's records as a clock. They are collected inside UpdateBatches, so an empty
        // list means that the event came first. With no root at all it reports the later moment,
        // which fails the test.
        void HearWillRender()
        {
            const UI::CanvasManager::CanvasList& roots = UI::GetCanvasManager()->GetRootCanvases();
            Canvas* root = roots.empty() ? nullptr : roots[0];
            s_Events.push_back(root != nullptr && root->GetRenderData().empty() ? "script before the batches" : "script after the batches");
        }
    }

    TEST_F(CanvasFrameUpdateTest, TheWillRenderStepRunsTheScriptEventBeforeTheBatches)
    {
        Canvas& canvas = Root();
        Element("Only", *canvas.GetGameObject(), 0);
        // The list is a static that outlives a single test run, so leftovers have to go first.
        s_Events.clear();
        TarvoEngine::Canvas::add_canvasRenderEvent(TarvoEngine::Canvas::CanvasRenderEventHandler::FromFunction(&HearWillRender));
        // Runs only the closing step, which raises the script event and then updates the batches.
        GetPlayerLoopCallbacks().canvasWillRenderEnd();
        UI::WaitForCanvasBatches(canvas.GetBatchData());
        // The event is static as well; a handler left on it would also be called by later tests.
        TarvoEngine::Canvas::canvasRenderEvent = nullptr;
        EXPECT_EQ(std::vector<std::string>{ "script before the batches" }, s_Events);
        // Shows that the batches were really updated after the event, not just that the event was
        // heard.
        EXPECT_EQ(1u, canvas.GetRenderData().size());
    }
}
