// A shadow map's layout: its size per light type within the device's
// limits, a directional light's cascade boundaries and their tiles, and the
// reversed-depth projection.
#include <gtest/gtest.h>
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/GraphicsTestSupport.h"
#include "Runtime/Lighting/Lights/SharedLightData.h"
#include "Runtime/Lighting/Shadows/ShadowMapLayout.h"
#include "Runtime/Rendering/Culling/ShadowCullData.h"

TEST(ShadowMapLayout, SizesPerLightTypeWithinTheDevicesLimits)
{
    ScopedGraphicsCaps scoped;
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.gfxMemoryMB = 480.0f;
    caps.maxRenderTextureSize = 4096;
    caps.maxCubeMapSize = 16384;
    ShadowCullData data;
    data.viewportWidth = 1136.0f;
    data.viewportHeight = 640.0f;
    const struct
    {
        const char* name;
        float memory;
        int32_t type, shift, custom;
        Vector2f screen;
        int32_t expected;
    } cases[] = {
        { "custom 3000, directional", 480, kLightTypeDirectional, 0, 3000, Vector2f(1, 1), 4096 },
        { "custom 3000, spot", 480, kLightTypeSpot, 0, 3000, Vector2f(1, 1), 2048 },
        { "custom 3000, point", 480, kLightTypePoint, 0, 3000, Vector2f(1, 1), 1024 },
        // 1136 × 3.8 = 4316 → 8192 → shifted once 4096, over the shifted limit.
        { "directional by the viewport", 480, kLightTypeDirectional, 1, 0, Vector2f(1, 1), 2048 },
        { "directional, small device", 256, kLightTypeDirectional, 0, 0, Vector2f(1, 1), 2048 },
        // A quarter of the width: 284 px, twice that → 1024, shifted twice.
        { "spot by its screen share", 480, kLightTypeSpot, 2, 0, Vector2f(0.25f, 0.1f), 256 },
        { "point never below 16", 480, kLightTypePoint, 3, 0, Vector2f(0.001f, 0.001f), 16 },
        { "other types", 480, kLightTypeArea, 0, 0, Vector2f(1, 1), 128 },
    };
    for (const auto& c : cases)
    {
        caps.gfxMemoryMB = c.memory;
        EXPECT_EQ(c.expected, CalculateShadowMapSize(data, c.type, c.screen, c.shift, c.custom)) << c.name;
    }
    caps.gfxMemoryMB = 480.0f;
    caps.maxRenderTextureSize = 1024;
    EXPECT_EQ(1024, CalculateShadowMapSize(data, kLightTypeDirectional, Vector2f(1, 1), 0, 3000)) << "the render-texture limit caps it";
}

TEST(ShadowMapLayout, CascadeSplitsAndTiles)
{
    const float split4[3] = { 0.067f, 0.2f, 0.467f };
    ShadowCascadeSplits splits;
    ComputeShadowCascadeSplits(4, 0.33f, split4, 0.3f, 150.0f, splits);
    const float distances[5] = { 0.3f, 10.3299f, 30.24f, 70.2099f, 150.0f };
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(distances[i], splits.distances[i], 1e-4f) << i;

    // Two cascades: the 2-split, then the series goes on by 1 %.
    ComputeShadowCascadeSplits(2, 0.33f, split4, 0.3f, 150.0f, splits);
    EXPECT_FLOAT_EQ(0.33f, splits.fractions[1]);
    EXPECT_FLOAT_EQ(150.0f * 1.01f, splits.distances[3]);
    EXPECT_FLOAT_EQ(150.0f * 1.01f * 1.01f, splits.distances[4]);
    EXPECT_FLOAT_EQ(1.0201f, splits.fractions[4]);
    // Three, which no level offers, keeps its inner fractions 0.
    ComputeShadowCascadeSplits(3, 0.33f, split4, 0.3f, 150.0f, splits);
    EXPECT_EQ(0.0f, splits.fractions[1]);
    EXPECT_EQ(0.0f, splits.fractions[2]);
    EXPECT_EQ(1.0f, splits.fractions[3]);

    // Two cascades of a 2048-wide map: two 1024-square tiles side by side
    // in a 2048 × 1024 map.
    int32_t columns = 0, rows = 0;
    GetShadowCascadeAtlas(2, columns, rows);
    EXPECT_EQ(2, columns);
    EXPECT_EQ(1, rows);
    EXPECT_EQ(1024, 2048 / columns);
    GetShadowCascadeAtlas(4, columns, rows);
    EXPECT_EQ(2, rows);
    GetShadowCascadeAtlas(7, columns, rows);
    EXPECT_EQ(1, columns * rows) << "other counts behave as one";
}

TEST(ShadowMapLayout, ReversedDepthNegatesTheZRow)
{
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 0.5f, 20.0f);
    Matrix4x4f out;
    SetShadowCascadeTransform(false, projection, out);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(projection[i], out[i]);
    SetShadowCascadeTransform(true, projection, out);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i % 4 == 2 ? -projection[i] : projection[i], out[i]) << i;
}
