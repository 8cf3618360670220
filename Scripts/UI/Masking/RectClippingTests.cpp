// Rect clipping: the masks' intersection in the outermost canvas's space,
// invalid and empty intersections, the override-sorting cut, release on
// disable, re-culling only what moved, and a rect mask without a canvas.
#include "Scripts/UI/Graphics/GraphicsTestSupport.h"
#include "Scripts/UI/Masking/ClipRectMath.h"
#include "Scripts/UI/Masking/RectMask2D.h"

namespace UIGraphicsTests
{
    namespace
    {
        // Kept at namespace scope because the engine call is replaced by a plain function pointer,
        // which cannot capture the renderer it should report.
        int32_t s_MovedRenderer = 0;

        bool MovedRendererOnly(Ref<TE::CanvasRenderer> renderer) { return renderer->GetInstanceID() == s_MovedRenderer; }

        class RectClippingTest : public UIGraphicsTest
        {
        protected:
            // The position is set before the RectMask2D is added, so the mask is enabled where the
            // test wants it. With the parent's centre as origin, a 100 by 100 mask at (75, 0)
            // spans 25 to 125 across and -50 to 50 up.
            Ref<RectMask2D> MakeRectMask(const char* name, const Ref<TE::GameObject>& parent, float w, float h, TE::Vector2 at)
            {
                Ref<TE::GameObject> object = MakeElement(name, parent, w, h);
                object->GetComponent<TE::RectTransform>()->set_anchoredPosition(at);
                return object->AddComponent<RectMask2D>();
            }

            // Runs the registered clippers directly, so a test decides when a pass happens and can
            // read the log of that pass alone.
            static void ClippingPass() { ClipProviderRegistry::Cull(); }
        };

        TEST_F(RectClippingTest, RectIntersectionsOfTouchingAndDisjointRectanglesAreEmpty)
        {
            // Touching edges keep their place: the first pair meets at x = 10 and gives a
            // rectangle of width 0 there. In the third pair the left edge would be 20 and the
            // right edge 10, and the negative width turns into the all-zero rectangle.
            const struct
            {
                TE::Rect a, b, expected;
            } cases[] = {
                { TE::Rect(0, 0, 10, 10), TE::Rect(10, 0, 5, 10), TE::Rect(10, 0, 0, 10) },
                { TE::Rect(0, 0, 10, 10), TE::Rect(5, 5, 10, 10), TE::Rect(5, 5, 5, 5) },
                { TE::Rect(0, 0, 10, 10), TE::Rect(20, 0, 5, 10), TE::Rect(0, 0, 0, 0) },
            };
            for (const auto& c : cases)
                EXPECT_EQ(RecordingImage::RectText(c.expected), RecordingImage::RectText(ClipRectMath::RectIntersect(c.a, c.b)));
        }

        // Outer spans -100 to 100 on both axes and Inner 25 to 125 by -50 to 50. They share 25 to
        // 100 across, which gives the expected (25, -50, 75, 100), and Quad at 55 to 95 lies
        // inside it.
        TEST_F(RectClippingTest, NestedMasksClipToTheirIntersectionAndDisjointOnesCullEverything)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<RectMask2D> outer = MakeRectMask("Outer", canvas->get_gameObject(), 200, 200, TE::Vector2(0, 0));
            Ref<RectMask2D> inner = MakeRectMask("Inner", outer->get_gameObject(), 100, 100, TE::Vector2(75, 0));
            Ref<RecordingImage> quad = MakeImage<RecordingImage>("Quad", inner->get_gameObject(), 40, 40);
            EXPECT_EQ(inner.GetObject(), quad->m_ParentMask.GetObject()) << "the nearest rect mask";
            Log().clear();
            ClippingPass();
            EXPECT_EQ((std::vector<std::string>{ "Quad clip (25, -50, 75, 100)", "Quad cull check" }), TakeLog());
            EXPECT_FALSE(quad->get_canvasRenderer()->get_cull());

            // Inner now spans 250 to 350 while Outer ends at 100. With nothing shared, the clip
            // rectangle is switched off and the quad is hidden by culling instead.
            inner->get_rectTransform()->set_anchoredPosition(TE::Vector2(300, 0));
            ClippingPass();
            EXPECT_EQ((std::vector<std::string>{ "Quad clip off", "Quad cull check" }), TakeLog());
            EXPECT_TRUE(quad->get_canvasRenderer()->get_cull()) << "an empty intersection culls";
        }

        TEST_F(RectClippingTest, AnOverrideSortingCanvasBetweenCutsTheClipParentAndADisabledMaskReleasesItsTargets)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<RectMask2D> mask = MakeRectMask("Mask", canvas->get_gameObject(), 100, 100, TE::Vector2(0, 0));
            Ref<TE::GameObject> sorting = MakeElement("Sorting", mask->get_gameObject());
            sorting->AddComponent<TE::Canvas>()->set_overrideSorting(true);
            Ref<RecordingImage> cut = MakeImage<RecordingImage>("Cut", sorting);
            // Sorting is not an ancestor of Mask and overrides sorting, so the search gives no
            // parent, although Mask is the nearest rect mask above.
            cut->RecalculateClipping();
            EXPECT_TRUE(cut->m_ParentMask.IsNull());

            Ref<RecordingImage> quad = MakeImage<RecordingImage>("Quad", mask->get_gameObject(), 400, 400);
            // The quad spans 800 to 1200 against the mask's -50 to 50, so it starts out culled and
            // the release below has a state to undo.
            quad->get_rectTransform()->set_anchoredPosition(TE::Vector2(1000, 0));
            ClippingPass();
            EXPECT_TRUE(quad->get_canvasRenderer()->get_cull()) << "outside the mask";
            Log().clear();
            // Disabling must both switch the clip rectangle off and clear the cull flag, or the
            // quad would stay hidden with no mask left to show it again.
            mask->set_enabled(false);
            EXPECT_EQ((std::vector<std::string>{ "Quad clip off" }), TakeLog());
            EXPECT_FALSE(quad->get_canvasRenderer()->get_cull()) << "released: no longer culled";
            EXPECT_TRUE(quad->m_ParentMask.IsNull());
            ClippingPass();
            EXPECT_TRUE(TakeLog().empty()) << "out of the clipping pass";
        }

        TEST_F(RectClippingTest, UnderAnUnchangedMaskOnlyWhatMovedIsCulledAgainAndAMaskWithoutACanvasCullsItsTargets)
        {
            Ref<TE::GameObject> loose = New<TE::GameObject>(GameTests::Text("Loose"));
            loose->AddComponent<TE::RectTransform>();
            Ref<RectMask2D> alone = loose->AddComponent<RectMask2D>();
            Ref<RecordingImage> orphan = MakeImage<RecordingImage>("Orphan", loose);
            // Registers the target by hand and then calls PerformClipping on this mask directly,
            // so the result depends on neither the registry nor a parent search. Without a canvas
            // there is no valid rectangle, and the target is culled.
            alone->AddClippable(orphan);
            Log().clear();
            alone->PerformClipping();
            EXPECT_EQ((std::vector<std::string>{ "Orphan clip off", "Orphan cull check" }), TakeLog());
            EXPECT_TRUE(orphan->get_canvasRenderer()->get_cull());

            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<RectMask2D> mask = MakeRectMask("Mask", canvas->get_gameObject(), 100, 100, TE::Vector2(0, 0));
            Ref<RecordingImage> still = MakeImage<RecordingImage>("Still", mask->get_gameObject());
            Ref<RecordingImage> moving = MakeImage<RecordingImage>("Moving", mask->get_gameObject());
            // This first pass settles the mask's rectangle, so that in the next one only movement
            // can cause another cull check.
            ClippingPass();
            s_MovedRenderer = moving->get_canvasRenderer()->GetInstanceID();
            // The replacement lasts for this scope and reports movement for a single renderer,
            // identified by the id stored just before.
            ScopedInternalCallDouble<bool(Ref<TE::CanvasRenderer>)> moved("TarvoEngine.CanvasRenderer::get_hasMoved", &MovedRendererOnly);
            Log().clear();
            ClippingPass();
            std::vector<std::string> log = TakeLog();
            // Counting single lines leaves out the order of the two targets and whatever else the
            // pass logs, for instance for Orphan, whose mask is still enabled.
            EXPECT_EQ(1, std::count(log.begin(), log.end(), "Moving cull check"));
            EXPECT_EQ(0, std::count(log.begin(), log.end(), "Still cull check"));
            EXPECT_EQ(1, std::count(log.begin(), log.end(), "Still clip (-50, -50, 100, 100)")) << "once forced, the rect is applied on every pass";

        }
    }
}
