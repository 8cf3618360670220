#include <cstring>
#include <string>
#include <gtest/gtest.h>
#include "Runtime/Core/Utilities/GUIDToString.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Core/Utilities/RandomUUID.h"

TEST(IdentifierText, GUIDWordsAreWrittenLowestNibbleFirst)
{
    const struct { uint32_t words[4]; const char* text; } cases[] = {
        { { 0x12345678u, 0, 0, 0 }, "87654321000000000000000000000000" },
        { { 0, 0xABCDEF01u, 0xFu, 0xF0000000u }, "0000000010fedcbaf00000000000000f" },
        { { 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu }, "ffffffffffffffffffffffffffffffff" },
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.text, GUIDToString(c.words).c_str());
}

TEST(IdentifierText, Hash128IsWrittenBytewiseInMemoryOrder)
{
    EXPECT_STREQ("00000000000000000000000000000000", Hash128ToString(Hash128()).c_str());
    const unsigned char bytes[16] = { 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x00, 0x0F, 0xF0, 0xFF, 0x10, 0x20, 0x30, 0x40 };
    Hash128 hash;
    memcpy(hash.u64, bytes, sizeof(bytes));
    EXPECT_STREQ("0123456789abcdef000ff0ff10203040", Hash128ToString(hash).c_str());
}

TEST(IdentifierText, UUIDTextGroupsTheBytesInMemoryOrder)
{
    const unsigned char bytes[16] = { 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x00, 0x0F, 0xF0, 0xFF, 0x10, 0x20, 0x30, 0x4a };
    uint32_t words[4];
    memcpy(words, bytes, sizeof(bytes));
    EXPECT_STREQ("01234567-89AB-CDEF-000F-F0FF1020304A", UUIDToText(words).c_str());
}

TEST(IdentifierText, RandomUUIDsCarryVersionFourAndTheVariantAndDiffer)
{
    uint32_t first[4];
    uint32_t second[4];
    ASSERT_TRUE(MakeRandomUUID(first));
    ASSERT_TRUE(MakeRandomUUID(second));
    const std::string text = UUIDToText(first).c_str();
    EXPECT_EQ('4', text[14]) << text;
    EXPECT_NE(std::string::npos, std::string("89AB").find(text[19])) << text;
    EXPECT_NE(0, memcmp(first, second, sizeof(first)));

    const GUID a = GenerateGUID();
    const GUID b = GenerateGUID();
    EXPECT_NE(GUID(), a);
    EXPECT_NE(a, b);
    EXPECT_EQ('4', UUIDToText(a.data).c_str()[14]);
}
