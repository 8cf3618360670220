// The built-in per-character validation of the input field.
#include <algorithm>
#include <cstring>
#include "Platform/ScriptRuntime/Corlib/Text/Char.h"
#include "Scripts/UI/Controls/InputField.h"
#include "Scripts/UI/Controls/InputFieldText.h"

namespace TarvoUI
{
    using namespace InputFieldText;

    namespace
    {
        // Plain ASCII ranges, so an accented letter is refused here, whereas ValidateName asks
        // Char::IsLetter.
        bool IsAsciiLetterOrDigit(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'); }

        bool IsSpaceOrApostrophe(char16_t c) { return c == u' ' || c == u'\''; }

        // A space or an apostrophe may not stand beside another of either.
        bool NameNeighboursAllow(const std::u16string& text, int32_t pos)
        {
            // A character inserted at pos will stand between the units at pos - 1 and pos, so
            // those two are tested. At either end of the text one of them does not exist and is
            // skipped.
            const int32_t length = int32_t(text.size());
            if (pos > 0 && pos <= length && IsSpaceOrApostrophe(text[size_t(pos - 1)]))
                return false;
            if (pos >= 0 && pos < length && IsSpaceOrApostrophe(text[size_t(pos)]))
                return false;
            return true;
        }

        // Returns the character to store, or 0 to refuse it. The selection ends are needed as well
        // as pos, because a minus inside the selection is about to be replaced and must not block
        // the input.
        char16_t ValidateNumber(const Ref<String>& text, int32_t pos, char16_t ch, bool decimal, int32_t caret, int32_t select)
        {
            const std::u16string units = Units(text);
            const bool leadingMinus = !units.empty() && units[0] == u'-';
            const bool minusAtCursor = pos == 0 && leadingMinus;
            // One end at 0 and the other beyond it covers the minus, in either direction: (0, 1)
            // and (1, 0) count, a bare caret at (0, 0) does not.
            const bool minusSelected = leadingMinus && ((caret == 0 && select > 0) || (select == 0 && caret > 0));
            const bool selectionAtStart = caret == 0 || select == 0;
            // Nothing may go in front of a minus that stays, neither a digit nor a second minus,
            // so this test comes before the digits are accepted.
            if (minusAtCursor && !minusSelected)
                return 0;
            if (ch >= u'0' && ch <= u'9')
                return ch;
            if (ch == u'-')
                return pos == 0 || selectionAtStart ? ch : 0;
            // Only one point is allowed in the whole text, wherever it stands; Integer passes
            // decimal as false and refuses even the first.
            if (ch == u'.')
                return decimal && !Holds(text, UITexts::kDecimalPoint) ? ch : 0;
            return 0;
        }

        // May return a different character from the one typed: the case of a letter is corrected
        // rather than refused.
        char16_t ValidateName(const Ref<String>& text, int32_t pos, char16_t ch)
        {
            const std::u16string units = Units(text);
            const int32_t length = int32_t(units.size());
            const bool hasBefore = pos > 0 && pos <= length;
            const char16_t before = hasBefore ? units[size_t(pos - 1)] : u'\0';
            if (Char::IsLetter(ch))
            {
                // Only the start and a space raise a letter. An apostrophe does not, so "o'n"
                // keeps its small n.
                if (Char::IsLower(ch) && (pos == 0 || (hasBefore && before == u' ')))
                    return Char::ToUpperInvariant(ch);
                // A capital after an apostrophe is left alone, so both "O'Neil" and "O'neil" can
                // be typed; inside a word it is lowered.
                if (Char::IsUpper(ch) && pos > 0 && !(hasBefore && IsSpaceOrApostrophe(before)))
                    return Char::ToLowerInvariant(ch);
                return ch;
            }
            if (ch == u' ')
                return NameNeighboursAllow(units, pos) ? ch : 0;
            if (ch == u'\'')
                return !Holds(text, UITexts::kApostrophe) && NameNeighboursAllow(units, pos) ? ch : 0;
            return 0;
        }

        char16_t ValidateEmail(const Ref<String>& text, int32_t pos, char16_t ch)
        {
            if (IsAsciiLetterOrDigit(ch))
                return ch;
            const std::u16string units = Units(text);
            if (ch == u'@' && units.find(u'@') == std::u16string::npos)
                return ch;
            // Zero is kept out because strchr would match the terminator. The upper bound keeps
            // the cast to char from folding a wider unit onto an ASCII one, as 0x0121 would become
            // 0x21.
            if (ch > 0 && ch < 128 && std::strchr(UITexts::kEmailSpecialCharacters, char(ch)) != nullptr)
                return ch;
            if (ch == u'.')
            {
                // The units at and after the insertion point, each index
                // held inside the text.
                const int32_t last = int32_t(units.size()) - 1;
                const char16_t atPos = last >= 0 ? units[size_t(std::clamp(pos, 0, last))] : u' ';
                const char16_t afterPos = last >= 0 ? units[size_t(std::clamp(pos + 1, 0, last))] : u'\n';
                return atPos != u'.' && afterPos != u'.' ? ch : 0;
            }
            return 0;
        }
    }

    // The result is what the caller stores: the same character, a corrected one, or 0 for none. A
    // disabled field accepts everything unchanged.
    char16_t InputField::Validate(const Ref<String>& text, int32_t pos, char16_t ch)
    {
        if (m_CharacterValidation == CharacterValidation::None || !get_enabled())
            return ch;
        switch (m_CharacterValidation)
        {
            case CharacterValidation::Integer:
            case CharacterValidation::Decimal:
                return ValidateNumber(text, pos, ch, m_CharacterValidation == CharacterValidation::Decimal, CaretPositionInternal(),
                    CaretSelectPositionInternal());
            case CharacterValidation::Alphanumeric:
                return IsAsciiLetterOrDigit(ch) ? ch : 0;
            case CharacterValidation::Name:
                return ValidateName(text, pos, ch);
            case CharacterValidation::EmailAddress:
                return ValidateEmail(text, pos, ch);
            default:
                return ch;
        }
    }
}
