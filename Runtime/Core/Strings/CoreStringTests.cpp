/*
 * Pins down the observable rules of core::string: when it grows and by how much, which storage it
 * uses, which label it carries and what its text operations return. The tables for growth and
 * borrowing hold lambdas, so one set of assertions judges every operation in them. Storage is
 * watched from outside through c_str(), capacity() and is_borrowed(): an unchanged address means
 * that the characters were rewritten in place. Several tests take their texts as slices of one
 * alphabet, which ties a result to an exact offset and length.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include "Runtime/Core/Strings/CoreString.h"

namespace
{
// All 36 characters differ, so a slice from a wrong offset cannot match by accident. Counts and
// offsets used with it must stay within 36.
const char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// The inline buffer is a member, so inline characters have an address inside the object itself,
// while a heap block or borrowed text lies elsewhere.
bool IsInline(const core::string& s)
{
    const char* object = reinterpret_cast<const char*>(&s);
    return s.c_str() >= object && s.c_str() < object + sizeof(s);
}

core::string Prefix(size_t n, MemoryLabel label = kMemString)
{
    return core::string(kAlphabet, n, label);
}
} // namespace

TEST(CoreString, GrowthIsExactExceptForAppend)
{
    struct Case
    {
        const char* name;
        std::function<void(core::string&)> operation;
        size_t size;
        size_t capacity;
    };
    // An append that does not fit takes the larger of the new length and twice the effective
    // capacity: 10 + 10 inline needs 20 and gets 2 * 15 = 30, while 10 + 25 needs 35, more than
    // 30, and gets 35. The push_back, assign, reserve and plain resize cases take just what they
    // need, so a full block of 50 becomes 51.
    const Case cases[] = {
        {"15 push_backs stay inline", [](core::string& s) { for (int i = 0; i < 15; ++i) s.push_back('x'); }, 15, 15},
        {"the 16th push_back moves to an exact block", [](core::string& s) { for (int i = 0; i < 16; ++i) s.push_back('x'); }, 16, 16},
        {"append 10 to inline 10 doubles", [](core::string& s) { s.assign(kAlphabet, 10); s.append(kAlphabet, 10); }, 20, 30},
        {"append past double takes the length", [](core::string& s) { s.assign(kAlphabet, 10); s.append(kAlphabet, 25); }, 35, 35},
        {"append to a full block doubles", [](core::string& s) { s.assign(kAlphabet, 16); s.append("x"); }, 17, 32},
        {"append within capacity keeps it", [](core::string& s) { s.assign(kAlphabet, 16); s.append("x"); s.append("y"); }, 18, 32},
        {"assign is exact", [](core::string& s) { s.assign(kAlphabet, 20); }, 20, 20},
        {"assign shorter keeps the block", [](core::string& s) { s.assign(kAlphabet, 20); s.assign("ab"); }, 2, 20},
        {"reserve is exact", [](core::string& s) { s.reserve(40); }, 0, 40},
        {"reserve below capacity does nothing", [](core::string& s) { s.reserve(40); s.reserve(20); }, 0, 40},
        {"resize is exact", [](core::string& s) { s.resize(50); }, 50, 50},
        {"push_back on a full block adds one", [](core::string& s) { s.resize(50); s.push_back('x'); }, 51, 51},
        {"geometric resize doubles", [](core::string& s) { s.resize(16); s.resize(17, true); }, 17, 32},
        {"clear returns to inline", [](core::string& s) { s.resize(50); s.clear(); }, 0, 15},
    };
    for (const Case& c : cases)
    {
        core::string s;
        c.operation(s);
        EXPECT_EQ(c.size, s.size()) << c.name;
        EXPECT_EQ(c.capacity, s.capacity()) << c.name;
        // Capacity can stand for the storage state here because no case borrows; a borrowed string
        // reports 0 without being inline.
        EXPECT_EQ(c.capacity <= 15, IsInline(s)) << c.name;
        // Plain resize leaves new characters unset, so only the terminator is checked, not the
        // text.
        EXPECT_EQ('\0', s.c_str()[s.size()]) << c.name;
    }
}

TEST(CoreString, RangeAssignmentTakesExactlyTheRangeUnderItsLabel)
{
    // 15 is the last length that fits inline and 16 the first that needs a block, which must then
    // hold exactly 16.
    const size_t lengths[] = {0, 1, 15, 16, 17, 20};
    for (size_t n : lengths)
    {
        core::string s(kAlphabet, kAlphabet + n, kMemTempAlloc);
        EXPECT_EQ(kMemTempAlloc, s.get_memory_label()) << n;
        EXPECT_EQ(n, s.size()) << n;
        EXPECT_EQ(n <= 15 ? 15u : n, s.capacity()) << n;
        EXPECT_EQ(n <= 15, IsInline(s)) << n;
        EXPECT_EQ(0, memcmp(kAlphabet, s.c_str(), n)) << n;
    }

    // A block that already holds the range is written over, not replaced.
    core::string s(kAlphabet, kAlphabet + 30, kMemTempAlloc);
    const char* block = s.c_str();
    s.assign(kAlphabet + 5, kAlphabet + 25);
    EXPECT_EQ(block, s.c_str());
    EXPECT_EQ(core::string(kAlphabet + 5, 20), s);
}

TEST(CoreString, AssignFromItselfMovesInPlace)
{
    // 12 characters stay in the inline buffer and 20 need a block, so both kinds of storage are
    // shifted within themselves.
    for (size_t length : {12u, 20u})
    {
        core::string s = Prefix(length);
        const char* before = s.c_str();
        const size_t capacity = s.capacity();
        // Source and target overlap, and the new terminator belongs at index length - 3, which is
        // still inside the source. For length 12 that is index 9 of the source range 3 to 11, so
        // the characters have to be moved before the terminator is written.
        s.assign(s.c_str() + 3, length - 3);
        EXPECT_EQ(core::string(kAlphabet + 3, length - 3), s) << length;
        EXPECT_EQ(before, s.c_str()) << length;
        EXPECT_EQ(capacity, s.capacity()) << length;

        // A count running past the end takes only the characters there are.
        s.assign(s.c_str() + 1, 100);
        // The count of 100 shrinks to what follows index 1: 8 characters for length 12, 16 for
        // length 20.
        EXPECT_EQ(core::string(kAlphabet + 4, length - 4), s) << length;

        // The range form, too, reads its characters before it overwrites them.
        s.assign(s.c_str() + 2, s.c_str() + s.size());
        EXPECT_EQ(core::string(kAlphabet + 6, length - 6), s) << length;
        EXPECT_EQ(before, s.c_str()) << length;
    }
}

TEST(CoreString, AppendFromItselfSurvivesReallocation)
{
    struct Case { size_t length; size_t offset; size_t count; };
    // Inline to heap, heap to a larger heap block, and a part of the text.
    const Case cases[] = {{10, 0, 10}, {20, 0, 20}, {15, 5, 10}, {16, 3, 13}};
    for (const Case& c : cases)
    {
        core::string s = Prefix(c.length);
        // Each case outgrows its storage while the source still points into it. A heap source
        // would dangle once the old block is freed, and an inline source loses its first bytes as
        // soon as m_Capacity is stored, because the two share a union.
        s.append(s.c_str() + c.offset, c.count);
        const std::string expected = std::string(kAlphabet, c.length) + std::string(kAlphabet + c.offset, c.count);
        EXPECT_STREQ(expected.c_str(), s.c_str()) << c.length << " " << c.offset;
    }
    core::string doubled("abcdefghijklmnopqrst");
    // The address and size of the same object are read before append changes it, so exactly the 20
    // old characters are added.
    doubled.append(doubled);
    EXPECT_EQ(core::string("abcdefghijklmnopqrstabcdefghijklmnopqrst"), doubled);
}

TEST(CoreString, BorrowedCharactersAreNeverWritten)
{
    // A writable array rather than a literal, so that a stray write would show up as changed text
    // in the comparison with original.
    char outside[] = "borrowed text, long enough for a block";
    const std::string original = outside;
    core::string borrowed;
    // The 20 characters are "borrowed text, long " with its trailing space. Index 20 holds the 'e'
    // of "enough", not a NUL, so even a terminator written in place would be noticed.
    borrowed.assign_external(outside, 20);

    // A copy borrows as well.
    core::string copy(borrowed);
    EXPECT_EQ(outside, copy.c_str());
    EXPECT_EQ(0u, copy.capacity());
    EXPECT_TRUE(copy.is_borrowed());

    struct Case
    {
        const char* name;
        std::function<void(core::string&)> operation;
        const char* expected;
    };
    // Resizing to the same size has to leave the borrowed state too, since resize_storage would
    // otherwise put its terminator into the outside text.
    const Case cases[] = {
        {"erase", [](core::string& s) { s.erase(0, 9); }, "text, long "},
        {"mutable begin", [](core::string& s) { *s.begin() = 'B'; }, "Borrowed text, long "},
        {"mutable index", [](core::string& s) { s[1] = 'O'; }, "bOrrowed text, long "},
        {"shrinking resize", [](core::string& s) { s.resize(8); }, "borrowed"},
        {"resize to the same size", [](core::string& s) { s.resize(20); }, "borrowed text, long "},
        {"push_back", [](core::string& s) { s.push_back('!'); }, "borrowed text, long !"},
        {"append", [](core::string& s) { s.append("x"); }, "borrowed text, long x"},
        {"assign of its own part", [](core::string& s) { s.assign(s.c_str() + 9, 4); }, "text"},
        {"assign of its own range", [](core::string& s) { s.assign(s.c_str() + 9, s.c_str() + 13); }, "text"},
        {"short assign", [](core::string& s) { s.assign("ab"); }, "ab"},
        {"clear", [](core::string& s) { s.clear(); }, ""},
    };
    for (const Case& c : cases)
    {
        core::string s(borrowed);
        c.operation(s);
        // This reads up to a NUL, so it also proves that the operation left a terminated text,
        // which the borrowed 20 characters are not.
        EXPECT_STREQ(c.expected, s.c_str()) << c.name;
        EXPECT_FALSE(s.is_borrowed()) << c.name;
        EXPECT_NE(outside, s.c_str()) << c.name;
        EXPECT_EQ(original, outside) << c.name;
    }
}

TEST(CoreString, LabelsFollowTheirOperands)
{
    // One text needs a block and the other fits inline, so labels are checked both where they
    // govern an allocation and where they are merely carried.
    const core::string temp("a text longer than fifteen", kMemTempAlloc);
    const core::string file("file", kMemFile);
    core::string assigned(kMemSerialization);
    assigned = temp;

    // The string assigned is copied into its Case, and a copy takes its source's label, so the
    // label checked in the loop is still the one the assignment left.
    struct Case { const char* name; core::string result; MemoryLabel label; };
    const Case cases[] = {
        {"copy takes the source's", core::string(temp), kMemTempAlloc},
        {"copy with a label takes that", core::string(temp, kMemIO), kMemIO},
        {"assignment keeps the target's", assigned, kMemSerialization},
        {"from text defaults to String", core::string("x"), kMemString},
        {"string + text takes the string's", temp + "!", kMemTempAlloc},
        {"text + string takes the string's", "!" + file, kMemFile},
        {"string + string takes the left", temp + file, kMemTempAlloc},
        {"substr takes the source's", temp.substr(2, 4), kMemTempAlloc},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.label, c.result.get_memory_label()) << c.name;
    EXPECT_EQ(core::string("a text longer than fifteenfile"), temp + file);
    EXPECT_EQ(core::string("!file"), "!" + file);
}

TEST(CoreString, Find)
{
    struct Case { const char* text; const char* needle; size_t pos; size_t expected; };
    const size_t npos = core::string::npos;
    // In "aaab" the needle's first byte also matches at 0 and 1, so a failed match may advance by
    // one position only. The position npos plus a needle length of 1 wraps to 0, so comparing that
    // sum with the size would wrongly let the search start.
    const Case cases[] = {
        {"abc", "", 5, 5},        // an empty needle returns the position, even past the end
        {"xab", "ab", 2, npos},   // too few characters left
        {"xab", "ab", 0, 1},
        {"xab", "ab", 1, 1},
        {"aaab", "ab", 0, 2},
        {"abc", "abcd", 0, npos},
        {"abc", "c", npos, npos}, // a position that would wrap around
        {"", "a", 0, npos},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, core::string(c.text).find(c.needle, c.pos)) << c.text << " / " << c.needle << " @" << c.pos;
}

TEST(CoreString, FindNotOf)
{
    // find_first_not_of scans up from pos, find_last_not_of down from pos.
    struct Case { const char* text; const char* set; size_t pos; size_t firstNotOf; size_t lastNotOf; };
    const size_t npos = core::string::npos;
    // In "  ab  " the characters outside the set are at 2 and 3. A start of npos lies past the end
    // for the upward search, which finds nothing, but means the last character for the downward
    // one, which reaches 3.
    const Case cases[] = {
        {"  ab  ", " ", 0, 2, npos},
        {"  ab  ", " ", 3, 3, 3},
        {"  ab  ", " ", 5, npos, 3},
        {"  ab  ", " ", npos, npos, 3},
        {"      ", " ", 0, npos, npos},
        {"", " ", 0, npos, npos},
        {"abc", "", 1, 1, 1},     // an empty set takes the start position
        {"abc", "", npos, npos, 2},
    };
    for (const Case& c : cases)
    {
        const core::string s(c.text);
        EXPECT_EQ(c.firstNotOf, s.find_first_not_of(c.set, c.pos)) << '"' << c.text << "\" @" << c.pos;
        EXPECT_EQ(c.lastNotOf, s.find_last_not_of(c.set, c.pos)) << '"' << c.text << "\" @" << c.pos;
    }
}

TEST(CoreString, CompareIsBytewiseUnsigned)
{
    struct Case { const char* a; const char* b; int compare; };
    // The results are real differences, not just signs: "abcde" against "ab" gives 5 - 2 = 3. With
    // signed bytes, "\xff" would count as -1 and sort before "\x01" instead of giving 255 - 1 =
    // 254.
    const Case cases[] = {
        {"abc", "abc", 0},
        {"abc", "abd", -1},
        {"abd", "abc", 1},
        {"ab", "abc", -1},      // a proper prefix sorts first
        {"abcde", "ab", 3},
        {"a\xff", "a\x01", 254}, // bytes compare unsigned
        {"", "", 0},
    };
    for (const Case& c : cases)
    {
        const core::string a(c.a);
        const core::string b(c.b);
        EXPECT_EQ(c.compare, a.compare(b)) << c.a << " / " << c.b;
        EXPECT_EQ(c.compare < 0, a < b) << c.a << " / " << c.b;
        // Equality has its own overloads for strings and C text, so both are held to the answer of
        // compare.
        EXPECT_EQ(c.compare == 0, a == b) << c.a << " / " << c.b;
        EXPECT_EQ(c.compare == 0, a == c.b) << c.a << " / " << c.b;
    }
}

TEST(CoreString, EraseSubstrAndFill)
{
    core::string s("0123456789abcdefghij");
    const char* block = s.c_str();
    // Removes "234" and closes the gap inside the same block, as the address check below confirms.
    s.erase(2, 3);
    EXPECT_EQ(core::string("0156789abcdefghij"), s);
    EXPECT_EQ(block, s.c_str());
    s.erase(10);
    EXPECT_EQ(core::string("0156789abc"), s);
    s.erase(100, 2); // past the end: nothing to remove
    EXPECT_EQ(core::string("0156789abc"), s);

    EXPECT_EQ(core::string("789"), s.substr(4, 3));
    EXPECT_EQ(core::string("bc"), s.substr(8));
    EXPECT_EQ(core::string(""), s.substr(10));
    EXPECT_EQ(core::string(""), s.substr(11)); // past the end: empty

    // Only the three added positions receive the fill character; when shrinking, it goes unused.
    s.resize(13, '-');
    EXPECT_EQ(core::string("0156789abc---"), s);
    s.resize(2, '-');
    EXPECT_EQ(core::string("01"), s);
}
