// The input field's editing: Escape restoring the text of activation, the
// in-place key table (line ends, deletion, clipboard), the on-screen
// keyboard's polling, and the selected-object update.
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/UI/Controls/InputFieldTestSupport.h"

namespace UICoreTests
{
    namespace
    {
        using InputFieldEditingTest = InputFieldTest;
        // Control is the action modifier only where the operating system family is not the Mac
        // one, so the shortcut tests depend on that.
        constexpr int32_t kControl = 2;

        // Runs once with a typed key and once without, since restoring unchanged text must not
        // raise a change: the second pass expects the end alone.
        TEST_F(InputFieldEditingTest, EscapeRestoresTheTextOfActivationThenEndsTheEdit)
        {
            for (bool typed : { true, false })
            {
                Ref<InputField> field = MakeField();
                field->set_text(Str("abc"));
                BeginEdit(field);
                ASSERT_TRUE(field->get_isFocused());
                if (typed)
                    field->KeyPressed(Key(TE::KeyCode::X, u'x'));
                // KeyPressed only marks the cancel and answers Finish. The test ends the edit
                // itself, as OnUpdateSelected would on that answer.
                ASSERT_EQ(EditResult::Finish, field->KeyPressed(Key(TE::KeyCode::Escape)));
                field->DeactivateInputField();
                // The first entry is x and not abcx because the edit begins with the whole text
                // selected, so the typed key replaces it. The restored abc is then reported as a
                // change before the end.
                const std::vector<std::string> expected =
                    typed ? std::vector<std::string>{ "changed x", "changed abc", "end abc" } : std::vector<std::string>{ "end abc" };
                EXPECT_EQ(expected, Log()) << "typed " << typed;
                EXPECT_TRUE(field->get_wasCanceled());
                EXPECT_FALSE(field->get_isFocused());
                field->get_gameObject()->SetActive(false);
            }
        }

        // Each case starts from ab with the caret at the end, so the expected text shows directly
        // whether the character was added, converted or dropped. Return finishes before its
        // character is looked at, except in the newline type.
        TEST_F(InputFieldEditingTest, KeysInsertLineEndsByTheLineTypeAndReturnFinishesOnlyWhereItIsNoNewline)
        {
            const struct
            {
                LineType line;
                TE::KeyCode key;
                char16_t character;
                const char* expected;
                EditResult result;
            } cases[] = {
                // The font has no glyph for a line feed; it is inserted anyway.
                { LineType::MultiLineNewline, TE::KeyCode::Return, u'\n', "ab\n", EditResult::Continue },
                { LineType::MultiLineNewline, TE::KeyCode::None, u'\r', "ab\n", EditResult::Continue },
                { LineType::MultiLineSubmit, TE::KeyCode::Return, u'\n', "ab", EditResult::Finish },
                { LineType::SingleLine, TE::KeyCode::KeypadEnter, u'\n', "ab", EditResult::Finish },
                { LineType::SingleLine, TE::KeyCode::None, char16_t(3), "ab\n", EditResult::Continue },
                { LineType::SingleLine, TE::KeyCode::Tab, u'\t', "ab", EditResult::Continue },
                { LineType::SingleLine, TE::KeyCode::None, u'\n', "ab", EditResult::Continue },
                { LineType::SingleLine, TE::KeyCode::None, u'\r', "ab", EditResult::Continue },
                { LineType::SingleLine, TE::KeyCode::Delete, char16_t(127), "ab", EditResult::Continue },
                // 'a' without the action modifier is a plain letter.
                { LineType::SingleLine, TE::KeyCode::A, u'a', "aba", EditResult::Continue },
            };
            // This precondition gives the line feed cases their meaning: if the font had the
            // glyph, they would pass even without the exemption in the character check.
            ASSERT_FALSE(Font()->HasCharacter(u'\n')) << "the line feed passes without a glyph";
            for (const auto& c : cases)
            {
                Ref<InputField> field = MakeField(200, 30, [&](const Ref<InputField>& f) { f->m_LineType = c.line; });
                field->set_text(Str("ab"));
                BeginEdit(field);
                // Drops the selection made when the edit began; otherwise the typed character
                // would replace ab instead of following it.
                field->MoveTextEnd(false);
                EXPECT_EQ(c.result, field->KeyPressed(Key(c.key, c.character)));
                EXPECT_EQ(c.expected, TextOf(field->get_text())) << int(c.line) << " key " << int(c.key) << " char " << int(c.character);
                field->get_gameObject()->SetActive(false);
            }
        }

        // The first half checks both edges of the text and then one deletion of each kind; the
        // second runs select all, copy, cut and paste as one chain on the same field.
        TEST_F(InputFieldEditingTest, DeletionRaisesOnlyWhenSomethingGoesAndTheClipboardNeverHoldsAPassword)
        {
            Ref<InputField> field = MakeField();
            field->set_text(Str("abc"));
            BeginEdit(field);
            field->MoveTextStart(false);
            field->KeyPressed(Key(TE::KeyCode::Backspace));
            field->MoveTextEnd(false);
            field->KeyPressed(Key(TE::KeyCode::Delete));
            EXPECT_TRUE(Log().empty()) << "nothing before the start, nothing after the end";
            // Backspace at 2 removes b and leaves ac; Delete at 0 then removes a and leaves c.
            // Each raises exactly one change.
            field->set_caretPosition(2);
            field->KeyPressed(Key(TE::KeyCode::Backspace));
            field->set_caretPosition(0);
            field->KeyPressed(Key(TE::KeyCode::Delete));
            EXPECT_EQ((std::vector<std::string>{ "changed ac", "changed c" }), Log());

            // The order matters: the cut in the standard pass leaves secret on the clipboard, so
            // the password pass also shows that copying replaces old contents with an empty
            // string.
            for (InputType input : { InputType::Standard, InputType::Password })
            {
                field->m_InputType = input;
                field->set_text(Str("secret"));
                // The shortcut returns before the character part, so the letter supplied with the
                // key is not inserted.
                field->KeyPressed(Key(TE::KeyCode::A, u'a', kControl));
                field->KeyPressed(Key(TE::KeyCode::C, u'c', kControl));
                EXPECT_EQ(input == InputType::Password ? "" : "secret", TextOf(TE::GUIUtility::get_systemCopyBuffer())) << int(input);
                field->KeyPressed(Key(TE::KeyCode::X, u'x', kControl));
                EXPECT_EQ("", TextOf(field->get_text())) << "cut deletes the selection";
            }
            // The cut before this left the field empty, so the result is the paste alone, with the
            // control character at its end dropped.
            TE::GUIUtility::set_systemCopyBuffer(Str("pasted\x01"));
            field->KeyPressed(Key(TE::KeyCode::V, u'v', kControl));
            EXPECT_EQ("pasted", TextOf(field->get_text()));
        }

        // Drives the polling through LateUpdate: the double's text stands for what the user typed,
        // and each call compares it with the field's text.
        TEST_F(InputFieldEditingTest, TheKeyboardOpensWithTheFieldsTypeAndALineFeedInASubmitFieldEndsTheEdit)
        {
            InputFieldDoubles::platform = 8;
            Ref<InputField> field = MakeField(200, 30, [](const Ref<InputField>& f) {
                f->m_LineType = LineType::MultiLineSubmit;
                f->m_KeyboardType = 6;
            });
            field->set_text(Str("a"));
            BeginEdit(field);
            // The field's keyboard type has to reach Open unchanged.
            EXPECT_EQ(6, InputFieldDoubles::openedType);
            InputFieldDoubles::keyboardText = "ab";
            field->LateUpdate();
            EXPECT_EQ((std::vector<std::string>{ "changed ab" }), Log());
            Log().clear();
            // The characters before the line feed are accepted and d is never reached. Polling
            // returns before its change is sent, so the log holds only the keyboard's text and the
            // end.
            InputFieldDoubles::keyboardText = "abc\nd";
            field->LateUpdate();
            EXPECT_EQ((std::vector<std::string>{ "keyboard abc", "end abc" }), Log()) << "the keyboard's text is set before the edit ends";
            EXPECT_FALSE(field->get_isFocused());
        }

        // An idle field returns before touching the event, which leaves it for others. An editing
        // field uses it although this test queues no key.
        TEST_F(InputFieldEditingTest, TheSelectedUpdateUsesTheEventOnlyWhileEditing)
        {
            Ref<InputField> field = MakeField();
            Ref<BaseEventInfo> idle = New<BaseEventInfo>(m_System.Get());
            field->OnUpdateSelected(idle);
            EXPECT_FALSE(idle->get_used());
            BeginEdit(field);
            Ref<BaseEventInfo> editing = New<BaseEventInfo>(m_System.Get());
            field->OnUpdateSelected(editing);
            EXPECT_TRUE(editing->get_used());
        }
    }
}
