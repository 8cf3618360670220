// Escaping texts for URLs: the byte rules, the digit table, the null and
// empty answers.
#include <gtest/gtest.h>
#include "Scripts/Engine/Networking/WWW.h"

namespace
{
using TarvoEngine::WWW;

std::string Escaped(const char* text)
{
    Ref<String> result = WWW::EscapeURL(String::NewFromUTF8(text));
    return result == nullptr ? std::string("<null>") : std::string(result->ToUTF8().c_str());
}
} // namespace

TEST(WWWEscapeURL, EscapesEveryByteOutsideTheUnreservedSet)
{
    struct Case { const char* text; const char* escaped; };
    const Case cases[] = {
        { "Tarvo2048", "Tarvo2048" },
        { "a b", "a+b" },
        { "+", "%2b" },
        { "\xE2\x82\xAC", "%e2%82%ac" },
        { "", "" },
        { "!*'();:@&=+$,/?#[]%\"<>\\^`{|}", "%21%2a%27%28%29%3b%3a%40%26%3d%2b%24%2c%2f%3f%23%5b%5d%25%22%3c%3e%5c%5e%60%7b%7c%7d" },
        { "-_.~", "-_.~" },
        { "\t\x7F", "%09%7f" },
        { "mailto:me@x.invalid?subject=Hi there", "mailto%3ame%40x.invalid%3fsubject%3dHi+there" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.escaped, Escaped(c.text)) << c.text;
}

TEST(WWWEscapeURL, NullTextOrEncodingGivesNull)
{
    EXPECT_EQ(nullptr, WWW::EscapeURL(nullptr));
    EXPECT_EQ(nullptr, WWW::EscapeURL(nullptr, Encoding::get_UTF8()));
    EXPECT_EQ(nullptr, WWW::EscapeURL(String::NewFromUTF8("x"), nullptr));
    // The empty text is answered before the encoding is looked at.
    Ref<String> empty = WWW::EscapeURL(String::NewFromUTF8(""), nullptr);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0, empty->GetLength());
    // ASCII writes "?" for what it cannot hold, which is then escaped.
    EXPECT_STREQ("%3f", WWW::EscapeURL(String::NewFromUTF8("\xE2\x82\xAC"), Encoding::get_ASCII())->ToUTF8().c_str());
}
