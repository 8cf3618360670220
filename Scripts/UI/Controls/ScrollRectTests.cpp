// The scroll rect's movement: the edge rules for drag and wheel, the
// elastic return and the inertial glide on the unscaled clock, content
// smaller than the view, the normalized-position threshold, the sideways
// wheel, and a frame without time during a drag.
#include <cmath>
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/UI/Controls/ScrollRectTestSupport.h"

namespace UICoreTests
{
    namespace
    {
        // Pulls the content 100 units down from its top edge, then turns the wheel one unit the
        // same way, once for each movement mode. Clamped stays at 0 both times. Elastic gives way
        // by 43.1373 to the drag but takes the wheel's full 50, so its resistance applies to
        // dragging alone.
        TEST_F(ScrollRectTest, PastTheTopEdgeClampedHoldsElasticResistsAndUnrestrictedFollows)
        {
            const struct
            {
                ScrollMovement movement;
                float dragged, wheeled;
            } cases[] = {
                { ScrollMovement::Clamped, 0.0f, 0.0f },
                // 200 × (1 − 1 / (100 × 0.55 / 200 + 1)).
                { ScrollMovement::Elastic, -43.1373f, -50.0f },
                { ScrollMovement::Unrestricted, -100.0f, -50.0f },
            };
            for (const auto& c : cases)
            {
                // The content is 600 high in a 200 view, so it can scroll, and it starts flush
                // with the top edge.
                Ref<ScrollRect> scroll = MakeScroll(TE::Vector2(kView, 600), [&](const Ref<ScrollRect>& s) {
                    s->m_Movement = c.movement;
                    s->m_ScrollSensitivity = 50;
                });
                // No frame runs between the release and the check, so the elastic return has not
                // yet moved the content.
                Drag(scroll, 0, -100, true);
                EXPECT_NEAR(c.dragged, ContentY(scroll), 0.01f) << int(c.movement);
                // Back to the edge, so the wheel result does not include what the drag left
                // behind.
                scroll->m_Content->set_anchoredPosition(TE::Vector2(0, 0));
                Ref<PointerEventInfo> wheel = PointerAt(TE::Vector2(0, 0));
                wheel->scrollDelta = TE::Vector2(0, 1);
                scroll->OnScroll(wheel);
                EXPECT_NEAR(c.wheeled, ContentY(scroll), 0.01f) << "wheel " << int(c.movement);
                // Switched off so that this pass's scroll rect is not active beside the next one.
                scroll->get_gameObject()->SetActive(false);
            }
        }

        TEST_F(ScrollRectTest, ReleasedPastTheEdgeTheContentSpringsBackEvenWithTheGamePaused)
        {
            // The time scale is static and outlives the test, so it is saved here and put back
            // before the results are checked.
            const float scale = TE::Time::get_timeScale();
            TE::Time::set_timeScale(0);
            // With inertia off, the movement measured is the elastic return alone.
            Ref<ScrollRect> scroll = MakeScroll(TE::Vector2(kView, 600), [](const Ref<ScrollRect>& s) { s->m_Inertia = false; });
            Drag(scroll, 0, -100, true);
            std::vector<float> positions;
            for (int i = 0; i < 8; ++i)
            {
                RunFrames(1);
                positions.push_back(ContentY(scroll));
            }
            TE::Time::set_timeScale(scale);
            // Smoothed over 0.1 s: within half a unit of the edge after a
            // second of 0.125 s frames, closer each frame.
            EXPECT_GT(positions[0], -43.13f);
            // Equal neighbours are allowed, since content that has settled stops moving; a step
            // back down would fail.
            for (size_t i = 1; i < positions.size(); ++i)
                EXPECT_GE(positions[i], positions[i - 1]) << i;
            EXPECT_NEAR(0.0f, positions.back(), 0.5f);
        }

        TEST_F(ScrollRectTest, AGlideKeepsTheDecelerationRatePerSecondAndStopsBelowOneUnitPerSecond)
        {
            // Starting near the middle keeps both edges out of reach: a glide from 1000 units per
            // second at this rate covers only about 500 units.
            Ref<ScrollRect> scroll = MakeScroll(TE::Vector2(kView, 100000));
            scroll->m_Content->set_anchoredPosition(TE::Vector2(0, 50000));
            RunFrames(1);
            scroll->set_velocity(TE::Vector2(0, 1000));
            // Eight frames of 0.125 s make one second, and 1000 × 0.135 = 135.
            RunFrames(8);
            EXPECT_NEAR(135.0f, scroll->get_velocity().y, 0.5f) << "one second of gliding";
            // Five more seconds. Decay alone would leave about 0.006, so the exact zero below
            // shows that the glide is cut off, not just slowed.
            RunFrames(40);
            EXPECT_EQ(0.0f, scroll->get_velocity().y);
        }

        TEST_F(ScrollRectTest, ContentSmallerThanTheViewCannotScrollAndReturnsToItsPivotsSide)
        {
            for (float pivotY : { 1.0f, 0.0f })
            {
                // Anchor and pivot share the same height, so position 0 means flush with the
                // view's top for pivot 1 and with its bottom for pivot 0. These calls replace the
                // top-left setup made by MakeScroll.
                Ref<ScrollRect> scroll = MakeScroll(TE::Vector2(kView, 100), [&](const Ref<ScrollRect>& s) {
                    s->m_Content->set_anchorMin(TE::Vector2(0, pivotY));
                    s->m_Content->set_anchorMax(TE::Vector2(0, pivotY));
                    s->m_Content->set_pivot(TE::Vector2(0, pivotY));
                    s->m_Inertia = false;
                });
                // Nothing is hidden here, 100 units in a view of 200, so the position must be one
                // of the two ends and not a fraction.
                const float normalized = scroll->get_verticalNormalizedPosition();
                EXPECT_TRUE(normalized == 0 || normalized == 1) << normalized;
                // Each drag pulls the content away from its own side into the empty part of the
                // view: down from the top, up from the bottom.
                Drag(scroll, 0, pivotY > 0 ? -30.0f : 30.0f, true);
                EXPECT_NE(0.0f, ContentY(scroll));
                RunFrames(10);
                EXPECT_NEAR(0.0f, ContentY(scroll), 0.5f) << "pivot " << pivotY;
                scroll->get_gameObject()->SetActive(false);
            }
        }

        TEST_F(ScrollRectTest, ANormalizedMoveBelowAHundredthOfAUnitChangesNothing)
        {
            Ref<ScrollRect> scroll = MakeScroll(TE::Vector2(kView, 600));
            // A velocity the test can recognise: an ignored move must leave it at 5, a real one
            // must clear it.
            scroll->set_velocity(TE::Vector2(0, 5));
            const float current = scroll->get_verticalNormalizedPosition();
            // 400 hidden units: 0.00002 is 0.008 units.
            scroll->set_verticalNormalizedPosition(current - 0.00002f);
            EXPECT_EQ(0.0f, ContentY(scroll));
            EXPECT_EQ(5.0f, scroll->get_velocity().y) << "an ignored move keeps the velocity";
            // Half of the 400 hidden units puts the content at 200.
            scroll->set_verticalNormalizedPosition(0.5f);
            EXPECT_NEAR(200.0f, ContentY(scroll), 0.01f);
            EXPECT_EQ(0.0f, scroll->get_velocity().y);
        }

        // When only vertical scrolling is on, the larger wheel axis wins: (3, 1) moves the content
        // by 3, taken from x, while (1, 3) moves it by -3, taken from y with its sign turned. With
        // horizontal scrolling on, x no longer feeds the vertical move, so (3, 1) gives -1.
        TEST_F(ScrollRectTest, ASidewaysWheelScrollsAListThatOnlyScrollsVertically)
        {
            const struct
            {
                bool horizontal;
                TE::Vector2 wheel;
                float expectedY;
            } cases[] = { { false, TE::Vector2(3, 1), 3 }, { false, TE::Vector2(1, 3), -3 }, { true, TE::Vector2(3, 1), -1 } };
            for (const auto& c : cases)
            {
                Ref<ScrollRect> scroll = MakeScroll(TE::Vector2(kView, 600), [&](const Ref<ScrollRect>& s) {
                    // Unrestricted, because the negative results lie past the top edge, where
                    // clamping would hold them at 0.
                    s->m_Movement = ScrollMovement::Unrestricted;
                    s->m_Horizontal = c.horizontal;
                });
                Ref<PointerEventInfo> wheel = PointerAt(TE::Vector2(0, 0));
                wheel->scrollDelta = c.wheel;
                scroll->OnScroll(wheel);
                EXPECT_NEAR(c.expectedY, ContentY(scroll), 0.001f) << c.horizontal << " " << c.wheel.x << "," << c.wheel.y;
                scroll->get_gameObject()->SetActive(false);
            }
        }

        TEST_F(ScrollRectTest, AFrameWithoutTimeDuringADragLeavesTheVelocityFinite)
        {
            Ref<ScrollRect> scroll = MakeScroll(TE::Vector2(kView, 600));
            RunFrames(1);
            // Not released, so the next frame still sees a drag that has moved 50 units.
            Drag(scroll, 0, 50, false);
            m_Clock.Advance(0);
            PlayerLoopFrame(false);
            // Asserted, because with a nonzero delta the checks below would pass without testing a
            // division by zero time.
            ASSERT_EQ(0.0f, TE::Time::get_unscaledDeltaTime()) << "the frame's clock did not move";
            EXPECT_TRUE(std::isfinite(scroll->get_velocity().y));
            // A frame with normal time follows, since an infinite or NaN velocity would carry over
            // into later smoothing.
            RunFrames(1);
            EXPECT_TRUE(std::isfinite(scroll->get_velocity().y));
        }
    }
}
