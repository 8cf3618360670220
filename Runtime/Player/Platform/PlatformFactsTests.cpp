/*
 * Checks the constant platform answers, and the language table inside, at and beyond its two ends.
 */
#include <gtest/gtest.h>
#include "Runtime/Player/Platform/PlatformFacts.h"

namespace
{
TEST(PlatformFacts, LanguageCodesCoverExactlyTheTable)
{
    // 39 is the last number with a code and 40 the first without; adding a code moves this
    // boundary.
    const struct
    {
        int32_t language;
        const char* code;
    } cases[] = { { 0, "af" }, { 10, "en" }, { 21, "it" }, { 31, "hr" }, { 39, "vi" }, { 40, "" }, { -1, "" }, { 1000, "" } };
    for (const auto& test : cases)
        EXPECT_STREQ(test.code, GetSystemLanguageCode(test.language).c_str()) << test.language;
}

TEST(PlatformFacts, FixedAnswers)
{
    EXPECT_EQ(8, GetRuntimePlatform());
    EXPECT_EQ(0, GetOperatingSystemFamily());
    EXPECT_TRUE(SupportsCapabilityA());
    EXPECT_TRUE(SupportsCapabilityB());
}
}
