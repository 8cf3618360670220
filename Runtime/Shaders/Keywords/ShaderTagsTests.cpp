/*
 * Pins the ids a tag table hands out and the texts it gives back for them. Two cases build their
 * own ShaderTagTable, so they see the ids of a fresh table; the last reads the process-wide table
 * through the Varnith functions and checks just ids fixed at creation, since later ids depend on
 * what was interned before.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Shaders/Keywords/ShaderTags.h"

namespace
{
std::string NameOf(ShaderTagTable& table, ShaderTag tag)
{
    return table.GetName(tag).c_str();
}

TEST(ShaderTags, WellKnownTagsHaveFixedIdsAndCaseIsIgnored)
{
    ShaderTagTable table;
    const WellKnownShaderTags& known = table.GetWellKnown();
    const ShaderTag inOrder[] = { known.lightMode, known.shadowCaster, known.shadowCollector, known.vertex,
        known.vertexLM, known.vertexLMRGBM, known.trueValue, known.queue, known.requireOptions,
        known.forceNoShadowCasting, known.ignoreProjector, known.shadowSupport, known.passFlags, known.renderType,
        known.disableBatching, known.lodFading, known.renderPipeline };
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(i + 1, inOrder[i]);

    EXPECT_EQ(4, table.GetID("vertex"));
    EXPECT_EQ("Vertex", NameOf(table, 4));
    EXPECT_EQ(0, table.GetID(""));
    EXPECT_EQ("", NameOf(table, 0));
    EXPECT_EQ(0, table.GetID("<INVALID>"));
    // Ids 1 to 17 are the well-known tags and 18 to 26 the light-mode names added after them; with
    // 0 that makes 27 entries, so 27 is the next free id.
    EXPECT_EQ("<unknown tag>", NameOf(table, 27));

    // The first new tag gets the entry count; a later spelling is the same
    // entry and the first spelling is kept.
    EXPECT_EQ(27, table.GetID("Opaque"));
    EXPECT_EQ(27, table.GetID("OPAQUE"));
    EXPECT_EQ("Opaque", NameOf(table, 27));
    EXPECT_EQ(28, table.GetID("Transparent"));
}

TEST(ShaderTags, LightModeTableHoldsTheTagOfEachMode)
{
    ShaderTagTable table;
    // Five modes reuse the well-known ids 4, 5, 6, 2 and 3; the other nine take 18 to 26 in mode
    // order.
    const ShaderTag expected[kShaderLightModeCount] = { 18, 4, 5, 6, 19, 20, 21, 22, 2, 3, 23, 24, 25, 26 };
    for (int32_t mode = 0; mode < kShaderLightModeCount; ++mode)
        EXPECT_EQ(expected[mode], table.GetLightModeTag(mode)) << mode;
    EXPECT_EQ("FORWARDBASE", NameOf(table, 19));
    EXPECT_EQ("SHADOWCASTER", NameOf(table, 2));
}

TEST(ShaderTags, ProcessWideTableIsStartedWithTheShaderModule)
{
    EXPECT_EQ(1, Varnith::GetShaderTagID(core::string("LightMode")));
    EXPECT_EQ(8, Varnith::GetWellKnownShaderTags().queue);
    EXPECT_EQ(26, Varnith::GetLightModeTag(13));
    EXPECT_STREQ("RenderType", Varnith::GetShaderTagName(14).c_str());
}
}
