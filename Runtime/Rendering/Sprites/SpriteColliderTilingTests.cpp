#include "Runtime/Rendering/Sprites/SpriteColliderTiling.h"
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Rendering/Sprites/SpriteSlicing.h"

namespace
{
// A 0.64-unit sprite around its centre with the given border (left,
// bottom, right, top), drawn at size in mode.
SpriteTilingInfo TarvoColliderTiling(const Vector4f& border, float size, int32_t mode)
{
    SpriteTilingInfo info;
    info.border = border;
    info.pivot = Vector2f(0.5f, 0.5f);
    info.oldSize = Vector2f(0.64f, 0.64f);
    info.newSize = Vector2f(size, size);
    info.drawMode = mode;
    return info;
}

SpriteTilingInfo AdaptiveTarvoColliderTiling(const Vector4f& border, float size)
{
    SpriteTilingInfo info = TarvoColliderTiling(border, size, kSpriteDrawModeTiled);
    info.adaptiveTiling = true;
    info.adaptiveTilingThreshold = 0.5f;
    return info;
}

struct TarvoColliderBox
{
    float x0, y0, x1, y1;
};
}

TEST(SpriteColliderTiling, TheBoxIsMappedIntoTheSlicedOrTiledLayout)
{
    const Vector4f even(0.16f, 0.16f, 0.16f, 0.16f);
    struct Case
    {
        const char* name;
        SpriteTilingInfo tiling;
        Vector2f boxMin, boxMax;
        size_t boxes;
        TarvoColliderBox last;
    };
    const Case cases[] = {
        // Corners keep their size: the plain sprite's outline is the
        // renderer's whole rectangle.
        { "whole sprite, sliced at twice its size", TarvoColliderTiling(even, 1.28f, kSpriteDrawModeSliced), Vector2f(-0.32f, -0.32f), Vector2f(0.32f, 0.32f), 1,
            { -0.64f, -0.64f, 0.64f, 0.64f } },
        { "inside the centre slice, tiled once", TarvoColliderTiling(even, 0.64f, kSpriteDrawModeTiled), Vector2f(-0.1f, -0.1f), Vector2f(0.1f, 0.1f), 1,
            { -0.1f, -0.1f, 0.1f, 0.1f } },
        // The centre cell of 0.96 holds three tiles a side: the box repeats
        // in each.
        { "inside the centre slice, tiled three times", TarvoColliderTiling(even, 1.28f, kSpriteDrawModeTiled), Vector2f(-0.1f, -0.1f), Vector2f(0.1f, 0.1f), 9,
            { 0.22f, 0.22f, 0.42f, 0.42f } },
        // Sliced to 0.2 the borders squeeze to 0.1 and the middle row goes:
        // the middle-left corner uses the bottom-left cell.
        { "a squeezed cell's stand-in", TarvoColliderTiling(even, 0.2f, kSpriteDrawModeSliced), Vector2f(-0.3f, -0.05f), Vector2f(0.3f, 0.3f), 1,
            { -0.0875f, 0.06875f, 0.0875f, 0.0875f } },
        // 1.5 tiles a side: in the half tiles the box ends at the drawn part.
        { "continuous tiling with half tiles", TarvoColliderTiling(even, 0.8f, kSpriteDrawModeTiled), Vector2f(-0.1f, -0.1f), Vector2f(0.1f, 0.1f), 4,
            { 0.14f, 0.14f, 0.24f, 0.24f } },
        // 3.06 tiles round down to three stretched tiles: the box scales
        // with them about each tile's centre.
        { "adaptive tiling stretches the tiles", AdaptiveTarvoColliderTiling(even, 1.3f), Vector2f(-0.1f, -0.1f), Vector2f(0.1f, 0.1f), 9,
            { 0.224583f, 0.224583f, 0.42875f, 0.42875f } },
        // Without a left border both corners class into the centre column,
        // and both lie left of it.
        { "left of the centre column", TarvoColliderTiling(Vector4f(0.0f, 0.16f, 0.16f, 0.16f), 1.28f, kSpriteDrawModeTiled), Vector2f(-0.5f, -0.1f),
            Vector2f(-0.4f, 0.1f), 0, {} },
        // A centre slice of 0.04 tiled over 100 units: more tiles than any
        // mesh holds give no boxes rather than a job without end.
        { "more tiles than a mesh holds", TarvoColliderTiling(Vector4f(0.3f, 0.3f, 0.3f, 0.3f), 100.0f, kSpriteDrawModeTiled), Vector2f(-0.01f, -0.01f),
            Vector2f(0.01f, 0.01f), 0, {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SpriteTilingOutline out;
        out.push_back(Vector2f(99.0f, 99.0f));
        JobFence fence;
        ASSERT_TRUE(GetSpriteTilingServices().GenerateSpriteTilingColliderOutline(c.boxMin, c.boxMax, c.tiling, 0.0025f, out, fence));
        WaitForJobFence(fence);
        ASSERT_EQ(c.boxes * 4, out.size());
        if (c.boxes == 0)
            continue;
        const Vector2f expected[4] = { { c.last.x0, c.last.y0 }, { c.last.x0, c.last.y1 }, { c.last.x1, c.last.y1 }, { c.last.x1, c.last.y0 } };
        const size_t base = out.size() - 4;
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(expected[i].x, out[base + i].x, 1e-5f) << "point " << i;
            EXPECT_NEAR(expected[i].y, out[base + i].y, 1e-5f) << "point " << i;
        }
    }
}
