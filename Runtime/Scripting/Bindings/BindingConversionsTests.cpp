// The message-name conversion gives the same UTF-8 as the general one on
// each of its paths: ASCII, text that turns non-ASCII part way, the longest
// name its buffer takes, and longer text; with the length it gives.
#include <gtest/gtest.h>
#include <string>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

TEST(BindingConversions, NameUTF8MatchesTheGeneralConversionOnEveryPath)
{
    ScriptFrameScope frame;
    const std::string longest(63, 'n');
    const std::string cases[] = { "", "Ping", "P\xC3\xAFng\xE2\x82\xAC", "\xE2\x9C\x93", longest,
        std::string(62, 'n') + "\xE2\x9C\x93", longest + "x", std::string(70, 'm') + "\xC3\xAF" };
    for (const std::string& text : cases)
    {
        Ref<String> string = String::NewFromUTF8(text.c_str());
        ASSERT_FALSE(string.IsNull()) << text;
        EXPECT_EQ(std::string(Bindings::ToUTF8(string.GetObject()).c_str()), std::string(Bindings::NameUTF8(string.GetObject()).c_str())) << text;
        EXPECT_EQ(text, std::string(Bindings::NameUTF8(string.GetObject()).c_str()));
        const Bindings::NameUTF8 name(string.GetObject());
        EXPECT_EQ(text, std::string(name.c_str(), name.size())) << "the length sends hash with";
    }
    EXPECT_STREQ("", Bindings::NameUTF8(nullptr).c_str());
    EXPECT_EQ(0u, Bindings::NameUTF8(nullptr).size());
}
