/*
 * Tests keyword registration, conversion between text and sets, and the set's bit operations. All
 * but the last two tests build a registry of their own, so the indices they expect depend only on
 * the 32 builtin names and what the test itself registers. The last one uses the process-wide
 * registry and therefore needs the shader module to be running. Two helpers turn text into a set
 * and a set back into joined text.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"
#include "Tests/Support/LogSink.h"

namespace
{
ShaderKeywordSet SetOf(ShaderKeywordRegistry& registry, const std::string& text)
{
    return registry.KeywordSetFromString(text.c_str(), text.size());
}

std::string TextOf(ShaderKeywordRegistry& registry, const ShaderKeywordSet& set)
{
    return JoinKeywordNames(registry.KeywordSetToNames(set)).c_str();
}

TEST(ShaderKeywords, BuiltinsComeFirstAndNewNamesAreDense)
{
    ShaderKeywordRegistry registry;
    EXPECT_EQ(0, registry.GetKeywordIndex("SPOT"));
    EXPECT_EQ(22, registry.GetKeywordIndex("TARVO_HDR_ON"));
    EXPECT_EQ(31, registry.GetKeywordIndex("EDITOR_VISUALIZATION"));
    EXPECT_EQ(32, registry.GetKeywordIndex("MY_KEYWORD"));
    // Asking again must give the same index and not use up another one; otherwise the next name
    // would not get 33.
    EXPECT_EQ(32, registry.GetKeywordIndex("MY_KEYWORD"));
    EXPECT_EQ(33, registry.GetKeywordIndex("my_keyword")); // names keep their case
    EXPECT_STREQ("MY_KEYWORD", registry.GetKeywordName(32));
    // Index 34 is the next free one. Looking it up registers nothing, so the count stays at 32 + 2
    // = 34.
    EXPECT_STREQ("", registry.GetKeywordName(34));
    EXPECT_EQ(34, registry.GetCount());
}

struct ParseCase
{
    std::string text;
    // The normal form of the text: names sorted, duplicates dropped, single spaces between them.
    std::string joined;
};

TEST(ShaderKeywords, TextAndSetsConvertBothWays)
{
    ShaderKeywordRegistry registry;
    const ParseCase cases[] = {
        { "", "" },
        { "   ", "" },
        { "  KW_B  KW_A ", "KW_A KW_B" },
        { "b ab a", "a ab b" },
        // Unsigned bytes: a UTF-8 name sorts after every ASCII one.
        { "\xC3\xA9t\xC3\xA9 zeta", "zeta \xC3\xA9t\xC3\xA9" },
        { "FOG_EXP SPOT FOG_EXP", "FOG_EXP SPOT" },
    };
    // The cases share one registry, so names keep the indices given by earlier cases. In "b ab a"
    // the name b is registered first, yet the result starts with a.
    for (const ParseCase& c : cases)
    {
        SCOPED_TRACE("\"" + c.text + "\"");
        const ShaderKeywordSet set = SetOf(registry, c.text);
        EXPECT_EQ(c.joined, TextOf(registry, set));
        // Parsing the normal form again must give the same bits, even though order and spacing
        // have changed.
        EXPECT_EQ(set, SetOf(registry, c.joined));
    }
    EXPECT_TRUE(SetOf(registry, "").IsEmpty());
    const ShaderKeywordSet spot = SetOf(registry, "SPOT");
    EXPECT_EQ(1, spot.Count());
    EXPECT_TRUE(spot.IsEnabled(0));

    // A text too long for the stack buffer splits the same way.
    std::string longText(2100, ' ');
    // 2100 spaces and 4 letters make 2104 characters, more than the 2000 bytes of the stack
    // buffer, so this takes the heap path.
    longText += "KW_A";
    EXPECT_EQ("KW_A", TextOf(registry, SetOf(registry, longText)));
}

TEST(ShaderKeywords, AFullRegistryRefusesNewNamesAndSetsNoBit)
{
    ShaderKeywordRegistry registry;
    // Fills indices 32 to 255, and each name carries the index it is expected to get.
    for (int i = registry.GetCount(); i < kMaxShaderKeywords; ++i)
        ASSERT_EQ(i, registry.GetKeywordIndex(("FILL_" + std::to_string(i)).c_str()));
    EXPECT_STREQ("FILL_255", registry.GetKeywordName(255));

    // The overflow is logged as an error on purpose, so the capture has to tolerate errors.
    LogCapture log(LogCapture::kAllowErrors);
    bool registered = true;
    EXPECT_EQ(255, registry.GetKeywordIndex("ONE_TOO_MANY", &registered));
    EXPECT_FALSE(registered);
    const std::vector<CapturedLogMessage> messages = log.GetMessages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(kLogTypeError, messages[0].type);
    const std::string& text = messages[0].message;
    EXPECT_EQ(0u, text.find("Maximum number (256) of shader keywords exceeded, keyword ONE_TOO_MANY will be ignored.\n"
                             "You will have to delete some shaders or make them use less keywords.\n"
                             "Keywords used in project now: "));
    EXPECT_NE(std::string::npos, text.find(" SPOT"));
    EXPECT_NE(std::string::npos, text.find(" FILL_255"));

    // Logged once; never registered; and a set built from the name does not
    // pick up the keyword that owns index 255.
    log.Clear();
    EXPECT_EQ(255, registry.GetKeywordIndex("ONE_TOO_MANY"));
    EXPECT_TRUE(log.GetMessages().empty());
    EXPECT_EQ(kMaxShaderKeywords, registry.GetCount());
    EXPECT_TRUE(SetOf(registry, "ONE_TOO_MANY").IsEmpty());
    // A refused name in the middle of a list must not affect the others, not even the real owner
    // of 255.
    EXPECT_EQ("FILL_255 SPOT", TextOf(registry, SetOf(registry, "ONE_TOO_MANY FILL_255 SPOT")));
}

TEST(ShaderKeywords, SetOperations)
{
    ShaderKeywordSet a;
    a.Enable(3);
    // Index 64 is the first bit of the second word and 255 the last bit of the fourth, so the
    // edges of the words are covered.
    a.Enable(64);
    a.Enable(255);
    ShaderKeywordSet b;
    b.Enable(3);
    b.Enable(130);
    EXPECT_EQ(3, a.Count());
    EXPECT_NE(a, b);
    a.Union(b);
    // Index 3 is in both sets and counts once: 3 + 2 - 1 = 4.
    EXPECT_EQ(4, a.Count());
    EXPECT_TRUE(a.IsEnabled(130));
    a.Disable(255);
    EXPECT_FALSE(a.IsEnabled(255));
    // 130 is 2 * 64 + 2, so it is bit 2 of word 2.
    EXPECT_EQ(uint64_t(1) << 2, a.words[2]);
}

TEST(ShaderKeywords, ProcessWideRegistryIsStartedWithTheShaderModule)
{
    EXPECT_EQ(16, GetKeywordIndex("FOG_LINEAR"));
    EXPECT_STREQ("SHADOWS_CUBE", GetKeywordName(7));
    EXPECT_EQ("DIRECTIONAL SPOT", std::string(JoinKeywordNames(KeywordSetToNames(KeywordSetFromString(core::string("SPOT DIRECTIONAL")))).c_str()));
}
}
