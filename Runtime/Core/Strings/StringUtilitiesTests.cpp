/*
 * Checks the string helpers against literal inputs and expected results, many of them kept in
 * small tables that a loop walks. Beside the text itself, several tests check the memory label of
 * the result, because the helpers differ there: some keep the label of the string passed in,
 * others use a fixed one. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
// Copies the pieces into standard strings, so that one EXPECT_EQ can compare a whole result, order
// and count included, with a braced list.
std::vector<std::string> SplitToStd(const char* text, char separator, int maxParts)
{
    std::vector<core::string> parts;
    Split(core::string(text), separator, parts, maxParts);
    std::vector<std::string> result;
    for (const core::string& part : parts)
        result.push_back(part.c_str());
    return result;
}
} // namespace

TEST(StringUtilities, SplitSkipsEmptyPiecesAndKeepsTheRest)
{
    struct Case { const char* text; int maxParts; std::vector<std::string> expected; };
    // A maxParts of zero or less sets no limit. With a positive limit the last piece is the
    // unsplit remainder, separators included: "a,b,c" with 2 gives "a" and "b,c", and "a,b," with
    // 2 keeps the final comma in "b,".
    const Case cases[] = {
        {",a,,b,", 0, {"a", "b"}},
        {"a,b,c", 0, {"a", "b", "c"}},
        {"a,b,c", 2, {"a", "b,c"}},
        {"a,b,c", 1, {"a,b,c"}},
        {"a,b,c", -1, {"a", "b", "c"}},
        {",,a,b", 2, {"a", "b"}},   // skipped empty pieces do not count
        {"a,b,", 2, {"a", "b,"}},
        {"", 0, {}},
        {",,,", 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, SplitToStd(c.text, ',', c.maxParts)) << '"' << c.text << "\" max " << c.maxParts;
}

TEST(StringUtilities, TrimAndJoin)
{
    struct TrimCase { const char* text; const char* chars; const char* expected; };
    // The second text is a set of characters, not a sequence: "xyaxbyx" loses "xy" in front and
    // "yx" behind. The inner x stays, since trimming stops at the first character outside the set.
    // An empty set removes nothing.
    const TrimCase trims[] = {
        {"   ", " ", ""},
        {"", " ", ""},
        {"  a b  ", " ", "a b"},
        {"xyaxbyx", "xy", "axb"},
        {"abc", "", "abc"},
    };
    for (const TrimCase& c : trims)
        EXPECT_STREQ(c.expected, Trim(core::string(c.text), core::string(c.chars)).c_str()) << '"' << c.text << '"';
    // The result keeps the label of the trimmed text, even when nothing is left of it.
    EXPECT_EQ(kMemFile, Trim(core::string("  a  ", kMemFile), core::string(" ")).get_memory_label());
    EXPECT_EQ(kMemFile, Trim(core::string("  ", kMemFile), core::string(" ")).get_memory_label());

    struct JoinCase { const char* a; const char* b; const char* expected; };
    // The separator appears only between two non-empty sides, so joining with an empty text adds
    // no stray ", ".
    const JoinCase joins[] = {{"a", "b", "a, b"}, {"a", "", "a"}, {"", "b", "b"}, {"", "", ""}};
    for (const JoinCase& c : joins)
        EXPECT_STREQ(c.expected, JoinStrings(core::string(c.a), core::string(", "), core::string(c.b)).c_str());
    // Only the first operand is given kMemFile, so the result must take its label from there.
    EXPECT_EQ(kMemFile, JoinStrings(core::string("a", kMemFile), core::string(","), core::string("b")).get_memory_label());
}

TEST(StringUtilities, ResultLabels)
{
    const core::string file("a text longer than fifteen", kMemFile);
    // Append gives its result kMemString although the input carries kMemFile, whereas ToLower
    // keeps the label of its input.
    EXPECT_EQ(kMemString, Append(file, "x").get_memory_label());
    EXPECT_STREQ("a text longer than fifteenx", Append(file, "x").c_str());
    EXPECT_EQ(kMemFile, ToLower(file).get_memory_label());
    EXPECT_EQ(kMemString, ConcatStrings("a", "b").get_memory_label());
    EXPECT_STREQ("ab", ConcatStrings("a", "b").c_str());
    EXPECT_EQ(kMemString, FormatString("%d", 1).get_memory_label());
    EXPECT_EQ(kMemTempAlloc, FormatStringTemp("%d", 1).get_memory_label());
}

TEST(StringUtilities, FormatBytes)
{
    struct Case { int64_t bytes; const char* text; };
    // The unit changes at half of the next one: 511 stays in bytes, while 512 / 1024 gives 0.5 KB.
    // One byte below the next change, 524287 / 1024 is about 511.999 and rounds to 512.0 KB.
    // Gigabytes get two decimals, and a negative size gives a fixed word.
    const Case cases[] = {
        {0, "0 B"},
        {511, "511 B"},
        {512, "0.5 KB"},
        {524287, "512.0 KB"},
        {524288, "0.5 MB"},
        {536870911, "512.0 MB"},
        {536870912, "0.50 GB"},
        {268435456, "256.0 MB"},
        {-1, "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, FormatBytes(c.bytes).c_str()) << c.bytes;
    EXPECT_EQ(kMemString, FormatBytes(-1).get_memory_label());
}

TEST(StringUtilities, SimpleStringToFloat)
{
    struct Case { const char* text; float value; int consumed; };
    // The last column counts the characters that formed the number: "-12.5x" stops at the x after
    // 5, and "3." includes the dot. The values have exact binary forms, so they can be compared
    // without a tolerance.
    const Case cases[] = {
        {"-12.5x", -12.5f, 5},
        {"3.", 3.0f, 2},
        {"+7", 7.0f, 2},
        {".25", 0.25f, 3},
        {"1e5", 1.0f, 1},   // no exponent
        {" 1", 0.0f, 0},    // no whitespace skipping
        {"abc", 0.0f, 0},
        {"-", -0.0f, 1},
    };
    for (const Case& c : cases)
    {
        // No row expects -1, so a call that left the count unwritten would fail.
        int consumed = -1;
        EXPECT_EQ(c.value, SimpleStringToFloat(c.text, &consumed)) << c.text;
        EXPECT_EQ(c.consumed, consumed) << c.text;
    }
    // -0.0f compares equal to 0.0f, so the table cannot see the sign of a lone "-"; signbit can.
    EXPECT_TRUE(std::signbit(SimpleStringToFloat("-")));
    EXPECT_EQ(4.5f, SimpleStringToFloat("4.5"));
}

TEST(StringUtilities, Hex)
{
    struct Case { const char* hex; unsigned char byte; };
    const Case cases[] = {{"Ff", 0xFF}, {"fF", 0xFF}, {"00", 0x00}, {"a0", 0xA0}, {"0B", 0x0B}, {"7e", 0x7E}};
    for (const Case& c : cases)
    {
        // No row expects 0x5A, so a byte left unwritten would show.
        unsigned char byte = 0x5A;
        HexStringToBytes(c.hex, 1, &byte);
        EXPECT_EQ(c.byte, byte) << c.hex;
    }

    const unsigned char bytes[] = {0xAB, 0x01, 0xF0};
    char out[8];
    // The filler makes the end of the output visible: three bytes give six digits and the last two
    // characters must stay '#'.
    memset(out, '#', sizeof(out));
    BytesToHexString(bytes, 3, out);
    EXPECT_EQ(std::string("ab01f0##"), std::string(out, sizeof(out))); // no NUL is written

    unsigned char back[3] = {};
    // The count is in bytes, so 3 reads six digits; out has no terminator that could end the
    // reading.
    HexStringToBytes(out, 3, back);
    EXPECT_EQ(0, memcmp(bytes, back, 3));
}

TEST(StringUtilities, Comparisons)
{
    struct Case { const char* a; const char* b; int cmp; int icmp; };
    // The result is the difference of the first bytes that differ, with the end of a text counting
    // as 0: "ab" against "abc" gives 0 - 'c'. Folding can turn the order round: 'Z' - '[' is -1,
    // but 'z' - '[' is 31. Bytes compare as unsigned, so 0xe9 sorts after 'a'.
    const Case cases[] = {
        {"abc", "abc", 0, 0},
        {"ABC", "abc", 'A' - 'a', 0},
        {"abc", "abd", -1, -1},
        {"ab", "abc", -'c', -'c'},
        {"[", "a", '[' - 'a', '[' - 'a'}, // only A-Z fold
        {"Z", "[", 'Z' - '[', 'z' - '['},
        {"\xe9", "a", 0xe9 - 'a', 0xe9 - 'a'},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.cmp, StrCmp(c.a, c.b)) << c.a << " / " << c.b;
        EXPECT_EQ(c.icmp, StrICmp(c.a, c.b)) << c.a << " / " << c.b;
    }
    // A limit of 3 stops before the differing x and y. A limit beyond both texts must still stop
    // at their ends.
    EXPECT_EQ(0, StrNICmp("ABCx", "abcy", 3));
    EXPECT_NE(0, StrNICmp("ABCx", "abcy", 4));
    EXPECT_EQ(0, StrNICmp("ab", "AB", 10));

    EXPECT_TRUE(StrStartsWith("prefix-rest", "prefix"));
    EXPECT_TRUE(StrStartsWith("abc", ""));
    EXPECT_FALSE(StrStartsWith("pre", "prefix"));
    EXPECT_FALSE(StrStartsWith("PREfix", "prefix"));
    EXPECT_TRUE(StrStartsWithCaseInsensitive("PREfix", "prefix"));

    // Lengths are passed in, and a suffix longer than the text is no match.
    EXPECT_TRUE(StrEndsWith("file.txt", 8, ".txt", 4));
    EXPECT_FALSE(StrEndsWith("file.TXT", 8, ".txt", 4));
    EXPECT_FALSE(StrEndsWith("txt", 3, ".txt", 4));
    EXPECT_TRUE(StrEndsWithCaseInsensitive("file.TXT", 8, ".txt", 4));

    EXPECT_STREQ("abc\xc4z[", ToLower(core::string("AbC\xc4Z[")).c_str());
}

TEST(StringUtilities, NumberConversions)
{
    EXPECT_STREQ("-5", IntToString(-5).c_str());
    EXPECT_STREQ("4294967295", UIntToString(4294967295u).c_str());
    EXPECT_STREQ("-9223372036854775808", Int64ToString(INT64_MIN).c_str());
    EXPECT_STREQ("18446744073709551615", UInt64ToString(UINT64_MAX).c_str());
    EXPECT_STREQ("1.500000", FloatToString(1.5f).c_str());
    // Parsing stops at the first character that is no digit, and a text without digits gives 0.
    EXPECT_EQ(42, StringToInt("42abc"));
    EXPECT_EQ(0, StringToInt("x"));
    EXPECT_EQ(UINT64_MAX, StringToUInt64("18446744073709551615"));

    char buffer[4];
    // The return value is the full length of 6, although the buffer takes only three characters
    // and the terminator. A caller can detect a cut by comparing it with the buffer size.
    EXPECT_EQ(6, FormatBuffer(buffer, sizeof(buffer), "%s", "abcdef"));
    EXPECT_STREQ("abc", buffer);
}

TEST(StringUtilities, FormatCutsLongOutput)
{
    // The text is far longer than the formatter's limit, so the result is cut to 10239 characters
    // instead of growing or coming back empty.
    const std::string longText(20000, 'x');
    const core::string formatted = FormatString("%s", longText.c_str());
    EXPECT_EQ(10239u, formatted.size());
    EXPECT_STREQ("7 + 8 = 15", Format("%d + %d = %d", 7, 8, 15).c_str());
}
