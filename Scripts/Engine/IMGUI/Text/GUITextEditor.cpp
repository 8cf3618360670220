/*
 * Keeps a cursor index, a selection index and a scroll offset consistent with the text in content
 * while clicks, drags, focus changes and insertions alter them. The clamping setters read the
 * current text, so new text has to be stored before the indices are set. Mouse methods turn a
 * point into an index through the style, then may widen it with the character-class or line-feed
 * searches. A moved cursor raises revealCursor; UpdateScrollOffset later measures the content,
 * scrolls and clears that flag. DrawWithCursor borrows content and style for one draw.
 */
#include "Scripts/Engine/IMGUI/Text/GUITextEditor.h"

#include <algorithm>
#include "Platform/ScriptRuntime/Corlib/Text/Char.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Input/TouchScreenKeyboard.h"
#include "Scripts/Engine/NativeValues/RectOffset.h"

namespace TarvoEngine
{
namespace
{
    constexpr uint16_t kLineFeed = 10;
    constexpr uint16_t kTab = 9;
    constexpr uint16_t kSpace = 32;
    constexpr uint16_t kApostrophe = 39;
    // The character classes of word movement.
    constexpr int32_t kWordClass = 0;
    constexpr int32_t kWhiteSpaceClass = 3;

    // The apostrophe counts as part of a word, so "don't" is one word of five characters.
    bool IsWordCharacter(uint16_t c) { return Char::IsLetterOrDigit(char16_t(c)) || c == kApostrophe; }

    // Sorts a code unit into word (0), white space (3) or everything else (1). Searches compare
    // classes for equality, so "+=" forms a run of its own beside letters.
    int32_t ClassifyChar(uint16_t c)
    {
        if (Char::IsWhiteSpace(char16_t(c)))
            return kWhiteSpaceClass;
        return IsWordCharacter(c) ? kWordClass : 1;
    }

    // Callers dereference the result for its length and characters, so a null text has to become
    // an empty string here.
    Ref<String> TextOrEmpty(const Ref<String>& text) { return text.IsNull() ? String::NewFromUTF8("") : text; }
}

void GUITextEditor::Ctor()
{
    style = GUIStyle::get_none();
    content = New<GUIContent>();
}

Ref<String> GUITextEditor::get_text() { return TextOrEmpty(content->get_text()); }

void GUITextEditor::set_text(const Ref<String>& value)
{
    // Stored first because Clamp takes the length from content. The indices are then written
    // directly, so shortening "hello" to "he" moves a cursor at 4 to 2 without asking for a
    // reveal.
    content->set_text(TextOrEmpty(value));
    m_CursorIndex = Clamp(m_CursorIndex);
    m_SelectIndex = Clamp(m_SelectIndex);
}

void GUITextEditor::set_cursorIndex(int32_t value)
{
    const int32_t old = m_CursorIndex;
    m_CursorIndex = Clamp(value);
    if (m_CursorIndex != old)
        revealCursor = true;
}

void GUITextEditor::set_selectIndex(int32_t value) { m_SelectIndex = Clamp(value); }

void GUITextEditor::set_position(Rect value)
{
    if (Rect::op_Equality(m_Position, value))
        return;
    m_Position = value;
    UpdateScrollOffset();
}

int32_t GUITextEditor::Length() { return get_text()->GetLength(); }

// Does no range check: callers keep index within 0 to Length() - 1.
uint16_t GUITextEditor::CharAt(int32_t index) { return get_text()->GetChars()[index]; }

// Length() itself is a valid result, the position after the last character.
int32_t GUITextEditor::Clamp(int32_t index) { return std::clamp(index, 0, Length()); }

void GUITextEditor::Place(int32_t index)
{
    set_cursorIndex(index);
    set_selectIndex(m_CursorIndex);
}

// Compares the remembered hasFocus with the GUI's keyboard control. The handlers update hasFocus,
// so a gain or loss is handled once however often this is called.
void GUITextEditor::DetectFocusChange()
{
    const bool focused = GUIUtility::get_keyboardControl() == controlID;
    if (hasFocus && !focused)
        OnLostFocus();
    else if (!hasFocus && focused)
        OnFocus();
}

void GUITextEditor::OnFocus()
{
    // A multiline field starts with a collapsed cursor at index 0; a single-line field selects its
    // text, so an insertion replaces it.
    if (multiline)
    {
        set_selectIndex(0);
        set_cursorIndex(0);
    }
    else
        PerformOperation(EditOperation::SelectAll);
    hasFocus = true;
}

void GUITextEditor::OnLostFocus()
{
    hasFocus = false;
    scrollOffset = Vector2(0, 0);
}

int32_t GUITextEditor::LastLineFeedAtOrBefore(int32_t p)
{
    // Starting no higher than the last character lets callers pass Length(); a negative p skips
    // the loop and gives -1.
    for (int32_t i = std::min(p, Length() - 1); i >= 0; --i)
        if (CharAt(i) == kLineFeed)
            return i;
    return -1;
}

// Searches from p - 1 so that a line feed at p still belongs to the line it ends. In "ab\ncd", 4
// finds the feed at 2 and gives 3; 2 finds none, and -1 + 1 gives 0.
int32_t GUITextEditor::LineStart(int32_t p) { return LastLineFeedAtOrBefore(p - 1) + 1; }

int32_t GUITextEditor::IndexOfEndOfLine(int32_t p)
{
    const int32_t length = Length();
    for (int32_t i = std::max(p, 0); i < length; ++i)
        if (CharAt(i) == kLineFeed)
            return i;
    return length;
}

Vector2 GUITextEditor::PixelPosition(int32_t index) { return style->GetCursorPixelPosition(m_Position, content, index); }

int32_t GUITextEditor::IndexAtPixel(Vector2 point) { return style->GetCursorStringIndex(m_Position, content, point); }

// Works on laid-out positions, so it can stop at a wrap, where LineStart looks only for line
// feeds.
int32_t GUITextEditor::VisualLineStart(int32_t p) { return IndexAtPixel(Vector2(0, PixelPosition(p).y)); }

int32_t GUITextEditor::VisualLineEnd(int32_t p)
{
    const Vector2 at = PixelPosition(p);
    return IndexAtPixel(Vector2(at.x + 5000, at.y));
}

// Skips non-word characters first, then the word, so it stops at a word's end: in "ab, cd" from 2
// it passes the comma and space and returns 6.
int32_t GUITextEditor::NextWordBoundary(int32_t p)
{
    const int32_t length = Length();
    while (p < length && !IsWordCharacter(CharAt(p)))
        ++p;
    while (p < length && IsWordCharacter(CharAt(p)))
        ++p;
    return std::min(p, length);
}

// Starts at the character before p and stops at a word's first character. In "ab, cd" from 4, n
// falls from 3 to 1, the word loop runs it to -1, and n + 1 gives 0.
int32_t GUITextEditor::PrevWordBoundary(int32_t p)
{
    int32_t n = std::min(p, Length()) - 1;
    while (n > 0 && !IsWordCharacter(CharAt(n)))
        --n;
    if (n < 0)
        return 0;
    while (n >= 0 && IsWordCharacter(CharAt(n)))
        --n;
    return n + 1;
}

// Returns the first index of the run before p, after passing spaces: in "foo bar" from 4, n drops
// from 3 to 2 and then to 0. A tab or line feed is not passed; its own index is returned.
int32_t GUITextEditor::EndOfPreviousWord(int32_t p)
{
    p = std::min(p, Length());
    if (p <= 0)
        return 0;
    int32_t n = p - 1;
    while (n > 0 && CharAt(n) == kSpace)
        --n;
    const int32_t kind = ClassifyChar(CharAt(n));
    if (kind != kWhiteSpaceClass)
        while (n > 0 && ClassifyChar(CharAt(n - 1)) == kind)
            --n;
    return n;
}

// Leaves the run at p, then skips white space: "foo bar" from 0 goes to 3 and on to 4. A tab or
// line feed at p is a single step.
int32_t GUITextEditor::StartOfNextWord(int32_t p)
{
    const int32_t length = Length();
    if (p >= length)
        return length;
    p = std::max(p, 0);
    const uint16_t first = CharAt(p);
    const int32_t kind = ClassifyChar(first);
    if (kind != kWhiteSpaceClass)
        while (p < length && ClassifyChar(CharAt(p)) == kind)
            ++p;
    else if (first == kTab || first == kLineFeed)
        return p + 1;
    if (p == length)
        return length;
    // White space is skipped only when it begins with a space, so a word directly followed by a
    // line feed stops on that feed.
    if (CharAt(p) == kSpace)
        while (p < length && Char::IsWhiteSpace(char16_t(CharAt(p))))
            ++p;
    return p;
}

// Walks by direction, 1 or -1, until the class changes. Forward gives the index after the run,
// backward its first index: in "foo bar", (1, 1) gives 3 and (5, -1) gives 4. An index outside the
// text comes back unchanged, and the callers' setters clamp it.
int32_t GUITextEditor::EndOfClassification(int32_t p, int32_t direction)
{
    const int32_t length = Length();
    if (p < 0 || p >= length)
        return p;
    const int32_t kind = ClassifyChar(CharAt(p));
    for (;;)
    {
        p += direction;
        if (p < 0)
            return 0;
        if (p >= length)
            return length;
        if (ClassifyChar(CharAt(p)) != kind)
            return direction > 0 ? p : p + 1;
    }
}

// Leaves both indices as they were, so the caller has to set them afterwards. The end is
// exclusive.
void GUITextEditor::RemoveRange(int32_t start, int32_t end)
{
    const Ref<String> text = get_text();
    content->set_text(Strings::Concat(Strings::Substring(text, 0, start), Strings::Substring(text, end)));
}

void GUITextEditor::DeleteSelection()
{
    if (m_CursorIndex == m_SelectIndex)
        return;
    // The cursor may lie on either side of the selection index. With "hello", cursor 4 and
    // selection 1, "ho" remains and both become 1.
    const int32_t start = std::min(m_CursorIndex, m_SelectIndex);
    RemoveRange(start, std::max(m_CursorIndex, m_SelectIndex));
    set_selectIndex(start);
    set_cursorIndex(start);
}

void GUITextEditor::ReplaceSelection(const Ref<String>& replacement)
{
    // Leaves the indices equal, so the cursor alone marks the insertion point.
    DeleteSelection();
    const Ref<String> text = get_text();
    const Ref<String> inserted = TextOrEmpty(replacement);
    content->set_text(Strings::Concat(Strings::Substring(text, 0, m_CursorIndex), inserted, Strings::Substring(text, m_CursorIndex)));
    // Has to follow the text change, since clamping against the shorter old text could stop the
    // cursor too early.
    Place(m_CursorIndex + inserted->GetLength());
}

// Takes one UTF-16 unit, so a character outside the Basic Multilingual Plane needs two calls.
void GUITextEditor::Insert(char16_t character)
{
    const uint16_t unit = uint16_t(character);
    ReplaceSelection(String::NewFromUTF16(&unit, 1));
}

int32_t GUITextEditor::IndexAtPointScrolled(Vector2 point) { return IndexAtPixel(point + scrollOffset); }

void GUITextEditor::MoveCursorToPosition(Vector2 point)
{
    set_selectIndex(IndexAtPointScrolled(point));
    if (!Event::get_current()->get_shift())
        set_cursorIndex(m_SelectIndex);
    // Runs last, so a focus gain found here lets OnFocus replace the indices just set from the
    // click.
    DetectFocusChange();
}

void GUITextEditor::SelectToPosition(Vector2 point)
{
    int32_t p = IndexAtPointScrolled(point);
    if (!mouseDragSelectsWholeWords)
    {
        set_cursorIndex(p);
        return;
    }
    const int32_t length = Length();
    if (dblClickSnap == ClickSnapping::Words)
    {
        // Both ends are set again so that the word first clicked stays selected. In "foo bar" with
        // dblClickInitPos 3, dragging to 5 puts the cursor at 7 and the selection index at 0.
        if (p >= dblClickInitPos)
        {
            if (p >= length)
                p = length - 1;
            set_cursorIndex(EndOfClassification(p, 1));
            set_selectIndex(EndOfClassification(dblClickInitPos - 1, -1));
        }
        else
        {
            set_cursorIndex(EndOfClassification(p, -1));
            set_selectIndex(EndOfClassification(dblClickInitPos, 1));
        }
        return;
    }
    if (p >= dblClickInitPos)
    {
        set_cursorIndex(p < length ? IndexOfEndOfLine(p) : length);
        // After SelectCurrentParagraph the recorded cursor can lie just past a line feed; stepping
        // back 2 reaches the character before that feed. In "ab\ncd\nef" with 6, the search starts
        // at 4, finds the feed at 2 and gives 3.
        set_selectIndex(LastLineFeedAtOrBefore(std::max(0, dblClickInitPos - 2)) + 1);
    }
    else
    {
        set_cursorIndex(p > 0 ? LastLineFeedAtOrBefore(std::max(0, p - 2)) + 1 : 0);
        set_selectIndex(std::max(LastLineFeedAtOrBefore(std::min(dblClickInitPos, length - 1)), 0));
    }
}

void GUITextEditor::SelectCurrentWord()
{
    set_selectIndex(m_CursorIndex);
    const int32_t length = Length();
    if (length == 0)
        return;
    // At the end of the text there is no character to classify, so both indices step back one:
    // "foo" at 3 is searched from 2 and selected as 0 to 3.
    if (m_CursorIndex >= length)
        set_cursorIndex(length - 1);
    if (m_SelectIndex >= length)
        set_selectIndex(length - 1);
    set_cursorIndex(EndOfClassification(m_CursorIndex, 1));
    set_selectIndex(EndOfClassification(m_SelectIndex, -1));
    justSelected = true;
}

// Takes the line feed into the selection: in "ab\ncd" with both indices at 1, the cursor goes to 3
// and the selection index to 0. On the last line the + 1 is clamped away.
void GUITextEditor::SelectCurrentParagraph()
{
    if (m_CursorIndex < Length())
        set_cursorIndex(IndexOfEndOfLine(m_CursorIndex) + 1);
    if (m_SelectIndex != 0)
        set_selectIndex(LastLineFeedAtOrBefore(m_SelectIndex - 1) + 1);
}

// Records the current cursor as the fixed point for SelectToPosition, so the click's selection has
// to be made before this call.
void GUITextEditor::MouseDragSelectsWholeWords(bool on)
{
    mouseDragSelectsWholeWords = on;
    dblClickInitPos = m_CursorIndex;
}

void GUITextEditor::DblClickSnap(ClickSnapping snapping) { dblClickSnap = snapping; }

void GUITextEditor::UpdateScrollOffset()
{
    const float width = m_Position.get_width(), height = m_Position.get_height();
    // Measured in a rectangle at the origin, so the result is relative to the field and comparable
    // with the scroll offset.
    graphicalCursorPos = style->GetCursorPixelPosition(Rect(0, 0, width, height), content, m_CursorIndex);
    const Ref<RectOffset> padding = style->get_padding();
    const Rect inner = padding->Remove(m_Position);
    const float left = float(padding->get_left()), top = float(padding->get_top()), bottom = float(padding->get_bottom());
    const float contentWidth = style->CalcSize(content).x;
    const float contentHeight = style->CalcHeight(content, width);
    const float lineHeight = style->get_lineHeight();
    if (contentWidth < width)
        scrollOffset.x = 0;
    else if (revealCursor)
    {
        // Scrolls just far enough to show the cursor: with inner width 90, offset 0 and the cursor
        // at 200, 201 > 90 and the offset becomes 110.
        if (graphicalCursorPos.x + 1 > scrollOffset.x + inner.get_width())
            scrollOffset.x = graphicalCursorPos.x - inner.get_width();
        if (graphicalCursorPos.x < scrollOffset.x + left)
            scrollOffset.x = graphicalCursorPos.x - left;
    }
    if (contentHeight < inner.get_height())
        scrollOffset.y = 0;
    else if (revealCursor)
    {
        if (graphicalCursorPos.y + lineHeight > scrollOffset.y + inner.get_height() + top)
            scrollOffset.y = graphicalCursorPos.y - inner.get_height() - top + lineHeight;
        if (graphicalCursorPos.y < scrollOffset.y + top)
            scrollOffset.y = graphicalCursorPos.y - top;
    }
    // Pulls the offset back when shortened text would leave blank space below it. With content
    // height 100, inner height 60, offset 70 and paddings of 2, 60 > 30 gives 36. Content barely
    // taller than the field can give a negative value, which the next line raises to 0.
    if (scrollOffset.y > 0 && inner.get_height() > contentHeight - scrollOffset.y)
        scrollOffset.y = contentHeight - inner.get_height() - top - bottom;
    scrollOffset.y = std::max(scrollOffset.y, 0.0f);
    revealCursor = false;
}

void GUITextEditor::UpdateScrollOffsetIfNeeded(const Ref<Event>& event)
{
    const EventType type = event->get_type();
    // Skipped events leave a pending revealCursor for a later update.
    if (type != EventType::Repaint && type != EventType::Layout)
        UpdateScrollOffset();
}

void GUITextEditor::DrawWithCursor(const Ref<String>& newText)
{
    const Ref<String> kept = content->get_text();
    const Ref<String> drawn = TextOrEmpty(newText);
    int32_t cursorPos = m_CursorIndex;
    const Ref<String> composition = Input::get_compositionString();
    const bool composing = !Strings::IsNullOrEmpty(composition);
    // The composition is drawn in the text without being stored. With "abcd", both indices 2 and
    // composition "xy", "abxycd" is drawn and cursorPos is 4.
    if (composing)
    {
        // The passed text can be shorter than the edited one, so the indices are limited before
        // they cut it.
        const int32_t before = std::min(m_CursorIndex, drawn->GetLength());
        const int32_t after = std::min(m_SelectIndex, drawn->GetLength());
        content->set_text(Strings::Concat(Strings::Substring(drawn, 0, before), composition, Strings::Substring(drawn, after)));
        cursorPos += composition->GetLength();
    }
    else
        content->set_text(drawn);
    const float width = m_Position.get_width(), height = m_Position.get_height();
    graphicalCursorPos = style->GetCursorPixelPosition(Rect(0, 0, width, height), content, cursorPos);
    const Vector2 contentOffset = style->get_contentOffset();
    // Other controls can use the same style object, so its offset is changed only around the draw.
    style->set_contentOffset(contentOffset - scrollOffset);
    style->set_Internal_clipOffset(scrollOffset);
    Input::set_compositionCursorPos(graphicalCursorPos + Vector2(m_Position.get_x(), m_Position.get_y() + style->get_lineHeight()) - scrollOffset);
    if (composing)
        style->DrawWithTextSelection(m_Position, content, controlID, m_CursorIndex, m_CursorIndex + composition->GetLength(), true);
    else
        style->DrawWithTextSelection(m_Position, content, controlID, m_CursorIndex, m_SelectIndex);
    style->set_contentOffset(contentOffset);
    style->set_Internal_clipOffset(Vector2(0, 0));
    // Written straight to content, so the indices are not clamped against the drawn text.
    content->set_text(kept);
}
}

// PerformOperation is not in this list; registered methods such as HandleKeyEvent and OnFocus call
// it.
void RegisterGUITextEditorScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<ClickSnapping>("TarvoEngine", "ClickSnapping").Value("Words", ClickSnapping::Words).Value("Paragraphs", ClickSnapping::Paragraphs);
    r.Class<GUITextEditor>("TarvoEngine", "GUITextEditor")
        .TARVO_FIELD(GUITextEditor, keyboardOnScreen, kFieldPublic)
        .TARVO_FIELD(GUITextEditor, controlID, kFieldPublic)
        .TARVO_FIELD(GUITextEditor, style, kFieldPublic)
        .TARVO_FIELD(GUITextEditor, multiline, kFieldPublic)
        .TARVO_FIELD(GUITextEditor, hasFocus, kFieldPublic)
        .TARVO_FIELD(GUITextEditor, scrollOffset, kFieldPublic)
        .TARVO_FIELD(GUITextEditor, content, kFieldPublic)
        .TARVO_FIELD(GUITextEditor, m_Position, kFieldPrivate)
        .TARVO_FIELD(GUITextEditor, m_CursorIndex, kFieldPrivate)
        .TARVO_FIELD(GUITextEditor, m_SelectIndex, kFieldPrivate)
        .TARVO_FIELD(GUITextEditor, revealCursor, kFieldPrivate)
        .TARVO_FIELD(GUITextEditor, graphicalCursorPos, kFieldPublic)
        .TARVO_FIELD(GUITextEditor, graphicalSelectCursorPos, kFieldPublic)
        .TARVO_FIELD(GUITextEditor, mouseDragSelectsWholeWords, kFieldPrivate)
        .TARVO_FIELD(GUITextEditor, dblClickInitPos, kFieldPrivate)
        .TARVO_FIELD(GUITextEditor, dblClickSnap, kFieldPrivate)
        .TARVO_FIELD(GUITextEditor, justSelected, kFieldPrivate)
        .Method<static_cast<void (GUITextEditor::*)()>(&GUITextEditor::Ctor)>(".ctor")
        .TARVO_METHOD(GUITextEditor, get_text)
        .TARVO_METHOD(GUITextEditor, set_text)
        .TARVO_METHOD(GUITextEditor, get_cursorIndex)
        .TARVO_METHOD(GUITextEditor, set_cursorIndex)
        .TARVO_METHOD(GUITextEditor, get_selectIndex)
        .TARVO_METHOD(GUITextEditor, set_selectIndex)
        .TARVO_METHOD(GUITextEditor, get_position)
        .TARVO_METHOD(GUITextEditor, set_position)
        .TARVO_METHOD(GUITextEditor, get_hasSelection)
        .TARVO_METHOD(GUITextEditor, DetectFocusChange)
        .TARVO_METHOD(GUITextEditor, OnFocus)
        .TARVO_METHOD(GUITextEditor, OnLostFocus)
        .TARVO_METHOD(GUITextEditor, Insert)
        .TARVO_METHOD(GUITextEditor, ReplaceSelection)
        .TARVO_METHOD(GUITextEditor, DeleteSelection)
        .TARVO_METHOD(GUITextEditor, MoveCursorToPosition)
        .TARVO_METHOD(GUITextEditor, SelectToPosition)
        .TARVO_METHOD(GUITextEditor, SelectCurrentWord)
        .TARVO_METHOD(GUITextEditor, SelectCurrentParagraph)
        .TARVO_METHOD(GUITextEditor, MouseDragSelectsWholeWords)
        .TARVO_METHOD(GUITextEditor, DblClickSnap)
        .TARVO_METHOD(GUITextEditor, UpdateScrollOffset)
        .TARVO_METHOD(GUITextEditor, UpdateScrollOffsetIfNeeded)
        .TARVO_METHOD(GUITextEditor, DrawWithCursor)
        .TARVO_METHOD(GUITextEditor, HandleKeyEvent);
}
