/*
 * Turns UTF-8 text into code points and back, and tells whether a text holds an emoji. Text
 * decoded by DecodeUTF8 goes to ContainsEmoji, which cuts it into pieces, a code point with the
 * marks after it, and judges each piece by its start. AppendUTF8 is the way back to bytes. Nothing
 * is kept between calls; the tables are constant.
 */
#include "Classes/UI/KeyboardEmojiFilter.h"

#include <iterator>

namespace
{
struct Range
{
    uint32_t first, last;
};

// Symbols of the basic plane that the system keyboard offers as emoji;
// the snowman (U+2603) is text.
const Range kEmojiSymbols[] = {
    { 0x00A9, 0x00A9 }, { 0x00AE, 0x00AE }, { 0x203C, 0x203C }, { 0x2049, 0x2049 }, { 0x2122, 0x2122 },
    { 0x2139, 0x2139 }, { 0x2194, 0x2199 }, { 0x21A9, 0x21AA }, { 0x231A, 0x231B }, { 0x2328, 0x2328 },
    { 0x23CF, 0x23CF }, { 0x23E9, 0x23F3 }, { 0x23F8, 0x23FA }, { 0x25AA, 0x25AB }, { 0x25B6, 0x25B6 },
    { 0x25C0, 0x25C0 }, { 0x25FB, 0x25FE }, { 0x2600, 0x2602 }, { 0x2604, 0x2604 }, { 0x260E, 0x260E }, { 0x2611, 0x2611 },
    { 0x2614, 0x2615 }, { 0x2618, 0x2618 }, { 0x261D, 0x261D }, { 0x2620, 0x2620 }, { 0x2622, 0x2623 },
    { 0x2626, 0x2626 }, { 0x262A, 0x262A }, { 0x262E, 0x262F }, { 0x2638, 0x263A }, { 0x2648, 0x2653 },
    { 0x2660, 0x2660 }, { 0x2663, 0x2663 }, { 0x2665, 0x2666 }, { 0x2668, 0x2668 }, { 0x267B, 0x267B },
    { 0x267F, 0x267F }, { 0x2692, 0x2694 }, { 0x2696, 0x2697 }, { 0x2699, 0x2699 }, { 0x269B, 0x269C },
    { 0x26A0, 0x26A1 }, { 0x26AA, 0x26AB }, { 0x26B0, 0x26B1 }, { 0x26BD, 0x26BE }, { 0x26C4, 0x26C5 },
    { 0x26C8, 0x26C8 }, { 0x26CE, 0x26CF }, { 0x26D1, 0x26D1 }, { 0x26D3, 0x26D4 }, { 0x26E9, 0x26EA },
    { 0x26F0, 0x26F5 }, { 0x26F7, 0x26FA }, { 0x26FD, 0x26FD }, { 0x2702, 0x2702 }, { 0x2705, 0x2705 },
    { 0x2708, 0x270D }, { 0x270F, 0x270F }, { 0x2712, 0x2712 }, { 0x2714, 0x2714 }, { 0x2716, 0x2716 },
    { 0x271D, 0x271D }, { 0x2721, 0x2721 }, { 0x2728, 0x2728 }, { 0x2733, 0x2734 }, { 0x2744, 0x2744 },
    { 0x2747, 0x2747 }, { 0x274C, 0x274C }, { 0x274E, 0x274E }, { 0x2753, 0x2755 }, { 0x2757, 0x2757 },
    { 0x2763, 0x2764 }, { 0x2795, 0x2797 }, { 0x27A1, 0x27A1 }, { 0x27B0, 0x27B0 }, { 0x27BF, 0x27BF },
    { 0x2934, 0x2935 }, { 0x2B05, 0x2B07 }, { 0x2B1B, 0x2B1C }, { 0x2B50, 0x2B50 }, { 0x2B55, 0x2B55 },
    { 0x3030, 0x3030 }, { 0x303D, 0x303D }, { 0x3297, 0x3297 }, { 0x3299, 0x3299 },
};

const uint32_t kEnclosingKeycap = 0x20E3;
const uint32_t kReplacement = 0xFFFD;

bool InRanges(uint32_t codePoint, const Range* begin, const Range* end)
{
    for (const Range* range = begin; range != end; ++range)
        if (codePoint >= range->first && codePoint <= range->last)
            return true;
    return false;
}

// Marks that join the code point before them into one composed sequence.
bool IsCombining(uint32_t codePoint)
{
    // U+200D joins only itself to the sequence: the code point after it starts a new one and is
    // judged on its own.
    static const Range kCombining[] = {
        { 0x0300, 0x036F }, { 0x1AB0, 0x1AFF }, { 0x1DC0, 0x1DFF }, { 0x200D, 0x200D },
        { 0x20D0, 0x20FF }, { 0xFE00, 0xFE0F }, { 0xFE20, 0xFE2F },
    };
    return InRanges(codePoint, std::begin(kCombining), std::end(kCombining));
}

// The sequence's first UTF-16 unit is a high surrogate exactly when its
// first code point lies above the basic plane; its second unit is then the
// low surrogate, else the second code point's (basic-plane) unit.
bool IsEmojiSequence(const uint32_t* sequence, size_t length)
{
    const uint32_t first = sequence[0];
    // Above the basic plane one range decides and the marks that follow are not looked at: U+1F600
    // lies inside it, U+1FA00 past it.
    if (first > 0xFFFF)
        return first >= 0x1D000 && first <= 0x1F9FF;
    // The keycap counts only behind a base. The digit 1 with U+20E3 is an emoji, while U+20E3
    // alone has length 1 and goes on to the table, which does not list it.
    if (length >= 2 && sequence[1] == kEnclosingKeycap)
        return true;
    return InRanges(first, std::begin(kEmojiSymbols), std::end(kEmojiSymbols));
}
}

// Null is read as an empty text. Each pass takes one lead byte with the continuation bytes it
// announces and pushes exactly one code point: E2 98 83 starts as 0x2, becomes 0x98 and ends as
// 0x2603.
CodePoints DecodeUTF8(const char* text)
{
    CodePoints codePoints;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
    while (*bytes != 0)
    {
        const unsigned char lead = *bytes++;
        const int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0)
        {
            codePoints.push_back(kReplacement);
            continue;
        }
        // The shifted mask drops the length bits of the lead byte: it is 0x1F, 0x0F or 0x07 for
        // one, two or three extra bytes.
        uint32_t codePoint = extra == 0 ? lead : lead & (0x3F >> extra);
        int taken = 0;
        // The terminating zero is not a continuation byte, so a sequence cut short by the end of
        // the text stops here without reading past it. A byte that breaks a sequence is not
        // consumed; the next pass takes it as a lead.
        while (taken < extra && (*bytes & 0xC0) == 0x80)
        {
            codePoint = (codePoint << 6) | (*bytes++ & 0x3F);
            ++taken;
        }
        codePoints.push_back(taken == extra && codePoint <= 0x10FFFF ? codePoint : kReplacement);
    }
    return codePoints;
}

// Appends one to four bytes and no terminating zero, so repeated calls build up one text. Each
// byte after the first carries six bits: U+2603 gives E2 98 83.
void AppendUTF8(uint32_t codePoint, std::vector<char>& output)
{
    if (codePoint < 0x80)
        output.push_back(static_cast<char>(codePoint));
    else if (codePoint < 0x800)
    {
        output.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        output.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    else if (codePoint < 0x10000)
    {
        output.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        output.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        output.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    else
    {
        output.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        output.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        output.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        output.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

bool ContainsEmoji(const CodePoints& text)
{
    size_t start = 0;
    while (start < text.size())
    {
        // The base is taken without asking whether it is a mark itself, so a text that starts with
        // a mark still moves forward. e, U+0301, x is cut into two pieces: e with its accent, and
        // x.
        size_t end = start + 1;
        while (end < text.size() && IsCombining(text[end]))
            ++end;
        if (IsEmojiSequence(&text[start], end - start))
            return true;
        start = end;
    }
    return false;
}
