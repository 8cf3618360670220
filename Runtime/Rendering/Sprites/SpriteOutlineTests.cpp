#include <gtest/gtest.h>
#include <dlfcn.h>
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Rendering/Sprites/SpriteOutlineTracer.h"
#include "Runtime/Rendering/Sprites/SpriteTessellation.h"
#include "Runtime/Rendering/Sprites/SpriteTestSupport.h"

namespace
{
SpriteOutlineTracer TraceTarvoImage(const TarvoSpriteImage& image, uint32_t extrude)
{
    return SpriteOutlineTracer(image.pixels.data(), image.width, image.height, extrude);
}

int CountPaths(const SpriteOutlinePaths& paths, char sign)
{
    return int(std::count_if(paths.begin(), paths.end(), [sign](const SpriteOutlinePath& path) { return path.sign == sign; }));
}

bool InDisc(float x, float y, float cx, float cy, float r)
{
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

SpriteOutlinePoint TarvoOutlinePoint(float x, float y)
{
    return SpriteOutlinePoint{ x, y, 0, 0, 0, 0, 0, 0 };
}
}

TEST(SpriteOutlineTracer, SquareGivesOneOutlineBoundedByExtrudeAndTheOutwardMove)
{
    const TarvoSpriteImage image = MakeTarvoSpriteImage(64, 64, [](float x, float y) { return x > 16 && x < 48 && y > 16 && y < 48; });
    const SpriteOutlineTracer tracer = TraceTarvoImage(image, 1);
    const SpriteOutlinePaths& paths = tracer.GetPaths();
    ASSERT_EQ(1u, paths.size());
    EXPECT_EQ('+', paths[0].sign);
    EXPECT_LE(14.0f, paths[0].xmin);
    EXPECT_GE(16.0f, paths[0].xmin);
    EXPECT_LE(14.0f, paths[0].ymin);
    EXPECT_GE(16.0f, paths[0].ymin);
    EXPECT_GE(50.0f, paths[0].xmax);
    EXPECT_LE(48.0f, paths[0].xmax);
    EXPECT_GE(50.0f, paths[0].ymax);
    EXPECT_LE(48.0f, paths[0].ymax);
}

// Shapes on the image's edges: the walk along the border of the corner mask
// steps only to corners inside it and closes around the whole shape.
TEST(SpriteOutlineTracer, ShapesOnTheImageEdgesTraceWhole)
{
    struct Case
    {
        const char* name;
        std::function<bool(float, float)> opaque;
        float area;
    };
    const Case cases[] = {
        { "every pixel", [](float, float) { return true; }, 256.0f },
        { "left half", [](float x, float) { return x < 8.0f; }, 128.0f },
        { "bottom-right quarter", [](float x, float y) { return x > 8.0f && y < 8.0f; }, 64.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SpriteOutlineTracer tracer = TraceTarvoImage(MakeTarvoSpriteImage(16, 16, c.opaque), 0);
        ASSERT_EQ(1u, tracer.GetPaths().size());
        EXPECT_EQ('+', tracer.GetPaths()[0].sign);
        EXPECT_EQ(c.area, tracer.GetTotalArea());
    }
}

TEST(SpriteOutlineTracer, MasksGrowByTheExtrudeAndSmallPathsOrHolesAreDropped)
{
    struct Case
    {
        const char* name;
        int32_t size;
        uint32_t extrude;
        std::function<bool(float, float)> opaque;
        int outlines, holes;
    };
    const Case cases[] = {
        // Grows into a plus of five pixels: area 5 is not below the limit.
        { "single pixel", 16, 1, [](float x, float y) { return int(x) == 8 && int(y) == 8; }, 1, 0 },
        { "single pixel, no growth is too small", 16, 0, [](float x, float y) { return int(x) == 8 && int(y) == 8; }, 0, 0 },
        { "nothing opaque", 40, 32, [](float, float) { return false; }, 0, 0 },
        // Hole of 8 x 8 in 64 x 64: far below a quarter of the rectangle.
        { "ring with a small hole", 64, 1, [](float x, float y) { return x > 8 && x < 56 && y > 8 && y < 56 && !(x > 28 && x < 36 && y > 28 && y < 36); }, 1, 0 },
        // Hole of 40 x 40 (its traced area stays above 1024).
        { "ring with a large hole", 64, 1, [](float x, float y) { return x > 2 && x < 62 && y > 2 && y < 62 && !(x > 12 && x < 52 && y > 12 && y < 52); }, 1, 1 },
        { "two blobs", 64, 1, [](float x, float y) { return InDisc(x, y, 16, 16, 8) || InDisc(x, y, 46, 46, 10); }, 2, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TarvoSpriteImage image = MakeTarvoSpriteImage(c.size, c.size, c.opaque);
        const SpriteOutlineTracer tracer = TraceTarvoImage(image, c.extrude);
        EXPECT_EQ(c.outlines, CountPaths(tracer.GetPaths(), '+'));
        EXPECT_EQ(c.holes, CountPaths(tracer.GetPaths(), '-'));
    }
}

TEST(SpriteOutlineTracer, SimplificationStopsOneBelowItsTarget)
{
    // Two dents whose removal only straightens the outline, and four corners
    // whose neighbours' normals are too far apart to move.
    SpriteOutlinePath path;
    path.width = path.height = 32;
    path.points = { TarvoOutlinePoint(0, 0), TarvoOutlinePoint(10, 1), TarvoOutlinePoint(20, 0), TarvoOutlinePoint(20, 10), TarvoOutlinePoint(10, 9),
        TarvoOutlinePoint(0, 10) };
    path.xmin = 0;
    path.ymin = 0;
    path.xmax = 20;
    path.ymax = 10;
    SimplifySpriteOutlinePath(path, 0.0f);
    ASSERT_EQ(4u, path.points.size());
    for (const SpriteOutlinePoint& point : path.points)
        EXPECT_TRUE((point.x == 0 || point.x == 20) && (point.y == 0 || point.y == 10)) << point.x << ", " << point.y;
}

TEST(SpriteOutlineTracer, PathsOfFourPointsAreOnlyClippedToTheirBounds)
{
    SpriteOutlinePath path;
    path.width = path.height = 32;
    path.points = { TarvoOutlinePoint(-2, 0), TarvoOutlinePoint(12, 0), TarvoOutlinePoint(12, 10), TarvoOutlinePoint(0, 10) };
    path.xmin = 0;
    path.ymin = 0;
    path.xmax = 10;
    path.ymax = 10;
    SimplifySpriteOutlinePath(path, 1.0f);
    for (const SpriteOutlinePoint& point : path.points)
    {
        EXPECT_LE(0.0f, point.x);
        EXPECT_GE(10.0f, point.x);
    }
    path.sign = '-';
    path.points = { TarvoOutlinePoint(-2, 0), TarvoOutlinePoint(12, 0), TarvoOutlinePoint(12, 10), TarvoOutlinePoint(0, 10) };
    SimplifySpriteOutlinePath(path, 1.0f);
    EXPECT_EQ(-2.0f, path.points[0].x);
}

namespace
{
// Whether segments a-b and c-d cross at a point inside both.
bool CrossProperly(const SpriteOutlinePoint& a, const SpriteOutlinePoint& b, const SpriteOutlinePoint& c, const SpriteOutlinePoint& d)
{
    auto side = [](const SpriteOutlinePoint& p, const SpriteOutlinePoint& q, const SpriteOutlinePoint& r) {
        const double value = (double(q.x) - p.x) * (double(r.y) - p.y) - (double(q.y) - p.y) * (double(r.x) - p.x);
        return value > 0.0 ? 1 : (value < 0.0 ? -1 : 0);
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}
}

// A square frame opened at the bottom with a bar from its inner left wall
// reaching across the room, every edge cut into unit steps: straightening
// any inner corner of the room would cut through the bar, far along the path
// but beside it, and simplification must refuse each of those removals.
TEST(SpriteOutlineTracer, SimplifiedOutlinesNeverCrossThemselves)
{
    const float corners[][2] = { { 0, 0 }, { 18, 0 }, { 18, 4 }, { 4, 4 }, { 4, 18 }, { 30, 18 }, { 30, 22 }, { 4, 22 }, { 4, 36 }, { 36, 36 },
        { 36, 4 }, { 22, 4 }, { 22, 0 }, { 40, 0 }, { 40, 40 }, { 0, 40 } };
    const size_t cornerCount = sizeof(corners) / sizeof(corners[0]);
    SpriteOutlinePath path;
    path.width = path.height = 64;
    // Bounds wide of the frame: the clipping keeps every point.
    path.xmin = path.ymin = -100;
    path.xmax = path.ymax = 100;
    for (size_t c = 0; c < cornerCount; ++c)
    {
        const float* from = corners[c];
        const float* to = corners[(c + 1) % cornerCount];
        const int32_t steps = int32_t(std::max(std::fabs(to[0] - from[0]), std::fabs(to[1] - from[1])));
        for (int32_t s = 0; s < steps; ++s)
            path.points.push_back(TarvoOutlinePoint(from[0] + (to[0] - from[0]) * float(s) / float(steps), from[1] + (to[1] - from[1]) * float(s) / float(steps)));
    }
    SimplifySpriteOutlinePath(path, 0.0f);
    const SpriteOutlinePoints& points = path.points;
    ASSERT_LT(4u, points.size());
    int crossings = 0;
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 2; j < points.size(); ++j)
        {
            if (i == 0 && j + 1 == points.size())
                continue;
            crossings += CrossProperly(points[i], points[i + 1], points[j], points[(j + 1) % points.size()]) ? 1 : 0;
        }
    EXPECT_EQ(0, crossings);
}

// The tight mesh of each shape covers every opaque pixel and no pixel
// outside the outlines' bounds, and has no degenerate or inverted triangle.
// The automatic detail keeps few points on shapes this small, so only a
// rectangle's mesh hugs its pixels within the extrude and the outward move.
TEST(SpriteOutlineTessellation, MeshesCoverTheirShapesWithValidTriangles)
{
    struct Case
    {
        const char* name;
        std::function<bool(float, float)> opaque;
        uint32_t extrude;
        bool hasHole;
        bool hugs;
    };
    const Case cases[] = {
        { "rectangle", [](float x, float y) { return x > 10 && x < 50 && y > 20 && y < 40; }, 2, false, true },
        { "disc", [](float x, float y) { return InDisc(x, y, 32, 32, 24); }, 1, false, false },
        { "L", [](float x, float y) { return x > 8 && x < 56 && y > 8 && y < 56 && !(x > 24 && y > 24); }, 1, false, false },
        { "ring", [](float x, float y) { return InDisc(x, y, 32, 32, 30) && !InDisc(x, y, 32, 32, 20); }, 1, true, false },
        { "two blobs", [](float x, float y) { return InDisc(x, y, 14, 14, 10) || InDisc(x, y, 46, 46, 14); }, 2, false, false },
        { "ragged", [](float x, float y) { return y > 4 && y < 60 && x > 4 && x < 40 + 10 * std::sin(y * 0.9f); }, 1, false, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TarvoSpriteImage image = MakeTarvoSpriteImage(64, 64, c.opaque);
        const SpriteOutlineTracer tracer = TraceTarvoImage(image, c.extrude);
        EXPECT_EQ(c.hasHole ? 1 : 0, CountPaths(tracer.GetPaths(), '-'));
        dynamic_array<Vector2f> vertices;
        dynamic_array<uint16_t> indices;
        TessellateSpriteOutlines(tracer.GetPaths(), vertices, indices, true);
        ASSERT_FALSE(indices.empty());
        ASSERT_EQ(0u, indices.size() % 3);
        std::vector<Vector2f> vertexList(vertices.begin(), vertices.end());
        std::vector<uint16_t> indexList(indices.begin(), indices.end());
        for (size_t t = 0; t < indexList.size(); t += 3)
        {
            ASSERT_LT(indexList[t], vertexList.size());
            ASSERT_LT(indexList[t + 1], vertexList.size());
            ASSERT_LT(indexList[t + 2], vertexList.size());
            EXPECT_LT(0.0f, TarvoTriangleArea(vertexList[indexList[t]], vertexList[indexList[t + 1]], vertexList[indexList[t + 2]])) << "triangle " << t / 3;
        }
        for (const Vector2f& vertex : vertexList)
        {
            EXPECT_EQ(std::floor(vertex.x), vertex.x);
            EXPECT_EQ(std::floor(vertex.y), vertex.y);
        }
        const std::vector<uint8_t> covered = RasteriseTarvoTriangles(vertexList, indexList, image.width, image.height);
        int missed = 0, far = 0, outside = 0;
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x)
            {
                const bool isCovered = covered[size_t(y) * image.width + x] != 0;
                missed += image.IsOpaque(x, y) && !isCovered ? 1 : 0;
                if (!isCovered)
                    continue;
                const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
                outside += std::none_of(tracer.GetPaths().begin(), tracer.GetPaths().end(), [&](const SpriteOutlinePath& path) {
                    return path.sign == '+' && cx >= path.xmin && cx <= path.xmax && cy >= path.ymin && cy <= path.ymax;
                }) ? 1 : 0;
                const int32_t reach = int32_t(c.extrude) + 1;
                bool near = false;
                for (int32_t dy = -reach; dy <= reach && !near; ++dy)
                    for (int32_t dx = -reach; dx <= reach && !near; ++dx)
                        near = image.IsOpaque(x + dx, y + dy);
                far += near ? 0 : 1;
            }
        EXPECT_EQ(0, missed);
        EXPECT_EQ(0, outside);
        if (c.hugs)
        {
            EXPECT_EQ(0, far);
        }
    }
}

TEST(SpriteOutlineTessellation, WithoutPathsTheOutputsStay)
{
    dynamic_array<Vector2f> vertices;
    vertices.push_back(Vector2f(1, 2));
    dynamic_array<uint16_t> indices;
    indices.push_back(7);
    TessellateSpriteOutlines(SpriteOutlinePaths(), vertices, indices, true);
    EXPECT_EQ(1u, vertices.size());
    EXPECT_EQ(1u, indices.size());
}

// GLU opened for the tessellation keeps its desktop GL dependency out of
// the lookup by name that the GL ES function table uses.
TEST(SpriteOutlineTessellation, DesktopGLEntryPointsStayOutOfTheProcessLookup)
{
    const TarvoSpriteImage image = MakeTarvoSpriteImage(16, 16, [](float x, float y) { return x > 4 && x < 12 && y > 4 && y < 12; });
    dynamic_array<Vector2f> vertices;
    dynamic_array<uint16_t> indices;
    TessellateSpriteOutlines(TraceTarvoImage(image, 1).GetPaths(), vertices, indices, true);
    ASSERT_FALSE(indices.empty());
    EXPECT_EQ(nullptr, dlsym(RTLD_DEFAULT, "glDrawBuffer"));
}

namespace
{
// A checksum of every path's sign, area and point coordinates, bit for bit.
uint32_t FingerprintPaths(const SpriteOutlinePaths& paths)
{
    uint32_t crc = CRCBegin();
    for (const SpriteOutlinePath& path : paths)
    {
        crc = CRCFeed(crc, &path.sign, 1);
        crc = CRCFeed(crc, &path.area, 4);
        for (const SpriteOutlinePoint& point : path.points)
        {
            crc = CRCFeed(crc, &point.x, 4);
            crc = CRCFeed(crc, &point.y, 4);
        }
    }
    return CRCDone(crc);
}

// Opaque left of an edge that wanders and jumps up to 15 pixels a row, the
// jumps drawn from a fixed sequence.
bool RaggedEdge(float x, float y, float centre, float holeRadius)
{
    uint32_t seed = 12345u + uint32_t(y) * 2654435761u;
    seed = seed * 1664525u + 1013904223u;
    const float edge = centre + 0.25f * centre * std::sin(y * 0.05f) + float(seed >> 28);
    return x >= 16.0f && y >= 16.0f && x < edge && !InDisc(x, y, centre * 0.5f + 8.0f, centre, holeRadius);
}
}

// Large traced shapes with hundreds of points to simplify keep the exact
// outlines they traced when this test was written: the tracing and the
// simplification's bookkeeping (masks, edge grid, removal queue) may change
// how they find things, never what they find.
TEST(SpriteOutlineTracer, LargeShapesKeepTheirTracedOutlinesBitForBit)
{
    struct Case
    {
        const char* name;
        int32_t side;
        uint32_t extrude;
        float holeRadius;
        size_t paths, points;
        uint32_t fingerprint;
    } cases[] = {
        { "ragged edge", 256, 1, 0.0f, 1, 12, 0x1855cba2u },
        { "ragged edge, hole, extrude 3", 256, 3, 60.0f, 2, 15, 0x55cf4ddeu },
        { "small ragged edge", 96, 1, 0.0f, 1, 6, 0xbffa6c9au },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const float centre = float(c.side) * 0.5f;
        const TarvoSpriteImage image = MakeTarvoSpriteImage(c.side, c.side, [&](float x, float y) { return RaggedEdge(x, y, centre, c.holeRadius) && y < float(c.side) - 16.0f; });
        const SpriteOutlineTracer tracer = TraceTarvoImage(image, c.extrude);
        size_t points = 0;
        for (const SpriteOutlinePath& path : tracer.GetPaths())
            points += path.points.size();
        EXPECT_EQ(c.paths, tracer.GetPaths().size());
        EXPECT_EQ(c.points, points);
        EXPECT_EQ(c.fingerprint, FingerprintPaths(tracer.GetPaths()));
    }
}

namespace
{
// A fixed scatter of opaque pixels, about `in256` in 256.
bool ScatteredPixel(float x, float y, uint32_t in256)
{
    uint32_t hash = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    hash = (hash ^ (hash >> 13)) * 0x5bd1e995u;
    return (hash >> 24) < in256;
}
}

// Masks of widths and heights off any word size, shapes on every border of
// the rectangle, scattered pixels that grow into many paths and holes, and
// the smallest and largest extrudes keep the outlines they traced when this
// test was written, bit for bit.
TEST(SpriteOutlineTracer, OddSizedMasksKeepTheirTracedOutlinesBitForBit)
{
    struct Case
    {
        const char* name;
        int32_t width, height;
        uint32_t extrude;
        std::function<bool(float, float)> opaque;
        size_t paths;
        uint32_t fingerprint;
    };
    const Case cases[] = {
        { "bar across the right and top borders", 70, 33, 2, [](float x, float y) { return x > 40 || y > 30; }, 1, 0x1364683du },
        { "one column", 1, 40, 0, [](float, float y) { return y > 3; }, 1, 0xb5c6a21au },
        { "one row", 129, 1, 0, [](float x, float) { return x < 100; }, 1, 0xd877a208u },
        { "scatter, no growth", 65, 63, 0, [](float x, float y) { return ScatteredPixel(x, y, 52); }, 8, 0x83a34dbeu },
        { "sparse scatter, extrude 1", 127, 66, 1, [](float x, float y) { return ScatteredPixel(x, y, 6); }, 74, 0xcf864efdu },
        { "sparse scatter, extrude 2", 191, 130, 2, [](float x, float y) { return ScatteredPixel(x, y, 2); }, 115, 0x66bfb696u },
        { "ring on the borders, extrude 32", 130, 129, 32, [](float x, float y) { return InDisc(x, y, 65, 64, 70) && !InDisc(x, y, 65, 64, 30); }, 1, 0xf1d61695u },
        { "frame with a large hole", 64, 67, 0, [](float x, float y) { return x < 4 || y < 4 || x > 60 || y > 63; }, 2, 0x83fc6d8eu },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TarvoSpriteImage image = MakeTarvoSpriteImage(c.width, c.height, c.opaque);
        const SpriteOutlineTracer tracer = TraceTarvoImage(image, c.extrude);
        EXPECT_EQ(c.paths, tracer.GetPaths().size());
        EXPECT_EQ(c.fingerprint, FingerprintPaths(tracer.GetPaths()));
    }
}
