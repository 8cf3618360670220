/*
 * Turns the tags of a text into a list of format records and replays such records on a stack of
 * formats. ParseRichText walks the text and asks MarkupScanner for a tag at each position; the
 * scanner moves a shared position past the name and value, and that position gives both the
 * record's length and the place where the walk resumes. The finished list must pass MarkupNests,
 * or it is emptied as a whole. ApplyFormatChange is the consuming half: it takes one record at a
 * time, in list order, and relies on each push having its pop.
 */
#include "Runtime/TextRendering/RichText/RichText.h"

#include <cstdio>
#include <limits>
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Strings/CoreString.h"

namespace TextRendering
{
    namespace
    {
        // The order is shared with kTagNames and kOpeningFlags, which are indexed by these values.
        // Names up to kTagQuad are real tags; the ones after it have a meaning only as attributes
        // of a quad.
        enum TagName
        {
            kTagBold,
            kTagItalic,
            kTagColor,
            kTagSize,
            kTagMaterial,
            kTagQuad,
            kTagX,
            kTagY,
            kTagWidth,
            kTagHeight,
            kTagNameCount
        };

        // Must be lower case, since MatchName folds the text's characters but not these.
        const char* const kTagNames[kTagNameCount] = { "b", "i", "color", "size", "material", "quad", "x", "y", "width", "height" };
        // Ends at kTagQuad, so an index must be checked against it before the lookup.
        const int32_t kOpeningFlags[kTagQuad + 1] = { kFormatBold, kFormatItalic, kFormatColor, kFormatSize, kFormatMaterial, kFormatImage };

        // Looks at the low byte alone and folds only ASCII letters: 'C' gives 'c', while '1' or
        // '=' stays as it is.
        char FoldedLow8(uint16_t character)
        {
            const char low = char(uint8_t(character));
            return low >= 'A' && low <= 'Z' ? char(low - 'A' + 'a') : low;
        }

        class MarkupScanner
        {
        public:
            MarkupScanner(const uint16_t* text, int32_t count) : m_Text(text), m_Count(count) {}

            // A position at or past the end gives false, so callers can probe the next character
            // without a bounds check of their own. A negative position is not caught.
            bool At(int32_t position, char character) const { return position < m_Count && m_Text[position] == uint16_t(uint8_t(character)); }

            // The name's length when the text spells it at position.
            int32_t MatchName(int32_t position, const char* name) const
            {
                // This is a prefix match: "b" also matches the start of "bold", so both callers
                // check the character that follows. Text that ends inside the name gives -1.
                int32_t i = 0;
                for (; name[i] != '\0'; ++i)
                {
                    if (position + i >= m_Count || FoldedLow8(m_Text[position + i]) != name[i])
                        return -1;
                }
                return i;
            }

            // The tag's name index with position moved past the name, or -1.
            int32_t MatchTag(int32_t& position, bool& closing) const
            {
                // A '<' that is the last character is plain text. On this path closing is left
                // unwritten.
                if (!At(position, '<') || position + 1 >= m_Count)
                    return -1;
                closing = At(position + 1, '/');
                const int32_t nameStart = position + (closing ? 2 : 1);
                for (int32_t k = 0; k < kTagNameCount; ++k)
                {
                    const int32_t length = MatchName(nameStart, kTagNames[k]);
                    if (length < 0)
                        continue;
                    const int32_t after = nameStart + length;
                    // The character after the name decides whether it is a tag: '=' only for an
                    // opening one, a space only for quad, '>' for both kinds. In "<bold>" the name
                    // "b" matches but 'o' follows, so the search goes on and ends with -1.
                    // Position is left on this delimiter, not behind it.
                    if ((!closing && At(after, '=')) || (k == kTagQuad && At(after, ' ')) || At(after, '>'))
                    {
                        position = after;
                        return k;
                    }
                }
                return -1;
            }

            // The value after '=' up to '>' (or a space in attribute mode,
            // or the end), without matching quotes around it.
            core::string ReadValue(int32_t& position, bool attribute) const
            {
                core::string value;
                // Without '=' the value is empty and position stays put, as for "<color>".
                if (!At(position, '='))
                    return value;
                ++position;
                // Stops on the terminator without consuming it, because the callers need to see
                // the '>'. In attribute mode a space ends the value even between quotes.
                while (position < m_Count && !At(position, '>') && !(attribute && At(position, ' ')))
                {
                    value += char(uint8_t(m_Text[position]));
                    ++position;
                }
                const size_t length = value.size();
                // Needs at least one character between the quotes, so a value of just two quotes
                // keeps them. A quoted #00FF00 has 9 characters and yields the inner 7.
                if (length > 2 && (value[0] == '\'' || value[0] == '"') && value[length - 1] == value[0])
                    value = value.substr(1, length - 2);
                return value;
            }

            void ParseQuadAttributes(int32_t& position, FormatChange& change) const
            {
                // Each round moves position forward by at least one character, so the loop ends at
                // '>' or at the end of the text.
                while (position < m_Count && !At(position, '>'))
                {
                    int32_t k = 0;
                    int32_t length = -1;
                    for (; k < kTagNameCount; ++k)
                    {
                        length = MatchName(position, kTagNames[k]);
                        if (length >= 0 && At(position + length, '='))
                            break;
                    }
                    // No attribute starts here, as on the space between two attributes, so the
                    // next character is tried.
                    if (k == kTagNameCount)
                    {
                        ++position;
                        continue;
                    }
                    position += length;
                    // Names without a value of their own, such as "b", reach the default case:
                    // their value is consumed and dropped.
                    ApplyValue(k, ReadValue(position, true), change);
                }
            }

            static void ApplyValue(int32_t name, const core::string& value, FormatChange& change)
            {
                // Flags are added to those already set, so a quad with size and material ends up
                // with 0x20 | 0x8 | 0x10 = 0x38.
                switch (name)
                {
                    case kTagColor:
                        change.flags |= kFormatColor;
                        ParseHtmlColor(value, change.color);
                        break;
                    case kTagSize:
                        change.flags |= kFormatSize;
                        change.size = ParseSize(value);
                        break;
                    case kTagMaterial:
                        change.flags |= kFormatMaterial;
                        change.material = SaturatingAtoi(value);
                        break;
                    case kTagX:
                        // When no number can be read, sscanf writes nothing and the record's
                        // default stays: "height=bad" leaves 1. The four quad numbers set no flag.
                        std::sscanf(value.c_str(), "%f", &change.quadX);
                        break;
                    case kTagY:
                        std::sscanf(value.c_str(), "%f", &change.quadY);
                        break;
                    case kTagWidth:
                        std::sscanf(value.c_str(), "%f", &change.quadWidth);
                        break;
                    case kTagHeight:
                        std::sscanf(value.c_str(), "%f", &change.quadHeight);
                        break;
                    default:
                        break;
                }
            }

            // Leading spaces, a sign and digits, saturated to 32 bits;
            // nothing numeric gives 0.
            static int32_t SaturatingAtoi(const core::string& text)
            {
                size_t i = 0;
                while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
                    ++i;
                bool negative = false;
                if (i < text.size() && (text[i] == '+' || text[i] == '-'))
                    negative = text[i++] == '-';
                int64_t value = 0;
                // The negative limit is one larger, 2147483648, so the lowest 32-bit value can be
                // reached. Widening before the negation avoids an overflow.
                const int64_t limit = negative ? -int64_t(std::numeric_limits<int32_t>::min()) : std::numeric_limits<int32_t>::max();
                for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
                {
                    // Clamping after every digit keeps the next product near 2.1e10, well inside
                    // 64 bits, however many digits follow.
                    value = value * 10 + (text[i] - '0');
                    if (value > limit)
                        value = limit;
                }
                return int32_t(negative ? -value : value);
            }

            static int32_t ParseSize(const core::string& text)
            {
                const int32_t size = SaturatingAtoi(text);
                return size < 0 ? 0 : size;
            }

        private:
            const uint16_t* m_Text;
            int32_t m_Count;
        };

        // Every closing record closes the innermost open one of the same
        // flags, and nothing stays open.
        bool MarkupNests(const dynamic_array<FormatChange>& changes)
        {
            dynamic_array<int32_t> open(kMemTempAlloc);
            for (const FormatChange& change : changes)
            {
                if ((change.flags & kFormatPop) == 0)
                {
                    open.push_back(change.flags);
                    continue;
                }
                // The flags must be equal as a whole. For "<b><i></b>" the stack holds 1 and 2
                // when 0x8001 arrives, and 1 is not 2, so the markup fails.
                if (open.empty() || open.back() != (change.flags & ~kFormatPop))
                    return false;
                open.pop_back();
            }
            return open.empty();
        }
    }

    void ParseRichText(const uint16_t* text, int32_t count, dynamic_array<FormatChange>& changes)
    {
        changes.clear();
        if (text == nullptr || count <= 0)
            return;
        const MarkupScanner scanner(text, count);
        for (int32_t a = 0; a < count;)
        {
            int32_t position = a;
            bool closing = false;
            const int32_t k = scanner.MatchTag(position, closing);
            if (k < 0)
            {
                // A '<' that starts no tag is ordinary text, and the walk goes on with the next
                // character.
                ++a;
                continue;
            }
            FormatChange change;
            change.start = a;
            // For x, y, width and height the record keeps its default flags, a bare kFormatPop.
            // That can match no open record, so a tag like "<x=1>" makes the whole text plain.
            if (k <= kTagQuad)
                change.flags = closing ? kFormatPop | kOpeningFlags[k] : kOpeningFlags[k];
            // Bold and italic read no value: "<b=1>" covers the three characters "<b=" and leaves
            // "1>" as text.
            if (!closing && (k == kTagColor || k == kTagSize || k == kTagMaterial))
                MarkupScanner::ApplyValue(k, scanner.ReadValue(position, false), change);
            else if (!closing && k == kTagQuad)
                scanner.ParseQuadAttributes(position, change);
            // A tag cut off by the end of the text covers what is there.
            change.length = (position < count ? position : count - 1) - a + 1;
            // In "<COLOR=red>" position ends at 10, giving length 11. In "ab<quad x=1" it runs to
            // the end, 11, so the length is 10 - 2 + 1 = 9.
            changes.push_back(change);
            if (k == kTagQuad)
            {
                // A quad has no closing tag, so its pop follows at once with the same flags, which
                // MarkupNests needs to pair them. Length 0 keeps its characters from being counted
                // twice.
                FormatChange end = change;
                end.flags |= kFormatPop;
                end.length = 0;
                changes.push_back(end);
            }
            a = position + 1;
        }
        if (!MarkupNests(changes))
            changes.clear();
    }

    void ApplyFormatChange(dynamic_array<TextFormat>& stack, const FormatChange& change)
    {
        if ((change.flags & kFormatPop) != 0)
        {
            if (stack.size() > 1)
                stack.pop_back();
            return;
        }
        // An empty stack first gets a default bottom format, so that back() is valid and a later
        // pop has something to return to.
        if (stack.empty())
            stack.push_back(TextFormat());
        // A copy, so settings the record doesn't mention are inherited from the enclosing format,
        // and the stack may reallocate during push_back.
        TextFormat format = stack.back();
        // Style bits accumulate, so bold inside italic gives 3, whereas colour, size and material
        // replace the outer value.
        if ((change.flags & kFormatBold) != 0)
            format.style |= 1;
        if ((change.flags & kFormatItalic) != 0)
            format.style |= 2;
        if ((change.flags & kFormatColor) != 0)
            format.color = change.color;
        if ((change.flags & kFormatSize) != 0)
            format.size = change.size;
        if ((change.flags & kFormatMaterial) != 0)
            format.material = change.material;
        stack.push_back(format);
    }
}
