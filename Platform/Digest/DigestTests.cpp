#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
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

TEST(Digest, HMACSHA256GivesTheStandardValueAndComparesInConstantTime)
{
    // The first test case of the HMAC-SHA256 test vectors.
    uint8_t key[20];
    memset(key, 0x0b, sizeof(key));
    uint8_t mac[kHMACSHA256Size];
    ComputeHMACSHA256(key, sizeof(key), "Hi There", 8, mac);
    char hex[2 * kHMACSHA256Size + 1];
    for (int i = 0; i < kHMACSHA256Size; ++i)
        snprintf(&hex[2 * i], 3, "%02x", mac[i]);
    EXPECT_STREQ("b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7", hex);
    uint8_t other[kHMACSHA256Size];
    memcpy(other, mac, sizeof(mac));
    EXPECT_TRUE(ConstantTimeEquals(mac, other, sizeof(mac)));
    other[31] ^= 1;
    EXPECT_FALSE(ConstantTimeEquals(mac, other, sizeof(mac)));
}
