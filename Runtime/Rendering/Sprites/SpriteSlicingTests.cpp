/*
 * Checks the nine-slice layout at two levels. The first tests call the layout, tile and geometry
 * counts directly and compare their numbers. The later ones build a whole mesh through the
 * fixture, which waits on the job's fence and copies positions and texture coordinates out. One
 * mesh serves all cases of a test, so a result is copied before the next case rewrites it.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Rendering/Sprites/SpriteRendererTestSupport.h"
#include "Runtime/Rendering/Sprites/SpriteSlicing.h"
#include "Tests/Support/LogSink.h"

namespace
{
// A 64 x 64 sprite at 100 pixels per unit with 16-pixel borders: 0.16 units
// of border around a 0.32 centre.
const Vector4f kSliceBorder(0.16f, 0.16f, 0.16f, 0.16f);
const Vector2f kSliceSpriteSize(0.64f, 0.64f);

struct SlicedVertex
{
    Vector3f position;
    Vector2f uv;
};

class SpriteSlicingTest : public SpriteRendererTest
{
protected:
    // Drops the fixture's own reference; the one taken in Generate belongs to the call it is
    // handed to.
    ~SpriteSlicingTest() override { m_Mesh->Release(); }

    // The mesh generated for the bordered sprite (pivot at its corner).
    std::vector<SlicedVertex> Generate(const Vector2f& size, int32_t mode, bool adaptive, bool& scheduled)
    {
        Sprite& sprite = MakeTarvoSprite(64, 100.0f, Vector4f(16, 16, 16, 16), Vector2f(0.0f, 0.0f));
        JobFence fence;
        // The generator takes over one reference, so an extra one is added for it. Without it
        // m_Mesh could be gone before it is read below.
        m_Mesh->Retain();
        scheduled = GenerateSlicedSpriteMesh(fence, m_Mesh, size, mode, adaptive, sprite, 0.5f);
        // The job writes the vertices, so nothing may be read from the mesh before the fence
        // completes.
        WaitForJobFence(fence);
        std::vector<SlicedVertex> vertices;
        StrideIterator<Vector3f> position = m_Mesh->m_VertexData.MakeStrideIterator<Vector3f>(kVertexChannelVertex);
        StrideIterator<Vector2f> uv = m_Mesh->m_VertexData.MakeStrideIterator<Vector2f>(kVertexChannelTexCoord0);
        for (uint32_t i = 0; i < m_Mesh->m_VertexData.GetVertexCount(); ++i, ++position, ++uv)
            vertices.push_back(SlicedVertex{ *position, *uv });
        return vertices;
    }

    SharedMeshData* m_Mesh = NewWithLabel<SharedMeshData>(kMemSprites, kMemSprites);
};

// Index 4 is row 1 x 3 + column 1, the centre. Size and source size are the same on both axes, so
// both tile counts must agree.
SpriteSliceCell TarvoCentreCell(float size, float sourceSize)
{
    return SpriteSliceCell{ 4, Vector2f(0.16f, 0.16f), Vector2f(sourceSize, sourceSize), Vector2f(), Vector2f(size, size) };
}
}

TEST_F(SpriteSlicingTest, CellsKeepTheCornersAndSqueezeBordersThatDoNotFit)
{
    struct Case
    {
        const char* name;
        Vector2f size;
        uint32_t cells;
        // Cell 0's position and size, the last cell's size.
        Vector2f firstPosition, firstSize, lastSize;
    };
    const Case cases[] = {
        { "nine cells", Vector2f(2.0f, 1.0f), 9, Vector2f(-1.0f, -0.5f), Vector2f(0.16f, 0.16f), Vector2f(0.16f, 0.16f) },
        { "borders squeezed to 0.1, no centre", Vector2f(0.2f, 0.2f), 4, Vector2f(-0.1f, -0.1f), Vector2f(0.1f, 0.1f), Vector2f(0.1f, 0.1f) },
        { "negative x mirrors the rectangle about the pivot", Vector2f(-2.0f, 1.0f), 9, Vector2f(-1.0f, -0.5f), Vector2f(0.16f, 0.16f), Vector2f(0.16f, 0.16f) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SpriteSliceCell cells[kMaxSpriteSliceCells];
        // Puts the pivot in the middle of the drawn rectangle. For width -2 this gives x = +1, the
        // right edge, while cell 0 is still expected at -1: the layout has to turn the rectangle
        // round itself.
        const Vector2f origin(-0.5f * c.size.x, -0.5f * c.size.y);
        ASSERT_EQ(c.cells, CalculateSpriteSlices(kSliceBorder, origin, c.size, kSliceSpriteSize, cells));
        EXPECT_NEAR(c.firstPosition.x, cells[0].position.x, 1e-6f);
        EXPECT_NEAR(c.firstPosition.y, cells[0].position.y, 1e-6f);
        EXPECT_NEAR(c.firstSize.x, cells[0].size.x, 1e-6f);
        // The last cell is found by the returned count. At size 0.2 the two 0.16 borders need
        // 0.32, so they shrink to 0.1 each, the centre row and column vanish and 2 x 2 cells
        // remain.
        EXPECT_NEAR(c.lastSize.y, cells[c.cells - 1].size.y, 1e-6f);
        EXPECT_EQ(Vector2f(0.0f, 0.0f), cells[0].sourceOrigin);
    }
    SpriteSliceCell cells[kMaxSpriteSliceCells];
    ASSERT_EQ(9u, CalculateSpriteSlices(kSliceBorder, Vector2f(-1.0f, -0.5f), Vector2f(2.0f, 1.0f), kSliceSpriteSize, cells));
    // Cell 1 is the bottom edge and stretches in x: 2.0 - 2 x 0.16 = 1.68. Cell 3 is the left edge
    // and stretches in y: 1.0 - 0.32 = 0.68. The centre does both.
    EXPECT_NEAR(1.68f, cells[1].size.x, 1e-6f);
    EXPECT_NEAR(0.68f, cells[3].size.y, 1e-6f);
    EXPECT_NEAR(1.68f, cells[4].size.x, 1e-6f);
    EXPECT_NEAR(0.68f, cells[4].size.y, 1e-6f);
    EXPECT_NEAR(0.32f, cells[4].sourceSize.x, 1e-6f);
    // Sliced mode draws one quad per cell: 9 x 4 vertices and 9 x 6 indices.
    const SpriteTilingGeometry sliced = CountSpriteTilingGeometry(0.5f, kSpriteDrawModeSliced, false, cells, 9);
    EXPECT_EQ(36.0, sliced.vertices);
    EXPECT_EQ(54.0, sliced.indices);
}

TEST_F(SpriteSlicingTest, TileCountsRoundUpOrAdaptToTheThreshold)
{
    struct Case
    {
        const char* name;
        float size;
        bool adaptive;
        float tiles;
    };
    // 1.0 / 0.32 = 3.125 rounds up to 4. In the adaptive cases the fraction is compared with 0.32
    // x 0.5 = 0.16, not with 0.5: 0.1 stays below it and gives 3, 0.2 passes it and gives 4.
    const Case cases[] = {
        { "continuous rounds up", 1.0f, false, 4.0f },
        { "adaptive below the threshold drops the fraction", 3.1f * 0.32f, true, 3.0f },
        { "adaptive above the threshold adds a tile", 3.2f * 0.32f, true, 4.0f },
        { "adaptive never goes below one", 0.1f, true, 1.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Vector2f tiles = CountSpriteTiles(TarvoCentreCell(c.size, 0.32f), c.adaptive, 0.5f);
        EXPECT_EQ(c.tiles, tiles.x);
        EXPECT_EQ(c.tiles, tiles.y);
    }
}

TEST_F(SpriteSlicingTest, TheJobFillsTilesWithTheMatchingPartOfTheirSlice)
{
    struct Case
    {
        const char* name;
        Vector2f size;
        bool adaptive;
        size_t vertices;
        // The centre cell's last quad (first vertex) and its width and
        // texture-coordinate width (the slice spans 0.5).
        size_t lastCentreQuad;
        float width, uvWidth;
    };
    // First case: the centre is 1.32 - 0.32 = 1.0 wide, 3.125 tiles, so the fourth column is 0.125
    // x 0.32 = 0.04 wide; its quad is number 6 + 1 + 3 = 10, vertex 40. Second case: 1.312 - 0.32
    // = 0.992 is 3.1 tiles, which adapts to 3 whole ones.
    const Case cases[] = {
        // 3 rows of 1 + 4 + 1 quads; the centre row's fourth centre quad.
        { "continuous: the last column shows 0.125 of its slice", Vector2f(1.32f, 0.64f), false, 72, 40, 0.04f, 0.0625f },
        // Rows of 1 + 3 + 1, 3 + 9 + 3, 1 + 3 + 1 quads.
        { "adaptive: three tiles stretched to a third", Vector2f(1.312f, 1.312f), true, 100, 4 * (1 + 3 + 1 + 3 + 8), 0.992f / 3.0f, 0.5f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        bool scheduled = false;
        const std::vector<SlicedVertex> vertices = Generate(c.size, kSpriteDrawModeTiled, c.adaptive, scheduled);
        EXPECT_TRUE(scheduled);
        ASSERT_EQ(c.vertices, vertices.size());
        ASSERT_LT(c.lastCentreQuad + 2, vertices.size());
        const SlicedVertex& low = vertices[c.lastCentreQuad];
        // Vertex 2 of a quad is the corner opposite vertex 0, so the differences are the quad's
        // full width.
        const SlicedVertex& high = vertices[c.lastCentreQuad + 2];
        EXPECT_NEAR(c.width, high.position.x - low.position.x, 1e-5f);
        EXPECT_NEAR(c.uvWidth, high.uv.x - low.uv.x, 1e-5f);
        // A cut tile still starts at the slice's left edge, 16 / 64 = 0.25; the cut is taken from
        // its right side.
        EXPECT_NEAR(0.25f, low.uv.x, 1e-5f);
        EXPECT_EQ(c.vertices / 4 * 6, m_Mesh->GetIndexCount());
    }
}

TEST_F(SpriteSlicingTest, ANegativeWidthMirrorsPositionsButNotTheTexture)
{
    bool scheduled = false;
    const std::vector<SlicedVertex> vertices = Generate(Vector2f(-2.0f, 1.0f), kSpriteDrawModeSliced, false, scheduled);
    ASSERT_EQ(36u, vertices.size());
    const SlicedVertex* leftmost = &vertices[0];
    for (const SlicedVertex& vertex : vertices)
    {
        EXPECT_LE(vertex.position.x, 1e-6f);
        // Several rows have vertices on the left edge, so ties go to the smaller texture
        // coordinate and the result does not depend on vertex order.
        if (vertex.position.x < leftmost->position.x || (vertex.position.x == leftmost->position.x && vertex.uv.x < leftmost->uv.x))
            leftmost = &vertex;
    }
    EXPECT_NEAR(-2.0f, leftmost->position.x, 1e-6f);
    // A mirrored texture would put coordinate 1 at the left edge.
    EXPECT_NEAR(0.0f, leftmost->uv.x, 1e-6f);
}

// Counts are compared with the limits as floating totals, so sizes far past
// the int range give the message with clamped counts instead of undefined
// conversions.
TEST_F(SpriteSlicingTest, LayoutsBeyondOneMeshDrawOneStretchedQuad)
{
    struct Case
    {
        const char* name;
        Vector2f size;
        const char* message;
    };
    // At 100 units the centre is 99.68 / 0.32 = 311.5, so 312 tiles per axis. With the borders
    // that is 314 x 314 = 98596 quads, hence 394384 vertices and 591576 indices.
    const Case cases[] = {
        { "too many tiles", Vector2f(100.0f, 100.0f),
            "Cannot generate 9 slice most likely because the size is too big. Requires 394384 vertices and 591576 indices" },
        { "counts past the int range", Vector2f(1e30f, 1e30f),
            "Cannot generate 9 slice most likely because the size is too big. Requires 2147483647 vertices and 2147483647 indices" },
        { "no cell, no message", Vector2f(0.0f, 0.0f), nullptr },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Starts as true so that the check below proves the call wrote false.
        bool scheduled = true;
        const std::vector<SlicedVertex> vertices = Generate(c.size, kSpriteDrawModeTiled, false, scheduled);
        EXPECT_FALSE(scheduled);
        if (c.message != nullptr)
            log.ExpectMessage(c.message, kLogTypeError);
        EXPECT_TRUE(log.GetMessages().size() == (c.message != nullptr ? 1u : 0u));
        ASSERT_EQ(4u, vertices.size());
        // The pivot is the sprite's corner, so the corner opposite the first vertex lies exactly
        // at the requested size, even for 1e30 or zero.
        EXPECT_EQ(Vector3f(c.size.x, c.size.y, 0.0f), vertices[2].position);
        EXPECT_EQ(6u, m_Mesh->GetIndexCount());
        ASSERT_EQ(1u, m_Mesh->m_SubMeshes.size());
    }
}
