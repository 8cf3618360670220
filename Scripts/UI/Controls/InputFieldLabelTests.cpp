// The input field's label and caret: the masked shown string, the window of
// a single-line field that follows the caret, the blink phases, and the
// caret object with its mesh through disabling.
#include "Scripts/UI/Controls/InputFieldTestSupport.h"
#include "Scripts/UI/Layout/LayoutElement.h"

namespace UICoreTests
{
    namespace
    {
        using InputFieldLabelTest = InputFieldTest;


        // Reads the string handed to the text element, not the field's own text, so masking and
        // the visible window show up in the result.
        std::string Shown(const Ref<InputField>& field) { return ScriptStringToUTF8(field->m_TextComponent->get_text()).c_str(); }

        // The stored text stays "abc" while the label shows masks: three for the text, and five
        // once the pending "xy" is added.
        TEST_F(InputFieldLabelTest, APasswordShowsOneMaskPerCharacterAndMasksThePendingComposition)
        {
            // The lambda writes m_ContentType directly, so no setter runs; that is why
            // ApplyContentType is called by hand on the next line.
            Ref<InputField> field = MakeField(200, 30, [](const Ref<InputField>& f) { f->m_ContentType = ContentType::Password; });
            field->ApplyContentType();
            field->set_text(Str("abc"));
            EXPECT_EQ("***", Shown(field));
            EXPECT_EQ("abc", TextOf(field->get_text()));
            BeginEdit(field);
            Compose("xy");
            // The composition changed in the input source and not in the field, so the label is
            // asked to refresh before it is read.
            field->ForceLabelUpdate();
            EXPECT_EQ("*****", Shown(field));
            const int32_t caret = field->m_CaretPosition, select = field->m_CaretSelectPosition;
            field->set_caretPosition(1);
            EXPECT_EQ(caret, field->m_CaretPosition) << "no caret moves while composing";
            EXPECT_EQ(select, field->m_CaretSelectPosition);
            // The composition is a static string that SetUp does not reset, so it is emptied here
            // to keep "xy" from lasting into later tests.
            Compose("");
        }

        // Sixteen letters at 14 points do not fit in 40 units, so the label can show just a part,
        // and which part depends on the caret.
        TEST_F(InputFieldLabelTest, ANarrowSingleLineFieldShowsTheTailWithTheCaretAtTheEndAndTheHeadAtTheStart)
        {
            Ref<InputField> field = MakeField(40, 30, [](const Ref<InputField>&) {});
            field->set_text(Str("abcdefghijklmnop"));
            BeginEdit(field);
            field->MoveTextEnd(false);
            const std::string tail = Shown(field);
            // Stops the test on an empty string, since back() and front() below are undefined for
            // one.
            ASSERT_FALSE(tail.empty());
            EXPECT_EQ('p', tail.back());
            EXPECT_NE('a', tail.front());
            // The end of the window is exclusive: 'p' has index 15, so a window that reaches it
            // ends at 16.
            EXPECT_EQ(16, field->m_VisibleEnd);
            field->MoveTextStart(false);
            const std::string head = Shown(field);
            ASSERT_FALSE(head.empty());
            EXPECT_EQ('a', head.front());
            EXPECT_EQ(std::string::npos, head.find('p'));
            EXPECT_EQ(0, field->m_VisibleStart);
        }

        // At rate 2 a full blink lasts 1 / 2 = 0.5 s, with the caret shown in the first 0.25 s of
        // it.
        TEST_F(InputFieldLabelTest, TheCaretIsSteadyAtRateZeroAndAtRateTwoShowsInTheFirstQuarterSecondOfEachHalf)
        {
            for (float rate : { 0.0f, 2.0f })
            {
                RunFrames(1);
                Ref<InputField> field = MakeField(200, 30, [&](const Ref<InputField>& f) { f->m_CaretBlinkRate = rate; });
                BeginEdit(field);
                std::vector<bool> shown;
                for (int i = 0; i < 4; ++i)
                {
                    RunFrames(1);
                    shown.push_back(field->m_CaretShown);
                }
                // At rate 2, 0.125 s is in the shown part, 0.25 s and 0.375 s are in the hidden
                // part, and 0.5 s starts the next blink, so it is shown again. Exactly 0.25 s
                // already counts as hidden.
                const std::vector<bool> expected = rate > 0 ? std::vector<bool>{ true, false, false, true } : std::vector<bool>{ true, true, true, true };
                EXPECT_EQ(expected, shown) << "rate " << rate << ": 0.125, 0.25, 0.375 and 0.5 s after the restart";
                field->get_gameObject()->SetActive(false);
            }
        }

        // The layer is set before the edit begins, so that the caret object can be seen to carry
        // the field's layer 5.
        TEST_F(InputFieldLabelTest, TheCaretObjectSitsFirstBesideTheTextAndDisablingEndsTheEditAndDropsOnlyTheMesh)
        {
            Ref<InputField> field = MakeField();
            field->get_gameObject()->set_layer(5);
            field->set_text(Str("abc"));
            BeginEdit(field);
            field->MoveTextEnd(false);
            TakeRegistryPass();
            ASSERT_TRUE(field->m_CaretRenderer != nullptr);
            // MakeField adds the label first, yet the caret object is child 0, so it was moved
            // ahead. Siblings on a canvas draw in order, which puts the caret behind the text.
            Ref<TE::Transform> first = field->get_transform()->GetChild(0);
            EXPECT_EQ("Field Input Caret", TextOf(first->get_gameObject()->get_name()));
            EXPECT_EQ(InputField::kCaretHideFlags, int32_t(first->get_gameObject()->get_hideFlags()));
            EXPECT_EQ(5, first->get_gameObject()->get_layer());
            Ref<LayoutElement> element = first->get_gameObject()->GetComponent<LayoutElement>();
            ASSERT_TRUE(element != nullptr);
            EXPECT_TRUE(element->get_ignoreLayout());
            ASSERT_TRUE(field->m_CaretMesh != nullptr);
            EXPECT_EQ(4, field->m_CaretMesh->get_vertices()->GetLength()) << "the caret quad";

            Log().clear();
            field->set_enabled(false);
            // The log was emptied just before disabling, so this also proves that no change event
            // comes with the end event.
            EXPECT_EQ((std::vector<std::string>{ "end abc" }), Log());
            EXPECT_TRUE(field->m_CaretMesh == nullptr);
            EXPECT_TRUE(first != nullptr) << "the caret object stays";
        }

        // The steps are those that make a caret on platform 0; the platform is switched before the
        // field exists, and the setting keeps its default.
        TEST_F(InputFieldLabelTest, WithTheSettingOffOnTheTargetPlatformNoCaretObjectIsMade)
        {
            InputFieldDoubles::platform = 8;
            Ref<InputField> field = MakeField();
            field->set_text(Str("abc"));
            BeginEdit(field);
            TakeRegistryPass();
            EXPECT_TRUE(field->m_CaretRenderer == nullptr);
            // The one child is the label that MakeField adds.
            EXPECT_EQ(1, field->get_transform()->get_childCount());
        }
    }
}
