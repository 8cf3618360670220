/*
 * Feeds both converters tables of literal input and expected output, with rows at the edges of the
 * sequence lengths and with malformed or truncated text. The counts start at 99, which no row
 * expects, so a converter that leaves its count unset is noticed.
 */
#include "Runtime/Core/Strings/UnicodeConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(UnicodeConversion, UTF8ToUTF16IsLenientAboutTruncationButRefusesIllFormedInput)
{
    struct Case { std::string bytes; bool ok; std::vector<uint16_t> units; };
    // The literal before "a" is split because a hex escape would otherwise take the a as one more
    // digit.
    const Case cases[] = {
        { "", true, {} },
        { "Az", true, { 'A', 'z' } },
        { "\xC3\xA9", true, { 0xE9 } },
        { "\xE2\x82\xAC", true, { 0x20AC } },
        { "\xEF\xBF\xBF", true, { 0xFFFF } },
        // Above U+FFFF: one replacement unit, no surrogate pair.
        { "\xF0\x9F\x98\x80", true, { 0xFFFD } },
        { "\xF0\x90\x80\x80" "a", true, { 0xFFFD, 'a' } },
        // Input ending inside a sequence: the complete part.
        { "A\xE2\x82", true, { 'A' } },
        { "A\xF0\x9F\x98", true, { 'A' } },
        { "A\xFC", true, { 'A' } },
        // Ill formed: stray continuation, overlong, surrogate, beyond
        // U+10FFFF, 5-byte form, bad trailing byte, anywhere in the text.
        { "\x80", false, {} },
        { "\xC0\x80", false, {} },
        { "\xC1\xBF", false, {} },
        { "\xE0\x80\x80", false, {} },
        { "\xED\xA0\x80", false, {} },
        { "\xF0\x80\x80\x80", false, {} },
        { "\xF4\x90\x80\x80", false, {} },
        { "\xF5\x80\x80\x80", false, {} },
        { "\xF8\x88\x80\x80\x80", false, {} },
        { "\xC3\x41", false, {} },
        { "AB\xE2\x28\xA1", false, {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        // One unit more than the converter needs, so that even the empty row has an element to
        // point to.
        std::vector<uint16_t> output(c.bytes.size() + 1, 0xBEEF);
        size_t count = 99;
        EXPECT_EQ(c.ok, UTF8ToUTF16(c.bytes.data(), c.bytes.size(), output.data(), &count));
        // Must end the test on a mismatch, because the next line uses count to form an iterator
        // range.
        ASSERT_EQ(c.units.size(), count);
        EXPECT_EQ(c.units, std::vector<uint16_t>(output.begin(), output.begin() + count));
    }
}

TEST(UnicodeConversion, UTF16ToUTF8JoinsPairsAndEncodesLoneSurrogatesAsThemselves)
{
    struct Case { std::vector<uint16_t> units; std::string bytes; };
    // The values sit on both sides of the length changes: 0x7F and 0x80, 0x7FF and 0x800. DBFF
    // DFFF is the highest pair, U+10FFFF. A low surrogate before a high one is no pair, so both
    // are encoded alone.
    const Case cases[] = {
        { {}, "" },
        { { 'A', 0x7F }, "A\x7F" },
        { { 0x80, 0x7FF }, "\xC2\x80\xDF\xBF" },
        { { 0x800, 0xFFFF }, "\xE0\xA0\x80\xEF\xBF\xBF" },
        { { 0xD83D, 0xDE00 }, "\xF0\x9F\x98\x80" },
        { { 0xDBFF, 0xDFFF }, "\xF4\x8F\xBF\xBF" },
        { { 0xDC00 }, "\xED\xB0\x80" },
        { { 0xD800 }, "\xED\xA0\x80" },
        { { 0xD800, 'a' }, "\xED\xA0\x80" "a" },
        { { 0xDC00, 0xD800 }, "\xED\xB0\x80\xED\xA0\x80" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        // Four bytes per unit is the size the converter asks for. A lone unit uses at most three,
        // and the four bytes of a pair are spread over two units.
        std::string output(4 * c.units.size(), '\0');
        size_t count = 99;
        EXPECT_TRUE(UTF16ToUTF8(c.units.data(), c.units.size(), output.data(), &count));
        EXPECT_EQ(c.bytes, output.substr(0, count));
    }
}
