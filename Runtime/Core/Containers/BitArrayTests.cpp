#include "Runtime/Core/Containers/BitArray.h"
#include "Runtime/Core/Containers/IndexPool.h"

#include <gtest/gtest.h>

TEST(BitArray, WordCountRoundsUpToWholeWords)
{
    struct Case { size_t bits; size_t words; };
    const Case cases[] = { {0, 0}, {1, 1}, {31, 1}, {32, 1}, {33, 2}, {64, 2}, {65, 3} };
    for (const Case& c : cases)
        EXPECT_EQ(c.words, GetBitArrayWordCount(c.bits)) << c.bits;
}

TEST(BitArray, HelpersTouchExactlyTheArraysWords)
{
    // 33 bits: two words, the third is a guard.
    const uint32_t kGuard = 0xA5A5A5A5u;
    uint32_t words[3] = { 0xF0F0F0F0u, 0xFFFFFFFFu, kGuard };
    const uint32_t mask[3] = { 0xFF00FF00u, 0x00000001u, 0xFFFFFFFFu };
    AndNotBitArray(mask, 33, words);
    EXPECT_EQ(0x00F000F0u, words[0]);
    EXPECT_EQ(0xFFFFFFFEu, words[1]);
    EXPECT_EQ(kGuard, words[2]);
    EXPECT_TRUE(IsBitSet(words, 4));
    EXPECT_FALSE(IsBitSet(words, 32));

    uint32_t copy[3] = { 0, 0, kGuard };
    CopyBitArray(words, 33, copy);
    EXPECT_EQ(words[0], copy[0]);
    EXPECT_EQ(words[1], copy[1]);
    EXPECT_EQ(kGuard, copy[2]);

    ClearBitArray(words, 33);
    EXPECT_EQ(0u, words[0]);
    EXPECT_EQ(0u, words[1]);
    EXPECT_EQ(kGuard, words[2]);

    int32_t entries[4] = { 1, 2, 3, 4 };
    FillWithMinusOne(entries, 3);
    EXPECT_EQ(-1, entries[2]);
    EXPECT_EQ(4, entries[3]);
}
