// The scroll rect's scrollbars and layout: showing and hiding by
// visibility, the viewport and bars laid out around each other, a fresh
// layout after re-enabling, and a replaced bar that no longer scrolls.
#include "Scripts/UI/Controls/ScrollRectTestSupport.h"

namespace UICoreTests
{
    namespace
    {
        class ScrollRectLayoutTest : public ScrollRectTest
        {
        protected:
            // Together with the spacing this gives the 22 units that a shown bar takes from the
            // viewport, the -22 in the expectations below.
            static constexpr float kBar = 20;
            static constexpr float kSpacing = 2;

            // A bar along an edge of its parent: the bottom for a horizontal
            // bar, the right for a vertical one.
            Ref<Scrollbar> MakeBar(const char* name, const Ref<TE::GameObject>& parent, bool horizontal)
            {
                Ref<TE::GameObject> object = MakeElement(name, parent, kBar, kBar);
                Ref<TE::RectTransform> rect = As<TE::RectTransform>(object->get_transform());
                rect->set_anchorMin(horizontal ? TE::Vector2(0, 0) : TE::Vector2(1, 0));
                rect->set_anchorMax(horizontal ? TE::Vector2(1, 0) : TE::Vector2(1, 1));
                // The pivots keep the corner between the bars free. When shortened, the horizontal
                // bar holds its left end and gives way on the right, and the vertical bar holds
                // its top and gives way at the bottom.
                rect->set_pivot(horizontal ? TE::Vector2(0, 0) : TE::Vector2(1, 1));
                // The zero is along the stretched axis, where it means the parent's full length.
                // The other component is the plain thickness, since both anchors meet on that
                // axis.
                rect->set_sizeDelta(TE::Vector2(horizontal ? 0 : kBar, horizontal ? kBar : 0));
                Ref<Scrollbar> bar = object->AddComponent<Scrollbar>();
                if (!horizontal)
                    bar->m_Direction = ScrollbarDirection::BottomToTop;
                return bar;
            }

            // A scroll rect with a stretched viewport child holding the
            // content, and both bars as children expanding the viewport.
            // Laid out at the next pass, as after setting a bar.
            Ref<ScrollRect> MakeExpanding(TE::Vector2 contentSize)
            {
                Ref<ScrollRect> scroll = MakeScroll(contentSize, [&](const Ref<ScrollRect>& s) {
                    Ref<TE::RectTransform> viewport = Stretched("Viewport", s->get_gameObject());
                    s->m_Content->SetParent(viewport, false);
                    s->m_Viewport = viewport;
                    // Both bars are made direct children of the scroll rect, like the viewport. A
                    // bar placed elsewhere would make CacheLayoutFacts turn expanding off for both
                    // axes.
                    s->m_HorizontalScrollbar = MakeBar("Horizontal", s->get_gameObject(), true);
                    s->m_VerticalScrollbar = MakeBar("Vertical", s->get_gameObject(), false);
                    s->m_HorizontalScrollbarVisibility = s->m_VerticalScrollbarVisibility = ScrollbarVisibility::WhenNeededExpandViewport;
                    s->m_HorizontalScrollbarSpacing = s->m_VerticalScrollbarSpacing = kSpacing;
                });
                // The fields above are written without their setters, so the request for fresh
                // cached facts and a layout is made here by hand.
                scroll->MarkLayoutDirtyAndRecache();
                return scroll;
            }
        };

        // The two heights near the view's lie on either side of the 0.01 margin: 0.005 over is
        // still treated as fitting, 0.02 over is not. The first two rows show Always ignoring the
        // content: 600 high is hidden with the axis off, 100 high is shown with it on. The hidden
        // WhenNeeded row requires play mode, as scrolling otherwise counts as needed.
        TEST_F(ScrollRectLayoutTest, ABarShowsAlwaysOnlyWithItsAxisAndWhenNeededOnlyForContentBeyondTheViewByAHundredth)
        {
            const struct
            {
                ScrollbarVisibility visibility;
                bool vertical;
                float contentHeight;
                bool shown;
            } cases[] = {
                { ScrollbarVisibility::Always, false, 600, false },
                { ScrollbarVisibility::Always, true, 100, true },
                { ScrollbarVisibility::WhenNeeded, true, kView + 0.005f, false },
                { ScrollbarVisibility::WhenNeeded, true, kView + 0.02f, true },
                { ScrollbarVisibility::WhenNeeded, true, 600, true },
            };
            for (const auto& c : cases)
            {
                Ref<ScrollRect> scroll = MakeScroll(TE::Vector2(kView, c.contentHeight), [&](const Ref<ScrollRect>& s) {
                    s->m_Vertical = c.vertical;
                    // The bar hangs on the shared canvas and not on the scroll rect, which is fine
                    // here: showing and hiding has no parent condition, unlike expanding.
                    s->m_VerticalScrollbar = MakeBar("Vertical", s_ControlCanvas.Get(), false);
                    s->m_VerticalScrollbarVisibility = c.visibility;
                });
                scroll->LateUpdate();
                EXPECT_EQ(c.shown, scroll->m_VerticalScrollbar->get_gameObject()->get_activeSelf())
                    << int(c.visibility) << " vertical " << c.vertical << " height " << c.contentHeight;
                // Disables this case's scroll rect, which removes its listeners and its
                // registration, so it takes no part in the next case.
                scroll->get_gameObject()->SetActive(false);
            }
        }

        // Each row follows the order of ApplyHorizontalLayout in a view of 200 by 200. Content of
        // 400 by 400 narrows the view to 178, then lowers it to 178. A height of 190 fits at
        // first, but not in the 178 left by the horizontal bar, so the last check narrows the view
        // too. A height of 170 still fits in 178, so the width stays full. Content of 100 by 100
        // takes no room at all.
        TEST_F(ScrollRectLayoutTest, ExpandingBarsShrinkTheViewportAndStretchAlongItLeavingRoomForEachOther)
        {
            const struct
            {
                TE::Vector2 content;
                TE::Vector2 viewportDelta;
            } cases[] = {
                { TE::Vector2(400, 400), TE::Vector2(-(kBar + kSpacing), -(kBar + kSpacing)) },
                // Wide and a little shorter than the view: the horizontal bar's
                // height makes vertical scrolling needed after all.
                { TE::Vector2(400, kView - 10), TE::Vector2(-(kBar + kSpacing), -(kBar + kSpacing)) },
                { TE::Vector2(400, kView - 30), TE::Vector2(0, -(kBar + kSpacing)) },
                { TE::Vector2(100, 100), TE::Vector2(0, 0) },
            };
            for (const auto& c : cases)
            {
                Ref<ScrollRect> scroll = MakeExpanding(c.content);
                TakeRegistryPass();
                const TE::Vector2 delta = scroll->m_Viewport->get_sizeDelta();
                EXPECT_NEAR(c.viewportDelta.x, delta.x, 0.001f) << c.content.x << "x" << c.content.y;
                EXPECT_NEAR(c.viewportDelta.y, delta.y, 0.001f) << c.content.x << "x" << c.content.y;
                Ref<TE::RectTransform> horizontal = As<TE::RectTransform>(scroll->m_HorizontalScrollbar->get_transform());
                Ref<TE::RectTransform> vertical = As<TE::RectTransform>(scroll->m_VerticalScrollbar->get_transform());
                // The horizontal bar has to match the viewport's width change, because both give
                // way to the vertical bar by the same need check. The line below tests the same
                // pairing for height.
                EXPECT_NEAR(c.viewportDelta.x, horizontal->get_sizeDelta().x, 0.001f) << "the horizontal bar leaves the vertical one's room";
                EXPECT_NEAR(c.viewportDelta.y, vertical->get_sizeDelta().y, 0.001f) << "the vertical bar leaves the horizontal one's room";
                // Set at the end of the post layout stage, so it shows that the pass ran through
                // to its last step.
                EXPECT_TRUE(scroll->m_LayoutRebuilt);
                scroll->get_gameObject()->SetActive(false);
            }
        }

        TEST_F(ScrollRectLayoutTest, ReEnablingForcesAFreshLayoutBeforeTheNextScrollingRead)
        {
            Ref<ScrollRect> scroll = MakeExpanding(TE::Vector2(400, 400));
            TakeRegistryPass();
            ASSERT_TRUE(scroll->m_LayoutRebuilt);
            scroll->get_gameObject()->SetActive(false);
            EXPECT_FALSE(scroll->m_LayoutRebuilt);
            // Undoes the viewport's room by hand. The -22 expected at the end can then come only
            // from a new layout and not from a value left over from the first.
            scroll->m_Viewport->set_sizeDelta(TE::Vector2(0, 0));
            scroll->get_gameObject()->SetActive(true);
            // No registry pass is taken after enabling, so the setter itself has to bring about
            // the layout before it moves the content.
            scroll->set_verticalNormalizedPosition(0.5f);
            EXPECT_TRUE(scroll->m_LayoutRebuilt);
            EXPECT_NEAR(-(kBar + kSpacing), scroll->m_Viewport->get_sizeDelta().x, 0.001f) << "laid out before the move";
        }

        // Uses the public setter twice, so that the second call has to take the listener off the
        // first bar. Content of 600 in a view of 200 leaves 400 to scroll, so a value of 0.5
        // stands for 200 units.
        TEST_F(ScrollRectLayoutTest, AReplacedScrollbarNoLongerScrolls)
        {
            Ref<ScrollRect> scroll = MakeScroll(TE::Vector2(kView, 600));
            Ref<Scrollbar> old = MakeBar("Old", s_ControlCanvas.Get(), false);
            Ref<Scrollbar> current = MakeBar("Current", s_ControlCanvas.Get(), false);
            scroll->set_verticalScrollbar(old);
            scroll->set_verticalScrollbar(current);
            old->set_value(0.5f);
            EXPECT_EQ(0.0f, ContentY(scroll));
            // The counterpart to the check above: the same value on the current bar does move the
            // content, so the earlier zero is due to the removed listener and not to bars that
            // have no effect.
            current->set_value(0.5f);
            EXPECT_NEAR(200.0f, ContentY(scroll), 0.01f);
        }
    }
}
