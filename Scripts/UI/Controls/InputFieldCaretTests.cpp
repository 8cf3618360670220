// The input field's caret movement: character and word steps with and
// without shift, the first and last lines, and a drag held outside a
// single-line field stepping the selection on real time.
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"
#include "Scripts/UI/Controls/InputFieldTestSupport.h"

namespace UICoreTests
{
    namespace
    {
        using InputFieldCaretTest = InputFieldTest;

        // The text has seven units with its space at 3. The rows cover collapsing to either end,
        // extending past a selection with shift, word steps, and steps against both ends of the
        // text, where the position must stay at 0 or 7.
        TEST_F(InputFieldCaretTest, LeftAndRightStepByCharacterOrWordAndCollapseASelectionWithoutShift)
        {
            enum Key { Left, Right };
            const struct
            {
                Key key;
                int32_t caret, select;
                bool shift, word;
                int32_t expectedCaret, expectedSelect;
            } cases[] = {
                { Left, 1, 4, false, false, 1, 1 },
                { Left, 1, 4, true, false, 1, 3 },
                { Right, 1, 4, false, false, 4, 4 },
                { Right, 1, 4, true, false, 1, 5 },
                { Left, 0, 0, false, false, 0, 0 },
                { Left, 1, 1, false, true, 0, 0 },
                { Left, 6, 6, false, true, 4, 4 },
                { Right, 0, 0, false, true, 4, 4 },
                { Right, 6, 6, false, true, 7, 7 },
                { Right, 7, 7, false, false, 7, 7 },
            };
            Ref<InputField> field = MakeField();
            field->set_text(Str("abc def"));
            for (const auto& c : cases)
            {
                // Written straight to the fields so that every row starts from its own state,
                // whatever the row before it left behind.
                field->m_CaretPosition = c.caret;
                field->m_CaretSelectPosition = c.select;
                if (c.key == Left)
                    field->MoveLeft(c.shift, c.word);
                else
                    field->MoveRight(c.shift, c.word);
                EXPECT_EQ(c.expectedCaret, field->m_CaretPosition) << c.key << " " << c.caret << "," << c.select << " shift " << c.shift << " word " << c.word;
                EXPECT_EQ(c.expectedSelect, field->m_CaretSelectPosition) << c.key << " " << c.caret << "," << c.select;
            }
        }

        // Both texts are five units long, so the same numbers serve both line types: 1 is on the
        // first line, 4 is on the last, and 5 is the end.
        TEST_F(InputFieldCaretTest, UpOnTheFirstLineGoesToTheStartAndDownOnTheLastToTheEnd)
        {
            for (LineType line : { LineType::MultiLineNewline, LineType::SingleLine })
            {
                Ref<InputField> field = MakeField(200, 100, [&](const Ref<InputField>& f) { f->m_LineType = line; });
                field->set_text(Str(line == LineType::SingleLine ? "abcde" : "ab\ncd"));
                BeginEdit(field);
                // Collapses any selection left from starting the edit; otherwise MoveUp would
                // begin from that selection's lower end.
                field->set_caretPosition(1);
                field->MoveUp(false);
                EXPECT_EQ(0, field->get_caretPosition()) << int(line);
                field->set_caretPosition(4);
                field->MoveDown(false);
                EXPECT_EQ(5, field->get_caretPosition()) << int(line);
                field->set_caretPosition(1);
                // This check also shows that a real layout is in use: without a generator
                // PositionOnLineAbove returns 0, not the 1 expected for the multi-line field.
                field->MoveUp(false, false);
                EXPECT_EQ(line == LineType::SingleLine ? 0 : 1, field->get_caretPosition()) << "without toFirst a multi-line field stays";
                // Takes the field out of use before the next pass creates another one.
                field->get_gameObject()->SetActive(false);
            }
        }

        TEST_F(InputFieldCaretTest, ADragHeldRightOfASingleLineFieldExtendsTheSelectionOneCharacterPerTwentiethOfASecond)
        {
            Ref<InputField> field = MakeField(40, 30, [](const Ref<InputField>&) {});
            field->set_text(Str("abcdefghijklmnop"));
            BeginEdit(field);
            // Puts the anchor at 0, the value the check after the steps expects to find unchanged.
            field->MoveTextStart(false);
            Ref<TE::RectTransform> rect = field->m_TextComponent->get_rectTransform();
            const TE::Rect r = rect->get_rect();
            // A point 30 units beyond the right edge at mid-height, so the routine takes its step
            // to the right. The transformed point is used as the screen position as it is.
            const TE::Vector3 outside = rect->TransformPoint(TE::Vector3(r.get_xMax() + 30, r.get_center().y, 0));
            Ref<PointerEventInfo> pointer = New<PointerEventInfo>(m_System.Get());
            pointer->position = TE::Vector2(outside.x, outside.y);
            // Has to come before OnDrag: the routine started there ends at once unless the drag is
            // marked active.
            field->OnBeginDrag(pointer);
            field->OnDrag(pointer);
            // Taken after the drag event, so the steps are measured from wherever the hit test put
            // the end, and glyph widths do not matter.
            const int32_t first = field->m_CaretSelectPosition;
            EXPECT_GT(first, 0);
            std::vector<int32_t> steps;
            // Frames a little over 0.05 s apart: one step each.
            for (int i = 0; i < 4; ++i)
            {
                // 0.06 s is longer than the 0.05 s single-line wait but shorter than two of them.
                m_Clock.Advance(0.06);
                PlayerLoopFrame(false);
                steps.push_back(field->m_CaretSelectPosition - first);
            }
            EXPECT_EQ((std::vector<int32_t>{ 1, 2, 3, 4 }), steps);
            EXPECT_EQ(0, field->m_CaretPosition) << "the anchor stays";
            // The routine is still waiting at this point; the next frame wakes it, and it must
            // leave its loop without a fifth step.
            field->OnEndDrag(pointer);
            m_Clock.Advance(0.06);
            PlayerLoopFrame(false);
            EXPECT_EQ(4, field->m_CaretSelectPosition - first) << "released, the routine stops";
        }
    }
}
