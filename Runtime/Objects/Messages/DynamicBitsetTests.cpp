/*
 * Runs the bit set beside a std::vector<bool> model through growing and shrinking steps, then
 * checks that a refused size changes nothing.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "Runtime/Objects/Messages/DynamicBitset.h"

namespace
{
    // Every bit of the words past the bit count must stay clear.
    void ExpectUnusedBitsClear(const dynamic_bitset& bits)
    {
        // With 0 there are no unused bits, and an empty set has no last word to read.
        const size_t used = bits.size() % 32;
        if (used != 0)
        {
            EXPECT_EQ(0u, bits.words()[bits.word_count() - 1] >> used) << "bit count " << bits.size();
        }
    }
}

TEST(DynamicBitsetTests, ResizeKeepsCommonBitsFillsNewOnesAndClearsTheTail)
{
    // The sizes cross word boundaries both ways, end exactly on one (64, 96), and empty the set
    // before refilling it.
    const struct { size_t bits; bool fill; } steps[] = {
        { 5, true }, { 40, false }, { 70, true }, { 33, false }, { 64, true }, { 31, true }, { 96, false }, { 0, true }, { 3, true },
    };
    dynamic_bitset bits(kMemPermanent);
    std::vector<bool> model;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.bits);
        ASSERT_TRUE(bits.resize(step.bits, step.fill));
        model.resize(step.bits, step.fill);
        ASSERT_EQ(step.bits, bits.size());
        EXPECT_EQ((step.bits + 31) / 32, bits.word_count());
        for (size_t i = 0; i < step.bits; ++i)
            EXPECT_EQ(model[i], bits.test(i)) << "bit " << i;
        ExpectUnusedBitsClear(bits);
        // Scatter some changes so the next step has mixed bits to keep.
        for (size_t i = 1; i < step.bits; i += 3)
        {
            // Both lines read the model's old value, so the set must change before the model does.
            bits.set(i, !model[i]);
            model[i] = !model[i];
        }
    }
}

TEST(DynamicBitsetTests, ARefusedSizeLeavesTheSetAsItWas)
{
    dynamic_bitset bits(kMemPermanent);
    ASSERT_TRUE(bits.resize(10, true));
    // SIZE_MAX fails the rounding check, before any memory is asked for.
    EXPECT_FALSE(bits.resize(SIZE_MAX, false));
    EXPECT_EQ(10u, bits.size());
    EXPECT_TRUE(bits.test(9));
    bits.clear_dealloc();
    EXPECT_EQ(0u, bits.size());
    EXPECT_EQ(nullptr, bits.words());
}
