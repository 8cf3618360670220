/*
 * Checks RebuildZones through the arrays and pass groups it leaves on the texture, with no manager
 * update or drawing. The cases cover the default zone, the grouping by pass, count and swap, and
 * the wrapped copies in both zone spaces. The last test calls Tick directly and follows the second
 * buffer as it is created, kept, replaced and dropped.
 */
#include <gtest/gtest.h>
#include "Runtime/Rendering/CustomRenderTextures/CustomRenderTextureTestSupport.h"

namespace
{
// A square, unrotated zone at z 0.5 with depth 1. The position and size are in whichever space the
// texture uses.
CustomRenderTextureZone Zone(float x, float y, float size, int32_t pass = -1, bool swap = false)
{
    return CustomRenderTextureZone{ x, y, 0.5f, size, size, 1.0f, 0.0f, pass, swap ? 1 : 0 };
}

std::vector<int32_t> GroupSizes(const CustomRenderTexture& texture)
{
    std::vector<int32_t> sizes;
    for (const CustomRenderTexturePassGroup& group : texture.m_PassGroups)
        sizes.push_back(group.zoneCount);
    return sizes;
}
}

TEST_F(CustomRenderTextureTest, WithoutZonesOneZoneCoversTheTextureInItsSpace)
{
    // The texture is 64 by 16, so mixing up width and height would show in the pixel-space case.
    struct Case
    {
        int32_t space;
        Vector4f center, size;
    } cases[] = {
        { 0, Vector4f(0.5f, 0.5f, 0.5f, 0.0f), Vector4f(1.0f, 1.0f, 1.0f, 0.0f) },
        { kCustomRenderTexturePixelSpace, Vector4f(32.0f, 8.0f, 0.5f, 0.0f), Vector4f(64.0f, 16.0f, 1.0f, 0.0f) },
    };
    for (const Case& c : cases)
    {
        CustomRenderTexture* texture = MakeCustom(64, 16, [&](CustomRenderTexture& t) { t.m_UpdateZoneSpace = c.space; });
        texture->RebuildZones();
        ASSERT_EQ(1u, texture->m_ZoneCenters.size()) << "space " << c.space;
        EXPECT_EQ(c.center, texture->m_ZoneCenters[0]) << "space " << c.space;
        EXPECT_EQ(c.size, texture->m_ZoneSizesAndRotations[0]) << "space " << c.space;
        EXPECT_EQ(std::vector<int32_t>{ 1 }, GroupSizes(*texture));
    }
}

TEST_F(CustomRenderTextureTest, ZonesGroupBySixteenOfOnePassAndASwapStartsAGroup)
{
    // In the swap case the second zone starts a new group and the third joins it, hence { 1, 2 }
    // and not { 1, 1, 1 }.
    struct Case
    {
        const char* name;
        std::vector<CustomRenderTextureZone> zones;
        std::vector<int32_t> groups;
    } cases[] = {
        { "17 zones of one pass", std::vector<CustomRenderTextureZone>(17, Zone(0.5f, 0.5f, 0.1f)), { 16, 1 } },
        { "-1 and the shader pass are one pass", { Zone(0.5f, 0.5f, 0.1f, -1), Zone(0.5f, 0.5f, 0.1f, 2) }, { 2 } },
        { "another pass", { Zone(0.5f, 0.5f, 0.1f, -1), Zone(0.5f, 0.5f, 0.1f, 1) }, { 1, 1 } },
        { "a swap", { Zone(0.5f, 0.5f, 0.1f), Zone(0.5f, 0.5f, 0.1f, -1, true), Zone(0.5f, 0.5f, 0.1f) }, { 1, 2 } },
    };
    for (const Case& c : cases)
    {
        CustomRenderTexture* texture = MakeCustom(64, 64, [&](CustomRenderTexture& t) {
            // Makes -1 stand for pass 2, which the second and third cases rely on: -1 groups with
            // 2 but not with 1.
            t.m_ShaderPass = 2;
            for (const CustomRenderTextureZone& zone : c.zones)
                t.m_UpdateZones.push_back(zone);
        });
        texture->RebuildZones();
        EXPECT_EQ(c.groups, GroupSizes(*texture)) << c.name;
        EXPECT_EQ(c.zones.size(), texture->m_ZonePrimitiveIDs.size()) << c.name;
        // Without wrapped copies there is one entry per configured zone, so the last primitive ID
        // is the last zone's index.
        EXPECT_EQ(uint32_t(c.zones.size() - 1), texture->m_ZonePrimitiveIDs.back()) << c.name;
    }
}

TEST_F(CustomRenderTextureTest, WrappedZonesRepeatOnlyAcrossTheEdgesTheyCross)
{
    // Across the right edge, 0.95 plus a reach of about 0.141 passes 1, so a copy lands at 0.95 -
    // 1 = -0.05. In pixels, y 2 of 64 is about 0.031 and the reach about 0.088, so the zone
    // crosses the bottom and its copy lies at 2 + 64 = 66.
    struct Case
    {
        const char* name;
        int32_t space;
        CustomRenderTextureZone zone;
        std::vector<Vector4f> centers;
    } cases[] = {
        { "inside", 0, Zone(0.5f, 0.5f, 0.2f), { Vector4f(0.5f, 0.5f, 0.5f, 0.0f) } },
        { "across the right edge", 0, Zone(0.95f, 0.5f, 0.2f), { Vector4f(0.95f, 0.5f, 0.5f, 0.0f), Vector4f(-0.05f, 0.5f, 0.5f, 0.0f) } },
        { "inside, in pixels", kCustomRenderTexturePixelSpace, Zone(32.0f, 32.0f, 8.0f), { Vector4f(32.0f, 32.0f, 0.5f, 0.0f) } },
        { "across the bottom edge, in pixels", kCustomRenderTexturePixelSpace, Zone(32.0f, 2.0f, 8.0f),
            { Vector4f(32.0f, 2.0f, 0.5f, 0.0f), Vector4f(32.0f, 66.0f, 0.5f, 0.0f) } },
    };
    for (const Case& c : cases)
    {
        CustomRenderTexture* texture = MakeCustom(64, 64, [&](CustomRenderTexture& t) {
            t.m_UpdateZoneSpace = c.space;
            t.m_WrapUpdateZones = true;
            t.m_UpdateZones.push_back(c.zone);
        });
        texture->RebuildZones();
        // Stops the test on a wrong count, since the loop below indexes the centres by the
        // expected number.
        ASSERT_EQ(c.centers.size(), texture->m_ZoneCenters.size()) << c.name;
        for (size_t i = 0; i < c.centers.size(); ++i)
        {
            // Compared with a tolerance because 0.95 - 1 in floats isn't exactly -0.05.
            EXPECT_NEAR(c.centers[i].x, texture->m_ZoneCenters[i].x, 1e-5f) << c.name << " zone " << i;
            EXPECT_NEAR(c.centers[i].y, texture->m_ZoneCenters[i].y, 1e-5f) << c.name << " zone " << i;
        }
    }
}

TEST_F(CustomRenderTextureTest, AChangedFormatReplacesTheSecondBufferAtTheNextTick)
{
    CustomRenderTexture* texture = MakeCustom(32, 32, [](CustomRenderTexture& t) { t.m_DoubleBuffered = true; });
    texture->Tick(0.0f);
    ASSERT_NE(nullptr, texture->GetSecondBuffer());
    // The ID is kept and not the pointer, because the buffer is destroyed later and the ID can
    // still be looked up to prove it.
    const int32_t first = texture->GetSecondBuffer()->GetInstanceID();
    texture->Tick(0.0f);
    EXPECT_EQ(first, texture->GetSecondBuffer()->GetInstanceID()) << "a matching buffer stays";
    // The format is changed while the texture is released, and the second buffer is replaced only
    // by the Tick that follows.
    texture->Release();
    texture->SetColorFormat(2);
    texture->Tick(0.0f);
    ASSERT_NE(nullptr, texture->GetSecondBuffer());
    EXPECT_NE(first, texture->GetSecondBuffer()->GetInstanceID());
    EXPECT_EQ(2, texture->GetSecondBuffer()->GetColorFormat());
    EXPECT_EQ(nullptr, InstanceIDToObject(first)) << "the replaced buffer is destroyed";
    // Turning double buffering off also takes effect at the next Tick, which drops the buffer.
    texture->m_DoubleBuffered = false;
    texture->Tick(0.0f);
    EXPECT_EQ(nullptr, texture->GetSecondBuffer());
}
