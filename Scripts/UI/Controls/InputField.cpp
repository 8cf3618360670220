/*
 * Holds an input field's settings and its text, and funnels text changes through validation, a
 * length limit and a change event. Text arrives either whole, replacing what was there, or
 * character by character at the caret, replacing the selection. A content type is a preset that
 * writes several settings at once; changing one of those settings alone turns the type into
 * Custom. The caret and the other end of the selection are stored as positions in the text, and
 * the internal getters add the length of any composition in progress.
 */
#include "Scripts/UI/Controls/InputField.h"

#include <algorithm>
#include "Scripts/Engine/Application/Application.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/UI/Controls/InputFieldText.h"
#include "Scripts/UI/Events/EventSystem.h"
#include "Scripts/UI/Events/InputModuleBase.h"
#include "Scripts/UI/Events/InputSource.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;
    using namespace InputFieldText;

    namespace
    {
        // The settings a content type imposes, applied together by ApplyContentType.
        struct ContentPreset
        {
            // False leaves the line type as the user chose it, which the first two presets do;
            // true forces a single line.
            bool setsLine;
            InputType input;
            int32_t keyboard;
            CharacterValidation validation;
        };

        // Indexed by ContentType up to Pin; Custom keeps everything.
        constexpr ContentPreset kContentPresets[] = {
            { false, InputType::Standard, 0, CharacterValidation::None },
            { false, InputType::AutoCorrect, 0, CharacterValidation::None },
            { true, InputType::Standard, 4, CharacterValidation::Integer },
            { true, InputType::Standard, 2, CharacterValidation::Decimal },
            { true, InputType::Standard, 1, CharacterValidation::Alphanumeric },
            { true, InputType::Standard, 6, CharacterValidation::Name },
            { true, InputType::Standard, 7, CharacterValidation::EmailAddress },
            { true, InputType::Password, 0, CharacterValidation::None },
            { true, InputType::Password, 4, CharacterValidation::Integer },
        };

        // The platforms whose keyboard can hide its own input line.
        bool HonoursHiddenInput(int32_t platform) { return platform == 8 || platform == 11 || platform == 23 || platform == 31; }
    }

    void InputField::Ctor()
    {
        // The events, texts and event buffer are created before the base constructor runs, so
        // nothing it calls can find them null.
        m_OnEndEdit = New<EndEditEvent>();
        m_OnValueChanged = New<ValueChangedEvent>();
        m_Text = String::NewFromUTF8("");
        m_TextBeforeEdit = String::NewFromUTF8("");
        m_EventBuffer = New<TE::Event>();
        // The separators are shared by all input fields; the first one constructed builds the
        // array and later ones reuse it.
        if (s_WordSeparators.Get().IsNull())
        {
            Ref<Array<char16_t>> separators = Array<char16_t>::New(6);
            for (int32_t i = 0; i < 6; ++i)
                (*separators)[i] = UITexts::kWordSeparators[i];
            s_WordSeparators = separators;
        }
        Selectable::Ctor();
        ApplyTextWrapping();
    }

    // A newly assigned text element knows nothing of this field's line type, so wrapping is
    // applied again, but only when the reference really changed.
    void InputField::set_textComponent(const Ref<Text>& value)
    {
        if (PropertySetter::SetClass(m_TextComponent, value))
            ApplyTextWrapping();
    }

    void InputField::set_placeholder(const Ref<Graphic>& value) { PropertySetter::SetClass(m_Placeholder, value); }

    void InputField::set_caretBlinkRate(float value)
    {
        // Outside editing the rate is only stored. While editing, the blink is restarted so the
        // new rate takes effect at once.
        if (PropertySetter::SetStruct(m_CaretBlinkRate, value) && m_IsEditing)
            StartCaretBlink();
    }

    void InputField::set_caretWidth(int32_t value)
    {
        if (PropertySetter::SetStruct(m_CaretWidth, value))
            MarkCaretDirty();
    }

    TE::Color InputField::get_caretColor()
    {
        // Without a text element there is no colour to follow.
        if (m_CustomCaretColor || m_TextComponent == nullptr)
            return m_CaretColor;
        return m_TextComponent->get_color();
    }

    void InputField::set_caretColor(TE::Color value)
    {
        if (PropertySetter::SetColor(m_CaretColor, value))
            MarkCaretDirty();
    }

    void InputField::set_customCaretColor(bool value)
    {
        if (m_CustomCaretColor == value)
            return;
        m_CustomCaretColor = value;
        MarkCaretDirty();
    }

    void InputField::set_selectionColor(TE::Color value)
    {
        if (PropertySetter::SetColor(m_SelectionColor, value))
            MarkCaretDirty();
    }

    void InputField::set_characterLimit(int32_t value)
    {
        // Negative limits are stored as 0, and 0 means no limit wherever the limit is tested. Only
        // the label is refreshed: text already longer than a new limit stays as it is.
        if (PropertySetter::SetStruct(m_CharacterLimit, std::max(0, value)))
            UpdateLabel();
    }

    void InputField::set_contentType(ContentType value)
    {
        if (PropertySetter::SetStruct(m_ContentType, value))
            ApplyContentType();
    }

    void InputField::set_lineType(LineType value)
    {
        if (!PropertySetter::SetStruct(m_LineType, value))
            return;
        // Standard and Autocorrected leave the line type free, so they survive this change. The
        // other presets force a single line and would no longer describe the field, so it becomes
        // Custom.
        SetCustomUnless(ContentType::Standard, ContentType::Autocorrected);
        // Needed even after the line above, because that call does nothing when the content type
        // is allowed or already Custom.
        ApplyTextWrapping();
    }

    // Shared body of the setters for settings that a preset controls. The new value is written
    // first and the type switched afterwards; Custom has no row in the preset table, so applying
    // it does not overwrite the value just set.
    template<class T>
    void InputField::SetCustomSetting(T& field, T value)
    {
        if (PropertySetter::SetStruct(field, value) && m_ContentType != ContentType::Custom)
            set_contentType(ContentType::Custom);
    }

    // The template is defined in this source file, so each type used by callers elsewhere must be
    // instantiated here. A setting of a new type needs another line.
    template void InputField::SetCustomSetting(InputType&, InputType);
    template void InputField::SetCustomSetting(int32_t&, int32_t);
    template void InputField::SetCustomSetting(CharacterValidation&, CharacterValidation);

    void InputField::set_asteriskChar(char16_t value)
    {
        if (PropertySetter::SetStruct(m_AsteriskChar, value))
            UpdateLabel();
    }

    // On platforms that cannot hide the input line the answer is true whatever was stored. The
    // setter still keeps the stored value there.
    bool InputField::get_shouldHideMobileInput() { return HonoursHiddenInput(TE::Application::get_platform()) ? m_HideMobileInput : true; }

    void InputField::set_shouldHideMobileInput(bool value) { PropertySetter::SetStruct(m_HideMobileInput, value); }

    // Writes the fields directly and not through their setters, which would turn the type being
    // applied into Custom. Pin, the last row at index 8, gives a single line, password input,
    // keyboard 4 and integer validation.
    void InputField::ApplyContentType()
    {
        const int32_t index = int32_t(m_ContentType);
        // An index outside the table, as Custom's is, leaves the individual settings untouched.
        if (index >= 0 && index < int32_t(std::size(kContentPresets)))
        {
            const ContentPreset& preset = kContentPresets[index];
            if (preset.setsLine)
                m_LineType = LineType::SingleLine;
            m_InputType = preset.input;
            m_KeyboardType = preset.keyboard;
            m_CharacterValidation = preset.validation;
        }
        ApplyTextWrapping();
    }

    void InputField::ApplyTextWrapping()
    {
        // Does nothing without a text element, which is why assigning one later calls this again.
        if (m_TextComponent != nullptr)
            m_TextComponent->set_horizontalOverflow(get_multiLine() ? 0 : 1);
    }

    void InputField::SetCustomUnless(ContentType allowedA, ContentType allowedB)
    {
        if (m_ContentType == ContentType::Custom || m_ContentType == allowedA || m_ContentType == allowedB)
            return;
        set_contentType(ContentType::Custom);
    }

    // Returns the character to store, possibly a different one, or 0 to drop it. A callback takes
    // full precedence: when one is set, the built-in validation is not consulted.
    char16_t InputField::ValidatedCharacter(const Ref<String>& text, int32_t pos, char16_t ch)
    {
        if (!m_OnValidateInput.IsNull())
            return m_OnValidateInput->Invoke(text, pos, ch);
        if (m_CharacterValidation != CharacterValidation::None)
            return Validate(text, pos, ch);
        return ch;
    }

    // Replaces the whole text. Setting equal text returns at once with no event, so a listener
    // that writes the same text back does not start an endless loop.
    void InputField::set_text(const Ref<String>& value)
    {
        if (SameText(value, m_Text))
            return;
        std::u16string v = Units(value);
        const auto removed = [&](char16_t unit) { return std::remove(v.begin(), v.end(), unit); };
        // Unwanted characters are removed before the length is taken, so they do not count against
        // the limit.
        v.erase(removed(UITexts::kInputRemovedAlways), v.end());
        if (m_LineType == LineType::SingleLine)
            for (char16_t unit : UITexts::kInputRemovedSingleLine)
                v.erase(removed(unit), v.end());
        const int32_t length = int32_t(v.size());
        if (!m_OnValidateInput.IsNull() || m_CharacterValidation != CharacterValidation::None)
        {
            // The text is rebuilt from empty so that each character is validated against those
            // accepted before it, at the position where it would land.
            m_Text = String::NewFromUTF8("");
            m_CaretPosition = m_CaretSelectPosition = length;
            // The limit caps the characters examined, not those accepted. With a limit of 3 and a
            // callback that drops 'a', "abcd" gives "bc": 'd' is never looked at.
            const int32_t n = m_CharacterLimit > 0 ? std::min(m_CharacterLimit, length) : length;
            for (int32_t i = 0; i < n; ++i)
            {
                const char16_t c = ValidatedCharacter(m_Text, Length(m_Text), v[size_t(i)]);
                if (c != 0)
                    m_Text = Make(Units(m_Text) + c);
            }
        }
        else
        {
            if (m_CharacterLimit > 0 && length > m_CharacterLimit)
                v.resize(size_t(m_CharacterLimit));
            m_Text = Make(v);
        }
        if (!m_Keyboard.IsNull())
            m_Keyboard->set_text(m_Text);
        const int32_t newLength = Length(m_Text);
        // Runs after the text is final. A caret past the end takes the selection end with it:
        // caret 6, selection end 1 and length 4 make both 4. Otherwise only the selection end is
        // pulled in: 2 and 8 with length 5 become 2 and 5.
        if (m_CaretPosition > newLength)
            m_CaretPosition = m_CaretSelectPosition = newLength;
        else if (m_CaretSelectPosition > newLength)
            m_CaretSelectPosition = newLength;
        SendValueChanged();
        UpdateLabel();
    }

    // Control characters other than tab, newline and carriage return are skipped. The rest go in
    // one at a time, so each character inserted raises its own change event.
    void InputField::Append(const Ref<String>& input)
    {
        if (m_ReadOnly || !EditsInPlace())
            return;
        for (char16_t c : Units(input))
            if (c >= u' ' || c == u'\t' || c == u'\n' || c == u'\r')
                Append(c);
    }

    void InputField::Append(char16_t input)
    {
        if (m_ReadOnly || !EditsInPlace())
            return;
        // The lower end of the selection is where the character will land once the selection is
        // gone. Validation runs before that deletion and so still sees the selected text.
        const int32_t at = std::min(CaretSelectPositionInternal(), CaretPositionInternal());
        const char16_t c = ValidatedCharacter(m_Text, at, input);
        if (c != 0)
            Insert(c);
    }

    void InputField::Insert(char16_t c)
    {
        if (m_ReadOnly)
            return;
        // The selection goes before the limit is tested, so typing over it works in a full field:
        // at a limit of 5, five characters with two selected leave three, and the new one fits.
        DeleteSelection();
        if (m_CharacterLimit > 0 && Length(m_Text) >= m_CharacterLimit)
            return;
        std::u16string units = Units(m_Text);
        // Inserting past the end of a std::u16string throws, so the position is brought into range
        // first.
        ClampPos(m_CaretPosition);
        units.insert(size_t(m_CaretPosition), 1, c);
        m_Text = Make(units);
        const int32_t next = CaretPositionInternal() + 1;
        // Both ends move to the same place, leaving no selection. The setters clamp against the
        // new text, so m_Text has to be replaced before them. From position 2 with no composition,
        // both end at 3.
        SetCaretPositionInternal(next);
        SetCaretSelectPositionInternal(next);
        SendValueChanged();
    }

    void InputField::SendValueChanged()
    {
        if (!m_OnValueChanged.IsNull())
            m_OnValueChanged->Invoke(m_Text);
    }

    void InputField::SendEndEdit()
    {
        if (!m_OnEndEdit.IsNull())
            m_OnEndEdit->Invoke(m_Text);
    }

    // Returns null when there is no event system or no active module; CompositionString then falls
    // back to the engine's own input.
    Ref<InputSource> InputField::CurrentInput()
    {
        Ref<EventSystem> system = EventSystem::get_current();
        if (system == nullptr)
            return Ref<InputSource>();
        Ref<InputModuleBase> module = system->get_currentInputModule();
        if (module == nullptr)
            return Ref<InputSource>();
        return module->get_input();
    }

    Ref<String> InputField::CompositionString()
    {
        Ref<InputSource> input = CurrentInput();
        Ref<String> composition = input != nullptr ? input->get_compositionString() : TE::Input::get_compositionString();
        // Null becomes an empty string, so the position getters can take its length without a
        // check.
        return composition.IsNull() ? String::NewFromUTF8("") : composition;
    }

    // The position as displayed, with the uncommitted composition counted in: a stored 4 with 2
    // composed characters reads as 6.
    int32_t InputField::CaretPositionInternal() { return m_CaretPosition + Length(CompositionString()); }

    // Stores the value as given, without subtracting the composition. While composing, reading the
    // position back therefore yields more than was set.
    void InputField::SetCaretPositionInternal(int32_t value)
    {
        m_CaretPosition = value;
        ClampPos(m_CaretPosition);
    }

    int32_t InputField::CaretSelectPositionInternal() { return m_CaretSelectPosition + Length(CompositionString()); }

    void InputField::SetCaretSelectPositionInternal(int32_t value)
    {
        m_CaretSelectPosition = value;
        ClampPos(m_CaretSelectPosition);
    }

    // The length itself is a valid position, after the last character. The range follows the
    // current m_Text, so positions must be clamped again whenever the text gets shorter.
    void InputField::ClampPos(int32_t& pos) { pos = std::clamp(pos, 0, Length(m_Text)); }
}
