// The scrollbar: snapping to steps, the handle's anchors by direction,
// paging toward a held pointer once a frame, and a full-size handle that
// cannot be dragged but still pages.
#include "Scripts/UI/Controls/Scrollbar.h"
#include "Scripts/UI/Controls/ValueControlTestSupport.h"

namespace UICoreTests
{
    namespace
    {
        // Each bar comes from MakeScrollbar, which hooks the fixture's recorder to its value
        // event, so RaisedValues() gathers what every bar made in a test reports. A test that
        // counts the values of several bars in turn has to clear the list for each.
        class ScrollbarTest : public ValueControlTest
        {
        protected:
            // A track of 200 × 20 (20 × 200 for a vertical direction) whose
            // sliding area holds a handle spanning its anchors.
            template<class Configure>
            Ref<Scrollbar> MakeScrollbar(ScrollbarDirection direction, Configure configure)
            {
                const bool vertical = direction == ScrollbarDirection::BottomToTop || direction == ScrollbarDirection::TopToBottom;
                Ref<TE::GameObject> object = MakeElement("Scrollbar", s_ControlCanvas.Get(), vertical ? 20.0f : 200.0f, vertical ? 200.0f : 20.0f);
                // Kept inactive while the fields are written directly, so the activation below
                // finds the direction, the handle and the configured fields in place.
                object->SetActive(false);
                Ref<Scrollbar> bar = object->AddComponent<Scrollbar>();
                bar->m_Direction = direction;
                // The handle sits under the sliding area, which sits under the bar; Track()
                // depends on this nesting.
                bar->m_HandleRect = Stretched("Handle", Stretched("Sliding Area", object)->get_gameObject());
                configure(bar);
                object->SetActive(true);
                // Added after activation, so changes made by configure or while enabling are not
                // recorded.
                bar->get_onValueChanged()->AddListener(Recorder());
                return bar;
            }

            Ref<Scrollbar> MakeScrollbar(ScrollbarDirection direction = ScrollbarDirection::LeftToRight)
            {
                return MakeScrollbar(direction, [](const Ref<Scrollbar>&) {});
            }

            static Ref<TE::RectTransform> Track(const Ref<Scrollbar>& bar) { return As<TE::RectTransform>(bar->m_HandleRect->get_parent()); }
        };

        TEST_F(ScrollbarTest, StepsSnapTheValueReadWhileTheStoredValueStaysAsSet)
        {
            Ref<Scrollbar> bar = MakeScrollbar();
            bar->set_stepCount(3);
            // Three steps allow 0, 0.5 and 1, and 0.6 is nearest to 0.5. The event carries the
            // snapped 0.5 as well, while the field keeps 0.6.
            bar->SetValue(0.6f);
            EXPECT_FLOAT_EQ(0.6f, bar->m_Value);
            EXPECT_EQ(0.5f, bar->get_value());
            EXPECT_EQ(std::vector<float>{ 0.5f }, RaisedValues());
            // Writing the field raises no event. Going from 0.5 to 0.6 changes the stored number
            // but both read as 0.5, so the list must still hold one entry.
            bar->m_Value = 0.5f;
            bar->SetValue(0.6f);
            EXPECT_EQ(std::vector<float>{ 0.5f }, RaisedValues()) << "from 0.5 the snapped value did not change";

            // Eleven steps leave ten intervals, so 0.33 reads as 3/10; five leave four, so it
            // reads as 1/4. With 0 or 1 steps the value is read unsnapped and the step size is
            // 0.1.
            const struct
            {
                int32_t steps;
                float step, input, read;
            } cases[] = {
                { 11, 0.1f, 0.33f, 0.3f },
                { 0, 0.1f, 0.33f, 0.33f },
                { 1, 0.1f, 0.33f, 0.33f },
                { 5, 0.25f, 0.33f, 0.25f },
            };
            for (const auto& c : cases)
            {
                bar->set_stepCount(c.steps);
                bar->SetValue(c.input);
                EXPECT_FLOAT_EQ(c.step, bar->get_stepSize()) << c.steps;
                EXPECT_FLOAT_EQ(c.read, bar->get_value()) << c.steps;
            }
        }

        TEST_F(ScrollbarTest, TheHandleSpansItsSizeAndTravelsOverTheRestOfTheTrack)
        {
            // The handle covers 0.2 of the track, which leaves 0.8 to travel. At value 0.25 it
            // starts at 0.25 * 0.8 = 0.2 and ends at 0.4; the reversed directions mirror that to
            // 0.6 and 0.8. At 0.5 both directions agree.
            const struct
            {
                ScrollbarDirection direction;
                float value, min, max;
            } cases[] = {
                { ScrollbarDirection::LeftToRight, 0.25f, 0.2f, 0.4f },
                { ScrollbarDirection::RightToLeft, 0.25f, 0.6f, 0.8f },
                { ScrollbarDirection::LeftToRight, 0.5f, 0.4f, 0.6f },
                { ScrollbarDirection::RightToLeft, 0.5f, 0.4f, 0.6f },
                { ScrollbarDirection::TopToBottom, 0.25f, 0.6f, 0.8f },
            };
            for (const auto& c : cases)
            {
                // The value goes in before activation, so the anchors checked are those the bar
                // sets without a SetValue call.
                Ref<Scrollbar> bar = MakeScrollbar(c.direction, [&](const Ref<Scrollbar>& b) { b->m_Value = c.value; });
                const bool vertical = bar->get_axis() == ControlAxis::Vertical;
                const TE::Vector2 min = bar->m_HandleRect->get_anchorMin();
                const TE::Vector2 max = bar->m_HandleRect->get_anchorMax();
                EXPECT_FLOAT_EQ(c.min, vertical ? min.y : min.x) << int(c.direction) << " " << c.value;
                EXPECT_FLOAT_EQ(c.max, vertical ? max.y : max.x) << int(c.direction) << " " << c.value;
                EXPECT_EQ(0.0f, vertical ? min.x : min.y) << "the other axis stays full";
                bar->get_gameObject()->SetActive(false);
            }
        }

        // Each page moves the value by the handle's size, 0.2. At value 0.8 the handle spans 0.64
        // to 0.84 and misses the pointer at 0.9; at 1 it spans 0.8 to 1 and covers it. That makes
        // five pages, and the frames left over must add none.
        TEST_F(ScrollbarTest, HoldingOnTheTrackPagesOnceAFrameUntilTheHandleCoversThePointer)
        {
            const struct
            {
                ScrollbarDirection direction;
                float fx, fy;
            } cases[] = {
                { ScrollbarDirection::LeftToRight, 0.9f, 0.5f },
                // Below the handle, which starts at the top.
                { ScrollbarDirection::TopToBottom, 0.5f, 0.1f },
            };
            for (const auto& c : cases)
            {
                Ref<Scrollbar> bar = MakeScrollbar(c.direction);
                RaisedValues().clear();
                Ref<PointerEventInfo> held = PointerAt(ScreenAt(Track(bar), c.fx, c.fy));
                bar->OnPointerDown(held);
                EXPECT_FLOAT_EQ(0.2f, bar->get_value()) << "the first page comes with the press";
                RunFrames(6);
                const std::vector<float> raised = RaisedValues();
                ASSERT_EQ(5u, raised.size()) << int(c.direction);
                for (size_t i = 0; i < raised.size(); ++i)
                    EXPECT_NEAR(0.2f * float(i + 1), raised[i], 1e-5f) << int(c.direction) << " page " << i;
                bar->OnPointerUp(held);
                bar->get_gameObject()->SetActive(false);
            }
        }

        TEST_F(ScrollbarTest, AReleaseOrADragEndsThePaging)
        {
            Ref<Scrollbar> bar = MakeScrollbar();
            Ref<PointerEventInfo> held = PointerAt(ScreenAt(Track(bar), 0.9f, 0.5f));
            bar->OnPointerDown(held);
            // The press has already paged once; starting a drag must stop the three frames that
            // follow from paging again.
            bar->OnBeginDrag(held);
            RunFrames(3);
            EXPECT_EQ(std::vector<float>{ 0.2f }, RaisedValues());
        }

        TEST_F(ScrollbarTest, AFullSizeHandleCannotBeDraggedButStillPages)
        {
            for (float size : { 0.5f, 1.0f })
            {
                Ref<Scrollbar> bar = MakeScrollbar(ScrollbarDirection::LeftToRight, [&](const Ref<Scrollbar>& b) { b->m_Size = size; });
                RaisedValues().clear();
                Ref<PointerEventInfo> pointer = PointerAt(ScreenAt(bar->m_HandleRect, 0.5f, 0.5f));
                bar->OnPointerDown(pointer);
                bar->OnBeginDrag(pointer);
                pointer->position = TE::Vector2(pointer->position.x + 50, pointer->position.y);
                bar->OnDrag(pointer);
                // A half-size handle has 100 of the track's 200 units to travel, so a move of 50
                // gives 0.5. A full-size handle has no travel and stays at 0.
                EXPECT_FLOAT_EQ(size < 1 ? 0.5f : 0.0f, bar->get_value()) << size;
                bar->OnPointerUp(pointer);

                // Held beyond the track's end.
                pointer->position = ScreenAt(Track(bar), 1.5f, 0.5f);
                // The drag left the half-size bar at 0.5. Starting again from 0 makes the single
                // page equal to the handle's size in both cases.
                bar->SetValue(0);
                bar->OnPointerDown(pointer);
                EXPECT_FLOAT_EQ(size, bar->get_value()) << size;
                bar->OnPointerUp(pointer);
                bar->get_gameObject()->SetActive(false);
            }
        }
    }
}
