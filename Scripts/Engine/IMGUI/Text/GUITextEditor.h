#pragma once
// "TarvoEngine.GUITextEditor": the editing state behind one text field,
// kept per control id in the GUI state cache. It holds the text in a
// content of its own, the cursor and selection indices (UTF-16 code units,
// always clamped to the text), the scroll offset that keeps the cursor in
// view and the snapping of double- and triple-click drags; it performs the
// edit operations, mouse selection and drawing with cursor, selection and
// input-method composition. Its key map is in GUITextEditorKeys.cpp.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"

class String;
class ScriptRegistration;

namespace TarvoEngine
{
    class Event;
    class GUIContent;
    class GUIStyle;
    class TouchScreenKeyboard;

    enum class ClickSnapping : uint8_t
    {
        Words = 0,
        Paragraphs = 1
    };

    // 8, 9, 24 and 25 have no operation.
    enum class EditOperation : int32_t
    {
        MoveLeft = 0,
        MoveRight = 1,
        MoveUp = 2,
        MoveDown = 3,
        MoveLineStart = 4,
        MoveLineEnd = 5,
        MoveTextStart = 6,
        MoveTextEnd = 7,
        MoveVisualLineStart = 10,
        MoveVisualLineEnd = 11,
        MoveWordLeft = 12,
        MoveWordRight = 13,
        MoveParagraphForward = 14,
        MoveParagraphBackward = 15,
        MoveToNextWordStart = 16,
        MoveToPreviousWordEnd = 17,
        SelectLeft = 18,
        SelectRight = 19,
        SelectUp = 20,
        SelectDown = 21,
        SelectTextStart = 22,
        SelectTextEnd = 23,
        ExtendToVisualLineStart = 26,
        ExtendToVisualLineEnd = 27,
        SelectToVisualLineStart = 28,
        SelectToVisualLineEnd = 29,
        SelectWordLeft = 30,
        SelectWordRight = 31,
        SelectToPreviousWordEnd = 32,
        SelectToNextWordStart = 33,
        SelectParagraphBackward = 34,
        SelectParagraphForward = 35,
        Delete = 36,
        Backspace = 37,
        DeleteWordBack = 38,
        DeleteWordForward = 39,
        DeleteLineBack = 40,
        Cut = 41,
        Copy = 42,
        Paste = 43,
        SelectAll = 44,
        SelectNone = 45
    };

    class GUITextEditor : public ScriptObject
    {
        TARVO_CLASS_NAMED(GUITextEditor, ScriptObject, "GUITextEditor", "TarvoEngine", kEngineImage)
    public:
        // The empty style and a new empty content.
        void Ctor();

        Ref<String> get_text();
        // Both indices are clamped to the new text.
        void set_text(const Ref<String>& value);
        int32_t get_cursorIndex() { return m_CursorIndex; }
        // Clamped; a change asks the next scroll update to reveal the cursor.
        void set_cursorIndex(int32_t value);
        int32_t get_selectIndex() { return m_SelectIndex; }
        void set_selectIndex(int32_t value);
        Rect get_position() { return m_Position; }
        // A new rectangle updates the scroll offset.
        void set_position(Rect value);
        bool get_hasSelection() { return m_CursorIndex != m_SelectIndex; }

        void DetectFocusChange();
        void OnFocus();
        void OnLostFocus();

        // Sets revealCursor and performs the operation; an unknown value
        // does nothing.
        void PerformOperation(EditOperation operation);
        void Insert(char16_t character);
        void ReplaceSelection(const Ref<String>& replacement);
        void DeleteSelection();

        // Points are in the field's coordinates.
        void MoveCursorToPosition(Vector2 point);
        void SelectToPosition(Vector2 point);
        void SelectCurrentWord();
        void SelectCurrentParagraph();
        void MouseDragSelectsWholeWords(bool on);
        void DblClickSnap(ClickSnapping snapping);

        void UpdateScrollOffset();
        // Every event but Repaint and Layout.
        void UpdateScrollOffsetIfNeeded(const Ref<Event>& event);
        void DrawWithCursor(const Ref<String>& newText);

        // The key map's operation for a key event; false for an unmapped
        // key. The event's modifiers are as they were afterwards.
        bool HandleKeyEvent(const Ref<Event>& event);

        // The searches the operations use.
        int32_t LineStart(int32_t p);
        int32_t IndexOfEndOfLine(int32_t p);
        int32_t VisualLineStart(int32_t p);
        int32_t VisualLineEnd(int32_t p);
        int32_t NextWordBoundary(int32_t p);
        int32_t PrevWordBoundary(int32_t p);
        int32_t EndOfPreviousWord(int32_t p);
        int32_t StartOfNextWord(int32_t p);
        int32_t EndOfClassification(int32_t p, int32_t direction);

        Ref<TouchScreenKeyboard> keyboardOnScreen;
        int32_t controlID = 0;
        Ref<GUIStyle> style;
        bool multiline = false;
        bool hasFocus = false;
        Vector2 scrollOffset;
        Ref<GUIContent> content;
        Rect m_Position;
        int32_t m_CursorIndex = 0;
        int32_t m_SelectIndex = 0;
        bool revealCursor = false;
        Vector2 graphicalCursorPos;
        Vector2 graphicalSelectCursorPos;
        bool mouseDragSelectsWholeWords = false;
        int32_t dblClickInitPos = 0;
        ClickSnapping dblClickSnap = ClickSnapping::Words;
        bool justSelected = false;

    private:
        int32_t Length();
        uint16_t CharAt(int32_t index);
        int32_t Clamp(int32_t index);
        void Place(int32_t index);
        // The index of the last line feed at or before p; -1 when none.
        int32_t LastLineFeedAtOrBefore(int32_t p);
        Vector2 PixelPosition(int32_t index);
        int32_t IndexAtPixel(Vector2 point);
        // The index under a point of the field, its scroll added.
        int32_t IndexAtPointScrolled(Vector2 point);
        void UpdateGraphicalPositions();
        void RemoveRange(int32_t start, int32_t end);
        // The three groups of operations; false when the value is not theirs.
        bool MoveOperation(EditOperation operation);
        bool SelectOperation(EditOperation operation);
        bool ChangeOperation(EditOperation operation);
        void MoveLeft();
        void MoveRight();
        void MoveWordLeft();
        void MoveWordRight();
        void Copy();
        void Paste();
    };
}

void RegisterGUITextEditorScriptClasses(ScriptRegistration& r);
