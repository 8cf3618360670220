/*
 * Checks the string functions and the character classification against fixed tables of inputs and
 * expected results. Most script strings are turned into std::string for comparison, with arrays of
 * pieces first joined into one text. Separate tests cover edited text, searching and comparing,
 * the exceptions for bad arguments, and the character classes and case mappings.
 */
#include "Platform/ScriptRuntime/Corlib/Text/Char.h"
#include "Platform/ScriptRuntime/Corlib/Text/Environment.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"

#include <string>
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Tests/Support/ScriptText.h"

namespace
{
    class StringMembersTest : public ScriptRuntimeTest
    {
    protected:
        // As a member it is constructed after the ScriptRuntimeTest base and destroyed before it,
        // so it spans the whole test body. Each TEST_F gets a fixture object of its own.
        ScriptFrameScope m_Frame;
    };

    using TarvoTestStrings::S;

    // Each unit of the literal becomes one element, so u";," gives two separate characters to
    // match and not a two-unit sequence.
    Ref<Array<char16_t>> Chars(std::u16string units)
    {
        Ref<Array<char16_t>> array = Array<char16_t>::New(static_cast<int64_t>(units.size()));
        for (size_t i = 0; i < units.size(); ++i)
            (*array)[static_cast<int64_t>(i)] = units[i];
        return array;
    }

    // The bar keeps empty pieces visible: "a", "", "b", "" becomes "a||b|". No pieces and one
    // empty piece both give empty text, so those two cases need a length check instead.
    std::string Joined(const Ref<Array<Ref<String>>>& pieces)
    {
        std::string text;
        for (int32_t i = 0; i < pieces->GetLength(); ++i)
            text += (i > 0 ? "|" : "") + ScriptText(pieces->Get(i));
        return text;
    }
}

TEST_F(StringMembersTest, MembersGiveTheTextTheLanguageGives)
{
    // Every call runs while the table is being initialised, and the rows keep plain std::string
    // copies of the results. Expected text is in UTF-8 bytes. Some literals are broken in two
    // because a hex escape takes in every hex digit that follows, so a letter such as e or c right
    // after it would be read as part of the escape.
    const struct
    {
        std::string actual;
        const char* expected;
    } cases[] = {
        {ScriptText(Strings::Concat(S("ab"), Ref<String>(), S("c"))), "abc"},
        {ScriptText(Strings::Join(S(", "), Strings::Split(S("a b"), u' '))), "a, b"},
        {ScriptText(Strings::Substring(S("hello"), 1)), "ello"},
        {ScriptText(Strings::Substring(S("hello"), 1, 3)), "ell"},
        {ScriptText(Strings::Substring(S("hello"), 5)), ""},
        // Unicode white space: no-break space, ideographic space, line separator.
        {ScriptText(Strings::Trim(S("\xC2\xA0\t x y \xE3\x80\x80\xE2\x80\xA8"))), "x y"},
        {ScriptText(Strings::TrimStart(S("  x  "))), "x  "},
        {ScriptText(Strings::TrimEnd(S("  x  "))), "  x"},
        {ScriptText(Strings::Trim(S("--x-"), Chars(u"-"))), "x"},
        {ScriptText(Strings::Replace(S("a.b.c"), u'.', u'/')), "a/b/c"},
        {ScriptText(Strings::Replace(S("aaa"), S("aa"), S("b"))), "ba"},
        {ScriptText(Strings::Replace(S("a-b-"), S("-"), Ref<String>())), "ab"},
        {ScriptText(Strings::ToUpperInvariant(S("stra\xC3\x9F" "e \xC3\xA9\xCF\x80"))), "STRA\xC3\x9F" "E \xC3\x89\xCE\xA0"},
        {ScriptText(Strings::ToLowerInvariant(S("\xC3\x89TAT \xCE\xA3"))), "\xC3\xA9tat \xCF\x83"},
        {Joined(Strings::Split(S("a,,b,"), u',')), "a||b|"},
        {Joined(Strings::Split(S("a,,b,"), u',', StringSplitOptions::RemoveEmptyEntries)), "a|b"},
        {Joined(Strings::Split(S("a;b,c"), Chars(u";,"))), "a|b|c"},
        {Joined(Strings::Split(S(" a\tb\xE2\x80\x83" "c"), Ref<Array<char16_t>>(), StringSplitOptions::RemoveEmptyEntries)), "a|b|c"},
        {Joined(Strings::Split(S(""), u',')), ""},
        {ScriptText(Environment::get_NewLine()), "\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.actual);
    // Splitting empty text without removal still gives one piece, the empty text itself.
    EXPECT_EQ(1, Strings::Split(S(""), u',')->GetLength());
    // Two commas bound three empty pieces, and removal drops them all, leaving an array of length
    // 0.
    EXPECT_EQ(0, Strings::Split(S(",,"), u',', StringSplitOptions::RemoveEmptyEntries)->GetLength());
}

TEST_F(StringMembersTest, SearchAndComparisonAreOrdinal)
{
    // The units are a, b, c at 0 to 2 and again at 3 to 5, so first, last and later matches have
    // different indexes.
    Ref<String> s = S("abcabc");
    // Rows with "< 0" store the truth of the test as 1, because the sign of Compare matters there
    // and not its size. "B" comes before "a" since 0x42 is less than 0x61. The search for
    // "abcabcd" covers a value longer than the text.
    const struct
    {
        int32_t actual, expected;
    } cases[] = {
        {Strings::IndexOf(s, u'c'), 2},
        {Strings::IndexOf(s, u'c', 3), 5},
        {Strings::IndexOf(s, u'z'), -1},
        {Strings::IndexOf(s, S("bc"), 2), 4},
        {Strings::IndexOf(s, S("")), 0},
        {Strings::IndexOf(s, S("BC"), 0, StringComparison::OrdinalIgnoreCase), 1},
        {Strings::IndexOfAny(s, Chars(u"xc")), 2},
        {Strings::LastIndexOf(s, u'a'), 3},
        {Strings::LastIndexOf(s, S("ab")), 3},
        {Strings::LastIndexOf(s, S("abcabcd")), -1},
        {Strings::Compare(S("a"), S("b")) < 0, 1},
        {Strings::Compare(S("B"), S("a")) < 0, 1},
        {Strings::Compare(S("ab"), S("AB"), StringComparison::OrdinalIgnoreCase), 0},
        {Strings::Compare(Ref<String>(), S("")) < 0, 1},
        {Strings::Compare(S("ab"), S("abc")) < 0, 1},
    };
    // The row number, counted from 0, goes into the message because the rows carry no names.
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(cases[i].expected, cases[i].actual) << "case " << i;

    EXPECT_TRUE(Strings::StartsWith(s, S("abc")));
    EXPECT_FALSE(Strings::StartsWith(s, S("ABC")));
    EXPECT_TRUE(Strings::StartsWith(s, S("ABC"), StringComparison::OrdinalIgnoreCase));
    EXPECT_TRUE(Strings::EndsWith(s, S("cabc")));
    // The value is longer than the text, so the length test must refuse it before any unit is
    // compared.
    EXPECT_FALSE(Strings::EndsWith(S("c"), S("bc")));
    EXPECT_TRUE(Strings::Contains(s, S("ca")));
    EXPECT_TRUE(Strings::IsNullOrEmpty(Ref<String>()));
    EXPECT_TRUE(Strings::IsNullOrEmpty(S("")));
    EXPECT_FALSE(Strings::IsNullOrEmpty(S(" ")));
    // The sharp s has no one-unit upper case and so has to match itself, while the letters around
    // it match by their upper case.
    EXPECT_TRUE(Strings::Equals(S("Straße"), S("STRAßE"), StringComparison::OrdinalIgnoreCase));
    // Only the agreement of the two hashes is required; their value is left open.
    EXPECT_EQ(Strings::GetHashCode(S("abc"), StringComparison::OrdinalIgnoreCase), Strings::GetHashCode(S("ABC"), StringComparison::OrdinalIgnoreCase));
}

TEST_F(StringMembersTest, BadArgumentsRaise)
{
    Ref<String> s = S("abc");
    // For three units a start of 3 is still valid and gives empty text, so 4 is the first start
    // refused.
    EXPECT_TRUE(Raises<ArgumentOutOfRangeException>([&] { Strings::Substring(s, 4); }));
    // From 1 only two units are left, so a length of 3 is one too many.
    EXPECT_TRUE(Raises<ArgumentOutOfRangeException>([&] { Strings::Substring(s, 1, 3); }));
    EXPECT_TRUE(Raises<ArgumentOutOfRangeException>([&] { Strings::Substring(s, -1, 1); }));
    EXPECT_TRUE(Raises<ArgumentOutOfRangeException>([&] { Strings::IndexOf(s, u'a', 4); }));
    EXPECT_TRUE(Raises<ArgumentNullException>([&] { Strings::StartsWith(s, Ref<String>()); }));
    EXPECT_TRUE(Raises<ArgumentNullException>([&] { Strings::Join(S(","), Ref<Array<Ref<String>>>()); }));
    EXPECT_TRUE(Raises<ArgumentException>([&] { Strings::Replace(s, S(""), S("x")); }));
    // Trim has no check of its own for a null receiver; the exception comes from the first use of
    // the string.
    EXPECT_TRUE(Raises<NullReferenceException>([&] { Strings::Trim(Ref<String>()); }));
}

TEST_F(StringMembersTest, CharClassesComeFromTheUnicodeTables)
{
    // Each row gives all five answers for one character, so a unit that falls into the wrong class
    // also shows up as a false positive. U+00E9 is a letter but not upper case, and U+0085 is a
    // control character that still counts as white space.
    const struct
    {
        char16_t c;
        bool letter, digit, white, upper, punctuation;
    } cases[] = {
        {u'A', true, false, false, true, false},
        {u'\u00E9', true, false, false, false, false},
        {u'\u4E2D', true, false, false, false, false},
        {u'\u0663', false, true, false, false, false}, // Arabic-Indic three
        {u'\u2003', false, false, true, false, false},
        {u'\u0085', false, false, true, false, false},
        {u'\u200B', false, false, false, false, false}, // zero width space is no white space
        {u'!', false, false, false, false, true},
        {u'\u00BF', false, false, false, false, true},
        {u'\u0391', true, false, false, true, false},
    };
    for (const auto& c : cases)
    {
        // The unit is printed as a number, which identifies the failing row even for characters
        // that cannot be seen.
        EXPECT_EQ(c.letter, Char::IsLetter(c.c)) << int(c.c);
        EXPECT_EQ(c.digit, Char::IsDigit(c.c)) << int(c.c);
        EXPECT_EQ(c.white, Char::IsWhiteSpace(c.c)) << int(c.c);
        EXPECT_EQ(c.upper, Char::IsUpper(c.c)) << int(c.c);
        EXPECT_EQ(c.punctuation, Char::IsPunctuation(c.c)) << int(c.c);
    }
    EXPECT_EQ(UnicodeCategory::Surrogate, Char::GetUnicodeCategory(u'\xD800'));
    EXPECT_EQ(UnicodeCategory::OtherNotAssigned, Char::GetUnicodeCategory(u'\x0378'));
    EXPECT_EQ(UnicodeCategory::PrivateUse, Char::GetUnicodeCategory(u'\xE000'));
    EXPECT_EQ(u'\u0130', Char::ToUpperInvariant(u'\u0130'));
    // Final sigma shares its capital with the ordinary small sigma, so this mapping is not
    // reversible.
    EXPECT_EQ(u'\u03A3', Char::ToUpperInvariant(u'\u03C2'));
    EXPECT_EQ(u'\u00DF', Char::ToUpperInvariant(u'\u00DF')); // no one-unit upper case
    EXPECT_EQ(u'\u0434', Char::ToLowerInvariant(u'\u0414'));
    // The highest 16-bit unit has no case mapping and must come back unchanged.
    EXPECT_EQ(u'\uFFFF', Char::ToLowerInvariant(u'\uFFFF'));
}
