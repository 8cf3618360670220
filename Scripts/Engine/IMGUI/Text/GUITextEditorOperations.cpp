// The text editor's edit operations: movement, selection and changes.
#include <algorithm>
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/IMGUITexts.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/IMGUI/Text/GUITextEditor.h"

namespace TarvoEngine
{
// Both pixel positions are derived from the indices, so call this after the indices have their
// final values. Vertical moves then shift graphicalCursorPos and turn it back into an index.
void GUITextEditor::UpdateGraphicalPositions()
{
    graphicalCursorPos = PixelPosition(m_CursorIndex);
    graphicalSelectCursorPos = PixelPosition(m_SelectIndex);
}

// With a selection the key only collapses it to its left end: cursor 7 and anchor 3 give 3, not 2.
// Without one, the anchor is copied from m_CursorIndex after the setter has run, so it takes
// whatever value the setter kept.
void GUITextEditor::MoveLeft()
{
    if (get_hasSelection())
    {
        Place(std::min(m_CursorIndex, m_SelectIndex));
        return;
    }
    set_cursorIndex(m_CursorIndex - 1);
    set_selectIndex(m_CursorIndex);
}

// Mirror of MoveLeft: a selection from 3 to 7 collapses to 7 without a further step.
void GUITextEditor::MoveRight()
{
    if (get_hasSelection())
    {
        Place(std::max(m_CursorIndex, m_SelectIndex));
        return;
    }
    set_cursorIndex(m_CursorIndex + 1);
    DetectFocusChange();
    set_selectIndex(m_CursorIndex);
}

// Starts from the selection's left end and collapses the anchor onto the result. SelectWordLeft
// therefore has to put its own anchor back afterwards.
void GUITextEditor::MoveWordLeft()
{
    set_cursorIndex(std::min(m_CursorIndex, m_SelectIndex));
    set_cursorIndex(PrevWordBoundary(m_CursorIndex));
    set_selectIndex(m_CursorIndex);
}

void GUITextEditor::MoveWordRight()
{
    set_cursorIndex(std::max(m_CursorIndex, m_SelectIndex));
    const int32_t i = NextWordBoundary(m_CursorIndex);
    set_selectIndex(i);
    set_cursorIndex(i);
}

// Returns true when the operation belongs to this group, even if the cursor could not move; false
// lets PerformOperation try the next group. The indices c and s and the length are taken on entry
// and do not follow later calls to Place.
bool GUITextEditor::MoveOperation(EditOperation operation)
{
    const int32_t c = m_CursorIndex, s = m_SelectIndex, length = Length();
    switch (operation)
    {
        case EditOperation::MoveLeft: MoveLeft(); return true;
        case EditOperation::MoveRight: MoveRight(); return true;
        case EditOperation::MoveUp:
            // Up starts from the selection's right end and down from its left end: with 4 and 9
            // selected, up starts at 9 and down at 4. Place comes before UpdateGraphicalPositions
            // so that the pixel position belongs to the collapsed cursor.
            Place(std::max(c, s));
            UpdateGraphicalPositions();
            graphicalCursorPos.y -= 1;
            Place(IndexAtPixel(graphicalCursorPos));
            return true;
        case EditOperation::MoveDown:
            Place(std::min(c, s));
            UpdateGraphicalPositions();
            // The probe point has to clear the current line, so down adds the line height plus 5
            // where up needs one pixel. With y at 30 and a line height of 15, down looks at 50 and
            // up at 29.
            graphicalCursorPos.y += style->get_lineHeight() + 5;
            Place(IndexAtPixel(graphicalCursorPos));
            return true;
        case EditOperation::MoveLineStart: Place(LineStart(std::min(c, s))); return true;
        case EditOperation::MoveLineEnd: Place(IndexOfEndOfLine(std::max(c, s))); return true;
        case EditOperation::MoveTextStart: Place(0); return true;
        case EditOperation::MoveTextEnd: Place(length); return true;
        case EditOperation::MoveVisualLineStart:
        case EditOperation::MoveVisualLineEnd:
        {
            const int32_t i = operation == EditOperation::MoveVisualLineStart ? VisualLineStart(std::min(c, s)) : VisualLineEnd(std::max(c, s));
            set_selectIndex(i);
            set_cursorIndex(i);
            return true;
        }
        case EditOperation::MoveWordLeft: MoveWordLeft(); return true;
        case EditOperation::MoveWordRight: MoveWordRight(); return true;
        case EditOperation::MoveParagraphForward:
            set_cursorIndex(std::max(c, s));
            // Searching from one past the cursor steps over a line feed it stands on, so repeating
            // the key goes on to the next line's end instead of staying put.
            if (m_CursorIndex < length)
                Place(IndexOfEndOfLine(m_CursorIndex + 1));
            return true;
        case EditOperation::MoveParagraphBackward:
            set_cursorIndex(std::min(c, s));
            // The minus 2 skips the line feed just before the cursor. In "ab\ncd\nef" with the
            // cursor at 6, the search starts at 4, finds the line feed at 2 and lands on 3, the
            // start of "cd". Cursors 0 and 1 would give a negative index, so they go straight to
            // 0.
            Place(m_CursorIndex > 1 ? LastLineFeedAtOrBefore(m_CursorIndex - 2) + 1 : 0);
            return true;
        case EditOperation::MoveToNextWordStart:
        case EditOperation::MoveToPreviousWordEnd:
        {
            const bool next = operation == EditOperation::MoveToNextWordStart;
            if (get_hasSelection())
            {
                next ? MoveRight() : MoveLeft();
                return true;
            }
            const int32_t i = next ? StartOfNextWord(c) : EndOfPreviousWord(c);
            set_selectIndex(i);
            set_cursorIndex(i);
            return true;
        }
        default: return false;
    }
}

// These operations mostly move the cursor and leave the anchor where it is. The result has the
// same meaning as in MoveOperation.
bool GUITextEditor::SelectOperation(EditOperation operation)
{
    const int32_t c = m_CursorIndex, s = m_SelectIndex, length = Length();
    switch (operation)
    {
        case EditOperation::SelectLeft:
        case EditOperation::SelectRight:
        {
            const bool left = operation == EditOperation::SelectLeft;
            // Right after a fresh selection, the first key decides which end moves, and the ends
            // are swapped if needed so that the selection grows. With anchor 2 and cursor 6,
            // SelectLeft makes the cursor 2 and the anchor 6, then steps to 1. Clearing the flag
            // keeps later keys on that same end.
            if (justSelected && (left ? s < c : c < s))
            {
                set_cursorIndex(s);
                set_selectIndex(c);
            }
            justSelected = false;
            set_cursorIndex(m_CursorIndex + (left ? -1 : 1));
            return true;
        }
        case EditOperation::SelectUp:
        case EditOperation::SelectDown:
            UpdateGraphicalPositions();
            graphicalCursorPos.y += operation == EditOperation::SelectUp ? -1 : style->get_lineHeight() + 5;
            set_cursorIndex(IndexAtPixel(graphicalCursorPos));
            return true;
        case EditOperation::SelectTextStart: set_cursorIndex(0); return true;
        case EditOperation::SelectTextEnd: set_cursorIndex(length); return true;
        case EditOperation::ExtendToVisualLineStart:
        case EditOperation::ExtendToVisualLineEnd:
        {
            const bool start = operation == EditOperation::ExtendToVisualLineStart;
            // Extending never gives up selected text. With anchor 5, cursor 9 and a line starting
            // at 0, the cursor goes to 0 and the anchor to 9, so 5 to 9 stays selected.
            // SelectToVisualLineStart keeps the anchor instead and would leave 0 to 5.
            if (start ? c < s : s < c)
                set_cursorIndex(start ? VisualLineStart(c) : VisualLineEnd(c));
            else
            {
                set_cursorIndex(start ? VisualLineStart(s) : VisualLineEnd(s));
                set_selectIndex(c);
            }
            return true;
        }
        case EditOperation::SelectToVisualLineStart: set_cursorIndex(VisualLineStart(c)); return true;
        case EditOperation::SelectToVisualLineEnd: set_cursorIndex(VisualLineEnd(c)); return true;
        case EditOperation::SelectWordLeft:
            // MoveWordLeft starts from the smaller index, so the anchor is first pulled onto the
            // cursor; with anchor 2 and cursor 10 it would otherwise start at 2. The move also
            // overwrites the anchor, hence the restore from s.
            set_selectIndex(c);
            MoveWordLeft();
            set_selectIndex(s);
            // The cursor stops at the anchor.
            if (s < c)
                set_cursorIndex(std::max(m_CursorIndex, s));
            return true;
        case EditOperation::SelectWordRight:
            set_selectIndex(c);
            MoveWordRight();
            set_selectIndex(s);
            if (c < s)
                set_cursorIndex(std::min(m_CursorIndex, s));
            return true;
        // There is no stop at the anchor here, unlike in SelectWordLeft, so the selection can turn
        // over to the anchor's other side.
        case EditOperation::SelectToPreviousWordEnd: set_cursorIndex(EndOfPreviousWord(c)); return true;
        case EditOperation::SelectToNextWordStart: set_cursorIndex(StartOfNextWord(c)); return true;
        case EditOperation::SelectParagraphBackward:
            if (c <= 1)
            {
                Place(0);
                return true;
            }
            set_cursorIndex(LastLineFeedAtOrBefore(c - 2) + 1);
            // A selection running forward first shrinks to nothing: with anchor 5, cursor 9 and a
            // paragraph start at 3, the cursor stops at 5. The next key finds both ends equal and
            // goes on to 3.
            if (s < c && m_CursorIndex < s)
                set_cursorIndex(s);
            return true;
        case EditOperation::SelectParagraphForward:
            if (c < length)
            {
                set_cursorIndex(IndexOfEndOfLine(c + 1));
                if (c < s && m_CursorIndex > s)
                    set_cursorIndex(s);
            }
            return true;
        case EditOperation::SelectAll:
            set_cursorIndex(0);
            set_selectIndex(length);
            return true;
        case EditOperation::SelectNone: set_selectIndex(c); return true;
        default: return false;
    }
}

// Without a selection the clipboard keeps its content. The ends are sorted first, so cursor 7 and
// anchor 3 copy four units from index 3.
void GUITextEditor::Copy()
{
    if (!get_hasSelection())
        return;
    const int32_t start = std::min(m_CursorIndex, m_SelectIndex);
    GUIUtility::set_systemCopyBuffer(Strings::Substring(get_text(), start, std::max(m_CursorIndex, m_SelectIndex) - start));
}

void GUITextEditor::Paste()
{
    Ref<String> pasted = GUIUtility::get_systemCopyBuffer();
    if (Strings::IsNullOrEmpty(pasted))
        return;
    if (!multiline)
    {
        // The longer line break text has to go first, since the next line turns single line feeds
        // and carriage returns into spaces and could break it up.
        pasted = Strings::Replace(pasted, String::NewFromUTF8(IMGUITexts::kPasteLineBreak), String::NewFromUTF8(IMGUITexts::kPasteLineBreakReplacement));
        pasted = Strings::Replace(Strings::Replace(pasted, char16_t(10), char16_t(32)), char16_t(13), char16_t(32));
    }
    ReplaceSelection(pasted);
}

bool GUITextEditor::ChangeOperation(EditOperation operation)
{
    const int32_t c = m_CursorIndex, length = Length();
    // This range test depends on the declaration order of EditOperation: the delete operations
    // must stay together, from Delete to DeleteLineBack. With a selection, all of them just remove
    // it.
    const bool deletes = operation >= EditOperation::Delete && operation <= EditOperation::DeleteLineBack;
    if (deletes && get_hasSelection())
    {
        DeleteSelection();
        return true;
    }
    switch (operation)
    {
        case EditOperation::Delete:
            if (c < length)
                RemoveRange(c, c + 1);
            return true;
        case EditOperation::Backspace:
            if (c > 0)
            {
                // Both calls use the c taken on entry: with the cursor at 5, unit 4 is removed and
                // the cursor is placed at 4.
                RemoveRange(c - 1, c);
                Place(c - 1);
            }
            return true;
        case EditOperation::DeleteWordBack:
        case EditOperation::DeleteLineBack:
        {
            const int32_t i = operation == EditOperation::DeleteWordBack ? EndOfPreviousWord(c) : LineStart(c);
            if (i != c)
            {
                RemoveRange(i, c);
                Place(i);
            }
            return true;
        }
        case EditOperation::DeleteWordForward:
            if (c < length)
                RemoveRange(c, StartOfNextWord(c));
            return true;
        case EditOperation::Cut:
            // The copy must come first, because DeleteSelection removes the text it reads.
            Copy();
            DeleteSelection();
            return true;
        case EditOperation::Copy: Copy(); return true;
        case EditOperation::Paste: Paste(); return true;
        default: return false;
    }
}

// The groups are tried in order and the first to accept the operation ends the search. The cursor
// is marked for revealing even when nothing changes.
void GUITextEditor::PerformOperation(EditOperation operation)
{
    revealCursor = true;
    if (!MoveOperation(operation) && !SelectOperation(operation))
        ChangeOperation(operation);
}
}
