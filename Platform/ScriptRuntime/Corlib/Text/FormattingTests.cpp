#include "Platform/ScriptRuntime/Corlib/Text/FormatException.h"
#include "Platform/ScriptRuntime/Corlib/Text/NumberParsing.h"
#include "Platform/ScriptRuntime/Corlib/Text/StringBuilder.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"

#include <cmath>
#include <limits>
#include <string>
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Tests/Support/ScriptText.h"

namespace
{
    class FormattingTest : public ScriptRuntimeTest
    {
    protected:
        ScriptFrameScope m_Frame;
    };

    using TarvoTestStrings::S;

    template<class T>
    std::string FormatOne(const char* format, T value)
    {
        return ScriptText(Strings::Format(S(format), value));
    }
}

TEST_F(FormattingTest, CompositeItemsWithAlignmentAndStandardFormats)
{
    const struct
    {
        std::string actual;
        const char* expected;
    } cases[] = {
        {FormatOne("{0,5}", 42), "   42"},
        {FormatOne("{0,-5}|", 42), "42   |"},
        {FormatOne("{0,2}", 12345), "12345"},
        {FormatOne("{0:D3}", 7), "007"},
        {FormatOne("{0:D3}", -7), "-007"},
        {FormatOne("{0:F2}", 1.5f), "1.50"},
        {FormatOne("{0:F0}", 2.5), "3"},
        {FormatOne("{0:F}", -0.001), "0.00"},
        {FormatOne("{0:N0}", 1234567), "1,234,567"},
        {FormatOne("{0:N2}", -1234.5), "-1,234.50"},
        {FormatOne("{0:X}", 255), "FF"},
        {FormatOne("{0:x4}", 255), "00ff"},
        {FormatOne("{0:X}", -1), "FFFFFFFF"},
        {FormatOne("{0:X}", int8_t(-1)), "FF"},
        {FormatOne("{0}", 1e7f), "1E+07"},
        {FormatOne("{0}", 1e-5f), "1E-05"},
        {FormatOne("{0}", 0.0001f), "0.0001"},
        {FormatOne("{0}", 123456789.0f), "1.234568E+08"},
        {FormatOne("{0:G3}", 1234.5), "1.23E+03"},
        {FormatOne("{0:g}", 1e20), "1e+20"},
        {FormatOne("{0:G}", 1.0 / 3.0), "0.333333333333333"},
        {FormatOne("{0:R}", 0.1f), "0.1"},
        {FormatOne("{0:R}", 1.0 / 3.0), "0.3333333333333333"},
        {FormatOne("{0:R}", 16777216.0f), "16777216"},
        {FormatOne("{0:R}", 1e7f), "1E+07"},
        {FormatOne("{0:F2}", std::numeric_limits<double>::infinity()), "Infinity"},
        {FormatOne("{{0}}", 1), "{0}"},
        {FormatOne("}}{0}{{", 1), "}1{"},
        {FormatOne("{0:D2} }}", 5), "05 }"},
        {FormatOne("{0}", Ref<String>()), ""},
        {ScriptText(Strings::Format(S("{1}-{0}-{1}"), S("a"), 2.5f)), "2.5-a-2.5"},
        {ScriptText(Strings::Format(S("{0} {1}"), true, u'c')), "True c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.actual);
}

TEST_F(FormattingTest, MalformedFormatsRaiseFormatException)
{
    // Inside an item a doubled brace belongs to its format ("D2}" here).
    for (const char* format : {"{0", "{0,}", "{0,-}", "{x}", "}", "a}b", "{0:D2", "{-1}", "{0 ,a}", "{0:D2}}}"})
        EXPECT_TRUE(Raises<FormatException>([&] { Strings::Format(S(format), 1); })) << format;
    // An index past the arguments, a format that does not apply, a custom format.
    EXPECT_TRUE(Raises<FormatException>([&] { Strings::Format(S("{1}"), 1); }));
    EXPECT_TRUE(Raises<FormatException>([&] { Strings::Format(S("{0:D}"), 1.5f); }));
    EXPECT_TRUE(Raises<FormatException>([&] { Strings::Format(S("{0:R}"), 1); }));
    EXPECT_TRUE(Raises<FormatException>([&] { Strings::Format(S("{0:0.00}"), 1.5f); }));
    EXPECT_TRUE(Raises<ArgumentNullException>([&] { Strings::Format(Ref<String>(), 1); }));
}

TEST_F(FormattingTest, ParsingNumbersAndBooleans)
{
    EXPECT_EQ(-42, Int32::Parse(S(" -42 ")));
    EXPECT_EQ(std::numeric_limits<int32_t>::min(), Int32::Parse(S("-2147483648")));
    EXPECT_EQ(9000000000, Int64::Parse(S("+9000000000")));
    EXPECT_EQ(1.5f, Single::Parse(S("1.5")));
    EXPECT_EQ(1234.5, Double::Parse(S("1,234.5")));
    EXPECT_EQ(-2.5e-3, Double::Parse(S("\t-2.5E-3\n")));
    EXPECT_EQ(0.1f, Single::Parse(S("0.1")));
    EXPECT_EQ(0.0f, Single::Parse(S("1e-50")));
    EXPECT_TRUE(std::isnan(Single::Parse(S("NaN"))));
    EXPECT_EQ(-std::numeric_limits<double>::infinity(), Double::Parse(S("-Infinity")));
    EXPECT_TRUE(Boolean::Parse(S(" TRUE ")));
    EXPECT_FALSE(Boolean::Parse(S("false")));

    const struct
    {
        const char* text;
        bool overflow;
    } floatErrors[] = {{"abc", false}, {"", false}, {"1.5x", false}, {"1e", false}, {".", false}, {",1", false}, {"1e40", true}, {"-1e39", true}};
    for (const auto& c : floatErrors)
    {
        const bool raised = c.overflow ? Raises<OverflowException>([&] { Single::Parse(S(c.text)); })
                                       : Raises<FormatException>([&] { Single::Parse(S(c.text)); });
        EXPECT_TRUE(raised) << c.text;
        float result = 1;
        EXPECT_FALSE(Single::TryParse(S(c.text), result)) << c.text;
        EXPECT_EQ(0.0f, result);
    }
    EXPECT_EQ(1e40, Double::Parse(S("1e40")));
    EXPECT_TRUE(Raises<OverflowException>([&] { Double::Parse(S("1e400")); }));
    EXPECT_TRUE(Raises<OverflowException>([&] { Int32::Parse(S("2147483648")); }));
    EXPECT_TRUE(Raises<FormatException>([&] { Int32::Parse(S("1.0")); }));
    EXPECT_TRUE(Raises<FormatException>([&] { Int32::Parse(S("- 1")); }));
    EXPECT_TRUE(Raises<FormatException>([&] { Boolean::Parse(S("yes")); }));
    EXPECT_TRUE(Raises<ArgumentNullException>([&] { Int32::Parse(Ref<String>()); }));
    int32_t value = 5;
    EXPECT_FALSE(Int32::TryParse(Ref<String>(), value));
    EXPECT_TRUE(Int32::TryParse(S("17"), value));
    EXPECT_EQ(17, value);
}

TEST_F(FormattingTest, FormattedFloatsReadBack)
{
    // The shortest text of any float or double parses to the same value.
    for (float value : {0.1f, 1.0f / 3.0f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, 16777217.0f, -7.5e-12f})
        EXPECT_EQ(value, Single::Parse(Single::ToString(value, S("R")))) << value;
    for (double value : {0.1, 1.0 / 3.0, 1.7976931348623157e308, 5e-324, -123456.789e-200})
        EXPECT_EQ(value, Double::Parse(Double::ToString(value, S("R")))) << value;
}

TEST_F(FormattingTest, StringBuilderAppendsInsertsAndRemoves)
{
    Ref<StringBuilder> builder = New<StringBuilder>(2);
    builder->Append(S("ab"))->Append(u'c')->Append(12)->Append(1.5f)->Append(false)->Append(Ref<String>());
    EXPECT_EQ("abc121.5False", ScriptText(builder->ToString()));
    builder->Clear()->AppendFormat(S("{0:D2}/{1}"), 3, S("x"))->AppendLine()->Insert(0, S(">"))->Remove(1, 1);
    EXPECT_EQ(">3/x\n", ScriptText(builder->ToString()));
    EXPECT_EQ(5, builder->get_Length());
    builder->set_Chars(0, u'<');
    EXPECT_EQ(u'<', builder->get_Chars(0));
    builder->set_Length(2);
    EXPECT_EQ("<3", ScriptText(builder->ToString()));
    EXPECT_TRUE(Raises<IndexOutOfRangeException>([&] { builder->get_Chars(2); }));
    EXPECT_TRUE(Raises<ArgumentOutOfRangeException>([&] { builder->Insert(3, S("x")); }));
    EXPECT_TRUE(Raises<ArgumentOutOfRangeException>([&] { builder->Remove(1, 2); }));
    EXPECT_TRUE(Raises<ArgumentOutOfRangeException>([&] { New<StringBuilder>(-1); }));
}
