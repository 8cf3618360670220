// The slider: arrow steps, integer rounding, a limit that clamps the value,
// an empty range, the press on the handle and its drag, a filled fill
// image, and the silent enable.
#include "Scripts/UI/Controls/Slider.h"
#include "Scripts/UI/Controls/ValueControlTestSupport.h"
#include "Scripts/UI/Graphics/Image.h"

namespace UICoreTests
{
    namespace
    {
        // Each slider built here hangs under the base fixture's canvas, and its change events land
        // in the shared RaisedValues list, which the base SetUp empties before a test begins.
        class SliderTest : public ValueControlTest
        {
        protected:
            void SetUp() override
            {
                ValueControlTest::SetUp();
                // The list is reached through a static call and so outlives a single test.
                // Emptying it keeps selectables from an earlier test from being candidates when a
                // move goes to the selection.
                Selectable::get_allSelectables()->Clear();
            }

            // A 200 × 20 slider with a fill area and a sliding area, inset by
            // half a handle at each end, holding a 20-unit handle; configure
            // sets its fields before it is enabled.
            template<class Configure>
            Ref<Slider> MakeSlider(Configure configure)
            {
                Ref<TE::GameObject> object = MakeElement("Slider", s_ControlCanvas.Get(), 200, 20);
                // The object is inactive while the component is added and its fields are written,
                // so the slider's enabling waits for SetActive(true) and sees the configured
                // range, value and rects.
                object->SetActive(false);
                Ref<Slider> slider = object->AddComponent<Slider>();
                slider->m_FillRect = Stretched("Fill", Stretched("Fill Area", object)->get_gameObject());
                // The sliding area is 200 - 20 = 180 units wide, 10 less at each end, so the
                // handle's centre travels 180 units. The drag test's arithmetic depends on this
                // width.
                slider->m_HandleRect = Stretched("Handle", Stretched("Handle Slide Area", object, TE::Vector2(-20, 0))->get_gameObject(), TE::Vector2(20, 0));
                configure(slider);
                object->SetActive(true);
                // The listener comes after activation, so whatever enabling might raise here is
                // not recorded. The test of the silent enable has to disable and enable the slider
                // again for that reason.
                slider->get_onValueChanged()->AddListener(Recorder());
                return slider;
            }

            Ref<Slider> MakeSlider()
            {
                return MakeSlider([](const Ref<Slider>&) {});
            }
        };

        // With a range of 0 to 20 a step is 2, so 10 becomes 12 or 8; with integers only it is 1,
        // giving 11. A reversed direction flips the sign: a move to the right on a RightToLeft
        // slider lowers 10 to 8.
        TEST_F(SliderTest, ArrowsAlongTheAxisStepByATenthOfTheRangeOrByOneForIntegers)
        {
            const struct
            {
                SliderDirection direction;
                bool integersOnly;
                MoveDirection move;
                float expected;
            } cases[] = {
                { SliderDirection::LeftToRight, true, MoveDirection::Right, 11 },
                { SliderDirection::LeftToRight, false, MoveDirection::Right, 12 },
                { SliderDirection::LeftToRight, false, MoveDirection::Left, 8 },
                { SliderDirection::RightToLeft, false, MoveDirection::Right, 8 },
                { SliderDirection::BottomToTop, true, MoveDirection::Up, 11 },
                { SliderDirection::TopToBottom, false, MoveDirection::Up, 8 },
                // Across the axis the move goes to the selection.
                { SliderDirection::LeftToRight, false, MoveDirection::Up, 10 },
                { SliderDirection::BottomToTop, false, MoveDirection::Right, 10 },
            };
            for (const auto& c : cases)
            {
                Ref<Slider> slider = MakeSlider([&](const Ref<Slider>& s) {
                    s->m_Direction = c.direction;
                    s->m_MaxValue = 20;
                    s->m_IntegersOnly = c.integersOnly;
                    s->m_Value = 10;
                });
                slider->OnMove(Move(c.move));
                EXPECT_EQ(c.expected, slider->get_value()) << int(c.direction) << c.integersOnly << int(c.move);
                // The cases share one canvas. Switching the slider off keeps it from being an
                // active target when a later case moves across its axis.
                slider->get_gameObject()->SetActive(false);
            }
        }

        TEST_F(SliderTest, IntegersRoundHalvesToEvenAndALowerMaximumClampsAndNotifiesOnce)
        {
            Ref<Slider> slider = MakeSlider([](const Ref<Slider>& s) {
                s->m_MaxValue = 10;
                s->m_IntegersOnly = true;
            });
            for (const auto& [input, stored] : { std::pair{ 0.5f, 0.0f }, { 1.5f, 2.0f }, { 2.5f, 2.0f }, { 3.5f, 4.0f } })
            {
                slider->set_value(input);
                // This reads the stored field and not the getter, so a fraction that the getter
                // might round away would still show.
                EXPECT_EQ(stored, slider->m_Value) << input;
            }
            // Rounding has to be off first, or 7.25 could not be stored and the clamp below would
            // start from a whole number.
            slider->set_integersOnly(false);
            slider->set_value(7.25f);
            // Drops what the assignments above raised, so the exact comparison below counts only
            // the event from lowering the maximum.
            RaisedValues().clear();
            slider->set_maxValue(5);
            EXPECT_EQ(5.0f, slider->get_value());
            EXPECT_EQ(std::vector<float>{ 5.0f }, RaisedValues());
        }

        // With minimum and maximum both 3 the normalized value would be 0 / 0, so it has to be
        // defined as 0. Equal x anchors leave the fill no width, and they sit at 0 for LeftToRight
        // but at 1 for RightToLeft, where the fill begins on the right.
        TEST_F(SliderTest, AnEmptyRangeReadsZeroAndShowsAnEmptyFillFromItsStartingEnd)
        {
            for (const auto& [direction, end] : { std::pair{ SliderDirection::LeftToRight, 0.0f }, { SliderDirection::RightToLeft, 1.0f } })
            {
                Ref<Slider> slider = MakeSlider([&](const Ref<Slider>& s) {
                    s->m_Direction = direction;
                    s->m_MinValue = 3;
                    s->m_MaxValue = 3;
                    s->m_Value = 3;
                });
                EXPECT_EQ(0.0f, slider->get_normalizedValue());
                EXPECT_EQ(end, slider->m_FillRect->get_anchorMin().x) << int(direction);
                EXPECT_EQ(end, slider->m_FillRect->get_anchorMax().x) << int(direction);
                EXPECT_EQ(1.0f, slider->m_FillRect->get_anchorMax().y) << "the other axis stays full";
                slider->get_gameObject()->SetActive(false);
            }
        }

        TEST_F(SliderTest, APressOnTheHandleKeepsTheValueAndTheDragKeepsTheGrabbedPointUnderThePointer)
        {
            Ref<Slider> slider = MakeSlider([](const Ref<Slider>& s) { s->m_Value = 0.5f; });
            const Ref<TE::RectTransform> handle = slider->m_HandleRect;
            // A quarter of the handle's width right of its centre.
            const TE::Vector2 grab = ScreenAt(handle, 0.75f, 0.5f);
            Ref<PointerEventInfo> pointer = PointerAt(grab);
            slider->OnPointerDown(pointer);
            EXPECT_EQ(0.5f, slider->get_value());
            EXPECT_TRUE(RaisedValues().empty());
            // The press was at 0.75 of a 20-unit handle, so it lies (0.75 - 0.5) × 20 = 5 units
            // from the centre.
            EXPECT_EQ(5.0f, slider->m_GrabOffset.x);

            // The handle's centre starts 90 units into the sliding area and the pointer at 95. The
            // drag takes the pointer to 131; less the offset of 5 that is 126, and 126 / 180 =
            // 0.7. Without the offset the value would be about 0.728.
            pointer->position = TE::Vector2(grab.x + 36, grab.y);
            slider->OnDrag(pointer);
            EXPECT_NEAR(0.7f, slider->get_value(), 1e-5f) << "36 units of a 180-unit sliding area";
            EXPECT_NEAR(grab.x + 36, ScreenAt(handle, 0.75f, 0.5f).x, 1e-3f) << "the grabbed point follows the pointer";

            // A press on the track jumps there.
            Ref<PointerEventInfo> track = PointerAt(ScreenAt(As<TE::RectTransform>(handle->get_parent()), 0.25f, 0.5f));
            // The point is 45 units into the sliding area, well clear of the handle, whose centre
            // is now at 126. The first press ends before the second begins, and the offset of 5
            // must not carry over, or the value would miss 45 / 180 = 0.25.
            slider->OnPointerUp(track);
            slider->OnPointerDown(track);
            EXPECT_NEAR(0.25f, slider->get_value(), 1e-5f);
            EXPECT_EQ(0.0f, slider->m_GrabOffset.x);
        }

        TEST_F(SliderTest, AFilledFillImageKeepsFullAnchorsAndTakesTheFillAmount)
        {
            Ref<Slider> slider = MakeSlider([](const Ref<Slider>& s) {
                // The image is added while the object is still inactive, so it is already there
                // when the slider is enabled and picks up its fill image.
                Ref<Image> image = s->m_FillRect->get_gameObject()->AddComponent<Image>();
                image->set_type(ImageType::Filled);
            });
            slider->set_value(0.3f);
            EXPECT_FLOAT_EQ(0.3f, As<Image>(slider->m_FillImage)->get_fillAmount());
            EXPECT_EQ(TE::Vector2(0, 0), slider->m_FillRect->get_anchorMin());
            EXPECT_EQ(TE::Vector2(1, 1), slider->m_FillRect->get_anchorMax());
            // Only the fill changes its way of showing the value; the handle still moves by its
            // anchors.
            EXPECT_FLOAT_EQ(0.3f, slider->m_HandleRect->get_anchorMin().x);
        }

        TEST_F(SliderTest, EnablingClampsTheStoredValueWithoutNotifying)
        {
            Ref<Slider> slider = MakeSlider();
            slider->set_enabled(false);
            // Writing the field goes round the setter, so 4 stays stored above the maximum of 1
            // until enabling clamps it.
            slider->m_Value = 4;
            RaisedValues().clear();
            slider->set_enabled(true);
            EXPECT_EQ(1.0f, slider->get_value());
            EXPECT_TRUE(RaisedValues().empty());
            EXPECT_EQ(1.0f, slider->m_HandleRect->get_anchorMin().x) << "but shows it";
        }
    }
}
