// The script text editor: its searches and operations over texts, mouse
// selection, focus, scrolling and the standard key map. Measuring is doubled
// as a grid of 10-point characters on one line, the copy buffer as a string.
#include <optional>
#include <string>
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/IMGUI/Bindings/GUIPassTestSupport.h"
#include "Runtime/IMGUI/Bindings/GUITextMeasureTestSupport.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/IMGUI/Text/GUITextEditor.h"

namespace GUITextEditorTests
{
using namespace TarvoEngine;

// Shared by the tests in this process and not cleared by the fixture, so a test must set it before
// relying on its content.
std::string s_CopyBuffer;
ScriptObject* GetCopyBufferDouble() { return String::NewFromUTF8(s_CopyBuffer.c_str()).GetObject(); }
void SetCopyBufferDouble(ScriptObject* text) { s_CopyBuffer = ScriptStringToUTF8(Ref<String>::FromObject(text)).c_str(); }
// Family 0 selects the standard key map. It has to be answered before the first key is handled,
// because the map is built once per process.
int32_t StandardFamilyDouble() { return 0; }

struct EditorDoubles
{
    GUITextMeasureDoubles::Doubles measure;
    ScopedInternalCallDouble<ScriptObject*()> getBuffer{ "TarvoEngine.GUIUtility::get_systemCopyBuffer()", &GetCopyBufferDouble };
    ScopedInternalCallDouble<void(ScriptObject*)> setBuffer{ "TarvoEngine.GUIUtility::set_systemCopyBuffer(System.String)", &SetCopyBufferDouble };
    ScopedInternalCallDouble<int32_t()> family{ "TarvoEngine.SystemInfo::get_operatingSystemFamily()", &StandardFamilyDouble };
};

class GUITextEditorScript : public InsideGUIPassTest<EditorDoubles>
{
protected:
    // An editor over the text with the cursor and selection end given.
    static Ref<GUITextEditor> Editor(const char* text, int32_t cursor, int32_t select, bool multiline = true)
    {
        Ref<GUITextEditor> editor = New<GUITextEditor>();
        editor->multiline = multiline;
        // The text goes in before the indices, which are positions in it.
        editor->set_text(String::NewFromUTF8(text));
        // At 10 points a character, a width of 100 holds ten characters.
        editor->m_Position = Rect(0, 0, 100, 20);
        editor->set_cursorIndex(cursor);
        editor->set_selectIndex(select);
        return editor;
    }
    // Joins text, cursor and selection end into one string, so a single comparison checks all
    // three and a failure prints them together.
    static std::string State(const Ref<GUITextEditor>& editor)
    {
        return std::string(ScriptStringToUTF8(editor->get_text()).c_str()) + " " + std::to_string(editor->get_cursorIndex()) + " " +
            std::to_string(editor->get_selectIndex());
    }
    static std::string CopyBuffer() { return s_CopyBuffer; }
};

TEST_F(GUITextEditorScript, OperationsMoveSelectAndChangeTheTextAsTheTableSays)
{
    // Plain moves drop a selection: MoveLeft from 5 with the end at 2 lands on 2, not 4. From
    // cursor 1 and end 4, MoveUp settles on 4 and MoveDown on 1, as the measured text has one
    // line. SelectWordLeft from 5 would reach 3, but stops at the selection end 4. DeleteLineBack
    // from 7 removes "cd e", back to the line feed. Backspace at the start and Delete at the end
    // change nothing.
    struct Case
    {
        const char* text;
        int32_t cursor, select;
        bool multiline;
        EditOperation operation;
        const char* expected;
    } const cases[] = {
        { "ab cd", 5, 5, true, EditOperation::MoveWordLeft, "ab cd 3 3" },
        { "ab cd", 5, 2, true, EditOperation::MoveLeft, "ab cd 2 2" },
        { "ab cd", 1, 4, true, EditOperation::MoveUp, "ab cd 4 4" },
        { "ab cd", 1, 4, true, EditOperation::MoveDown, "ab cd 1 1" },
        { "ab cd", 5, 4, true, EditOperation::SelectWordLeft, "ab cd 4 4" },
        { "ab\ncd", 1, 4, true, EditOperation::SelectParagraphBackward, "ab\ncd 0 0" },
        { "ab", 0, 0, true, EditOperation::Backspace, "ab 0 0" },
        { "ab", 2, 2, true, EditOperation::Delete, "ab 2 2" },
        { "ab cd", 4, 4, true, EditOperation::Backspace, "ab d 3 3" },
        { "ab\ncd ef", 7, 7, true, EditOperation::DeleteLineBack, "ab\nf 3 3" },
        { "ab cd", 1, 4, true, EditOperation::Delete, "ad 1 1" },
        { "ab cd", 2, 2, true, EditOperation::SelectAll, "ab cd 0 5" },
        { "ab cd", 0, 0, true, EditOperation::MoveToNextWordStart, "ab cd 3 3" },
        { "ab\ncd", 0, 0, true, EditOperation::MoveParagraphForward, "ab\ncd 2 2" },
    };
    for (const Case& c : cases)
    {
        const Ref<GUITextEditor> editor = Editor(c.text, c.cursor, c.select, c.multiline);
        editor->PerformOperation(c.operation);
        EXPECT_EQ(c.expected, State(editor)) << c.text << " operation " << int(c.operation);
    }
    const Ref<GUITextEditor> editor = Editor("ab cd", 5, 5);
    // Both searches meet at 3, the start of "cd": one going back from the end of the text, the
    // other going forward over "ab" and the space.
    EXPECT_EQ(3, editor->EndOfPreviousWord(5));
    EXPECT_EQ(3, editor->StartOfNextWord(0));
}

TEST_F(GUITextEditorScript, CopyNeedsASelectionAndASingleLinePasteTurnsLineBreaksIntoSpaces)
{
    // A known value, so a copy that wrote an empty selection would show up as a changed buffer.
    s_CopyBuffer = "kept";
    Editor("ab cd", 2, 2)->PerformOperation(EditOperation::Copy);
    EXPECT_EQ("kept", CopyBuffer());
    // Indices 1 to 4 cover "b c", which is what the cut has to leave in the buffer.
    Editor("ab cd", 1, 4)->PerformOperation(EditOperation::Cut);
    EXPECT_EQ("b c", CopyBuffer());
    // Holds the three kinds of line break. On a single line "\r\n" becomes one space, not two, so
    // 14 characters go in after the bracket and the cursor ends at 1 + 14 = 15. A multiline editor
    // takes the same text unchanged.
    s_CopyBuffer = "one\r\ntwo\nthree\r";
    const Ref<GUITextEditor> single = Editor("[]", 1, 1, false);
    single->PerformOperation(EditOperation::Paste);
    EXPECT_EQ("[one two three ] 15 15", State(single));
    const Ref<GUITextEditor> multi = Editor("", 0, 0, true);
    multi->PerformOperation(EditOperation::Paste);
    EXPECT_EQ("one\r\ntwo\nthree\r", std::string(ScriptStringToUTF8(multi->get_text()).c_str()));
}

TEST_F(GUITextEditorScript, ClicksSelectWordsAndParagraphsAndDragsSnapToThem)
{
    const Ref<GUITextEditor> word = Editor("it's", 2, 2);
    // The apostrophe counts as part of the word, so all four characters are selected, with the
    // cursor at the end and the selection end at the start.
    word->SelectCurrentWord();
    EXPECT_EQ("it's 4 0", State(word));
    // A triple click on the last line, then a drag back to the start: the
    // selection keeps to the last line feed.
    const Ref<GUITextEditor> paragraph = Editor("ab\ncd", 4, 4);
    paragraph->SelectCurrentParagraph();
    EXPECT_EQ("ab\ncd 5 3", State(paragraph));
    // The flag makes drags snap, and the snapping mode sets the unit, here paragraphs.
    paragraph->MouseDragSelectsWholeWords(true);
    paragraph->DblClickSnap(ClickSnapping::Paragraphs);
    // The point is over the first character, so the cursor goes to 0, while the selection end
    // moves from 3 to 2, the index of the line feed.
    paragraph->SelectToPosition(Vector2(0, 0));
    EXPECT_EQ("ab\ncd 0 2", State(paragraph));
    // Without whole-word dragging the cursor follows the point, the scroll
    // added.
    const Ref<GUITextEditor> plain = Editor("abcdef", 0, 0);
    plain->scrollOffset = Vector2(20, 0);
    // The point at 10 plus the scroll of 20 gives 30, or three characters of 10 points. The
    // selection end stays at 0.
    plain->SelectToPosition(Vector2(10, 0));
    EXPECT_EQ("abcdef 3 0", State(plain));
}

TEST_F(GUITextEditorScript, FocusSelectsAllOfASingleLineAndLosingItResetsTheScroll)
{
    // An editor has focus when its controlID equals the keyboard control. It learns of a change
    // only when DetectFocusChange is called, so the test sets the control first and calls that
    // afterwards.
    GUIUtility::set_keyboardControl(5);
    const Ref<GUITextEditor> single = Editor("abc", 1, 1, false);
    single->controlID = 5;
    single->DetectFocusChange();
    EXPECT_TRUE(single->hasFocus);
    EXPECT_EQ("abc 0 3", State(single));
    // The cursor starts at 2 to show that a multiline editor gaining focus goes to the start and
    // selects nothing.
    const Ref<GUITextEditor> multi = Editor("abc", 2, 2, true);
    multi->controlID = 5;
    multi->DetectFocusChange();
    EXPECT_EQ("abc 0 0", State(multi));
    // Both axes are nonzero, so the reset is visible on each of them.
    multi->scrollOffset = Vector2(4, 6);
    GUIUtility::set_keyboardControl(0);
    multi->DetectFocusChange();
    EXPECT_FALSE(multi->hasFocus);
    EXPECT_EQ(0, multi->scrollOffset.x);
    EXPECT_EQ(0, multi->scrollOffset.y);
}

TEST_F(GUITextEditorScript, ATextNarrowerThanTheFieldIsNeverScrolledSideways)
{
    // Without the text module the content measures narrower than the field.
    const Ref<GUITextEditor> editor = Editor("abc", 3, 3, false);
    editor->scrollOffset = Vector2(50, 0);
    editor->revealCursor = true;
    editor->set_position(Rect(0, 0, 100, 20));
    // The first rectangle equals the one the helper already stored, while this one is a point
    // wider and so a real change of position. Afterwards the sideways scroll of 50 is gone and the
    // request to reveal the cursor has been used up.
    editor->set_position(Rect(0, 0, 101, 20));
    EXPECT_EQ(0, editor->scrollOffset.x);
    EXPECT_FALSE(editor->revealCursor);
}

TEST_F(GUITextEditorScript, TheStandardKeyMapPerformsMappedKeysOnlyAndRestoresTheModifiers)
{
    // Caps lock must not stop "left" from matching its entry. With this family "^left" moves back
    // one word, from 8 to 6, and "^a" selects everything. "^q" has no entry, so it returns false
    // and leaves the editor as it was.
    struct Case
    {
        const char* key;
        bool capsLock;
        bool mapped;
        const char* expected;
    } const cases[] = {
        { "left", false, true, "ab\ncd ef 7 7" },
        { "left", true, true, "ab\ncd ef 7 7" },
        { "%backspace", false, true, "ab\n 3 3" },
        { "^a", false, true, "ab\ncd ef 0 8" },
        { "^left", false, true, "ab\ncd ef 6 6" },
        { "^q", false, false, "ab\ncd ef 8 8" },
    };
    for (const Case& c : cases)
    {
        const Ref<GUITextEditor> editor = Editor("ab\ncd ef", 8, 8);
        const Ref<Event> key = Event::KeyboardEvent(String::NewFromUTF8(c.key));
        // Caps lock is added to the modifiers parsed from the key string, and the sum is kept for
        // the check after handling.
        const int32_t modifiers = int32_t(key->get_modifiers()) | (c.capsLock ? int32_t(EventModifiers::CapsLock) : 0);
        key->set_modifiers(EventModifiers(modifiers));
        EXPECT_EQ(c.mapped, editor->HandleKeyEvent(key)) << c.key;
        EXPECT_EQ(c.expected, State(editor)) << c.key;
        // The event must leave with the modifiers it came with, caps lock included, even when the
        // key was not mapped.
        EXPECT_EQ(modifiers, int32_t(key->get_modifiers())) << c.key;
    }
    // A mapped key that changes nothing still counts as handled.
    EXPECT_TRUE(Editor("ab", 2, 2)->HandleKeyEvent(Event::KeyboardEvent(String::NewFromUTF8("delete"))));
}
}
