// Graphics: dirtying by change only and never while disabled, the default
// quad over zero and negative rects, cross-fades on the renderer's colour,
// the raycast walk through groups and sorting canvases, and the per-canvas
// registry across a re-parent.
#include <string>
#include <vector>
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/UI/Core/Graphic.h"
#include "Scripts/UI/Core/UICoreTestSupport.h"

namespace UICoreTests
{
    namespace
    {
        // Instance IDs that the two doubles below compare against. They sit at namespace scope
        // because the doubles are plain functions that receive only the group;
        // RaycastsWalkUpThroughGroupsUntilAnOverrideSortingCanvas assigns both before its first
        // raycast, with 0 standing for no group.
        int32_t s_RejectingGroup = 0;
        int32_t s_IgnoringGroup = 0;

        // Answers true for each group except the one whose ID is in s_RejectingGroup, so a single
        // assignment decides which level refuses the pointer.
        bool BlocksRaycasts(ScriptObject* group) { return Ref<TE::Object>::FromObject(group)->GetInstanceID() != s_RejectingGroup; }
        bool IgnoresParentGroups(ScriptObject* group) { return Ref<TE::Object>::FromObject(group)->GetInstanceID() == s_IgnoringGroup; }

        // Shared by the vertices, material and layout callbacks, so the log shows how many of them
        // fired but not which.
        void CountDirty() { Log().push_back("dirty"); }

        class GraphicTest : public UICoreTest
        {
        protected:
            // The element is parented before the component is added, so the graphic already has
            // its canvas above it when it is created.
            Ref<HelperGraphic> MakeGraphic(const char* name, const Ref<TE::GameObject>& parent, float w = 100, float h = 100)
            {
                return MakeElement(name, parent, w, h)->AddComponent<HelperGraphic>();
            }

            // Reads the registry's graphic queue directly. The registry is a singleton, so entries
            // left by earlier steps count too, and a test has to run a pass before it relies on
            // the number.
            static int32_t GraphicQueueCount() { return CanvasRebuildRegistry::get_instance()->m_GraphicQueue->get_Count(); }
        };

        TEST_F(GraphicTest, OnlyAChangedColourQueuesAndADisabledGraphicIgnoresEveryDirtyCall)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<HelperGraphic> graphic = MakeGraphic("Quad", canvas->get_gameObject());
            // Takes the entry that creating the graphic left in the queue, so the zero expected
            // below speaks for the colour setter alone.
            TakeRegistryPass();
            graphic->set_color(TE::Color(1, 1, 1, 1));
            EXPECT_EQ(0, GraphicQueueCount()) << "the same colour";
            graphic->set_color(TE::Color(1, 0, 0, 1));
            // A second real change before the next pass: the graphic is queued already, so the
            // count stays at 1 and does not become 2.
            graphic->set_color(TE::Color(0, 1, 0, 1));
            EXPECT_EQ(1, GraphicQueueCount());
            TakeRegistryPass();

            graphic->RegisterDirtyVerticesCallback(Graphic::DirtyCallback::FromFunction(&CountDirty));
            graphic->RegisterDirtyMaterialCallback(Graphic::DirtyCallback::FromFunction(&CountDirty));
            graphic->RegisterDirtyLayoutCallback(Graphic::DirtyCallback::FromFunction(&CountDirty));
            graphic->set_enabled(false);
            // Cleared after the disable, so whatever set_enabled(false) itself may have logged is
            // not mistaken for one of the three calls below.
            Log().clear();
            graphic->SetVerticesDirty();
            graphic->SetMaterialDirty();
            graphic->SetLayoutDirty();
            EXPECT_FALSE(graphic->get_vertsDirty());
            EXPECT_FALSE(graphic->get_materialDirty());
            EXPECT_EQ(0, GraphicQueueCount());
            EXPECT_TRUE(TakeLog().empty());
            graphic->set_enabled(true);
            EXPECT_EQ((std::vector<std::string>{ "dirty", "dirty", "dirty" }), TakeLog()) << "enabling dirties all three";
        }

        TEST_F(GraphicTest, AZeroWidthRectStillGetsItsQuadAndANegativeOneAnEmptyMesh)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            // Each row pairs a width with the vertex count expected at height 20. Zero still gives
            // the four corners of a quad, and only the negative width gives none.
            const struct
            {
                float width;
                int32_t vertices;
            } cases[] = { { 0.0f, 4 }, { -10.0f, 0 }, { 30.0f, 4 } };
            for (const auto& c : cases)
            {
                Ref<HelperGraphic> graphic = MakeGraphic("Quad", canvas->get_gameObject(), c.width, 20);
                // The pass populates the mesh. The worker mesh and the vertex helper are both
                // reached through static getters and shared by graphics, so they must be read
                // before another graphic fills them.
                TakeRegistryPass();
                EXPECT_EQ(c.vertices, Graphic::get_workerMesh()->get_vertices()->GetLength()) << c.width;
                EXPECT_EQ(c.vertices, Graphic::GetVertexHelper()->get_currentVertCount()) << c.width;
                // Takes this case's graphic out of play, so the next pass fills the shared mesh
                // from the next case's graphic alone.
                graphic->set_enabled(false);
            }
        }

        TEST_F(GraphicTest, CrossFadesChangeTheRenderersColourOnly)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<HelperGraphic> graphic = MakeGraphic("Quad", canvas->get_gameObject());
            Ref<TE::CanvasRenderer> renderer = graphic->get_canvasRenderer();
            // Three different channel values, none of them 0 or 1, so a fade that touches a
            // channel it should keep shows up in the comparisons below.
            renderer->SetColor(TE::Color(0.2f, 0.4f, 0.6f, 1));

            // The last two flags choose the channels. With both false even a full second's fade to
            // red must leave the renderer as it was.
            graphic->CrossFadeColor(TE::Color(1, 0, 0, 1), 1.0f, true, false, false);
            RunFrames(2);
            EXPECT_FLOAT_EQ(0.2f, renderer->GetColor().r) << "neither channel set: nothing";

            // With no duration the end alpha of 0.5 is reached without intermediate values, so it
            // can be compared exactly.
            graphic->CrossFadeAlpha(0.5f, 0.0f, true);
            RunFrames(2);
            EXPECT_FLOAT_EQ(0.2f, renderer->GetColor().r) << "the alpha fade keeps RGB";
            EXPECT_FLOAT_EQ(0.4f, renderer->GetColor().g);
            EXPECT_FLOAT_EQ(0.5f, renderer->GetColor().a);

            // Ten seconds is far longer than the frames run here, so the fade is still under way
            // when its colour is sampled.
            graphic->CrossFadeColor(TE::Color(1, 1, 1, 1), 10.0f, true, true);
            RunFrames(1);
            const TE::Color midway = renderer->GetColor();
            EXPECT_GT(midway.r, 0.2f);
            // The target equals what the renderer shows now. Had the earlier fade kept running,
            // red would go on climbing towards 1 during the next three frames and the exact
            // comparison would fail.
            graphic->CrossFadeColor(midway, 10.0f, true, true);
            RunFrames(3);
            EXPECT_FLOAT_EQ(midway.r, renderer->GetColor().r) << "fading to the current colour stops the running fade";
            EXPECT_EQ(1.0f, graphic->get_color().r) << "the graphic's own colour is untouched";
        }

        TEST_F(GraphicTest, RaycastsWalkUpThroughGroupsUntilAnOverrideSortingCanvas)
        {
            // The doubles answer the two engine calls for as long as these objects live, which is
            // the whole test, so both group properties follow the IDs set below.
            ScopedInternalCallDouble<bool(ScriptObject*)> blocks("TarvoEngine.CanvasGroup::get_blocksRaycasts", &BlocksRaycasts);
            ScopedInternalCallDouble<bool(ScriptObject*)> ignores("TarvoEngine.CanvasGroup::get_ignoreParentGroups", &IgnoresParentGroups);
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            // Builds Canvas, Outer, Inner and Quad as one chain with a group on each of the two
            // middle levels. A raycast on the quad therefore meets the inner group before the
            // outer one.
            Ref<TE::GameObject> outer = MakeElement("Outer", canvas->get_gameObject());
            Ref<TE::GameObject> inner = MakeElement("Inner", outer);
            Ref<TE::CanvasGroup> outerGroup = outer->AddComponent<TE::CanvasGroup>();
            Ref<TE::CanvasGroup> innerGroup = inner->AddComponent<TE::CanvasGroup>();
            Ref<HelperGraphic> graphic = MakeGraphic("Quad", inner);
            const TE::Vector2 point(0, 0);

            // The inner group neither rejects nor ignores its parents, so the walk goes on to the
            // outer group and takes its refusal.
            s_RejectingGroup = outerGroup->GetInstanceID();
            s_IgnoringGroup = 0;
            EXPECT_FALSE(graphic->Raycast(point, nullptr)) << "the outer group rejects";
            // The outer group still rejects. The result flips only because the inner group now
            // keeps the groups above it from being asked.
            s_IgnoringGroup = innerGroup->GetInstanceID();
            EXPECT_TRUE(graphic->Raycast(point, nullptr)) << "the inner group ignores its parents";
            // Reset so that the ignoring group cannot explain the next success; only the new
            // canvas can.
            s_IgnoringGroup = 0;
            Ref<TE::Canvas> sorting = inner->AddComponent<TE::Canvas>();
            sorting->set_overrideSorting(true);
            EXPECT_TRUE(graphic->Raycast(point, nullptr)) << "the sorting canvas ends the walk after its level";
            // The rejecting group now sits on the same object as the sorting canvas, which shows
            // that the walk stops after that object and not before it.
            s_RejectingGroup = innerGroup->GetInstanceID();
            EXPECT_FALSE(graphic->Raycast(point, nullptr)) << "its own level is still asked";
        }

        TEST_F(GraphicTest, TheRegistryFollowsAReparentAndDropsAnEmptiedCanvas)
        {
            Ref<TE::Canvas> first = MakeCanvas("First");
            Ref<TE::Canvas> second = MakeCanvas("Second");
            Ref<HelperGraphic> graphic = MakeGraphic("Quad", first->get_gameObject());
            EXPECT_EQ(1, CanvasGraphicRegistry::GetGraphicsForCanvas(first)->get_Count());
            // Only the parent changes here; nothing calls the registry directly, so the move
            // between canvases has to come from the graphic's reaction to the new hierarchy.
            graphic->get_transform()->SetParent(second->get_transform(), false);
            EXPECT_EQ(1, CanvasGraphicRegistry::GetGraphicsForCanvas(second)->get_Count());
            // Asking for a canvas without graphics gives an empty set and adds no entry for it, as
            // the ContainsKey check after this call confirms.
            Ref<CanvasGraphicRegistry::GraphicSet> emptied = CanvasGraphicRegistry::GetGraphicsForCanvas(first);
            EXPECT_EQ(0, emptied->get_Count());
            EXPECT_FALSE(CanvasGraphicRegistry::get_instance()->m_Graphics->ContainsKey(first)) << "the canvas entry went with its last graphic";
            // Compares object identity, not contents: a canvas that never had a graphic gets the
            // very same set as one that lost its last. A caller must not add to it, since the
            // addition would appear under each empty canvas.
            EXPECT_EQ(emptied.GetObject(), CanvasGraphicRegistry::GetGraphicsForCanvas(MakeCanvas("Third")).GetObject()) << "the shared empty list";
        }
    }
}
