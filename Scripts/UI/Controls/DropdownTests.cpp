// The dropdown: the value's clamp and change rule, the empty list and
// caption, a refused template, the list's and blocker's sorting, the flip
// at the canvas's bottom, a pick and a re-pick of the current item, and a
// hide while inactive.
#include <vector>
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/UI/Controls/Dropdown.h"
#include "Scripts/UI/Controls/Toggle.h"
#include "Scripts/UI/Controls/ValueControlTestSupport.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Graphics/Text.h"

namespace UICoreTests
{
    namespace
    {
        // Values heard from the dropdown's change event, in the order raised. It is shared by the
        // whole suite, so a test can compare it with an exact list and thereby also prove that no
        // extra event came.
        std::vector<int32_t> s_Picked;

        // A listener has to be a script object here, because the action given to the event is
        // bound to an instance of a registered class.
        class PickRecorder : public ScriptObject
        {
            TARVO_CLASS_NAMED(PickRecorder, ScriptObject, "PickRecorder", "DropdownTests", "DropdownTests.dll")
        public:
            void Heard(int32_t value) { s_Picked.push_back(value); }
        };

        // Builds a complete dropdown in code for each test, template included, so the tests can
        // open, pick and close without a saved scene.
        class DropdownTest : public ValueControlTest
        {
        protected:
            void SetUp() override
            {
                // The base set-up has to come first, since the lines below use the shared canvas.
                ValueControlTest::SetUp();
                // A static initialiser runs once per process, so the recorder class is registered
                // by the first test only. The error count is kept, and the check below repeats for
                // each later test.
                static const int32_t s_Errors = [] {
                    ScriptRegistration r("DropdownTests.dll");
                    r.Class<PickRecorder>("DropdownTests", "PickRecorder").TARVO_METHOD(PickRecorder, Heard);
                    return r.GetErrorCount();
                }();
                ASSERT_EQ(0, s_Errors);
                // Clears what an earlier test left behind: picks here, and registered selectables
                // on the next line.
                s_Picked.clear();
                Selectable::get_allSelectables()->Clear();
                // Fixes the canvas at 1000 by 1000. With its centre at 0 the bottom edge lies at
                // -500, which the test of the list's flip depends on.
                As<TE::RectTransform>(s_ControlCanvas.Get()->get_transform())->set_sizeDelta(TE::Vector2(1000, 1000));
            }

            // A 160 × 30 dropdown at y (canvas centre 0) with a caption text
            // and image, and a template below it: viewport, content, and an
            // item toggle with its label. The toggle sits on the template
            // itself when brokenTemplate.
            Ref<Dropdown> MakeDropdown(float y, int32_t options, bool brokenTemplate = false)
            {
                Ref<TE::GameObject> object = MakeElement("Dropdown", s_ControlCanvas.Get(), 160, 30);
                As<TE::RectTransform>(object->get_transform())->set_anchoredPosition(TE::Vector2(0, y));
                // The object stays inactive while its components are added and wired, and is
                // switched on only near the end. The dropdown is therefore first active with its
                // caption, template and options already in place.
                object->SetActive(false);
                object->AddComponent<Image>();
                Ref<Dropdown> dropdown = object->AddComponent<Dropdown>();
                dropdown->m_CaptionText = MakeElement("Label", object)->AddComponent<TarvoUI::Text>();
                dropdown->m_CaptionImage = MakeElement("Caption Image", object)->AddComponent<Image>();
                Ref<TE::RectTransform> templ = As<TE::RectTransform>(MakeElement("Template", object)->get_transform());
                // Both vertical anchors sit on the control's bottom edge and the pivot is the
                // template's top, so it hangs below the control. The horizontal anchors span 0 to
                // 1 with a width delta of 0, which gives it the control's width of 160, and it is
                // 150 high.
                templ->set_anchorMin(TE::Vector2(0, 0));
                templ->set_anchorMax(TE::Vector2(1, 0));
                templ->set_pivot(TE::Vector2(0.5f, 1));
                templ->set_sizeDelta(TE::Vector2(0, 150));
                Ref<TE::RectTransform> viewport = Stretched("Viewport", templ->get_gameObject());
                Ref<TE::RectTransform> content = As<TE::RectTransform>(MakeElement("Content", viewport->get_gameObject())->get_transform());
                // The content is pinned to the top of the viewport and 28 high.
                content->set_anchorMin(TE::Vector2(0, 1));
                content->set_anchorMax(TE::Vector2(1, 1));
                content->set_pivot(TE::Vector2(0.5f, 1));
                content->set_sizeDelta(TE::Vector2(0, 28));
                Ref<TE::RectTransform> item = As<TE::RectTransform>(MakeElement("Item", content->get_gameObject())->get_transform());
                // The item is 20 high and centred in content of 28, which leaves (28 - 20) / 2 = 4
                // above and 4 below. The empty-list test expects exactly these margins, so
                // changing either height changes its result.
                item->set_anchorMin(TE::Vector2(0, 0.5f));
                item->set_anchorMax(TE::Vector2(1, 0.5f));
                item->set_sizeDelta(TE::Vector2(0, 20));
                (brokenTemplate ? templ->get_gameObject() : item->get_gameObject())->AddComponent<Toggle>();
                // The label belongs to the item even when the toggle was put on the template, so
                // the broken variant differs from the good one in the toggle's place alone.
                dropdown->m_ItemText = MakeElement("Item Label", item->get_gameObject())->AddComponent<TarvoUI::Text>();
                dropdown->m_Template = templ;
                // Options go straight into the inner list, bypassing AddOptions, and are named
                // from "Option 0" upwards.
                for (int32_t i = 0; i < options; ++i)
                    dropdown->m_Options->m_Options->Add(New<OptionData>(Str(("Option " + std::to_string(i)).c_str())));
                object->SetActive(true);
                // The listener is attached after activation, so anything raised while the control
                // was being built would not be recorded.
                dropdown->get_onValueChanged()->AddListener(TE::Events::TarvoAction<int32_t>::Bind<&PickRecorder::Heard>(New<PickRecorder>()));
                return dropdown;
            }

            static Ref<String> Str(const char* text) { return GameTests::Text(text); }

            // Needs an open list with more than i items, because m_Items is filled by Show.
            static Ref<Toggle> ItemToggle(const Ref<Dropdown>& dropdown, int32_t i) { return dropdown->m_Items->get_Item(i)->m_Toggle; }

            // Past the fade and the delayed destruction.
            void RunPastTheFade() { RunFrames(3); }
        };

        // With three options the highest index is 2, so 7 becomes 2 and raises one event. Setting
        // 2 again changes nothing, and the recorder must still hold that single entry.
        TEST_F(DropdownTest, AValueIsClampedToTheOptionsAndTheCurrentOneRaisesNothing)
        {
            Ref<Dropdown> dropdown = MakeDropdown(0, 3);
            dropdown->set_value(7);
            EXPECT_EQ(2, dropdown->get_value());
            dropdown->set_value(2);
            EXPECT_EQ((std::vector<int32_t>{ 2 }), s_Picked);
            EXPECT_EQ("Option 2", std::string(ScriptStringToUTF8(dropdown->m_CaptionText->get_text()).c_str()));
        }

        TEST_F(DropdownTest, WithoutOptionsTheListOpensEmptyAndTheCaptionShowsNothing)
        {
            Ref<Dropdown> dropdown = MakeDropdown(0, 0);
            // The refresh is called by hand to check the caption with no option to show: its text
            // must be empty and its image disabled, not merely without a sprite.
            dropdown->RefreshShownValue();
            EXPECT_EQ(0, dropdown->m_CaptionText->get_text()->GetLength());
            EXPECT_FALSE(dropdown->m_CaptionImage->get_enabled());
            dropdown->Show();
            ASSERT_TRUE(dropdown->m_ListInstance != nullptr);
            EXPECT_EQ(0, dropdown->m_Items->get_Count());
            // The instance copies the template's layout, so its first child is the viewport and
            // that one's first child is the content.
            Ref<TE::RectTransform> content = As<TE::RectTransform>(dropdown->m_ListInstance->get_transform()->GetChild(0)->GetChild(0));
            // Only the item template's margins: 4 below and 4 above it.
            EXPECT_NEAR(8.0f, content->get_sizeDelta().y, 0.001f);
        }

        // A toggle on the template itself cannot serve as a row to copy. Show must then leave no
        // list, keep the template inactive and log one error whose context is the template, so the
        // message leads to the object at fault.
        TEST_F(DropdownTest, ATemplateWhoseToggleIsOnItselfIsRefusedAndShowOpensNothing)
        {
            Ref<Dropdown> dropdown = MakeDropdown(0, 3, true);
            dropdown->Show();
            EXPECT_TRUE(dropdown->m_ListInstance == nullptr);
            EXPECT_FALSE(dropdown->m_Template->get_gameObject()->get_activeSelf());
            ASSERT_EQ(1u, Logged().size());
            EXPECT_EQ(TE::LogType::Error, Logged()[0].type);
            EXPECT_EQ(UITexts::kDropdownNoItemToggle, Logged()[0].text);
            EXPECT_EQ(IdOf(dropdown->m_Template), Logged()[0].context);
        }

        TEST_F(DropdownTest, TheBlockerSortsJustBelowTheListAndAListOffTheCanvasBottomOpensAbove)
        {
            // At y 0 the control's lower edge is at -15 and the list has room beneath it. At -480
            // that edge is at -495, only 5 units above the canvas bottom, so the list has to open
            // upwards.
            for (float y : { 0.0f, -480.0f })
            {
                Ref<Dropdown> dropdown = MakeDropdown(y, 3);
                dropdown->Show();
                ASSERT_TRUE(dropdown->m_ListInstance != nullptr && dropdown->m_Blocker != nullptr);
                EXPECT_EQ(Dropdown::kListSortingOrder, dropdown->m_ListInstance->GetComponent<TE::Canvas>()->get_sortingOrder());
                EXPECT_EQ(Dropdown::kListSortingOrder - 1, dropdown->m_Blocker->GetComponent<TE::Canvas>()->get_sortingOrder());
                Ref<Array<TE::Vector3>> list = Array<TE::Vector3>::New(4);
                Ref<Array<TE::Vector3>> control = Array<TE::Vector3>::New(4);
                As<TE::RectTransform>(dropdown->m_ListInstance->get_transform())->GetCornersInWorldSpace(list);
                As<TE::RectTransform>(dropdown->get_transform())->GetCornersInWorldSpace(control);
                // Corner 0 lies on the bottom edge and corner 1 on the top edge. A flipped list
                // must have its bottom no lower than the control's top, and an ordinary one its
                // top no higher than the control's bottom, with 0.01 allowed for rounding.
                if (y < 0)
                    EXPECT_GE((*list)[0].y, (*control)[1].y - 0.01f) << "above the control";
                else
                    EXPECT_LE((*list)[1].y, (*control)[0].y + 0.01f) << "below the control";
                // Switches this dropdown off before the next pass builds another on the same
                // canvas.
                dropdown->get_gameObject()->SetActive(false);
            }
        }

        TEST_F(DropdownTest, APickSetsTheValueAndClosesAndReTogglingTheCurrentItemClosesWithoutAnEvent)
        {
            Ref<Dropdown> dropdown = MakeDropdown(0, 3);
            dropdown->Show();
            // The value starts at 0, so turning on item 2 is a real change. The event and the
            // blocker's removal are expected at once, while the list goes only after the fade.
            ItemToggle(dropdown, 2)->set_isOn(true);
            EXPECT_EQ((std::vector<int32_t>{ 2 }), s_Picked);
            EXPECT_TRUE(dropdown->m_Blocker == nullptr);
            RunPastTheFade();
            EXPECT_TRUE(dropdown->m_ListInstance == nullptr);

            dropdown->Show();
            ASSERT_TRUE(dropdown->m_ListInstance != nullptr);
            EXPECT_TRUE(ItemToggle(dropdown, 2)->get_isOn());
            // Clicking the row that is already current turns its toggle off. That still counts as
            // a pick and must close the list, but the value stays 2 and no event follows.
            ItemToggle(dropdown, 2)->set_isOn(false);
            EXPECT_EQ((std::vector<int32_t>{ 2 }), s_Picked) << "no second event";
            EXPECT_TRUE(dropdown->m_Blocker == nullptr);
            RunPastTheFade();
            EXPECT_TRUE(dropdown->m_ListInstance == nullptr);
        }

        // No frames are run between Hide and the check, so a disabled dropdown has to drop its
        // list immediately instead of waiting for the delayed destruction. Showing it again proves
        // that no stale state blocks the next opening.
        TEST_F(DropdownTest, AHideWhileInactiveLeavesNoListAndTheNextShowOpens)
        {
            Ref<Dropdown> dropdown = MakeDropdown(0, 3);
            dropdown->Show();
            ASSERT_TRUE(dropdown->m_ListInstance != nullptr);
            dropdown->set_enabled(false);
            dropdown->Hide();
            EXPECT_TRUE(dropdown->m_ListInstance == nullptr);
            dropdown->set_enabled(true);
            dropdown->Show();
            EXPECT_TRUE(dropdown->m_ListInstance != nullptr);
        }
    }
}
