/*
 * Checks the text and layout routines with tables of literal inputs and one small hand-built
 * parameter set. The block cases compare both the extracted text and what is left over, and the
 * cache case checks offsets, total size and fill.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Runtime/GfxDevice/GlslProgramText.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

namespace
{
struct ExtractCase
{
    const char* label;
    std::string source;
    std::string blocks;
    std::string remainder;
};

TEST(GlslProgramText, ExtractIfdefBlocks)
{
    // In the nested case the depth goes 1, 2, 1, 0, so the inner "#endif" stays in the block. The
    // space after the outer one is dropped, which leaves "a d" with a single space.
    const ExtractCase cases[] = {
        { "nested block", "a #ifdef VERTEX\nb\n#if X\nc\n#endif\n#endif d", "\nb\n#if X\nc\n#endif\n", "a d" },
        { "longer keyword only", "#ifdef VERTEX_LIT\nx\n#endif\n", "", "#ifdef VERTEX_LIT\nx\n#endif\n" },
        { "two blocks", "h\n#ifdef VERTEX\nv1\n#endif\nm\n#ifdef VERTEX\tv2\n#endif\nt", "\nv1\n\tv2\n", "h\nm\nt" },
        { "other stage kept", "#ifdef FRAGMENT\nf\n#endif\n#ifdef VERTEX\nv\n#endif\n", "\nv\n", "#ifdef FRAGMENT\nf\n#endif\n" },
        { "unclosed block", "#ifdef VERTEX\nv\n", "", "#ifdef VERTEX\nv\n" },
        // The "#endif" ends the source, or one character follows it.
        { "end at the last character", "x\n#ifdef VERTEX\nv\n#endif", "\nv\n", "x\n" },
        { "one character after the end", "#ifdef VERTEX\nv\n#endif\n", "\nv\n", "" },
        { "pattern at the very end", "abc #ifdef VERTEX", "", "abc #ifdef VERTEX" },
    };
    for (const ExtractCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        const core::string source(c.source.c_str(), c.source.size());
        // The old text must vanish even when no block is found, so the string starts out
        // non-empty.
        core::string remainder("stale");
        const core::string blocks = ExtractIfdefBlocks(source, "VERTEX", &remainder);
        EXPECT_EQ(c.blocks, std::string(blocks.c_str(), blocks.size()));
        EXPECT_EQ(c.remainder, std::string(remainder.c_str(), remainder.size()));
        // Passing no remainder must not change the extracted blocks.
        EXPECT_EQ(c.blocks, std::string(ExtractIfdefBlocks(source, "VERTEX", nullptr).c_str()));
    }
}

TEST(GlslProgramText, ArrayUniformNames)
{
    struct Case
    {
        const char* name;
        int32_t arraySize;
        bool endsWithIndex;
        bool array;
    };
    // The bare "[0]" has only three characters and so is no array name, while "a[0]" is the
    // shortest that passes. "_Light" with size 4 is an array although the suffix flag stays false.
    const Case cases[] = {
        { "_Lights[0]", 1, true, true }, { "_Light", 1, false, false }, { "_Light", 4, false, true },
        { "[0]", 1, false, false },      { "a[0]", 1, true, true },     { "_Lights[1]", 1, false, false },
    };
    for (const Case& c : cases)
    {
        // Starting from the opposite of the expected value makes the check fail if the function
        // leaves the flag unwritten.
        bool endsWithIndex = !c.endsWithIndex;
        EXPECT_EQ(c.array, IsArrayUniformName(c.name, strlen(c.name), c.arraySize, &endsWithIndex)) << c.name;
        EXPECT_EQ(c.endsWithIndex, endsWithIndex) << c.name;
    }
}

TEST(GlslProgramText, UniformValueCacheLaysOutWordsAndFillsNaN)
{
    GpuProgramParameters params;
    params.AddValueParam("_S", 0, 0, GpuProgramParameters::kFloat, 1, -1);
    params.AddValueParam("_V", 0, 3, GpuProgramParameters::kFloat, 4, -1);
    params.AddMatrixParam("_M", 0, 0, GpuProgramParameters::kFloat, 4, 4, -1, 0);
    const int32_t cb = params.AddConstantBuffer("Block", 32, 0, 0);
    params.AddValueParam("_C", 0, 2, GpuProgramParameters::kFloat, 2, cb);
    // Sorting keeps the order here, since the loose values were added as scalar, vector, matrix.
    params.FinalizeParameters();
    UniformValueCache cache;
    BuildUniformValueCache(cache, params);
    // The sizes are 1, 3 * 4 = 12, 4 * 4 = 16 and 2 * 2 = 4 words, so the offsets run 0, 1, 13, 29
    // and the total is 33. The constant buffer's value continues the count of the loose list.
    ASSERT_EQ(4u, cache.offsets.size());
    EXPECT_EQ(0, cache.offsets[0]);
    EXPECT_EQ(1, cache.offsets[1]);
    EXPECT_EQ(13, cache.offsets[2]);
    EXPECT_EQ(29, cache.offsets[3]);
    ASSERT_EQ(33u, cache.values.size());
    for (uint32_t word : cache.values)
        EXPECT_EQ(0x7FC00000u, word);
    float first;
    memcpy(&first, &cache.values[0], sizeof(first));
    // Only a NaN differs from itself.
    EXPECT_NE(first, first);
}
}
