#include <gtest/gtest.h>
#include <string>
#include "Platform/Digest/Digest.h"

TEST(Digest, SHA1HexStringGivesTheStandardDigests)
{
    struct Case
    {
        std::string input;
        const char* expected;
    };
    const Case cases[] = {
        { "", "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
        { "abc", "a9993e364706816aba3e25717850c26c9cd0d89d" },
        { std::string("a\0b", 3), "4a3dec2d1f8245280855c42db0ee4239f917fdb8" },
    };
    for (const Case& c : cases)
    {
        const core::string digest = ComputeSHA1HexString(c.input.data(), (uint32_t)c.input.size());
        EXPECT_EQ(40u, digest.size());
        EXPECT_STREQ(c.expected, digest.c_str()) << c.input;
    }
}
