// The input field's model: content-type presets and what turns a field
// custom, the built-in validation of typed characters, and text assignment
// (cleaning, the limit, validation, the caret, read-only).
#include "Scripts/UI/Controls/InputFieldTestSupport.h"

namespace UICoreTests
{
    namespace
    {
        using InputFieldModelTest = InputFieldTest;

        // The same field runs through all the steps, so each block starts from the content type
        // the previous one left, and the order of the blocks matters.
        TEST_F(InputFieldModelTest, ContentTypesSetTheirPresetAndOtherSettingsMakeTheFieldCustom)
        {
            Ref<InputField> field = MakeField();
            // Starting multi-line gives the preset something to overwrite: the SingleLine read
            // below can then only come from set_contentType.
            field->set_lineType(LineType::MultiLineNewline);
            field->set_contentType(ContentType::IntegerNumber);
            EXPECT_EQ(LineType::SingleLine, field->get_lineType());
            EXPECT_EQ(4, field->get_keyboardType());
            EXPECT_EQ(CharacterValidation::Integer, field->get_characterValidation());
            EXPECT_EQ(ContentType::IntegerNumber, field->get_contentType());
            EXPECT_EQ(1, field->m_TextComponent->get_horizontalOverflow()) << "a single-line field overflows";
            // A line type outside the integer preset ends it, and the text component's overflow
            // follows the same call from 1 to 0.
            field->set_lineType(LineType::MultiLineSubmit);
            EXPECT_EQ(ContentType::Custom, field->get_contentType());
            EXPECT_EQ(0, field->m_TextComponent->get_horizontalOverflow()) << "a multi-line field wraps";

            // These two types leave the line type free. Setting single-line and then multi-line
            // guarantees at least one real change, whichever line type the content type started
            // with.
            for (ContentType kept : { ContentType::Standard, ContentType::Autocorrected })
            {
                field->set_contentType(kept);
                field->set_lineType(LineType::SingleLine);
                field->set_lineType(LineType::MultiLineNewline);
                EXPECT_EQ(kept, field->get_contentType()) << int(kept);
            }

            field->set_contentType(ContentType::Name);
            // The preset already holds this value, so the setter sees no change and the type stays
            // Name. The next call passes a different value and does turn the field custom, while
            // its Name validation stays in force.
            field->set_keyboardType(6);
            EXPECT_EQ(ContentType::Name, field->get_contentType()) << "the same keyboard type";
            field->set_keyboardType(1);
            EXPECT_EQ(ContentType::Custom, field->get_contentType());
            EXPECT_EQ(CharacterValidation::Name, field->get_characterValidation()) << "custom keeps the other settings";
        }

        // Characters are judged one after another against the text as it stands by then: in "15"
        // plus "..", the first dot is stored and the second is refused because "15." already has
        // one.
        TEST_F(InputFieldModelTest, TypedCharactersPassTheBuiltInValidation)
        {
            const struct
            {
                CharacterValidation validation;
                const char* start;
                // Unequal ends form a selection. With "-12" and 0 to 1 the minus is selected, so
                // "5" replaces it and gives "512"; with both ends at 0 the minus stays and nothing
                // may go before it.
                int32_t caret, select;
                const char* typed;
                // Names are corrected as well as filtered. In "john o'neil" the j and the o after
                // the space are raised, while the n after the apostrophe keeps its case. In "ANN
                // LEE" the inner capitals are lowered and the second space is refused beside the
                // first.
                const char* expected;
            } cases[] = {
                { CharacterValidation::Integer, "12", 0, 0, "-", "-12" },
                { CharacterValidation::Integer, "-12", 0, 0, "5", "-12" },
                { CharacterValidation::Integer, "-12", 0, 1, "5", "512" },
                { CharacterValidation::Integer, "12", 2, 2, ".-", "12" },
                { CharacterValidation::Decimal, "15", 2, 2, "..", "15." },
                { CharacterValidation::Alphanumeric, "", 0, 0, "a-B_9", "aB9" },
                { CharacterValidation::Name, "", 0, 0, "john o'neil", "John O'neil" },
                { CharacterValidation::Name, "", 0, 0, "ANN  LEE", "Ann Lee" },
                { CharacterValidation::Name, "O'", 2, 2, " '", "O'" },
                { CharacterValidation::EmailAddress, "a@b", 3, 3, "@", "a@b" },
                { CharacterValidation::EmailAddress, "a.", 2, 2, ".", "a." },
                { CharacterValidation::EmailAddress, "ab.c", 1, 1, ".", "ab.c" },
                { CharacterValidation::EmailAddress, "bc", 0, 0, ".", ".bc" },
                { CharacterValidation::EmailAddress, "a", 1, 1, "+_~", "a+_~" },
            };
            for (const auto& c : cases)
            {
                // The start text and the rule are written straight into the fields, so the text
                // does not pass through set_text and stands exactly as listed.
                Ref<InputField> field = MakeField(200, 30, [&](const Ref<InputField>& f) {
                    f->m_Text = Str(c.start);
                    f->m_CharacterValidation = c.validation;
                });
                field->m_CaretPosition = c.caret;
                field->m_CaretSelectPosition = c.select;
                field->Append(Str(c.typed));
                EXPECT_EQ(c.expected, TextOf(field->get_text())) << int(c.validation) << " " << c.start << " + " << c.typed;
                // Switched off before the next case makes its own field, so that the loop never
                // leaves two of them active.
                field->get_gameObject()->SetActive(false);
            }
        }

        TEST_F(InputFieldModelTest, AssignmentCleansCutsAndValidatesAndKeepsACaretInsideTheText)
        {
            const struct
            {
                LineType line;
                CharacterValidation validation;
                int32_t limit;
                const char* assigned;
                // The limit counts raw characters, before validation removes any: "a-b-c-d" with
                // limit 4 is cut to "a-b-" and then filtered to "ab", not "abcd". A limit of 0
                // means no limit, and only the single-line case loses its tab and newline.
                const char* expected;
            } cases[] = {
                { LineType::SingleLine, CharacterValidation::None, 4, "abcdef", "abcd" },
                { LineType::SingleLine, CharacterValidation::Alphanumeric, 4, "a-b-c-d", "ab" },
                { LineType::SingleLine, CharacterValidation::None, 0, "a\tb\nc", "abc" },
                { LineType::MultiLineNewline, CharacterValidation::None, 0, "a\tb\nc", "a\tb\nc" },
            };
            for (const auto& c : cases)
            {
                Ref<InputField> field = MakeField(200, 30, [&](const Ref<InputField>& f) {
                    f->m_LineType = c.line;
                    f->m_CharacterValidation = c.validation;
                    f->m_CharacterLimit = c.limit;
                });
                field->set_text(Str(c.assigned));
                EXPECT_EQ(c.expected, TextOf(field->get_text())) << c.assigned;
                field->get_gameObject()->SetActive(false);
            }

            Ref<InputField> field = MakeField();
            field->set_text(Str("abcdef"));
            const struct
            {
                int32_t caret, select;
                const char* assigned;
                // Each end is pulled back on its own, and only when it lies past the new end. Ends
                // 1 and 5 with "abc" become 1 and 3, while a longer text leaves 2 and 2 alone.
                int32_t expectedCaret, expectedSelect;
            } carets[] = { { 5, 5, "abc", 3, 3 }, { 1, 5, "abc", 1, 3 }, { 2, 2, "abcdefgh", 2, 2 } };
            for (const auto& c : carets)
            {
                // The previous case may have shortened the text to three units, so the full text
                // is restored first; otherwise a caret of 5 would already lie outside it.
                field->set_text(Str("abcdef"));
                field->m_CaretPosition = c.caret;
                field->m_CaretSelectPosition = c.select;
                field->set_text(Str(c.assigned));
                EXPECT_EQ(c.expectedCaret, field->m_CaretPosition) << c.caret << " " << c.assigned;
                EXPECT_EQ(c.expectedSelect, field->m_CaretSelectPosition) << c.select << " " << c.assigned;
            }
            // Drops what the assignments above logged, so that an empty log speaks only for the
            // next call.
            Log().clear();
            field->set_text(field->get_text());
            EXPECT_TRUE(Log().empty()) << "the same text raises nothing";
        }

        // Read-only and the limit are both tested at the point where a character enters, so text
        // that is already in the field, or assigned as a whole while read-only, is left as it is.
        TEST_F(InputFieldModelTest, ReadOnlyRefusesTypingButNotAssignmentAndALowerLimitRefusesOnlyTheNextCharacter)
        {
            Ref<InputField> field = MakeField();
            field->set_text(Str("abc"));
            field->set_readOnly(true);
            field->m_CaretPosition = field->m_CaretSelectPosition = 3;
            // Append and Insert are separate entries for a character, and each has to refuse it.
            field->Append(u'd');
            field->Insert(u'e');
            EXPECT_EQ("abc", TextOf(field->get_text()));
            field->set_text(Str("xyz"));
            EXPECT_EQ("xyz", TextOf(field->get_text()));

            field->set_readOnly(false);
            field->set_text(Str("abcdef"));
            field->set_characterLimit(3);
            EXPECT_EQ("abcdef", TextOf(field->get_text())) << "the text is not cut";
            // The caret goes to the end so that the character accepted further down lands after
            // the f.
            field->m_CaretPosition = field->m_CaretSelectPosition = 6;
            field->Append(u'g');
            EXPECT_EQ("abcdef", TextOf(field->get_text()));
            // A negative limit is stored as 0, which lifts the limit, so the same character that
            // was refused at 3 is now accepted.
            field->set_characterLimit(-2);
            EXPECT_EQ(0, field->get_characterLimit());
            field->Append(u'g');
            EXPECT_EQ("abcdefg", TextOf(field->get_text()));
        }

        // The platform double is read at the time of each call, not when the field is made: the
        // one field refuses "ab" under 8 and takes it under 0.
        TEST_F(InputFieldModelTest, TypingNeedsAPlatformWithoutAnOnScreenKeyboard)
        {
            InputFieldDoubles::platform = 8;
            Ref<InputField> field = MakeField();
            field->Append(Str("ab"));
            EXPECT_EQ("", TextOf(field->get_text()));
            EXPECT_FALSE(field->get_shouldHideMobileInput()) << "the setting's default where it is honoured";
            InputFieldDoubles::platform = 0;
            EXPECT_TRUE(field->get_shouldHideMobileInput()) << "always hidden elsewhere";
            // The literal is split because a hex escape takes every hex digit that follows:
            // "\x01b" would be the single character 0x1B, and the b would be lost.
            field->Append(Str("a\x01" "b"));
            EXPECT_EQ("ab", TextOf(field->get_text())) << "control characters are dropped";
        }
    }
}
