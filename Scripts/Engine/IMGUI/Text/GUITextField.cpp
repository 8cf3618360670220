// GUI text fields: the caller's content carries the text in and out, the
// field's editor (kept per control id) the cursor, selection, scroll and
// on-screen keyboard between events. With an on-screen keyboard a tap opens
// it and each repaint shows what was typed there; elsewhere the field takes
// the mouse and key events itself.
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/IMGUITexts.h"
#include "Scripts/Engine/IMGUI/Skin/GUISettings.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/IMGUI/Text/GUITextEditor.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Input/TouchScreenKeyboard.h"
#include "Scripts/Engine/Text/Font.h"

namespace TarvoEngine
{
namespace
{
    constexpr char16_t kLineFeed = 10;
    constexpr char16_t kTab = 9;

    // A negative maxLength means no limit, while 0 empties the text. With a limit of 4, "abcdef"
    // becomes "abcd". Null or short enough text is left untouched, so the content is written to
    // only when something is cut.
    void CutToMaxLength(const Ref<GUIContent>& content, int32_t maxLength)
    {
        const Ref<String> text = content->get_text();
        if (maxLength >= 0 && !text.IsNull() && text->GetLength() > maxLength)
            content->set_text(Strings::Substring(text, 0, maxLength));
    }

    // The editor is looked up by its type and the control id, so a field must keep its id from
    // event to event to keep its cursor and selection.
    Ref<GUITextEditor> EditorOf(int32_t id)
    {
        return As<GUITextEditor>(GUIUtility::GetStateObject(Type::Of(GUITextEditor::StaticClass()), id));
    }

    // The style's font, else the skin's, else the default font drawing uses
    // (the native style falls back to it when both are missing).
    Ref<Font> FontForTyping(const Ref<GUIStyle>& style)
    {
        if (Ref<Font> font = style->get_font(); !Object::op_Equality(font, nullptr))
            return font;
        if (Ref<Font> font = GUI::get_skin()->get_font(); !Object::op_Equality(font, nullptr))
            return font;
        return GUIStyle::GetDefaultFont();
    }

    // Acts on two kinds of event, a repaint and a press inside the field; the rest pass through
    // unused. A null secureText means a plain field, anything else a password field.
    void HandleTouch(Rect position, int32_t id, const Ref<GUIContent>& content, bool multiline, int32_t maxLength, const Ref<GUIStyle>& style,
        const Ref<String>& secureText, char16_t maskChar, const Ref<GUITextEditor>& editor)
    {
        const Ref<Event> current = Event::get_current();
        const EventType type = current->get_type();
        if (type == EventType::Repaint)
        {
            if (!editor->keyboardOnScreen.IsNull())
            {
                content->set_text(editor->keyboardOnScreen->get_text());
                CutToMaxLength(content, maxLength);
                // The content follows the keyboard on each repaint, but GUI's changed flag is
                // raised only once, when typing is done. Dropping the keyboard here stops later
                // repaints from overwriting the content with its text.
                if (editor->keyboardOnScreen->get_done())
                {
                    editor->keyboardOnScreen = Ref<TouchScreenKeyboard>();
                    GUI::set_changed(true);
                }
            }
            // The mask is there just for the drawing. The real text is put back before returning,
            // otherwise the caller would receive mask characters as the new value.
            const Ref<String> kept = content->get_text();
            if (!secureText.IsNull())
                content->set_text(GUI::MaskedPasswordText(kept, maskChar));
            style->Draw(position, content, id, false);
            content->set_text(kept);
            return;
        }
        if (type != EventType::MouseDown || !position.Contains(current->get_mousePosition()))
            return;
        GUIUtility::set_hotControl(id);
        // One field at a time owns the on-screen keyboard, and -1 stands for none. When field 12
        // is tapped after field 7, the editor of 7 loses its keyboard, so its repaints no longer
        // copy the text typed for 12.
        if (GUI::s_HotTextField != -1 && GUI::s_HotTextField != id)
            EditorOf(GUI::s_HotTextField)->keyboardOnScreen = Ref<TouchScreenKeyboard>();
        GUI::s_HotTextField = id;
        if (GUIUtility::get_keyboardControl() != id)
            GUIUtility::set_keyboardControl(id);
        const bool secure = !secureText.IsNull();
        // A password is opened from secureText because the content may hold the mask at this
        // point: MaskedPasswordText also masks on MouseDown.
        editor->keyboardOnScreen =
            TouchScreenKeyboard::Open(secure ? secureText : content->get_text(), TouchScreenKeyboardType::Default, true, multiline, secure);
        current->Use();
    }

    // Taking the hot control sends the following drag and release to this field even when the
    // pointer has left it, as HandleDesktop checks the control and not the rectangle for those.
    void MouseDownInField(const Ref<GUITextEditor>& editor, int32_t id, const Ref<Event>& current)
    {
        GUIUtility::set_hotControl(id);
        GUIUtility::set_keyboardControl(id);
        editor->hasFocus = true;
        editor->MoveCursorToPosition(current->get_mousePosition());
        const Ref<GUISettings> settings = GUI::get_skin()->get_settings();
        const int32_t clicks = current->get_clickCount();
        // The click counts are compared exactly, so a fourth click in a row just places the
        // cursor. Whole-word dragging stays on until the mouse button is released.
        if (clicks == 2 && settings->get_doubleClickSelectsWord())
        {
            editor->SelectCurrentWord();
            editor->DblClickSnap(ClickSnapping::Words);
            editor->MouseDragSelectsWholeWords(true);
        }
        if (clicks == 3 && settings->get_tripleClickSelectsLine())
        {
            editor->SelectCurrentParagraph();
            editor->MouseDragSelectsWholeWords(true);
            editor->DblClickSnap(ClickSnapping::Paragraphs);
        }
        current->Use();
    }

    // False when the key leaves the field at once (no focus, a tab, a
    // single-line Enter without Alt).
    bool KeyDownInField(const Ref<GUITextEditor>& editor, int32_t id, const Ref<GUIContent>& content, bool multiline, const Ref<GUIStyle>& style,
        const Ref<Event>& current, bool& changed)
    {
        if (GUIUtility::get_keyboardControl() != id)
            return false;
        // A key the editor handles itself counts as a change without comparing the text before and
        // after.
        if (editor->HandleKeyEvent(current))
        {
            current->Use();
            content->set_text(editor->get_text());
            changed = true;
            return true;
        }
        const char16_t c = current->get_character();
        // The tab is looked for both as a key code and as a character, since an event may carry
        // just one of them. The event stays unused, so other code can still act on it.
        if (int32_t(current->get_keyCode()) == kTab || c == kTab)
            return false;
        // In a single-line field, Alt with Enter goes on and inserts a line feed; plain Enter is
        // left for others to handle.
        if (!multiline && c == kLineFeed && !current->get_alt())
            return false;
        const Ref<Font> font = FontForTyping(style);
        // A line feed needs no glyph, so the font is not asked about it. Other characters must
        // exist in the font; without one they are dropped and the event stays unused.
        if (c == kLineFeed || (!Object::op_Equality(font, nullptr) && font->HasCharacter(c)))
        {
            editor->Insert(c);
            changed = true;
        }
        else if (c == 0)
        {
            // Events without a character also arrive while an input method is composing. The
            // selection then gives way to the composition, and the event is used up in either
            // case.
            if (!Strings::IsNullOrEmpty(Input::get_compositionString()))
            {
                editor->ReplaceSelection(String::NewFromUTF8(IMGUITexts::kNoContentText));
                changed = true;
            }
            current->Use();
        }
        return true;
    }

    // KeyDownInField reports edits through the changed flag, and the code after the switch passes
    // them on to the caller. When it returns false, that ending is skipped altogether.
    void HandleDesktop(Rect position, int32_t id, const Ref<GUIContent>& content, bool multiline, int32_t maxLength, const Ref<GUIStyle>& style,
        const Ref<GUITextEditor>& editor)
    {
        const Ref<Event> current = Event::get_current();
        bool changed = false;
        switch (current->get_type())
        {
            case EventType::MouseDown:
                if (position.Contains(current->get_mousePosition()))
                    MouseDownInField(editor, id, current);
                break;
            case EventType::MouseUp:
                if (GUIUtility::get_hotControl() == id)
                {
                    editor->MouseDragSelectsWholeWords(false);
                    GUIUtility::set_hotControl(0);
                    current->Use();
                }
                break;
            case EventType::MouseDrag:
                if (GUIUtility::get_hotControl() == id)
                {
                    if (current->get_shift())
                        editor->MoveCursorToPosition(current->get_mousePosition());
                    else
                        editor->SelectToPosition(current->get_mousePosition());
                    current->Use();
                }
                break;
            case EventType::KeyDown:
                if (!KeyDownInField(editor, id, content, multiline, style, current, changed))
                    return;
                break;
            case EventType::Repaint:
                if (GUIUtility::get_keyboardControl() == id)
                    editor->DrawWithCursor(content->get_text());
                else
                    style->Draw(position, content, id, false);
                break;
            default: break;
        }
        // Checked after the switch, so a press that has just given this field the keyboard counts
        // within the same event.
        if (GUIUtility::get_keyboardControl() == id)
            GUIUtility::set_textFieldInput(true);
        if (!changed)
            return;
        GUI::set_changed(true);
        // The cut applies to the content and not to the editor. With a limit of 4, a fifth
        // character stays in the editor until the next DoTextField call loads the shortened text
        // back.
        content->set_text(editor->get_text());
        CutToMaxLength(content, maxLength);
        current->Use();
    }
}

// The editor's text, position, style and mode are loaded again from the arguments on each event,
// before any input is handled, so the caller's values win over what the editor held. The mask
// arguments matter just to the touch path.
void GUI::DoTextField(Rect position, int32_t id, const Ref<GUIContent>& content, bool multiline, int32_t maxLength, const Ref<GUIStyle>& style,
    const Ref<String>& secureText, char16_t maskChar)
{
    GUIUtility::CheckOnGUI();
    CutToMaxLength(content, maxLength);
    const Ref<GUITextEditor> editor = EditorOf(id);
    editor->set_text(content->get_text());
    editor->set_position(position);
    editor->style = style;
    editor->multiline = multiline;
    editor->controlID = id;
    editor->DetectFocusChange();
    if (TouchScreenKeyboard::get_isSupported())
        HandleTouch(position, id, content, multiline, maxLength, style, secureText, maskChar, editor);
    else
        HandleDesktop(position, id, content, multiline, maxLength, style, editor);
    // Runs last so that scrolling sees the cursor where this event left it.
    editor->UpdateScrollOffsetIfNeeded(Event::get_current());
}

// Events other than a repaint or a press get the real password back, so that editing works on it.
// For the two masked events, password must not be null.
Ref<String> GUI::MaskedPasswordText(const Ref<String>& password, char16_t maskChar)
{
    const EventType type = Event::get_current()->get_type();
    if (type != EventType::Repaint && type != EventType::MouseDown)
        return password;
    const Ref<String> start = String::NewFromUTF8(IMGUITexts::kNoContentText);
    const int32_t length = password->GetLength();
    std::vector<uint16_t> units(start->GetChars(), start->GetChars() + start->GetLength());
    // Pads to the password's length in UTF-16 units, so six units give six and an index into one
    // text also fits the other. A character stored as a surrogate pair counts as two.
    while (int32_t(units.size()) < length)
        units.push_back(uint16_t(maskChar));
    return String::NewFromUTF16(units.data(), units.size());
}
}
