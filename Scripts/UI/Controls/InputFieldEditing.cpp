// The input field's editing: starting and ending an edit, mirroring the
// on-screen keyboard, and the in-place key handling with deletion,
// clipboard and select-all.
#include <algorithm>
#include "Scripts/Engine/Application/Application.h"
#include "Scripts/Engine/Application/SystemInfo.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/Text/Font.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/UI/Controls/InputField.h"
#include "Scripts/UI/Controls/InputFieldText.h"
#include "Scripts/UI/Events/EventSystem.h"
#include "Scripts/UI/Events/InputSource.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;
    using namespace InputFieldText;

    namespace
    {
        // These are bits of the event's modifiers and they combine, so Shift with Control arrives
        // as 3; test them with a mask and not by equality.
        constexpr int32_t kShiftBit = 1;
        constexpr int32_t kControlBit = 2;
        constexpr int32_t kAltBit = 4;
        constexpr int32_t kCommandBit = 8;
        constexpr int32_t kMacFamily = 1;
        // The platform whose selection does not start an edit.
        constexpr int32_t kNoActivateOnSelectPlatform = 31;
        // Both the key handling and the keyboard polling turn this character into a line feed.
        constexpr char16_t kEndOfText = 3;

        // Decides whether a typed character may go into the text. 127 is refused before the font
        // is asked, while tab and line feed pass without a glyph, since a font need not have one
        // for them. With no font, no other character passes.
        bool CanShowCharacter(const Ref<TE::Font>& font, char16_t c)
        {
            if (c == 127)
                return false;
            if (c == u'\t' || c == u'\n')
                return true;
            return font != nullptr && font->HasCharacter(c);
        }
    }

    // Only requests an edit: the flag is picked up by the next LateUpdate, which calls
    // BeginEditing. Without a text component with a font, or on an inactive or non-interactable
    // field, no request is left behind.
    void InputField::ActivateInputField()
    {
        if (m_TextComponent == nullptr || m_TextComponent->get_font() == nullptr || !IsActive() || !IsInteractable())
            return;
        // During an edit whose keyboard has gone inactive, the keyboard is brought back with the
        // field's text. The request set below is then merely cleared by LateUpdate, because
        // m_IsEditing is already true.
        if (m_IsEditing && !m_Keyboard.IsNull() && !m_Keyboard->get_active())
        {
            m_Keyboard->set_active(true);
            m_Keyboard->set_text(m_Text);
        }
        m_ActivatePending = true;
    }

    // Starts the edit either through the on-screen keyboard or in place with input method
    // composition switched on. Without a current event system nothing changes, and the request
    // that led here is already spent.
    void InputField::BeginEditing()
    {
        Ref<EventSystem> system = EventSystem::get_current();
        if (system == nullptr)
            return;
        // Where selecting runs OnSelect, activation is requested again; m_IsEditing is set by the
        // time LateUpdate sees that request, so no second edit begins.
        if (!TE::Object::op_Equality(system->get_currentSelected(), get_gameObject()))
            system->SetSelected(get_gameObject());
        if (TE::TouchScreenKeyboard::get_isSupported())
        {
            Ref<InputSource> input = CurrentInput();
            if (input != nullptr && input->get_touchSupported())
                TE::TouchScreenKeyboard::set_hideInput(get_shouldHideMobileInput());
            const bool password = m_InputType == InputType::Password;
            m_Keyboard = TE::TouchScreenKeyboard::Open(m_Text, TE::TouchScreenKeyboardType(m_KeyboardType), !password && m_InputType == InputType::AutoCorrect,
                get_multiLine(), password, false, String::NewFromUTF8(""));
            MoveTextEnd(false);
        }
        else
        {
            if (Ref<InputSource> input = CurrentInput(); input != nullptr)
                input->set_imeCompositionMode(TE::IMECompositionMode::On);
            OnFocus();
        }
        // Set before the calls below: ResetCaretBlink returns at once outside an edit, and
        // UpdateLabel would reset the visible window to the whole text.
        m_IsEditing = true;
        // DeactivateInputField puts this copy back after a cancel, so it is taken before any key
        // can alter the text, and the cancel flag of the previous edit is cleared along with it.
        m_TextBeforeEdit = m_Text;
        m_WasCanceled = false;
        ResetCaretBlink();
        UpdateLabel();
    }

    // Ends the edit for every route: a finishing key, deselection, a closed keyboard or the field
    // being disabled. A second call returns at once, so the end is not reported again when a
    // deselection follows a finishing key.
    void InputField::DeactivateInputField()
    {
        if (!m_IsEditing)
            return;
        m_FocusTransitionDone = false;
        // Cleared before the text is restored and the end is sent, so handlers run by those steps
        // already see a field that is not editing and cannot end the edit twice.
        m_IsEditing = false;
        if (m_Placeholder != nullptr)
            m_Placeholder->set_enabled(Length(m_Text) == 0);
        if (m_TextComponent != nullptr && IsInteractable())
        {
            // The old text goes back before SendEndEdit, so the end carries the restored value:
            // abc changed to x and then canceled gives a change to abc, then an end with abc.
            if (m_WasCanceled)
                set_text(m_TextBeforeEdit);
            if (!m_Keyboard.IsNull())
            {
                m_Keyboard->set_active(false);
                m_Keyboard = Ref<TE::TouchScreenKeyboard>();
            }
            m_CaretPosition = m_CaretSelectPosition = 0;
            SendEndEdit();
            if (Ref<InputSource> input = CurrentInput(); input != nullptr)
                input->set_imeCompositionMode(TE::IMECompositionMode::Auto);
        }
        // The rebuild queued here finds m_IsEditing false and fills an empty mesh, which takes the
        // caret or the selection off the screen.
        MarkCaretDirty();
    }

    // Starts a requested edit, and during an on-screen keyboard edit mirrors the keyboard on each
    // call. In-place edits stop at the EditsInPlace check, as their keys come through
    // OnUpdateSelected.
    void InputField::LateUpdate()
    {
        if (m_ActivatePending)
        {
            m_ActivatePending = false;
            if (!m_IsEditing)
            {
                BeginEditing();
                return;
            }
        }
        if (EditsInPlace() || !m_IsEditing)
            return;
        SyncCaretTransform();
        if (m_Keyboard.IsNull() || m_Keyboard->get_done())
        {
            // The closed keyboard's last text is taken over first. If the keyboard was canceled,
            // the flag makes the OnDeselect below replace that text with the one from before the
            // edit.
            if (!m_Keyboard.IsNull())
            {
                if (!m_ReadOnly)
                    set_text(m_Keyboard->get_text());
                if (m_Keyboard->get_wasCanceled())
                    m_WasCanceled = true;
            }
            OnDeselect(Ref<BaseEventInfo>());
            return;
        }
        PollKeyboard();
    }

    // Compares the keyboard's text with the field's and, when they differ, rebuilds the field's
    // text character by character. A read-only field pushes its own text back to the keyboard
    // instead.
    void InputField::PollKeyboard()
    {
        const Ref<String> typed = m_Keyboard->get_text();
        if (SameText(typed, m_Text))
        {
            if (TE::TouchScreenKeyboard::get_canGetSelection())
                CaretFromKeyboard();
        }
        else if (m_ReadOnly)
            m_Keyboard->set_text(m_Text);
        else
        {
            // Starting from empty lets ValidatedCharacter judge each character against the text
            // accepted so far; a result of 0 drops the character.
            m_Text = String::NewFromUTF8("");
            for (char16_t c : Units(typed))
            {
                if (c == u'\r' || c == kEndOfText)
                    c = u'\n';
                c = ValidatedCharacter(m_Text, Length(m_Text), c);
                // In a submit field a line feed ends the edit: of abc, line feed, d, the field
                // keeps abc and never reaches d. The keyboard gets the accepted text first,
                // because ending the edit releases m_Keyboard.
                if (m_LineType == LineType::MultiLineSubmit && c == u'\n')
                {
                    m_Keyboard->set_text(m_Text);
                    OnDeselect(Ref<BaseEventInfo>());
                    return;
                }
                if (c != 0)
                    m_Text = Make(Units(m_Text) + c);
            }
            // With a limit of 3, abcde is cut to abc; a limit of 0 or less means no limit.
            if (m_CharacterLimit > 0 && Length(m_Text) > m_CharacterLimit)
                m_Text = Make(Units(m_Text).substr(0, size_t(m_CharacterLimit)));
            if (TE::TouchScreenKeyboard::get_canGetSelection())
                CaretFromKeyboard();
            else
                m_CaretPosition = m_CaretSelectPosition = Length(m_Text);
            // Validation or the limit may have altered the text. The keyboard has to receive the
            // result, or the next poll would find a difference again and raise another change.
            if (!SameText(m_Text, typed))
                m_Keyboard->set_text(m_Text);
            SendValueChanged();
            UpdateLabel();
        }
        if (m_Keyboard->get_done())
        {
            if (m_Keyboard->get_wasCanceled())
                m_WasCanceled = true;
            OnDeselect(Ref<BaseEventInfo>());
        }
    }

    // Turns the keyboard's start and length into a caret and a selection end: start 2 with length
    // 3 gives 2 and 5. When neither moves it returns early, so repeated polls do not keep
    // restarting the blink.
    void InputField::CaretFromKeyboard()
    {
        const TE::RangeInt range = m_Keyboard->get_selectionRange();
        bool changed = false;
        if (CaretPositionInternal() != range.start)
        {
            SetCaretPositionInternal(range.start);
            changed = true;
        }
        if (CaretSelectPositionInternal() != range.start + range.length)
        {
            SetCaretSelectPositionInternal(range.start + range.length);
            changed = true;
        }
        if (!changed)
            return;
        m_BlinkStartTime = TE::Time::get_unscaledTime();
        UpdateLabel();
    }

    void InputField::OnSelect(const Ref<BaseEventInfo>& eventInfo)
    {
        Selectable::OnSelect(eventInfo);
        if (TE::Application::get_platform() != kNoActivateOnSelectPlatform)
            ActivateInputField();
    }

    void InputField::OnDeselect(const Ref<BaseEventInfo>& eventInfo)
    {
        DeactivateInputField();
        Selectable::OnDeselect(eventInfo);
    }

    void InputField::OnPointerClick(const Ref<PointerEventInfo>& eventInfo)
    {
        if (eventInfo->button == PointerButton::Left)
            ActivateInputField();
    }

    void InputField::OnSubmit(const Ref<BaseEventInfo>&)
    {
        if (IsActive() && IsInteractable() && !m_IsEditing)
            m_ActivatePending = true;
    }

    // Pops the queued events into one reused buffer and refreshes the label once after the loop.
    // The event passed in is used whenever an edit was running on entry, even if no key arrived.
    void InputField::OnUpdateSelected(const Ref<BaseEventInfo>& eventInfo)
    {
        if (!m_IsEditing)
            return;
        bool consumed = false;
        while (TE::Event::PopEvent(m_EventBuffer))
        {
            if (m_EventBuffer->get_rawType() == TE::EventType::KeyDown)
            {
                consumed = true;
                // Finish only reports that the edit is over, and the ending happens here. The loop
                // stops so that later events are not applied to a field that no longer edits.
                if (KeyPressed(m_EventBuffer) == EditResult::Finish)
                {
                    DeactivateInputField();
                    break;
                }
            }
            const TE::EventType type = m_EventBuffer->get_type();
            if ((type == TE::EventType::ValidateCommand || type == TE::EventType::ExecuteCommand) &&
                SameText(m_EventBuffer->get_commandName(), String::NewFromUTF8(UITexts::kSelectAllCommand)))
            {
                SelectAll();
                consumed = true;
            }
        }
        if (consumed)
            UpdateLabel();
        eventInfo->Use();
    }

    // The first Pressed state passes through and sets the flag; from then on any state is shown as
    // Highlighted, until DeactivateInputField clears the flag.
    void InputField::ApplyState(InteractionState state, bool instant)
    {
        if (m_FocusTransitionDone)
            state = InteractionState::Highlighted;
        else if (state == InteractionState::Pressed)
            m_FocusTransitionDone = true;
        Selectable::ApplyState(state, instant);
    }

    // Handles editing and movement keys first and treats what is left as a typed character. A case
    // that breaks out of the switch, such as A without the action modifier, goes on to the
    // character part.
    EditResult InputField::KeyPressed(const Ref<TE::Event>& e)
    {
        const int32_t modifiers = int32_t(e->get_modifiers());
        const bool mac = TE::SystemInfo::get_operatingSystemFamily() == kMacFamily;
        const bool action = (modifiers & (mac ? kCommandBit : kControlBit)) != 0;
        const bool shift = (modifiers & kShiftBit) != 0;
        // Shortcuts need the action modifier alone. Control with Alt, modifiers 6, is therefore no
        // shortcut, and a character typed that way can still be inserted.
        const bool actionOnly = action && !shift && (modifiers & kAltBit) == 0;
        // For a password this yields an empty string, so copying overwrites the clipboard with
        // nothing instead of exposing the text.
        const auto copyable = [this] { return m_InputType == InputType::Password ? String::NewFromUTF8("") : SelectedText(); };
        switch (e->get_keyCode())
        {
            case TE::KeyCode::Backspace: Backspace(); return EditResult::Continue;
            case TE::KeyCode::Delete: ForwardDelete(); return EditResult::Continue;
            case TE::KeyCode::Home: MoveTextStart(shift); return EditResult::Continue;
            case TE::KeyCode::End: MoveTextEnd(shift); return EditResult::Continue;
            case TE::KeyCode::A:
                if (!actionOnly)
                    break;
                SelectAll();
                return EditResult::Continue;
            case TE::KeyCode::C:
                if (!actionOnly)
                    break;
                TE::GUIUtility::set_systemCopyBuffer(copyable());
                return EditResult::Continue;
            case TE::KeyCode::V:
                if (!actionOnly)
                    break;
                Append(TE::GUIUtility::get_systemCopyBuffer());
                return EditResult::Continue;
            case TE::KeyCode::X:
                if (!actionOnly)
                    break;
                // The copy comes before the deletion, because afterwards there is no selection
                // left to read.
                TE::GUIUtility::set_systemCopyBuffer(copyable());
                DeleteSelection();
                SendValueChanged();
                UpdateLabel();
                return EditResult::Continue;
            case TE::KeyCode::LeftArrow: MoveLeft(shift, action); return EditResult::Continue;
            case TE::KeyCode::RightArrow: MoveRight(shift, action); return EditResult::Continue;
            case TE::KeyCode::UpArrow: MoveUp(shift); return EditResult::Continue;
            case TE::KeyCode::DownArrow: MoveDown(shift); return EditResult::Continue;
            case TE::KeyCode::Return:
            case TE::KeyCode::KeypadEnter:
                if (m_LineType != LineType::MultiLineNewline)
                    return EditResult::Finish;
                break;
            case TE::KeyCode::Escape: m_WasCanceled = true; return EditResult::Finish;
            default: break;
        }
        char16_t c = e->get_character();
        if (!get_multiLine())
        {
            if (c == u'\t' || c == u'\n' || c == u'\r')
                return EditResult::Continue;
            if (c == kEndOfText)
                c = u'\n';
        }
        else if (c == u'\r' || c == kEndOfText)
            c = u'\n';
        if (CanShowCharacter(m_TextComponent != nullptr ? m_TextComponent->get_font() : Ref<TE::Font>(), c))
            Append(c);
        // A composing input method can send key events without a character; the label is still
        // refreshed so that the composition shows.
        if (c == 0 && Length(CompositionString()) > 0)
            UpdateLabel();
        return EditResult::Continue;
    }

    // The caret goes to the end and the selection end to 0, so the later label update scrolls to
    // the start of the text.
    void InputField::SelectAll()
    {
        m_CaretPosition = Length(m_Text);
        m_CaretSelectPosition = 0;
    }

    Ref<String> InputField::SelectedText()
    {
        if (!HasSelection())
            return String::NewFromUTF8("");
        const std::u16string units = Units(m_Text);
        // Either end may be the smaller one, and both are clamped to the text. The second is
        // clamped no lower than the first, so the length cannot be negative.
        const int32_t from = std::clamp(std::min(CaretPositionInternal(), CaretSelectPositionInternal()), 0, int32_t(units.size()));
        const int32_t to = std::clamp(std::max(CaretPositionInternal(), CaretSelectPositionInternal()), from, int32_t(units.size()));
        return Make(units.substr(size_t(from), size_t(to - from)));
    }

    // Removes the text between the two ends without raising a change or refreshing the label;
    // callers do both.
    void InputField::DeleteSelection()
    {
        if (m_ReadOnly || !HasSelection())
            return;
        const int32_t caret = CaretPositionInternal();
        const int32_t select = CaretSelectPositionInternal();
        std::u16string units = Units(m_Text);
        const int32_t p = std::clamp(std::min(caret, select), 0, int32_t(units.size()));
        const int32_t q = std::clamp(std::max(caret, select), p, int32_t(units.size()));
        m_Text = Make(units.erase(size_t(p), size_t(q - p)));
        // The later end collapses onto the earlier one. With abcdef, caret 4 and selection end 1,
        // bcd is erased, leaving aef with both ends at 1.
        if (caret < select)
            SetCaretSelectPositionInternal(caret);
        else
            SetCaretPositionInternal(select);
    }

    void InputField::Backspace()
    {
        if (m_ReadOnly)
            return;
        if (HasSelection())
            DeleteSelection();
        else
        {
            const int32_t caret = CaretPositionInternal();
            // At the start there is nothing to erase, and returning here keeps a change from being
            // raised. In abc with the caret at 2, index 1 goes, leaving ac and the caret at 1.
            if (caret <= 0 || caret > Length(m_Text))
                return;
            m_Text = Make(Units(m_Text).erase(size_t(caret - 1), 1));
            m_CaretPosition = m_CaretSelectPosition = caret - 1;
        }
        SendValueChanged();
        UpdateLabel();
    }

    void InputField::ForwardDelete()
    {
        if (m_ReadOnly)
            return;
        if (HasSelection())
            DeleteSelection();
        else
        {
            const int32_t caret = CaretPositionInternal();
            // At the end of the text nothing follows the caret, so no change is raised. Otherwise
            // the caret stays put while the text closes up behind it: ac with the caret at 0
            // becomes c.
            if (caret < 0 || caret >= Length(m_Text))
                return;
            m_Text = Make(Units(m_Text).erase(size_t(caret), 1));
        }
        SendValueChanged();
        UpdateLabel();
    }
}
