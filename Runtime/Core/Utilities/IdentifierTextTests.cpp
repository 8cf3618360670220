#include <cstring>
#include <gtest/gtest.h>
#include "Runtime/Core/Utilities/GUIDToString.h"
#include "Runtime/Core/Utilities/Hash128.h"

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
