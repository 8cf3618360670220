#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Rendering/Lines/LineGeometry.h"
#include "Runtime/Rendering/Lines/LineParameters.h"

namespace
{
struct TarvoLineShape
{
    int32_t corners = 0;
    int32_t caps = 0;
    int32_t textureMode = kLineTextureStretch;
    float width = 1.0f;
};

// Builds a transform-facing line with identity matrices (generation space is
// world space, normals are the directions turned by 90 degrees) into a
// buffer with room to spare, and checks the builder wrote exactly the
// formula's count.
std::vector<LineVertex> BuildTarvoLine(const TarvoLineShape& shape, const std::vector<Vector3f>& points, bool loop)
{
    LineParameters parameters(kMemDefault);
    parameters.alignment = kLineAlignmentTransform;
    parameters.numCornerVertices = shape.corners;
    parameters.numCapVertices = shape.caps;
    parameters.textureMode = shape.textureMode;
    parameters.widthMultiplier = shape.width;
    const int32_t count = int32_t(points.size()) + (loop ? 1 : 0);
    const uint32_t expected = CalculateLineVertexCount(int32_t(points.size()), loop, shape.corners, shape.caps);
    std::vector<LineVertex> buffer(expected + 16);
    LineVertex* cursor = buffer.data();
    GenerateLineStrip(cursor, parameters, Matrix4x4f::identity, Matrix4x4f::identity, points.data(), count, loop);
    EXPECT_EQ(expected, uint32_t(cursor - buffer.data()));
    buffer.resize(size_t(cursor - buffer.data()));
    return buffer;
}

bool AllFinite(const std::vector<LineVertex>& vertices)
{
    for (const LineVertex& v : vertices)
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.position.z) || !std::isfinite(v.u))
            return false;
    return true;
}

void ExpectSamePosition(const Vector3f& expected, const Vector3f& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-5f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-5f) << what;
}

// An open line's prepared scratch, through the identity.
struct PreparedTarvoLine
{
    PreparedTarvoLine(const std::vector<Vector3f>& points, int32_t alignment, LineStripPath path = LineStripPath::kBaseline)
        : positions(points.size()), lengths(points.size()), normals(points.size()), miters(points.size() - 2)
    {
        LineBuildScratch scratch = {};
        scratch.positions = positions.data();
        scratch.segmentLengths = lengths.data();
        scratch.normals = normals.data();
        scratch.miters = miters.data();
        scratch.pointCount = int32_t(points.size());
        scratch.alignment = alignment;
        total = PrepareLinePoints(scratch, Matrix4x4f::identity, points.data(), path);
    }

    float total;
    std::vector<Vector4f> positions;
    std::vector<float> lengths;
    std::vector<Vector2f> normals, miters;
};

const std::vector<Vector3f> kTarvoZigZag = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(2, 1, 0) };
}

TEST(LineGeometry, TheVertexCountFormulaIsWhatTheBuilderWrites)
{
    const struct
    {
        bool loop;
        int32_t corners;
        int32_t caps;
        uint32_t vertices; // for the four zig-zag points
    } cases[] = {
        { false, 0, 0, 8 },
        { false, 3, 0, 8 + 2 * 3 * 2 },
        { false, 90, 0, 8 + 2 * 90 * 2 },
        { false, 0, 1, 8 + 4 + 8 },
        { false, 0, 5, 8 + 20 + 8 },
        { false, 3, 5, 8 + 12 + 28 },
        { true, 0, 0, 10 },
        { true, 3, 0, 10 + 2 * 3 * 4 },
        { true, 90, 5, 10 + 2 * 90 * 4 }, // a loop never gets caps
        // Settings not yet checked are kept within [0, 90].
        { false, 200, 500, 8 + 2 * 90 * 2 + 4 * 90 + 8 },
        { false, -4, -1, 8 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " corners " << c.corners << " caps " << c.caps);
        EXPECT_EQ(c.vertices, CalculateLineVertexCount(4, c.loop, c.corners, c.caps));
        const std::vector<LineVertex> vertices = BuildTarvoLine({ c.corners, c.caps }, kTarvoZigZag, c.loop);
        EXPECT_TRUE(AllFinite(vertices));
    }
}

TEST(LineGeometry, TwoPointsGiveFourVerticesOffsetAlongOneNormal)
{
    const std::vector<LineVertex> v = BuildTarvoLine({ 0, 0, kLineTextureStretch, 2.0f }, { Vector3f(0, 0, 0), Vector3f(3, 0, 0) }, false);
    ASSERT_EQ(4u, v.size());
    // Direction backwards (-1, 0): normal (0, 1); the v = 1 edge is P - h n.
    ExpectSamePosition(Vector3f(0, -1, 0), v[0].position, "start v1");
    ExpectSamePosition(Vector3f(0, 1, 0), v[1].position, "start v0");
    ExpectSamePosition(Vector3f(3, -1, 0), v[2].position, "end v1");
    ExpectSamePosition(Vector3f(3, 1, 0), v[3].position, "end v0");
    EXPECT_EQ(1.0f, v[0].v);
    EXPECT_EQ(0.0f, v[1].v);
    EXPECT_EQ(0.0f, v[0].u);
    EXPECT_EQ(1.0f, v[3].u);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), v[0].color);
}

TEST(LineGeometry, RepeatedPointsTakeANeighbouringDirection)
{
    const Vector3f a(0, 0, 0);
    const Vector3f b(0, 2, 0);
    const struct
    {
        const char* name;
        std::vector<Vector3f> points;
    } cases[] = {
        { "repeated start takes the next segment", { a, a, b } },
        { "repeated end takes the last valid direction", { a, b, b } },
        { "all equal takes (1, 0, 0)", { a, a, a } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const bool loop : { false, true })
        {
            const std::vector<LineVertex> vertices = BuildTarvoLine({ 2, 2 }, c.points, loop);
            EXPECT_TRUE(AllFinite(vertices));
        }
    }
    // A vertical line whose start repeats is still widened across x.
    const std::vector<LineVertex> v = BuildTarvoLine({}, { a, a, b }, false);
    EXPECT_NEAR(0.5f, std::fabs(v[0].position.x), 1e-5f);
    // All equal: the fallback direction (1, 0, 0) widens along y.
    const std::vector<LineVertex> same = BuildTarvoLine({}, { a, a }, false);
    EXPECT_NEAR(0.5f, std::fabs(same[0].position.y), 1e-5f);
}

TEST(LineGeometry, MiterOffsetsStayWithinFourAndFallBackToThePlainOffset)
{
    const auto unit = [](float degrees) { return Vector2f(std::cos(degrees * 3.14159265f / 180.0f), std::sin(degrees * 3.14159265f / 180.0f)); };
    const struct
    {
        float a;
        float b;
        bool plain;
    } cases[] = {
        { 90, 90, true },       // straight
        { 90, 90.5f, true },    // nearly straight: weight 0
        { 90, 270, true },      // reversed
        { 90, 269.99f, true },  // nearly reversed: weight near 0
        { 90, 0, false },       // right angle: the corner (1, 1)
        { 0, 170, false },      // sharp: limited to 4
        { 10, 178, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        const Vector2f a = unit(c.a);
        const Vector2f m = ComputeMiterOffset(a, unit(c.b));
        EXPECT_LE(Dot(m, m), 16.0f + 1e-3f);
        if (c.plain)
        {
            EXPECT_NEAR(a.x, m.x, 0.02f);
            EXPECT_NEAR(a.y, m.y, 0.02f);
        }
        else
            EXPECT_GT(Dot(m, m), 1.5f);
        EXPECT_TRUE(std::isfinite(m.x) && std::isfinite(m.y));
    }
    const Vector2f corner = ComputeMiterOffset(unit(90), unit(0));
    EXPECT_NEAR(1.0f, corner.x, 1e-4f);
    EXPECT_NEAR(1.0f, corner.y, 1e-4f);
}

// The prepared total is the sum of the segments; a line of no length still
// gives the smallest total, which the distance modes divide by.
TEST(LineGeometry, PreparationReturnsTheTotalLengthAtLeastTheSmallest)
{
    const struct
    {
        const char* name;
        std::vector<Vector3f> points;
        float total;
    } cases[] = {
        { "zig-zag", kTarvoZigZag, 3.0f },
        { "one long segment", { Vector3f(0, 0, 0), Vector3f(3, 4, 0) }, 5.0f },
        { "all points equal", std::vector<Vector3f>(3, Vector3f(1, 2, 3)), 0.000001f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.total, PreparedTarvoLine(c.points, kLineAlignmentTransform).total);
    }
}

// The preparation works its miters out four or eight at a time (by path):
// each must be the offset of its two normals bit for bit, over straight runs, right angles,
// reversals and near reversals, axis-aligned normals (slopes at their
// limit), small turns and a repeated point, in every lane of a group.
TEST(LineGeometry, PreparedMitersAreTheOffsetsOfTheirNormals)
{
    const std::vector<Vector3f> points = { Vector3f(0, 0, 1), Vector3f(1, 0, 1), Vector3f(2, 0, 1), Vector3f(2, 1, 1), Vector3f(2, 1, 1), Vector3f(3, 1, 1),
        Vector3f(0, 1, 1), Vector3f(3, 1.001f, 1), Vector3f(4, 1.2f, 1), Vector3f(5, 1.25f, 1), Vector3f(5.1f, 3, 1), Vector3f(4, -2, 1), Vector3f(4.5f, 6, 1),
        Vector3f(-1, 6, 1), Vector3f(-1, 5, 1) };
    for (const int32_t alignment : { kLineAlignmentTransform, kLineAlignmentView })
        for (const LineStripPath path : { LineStripPath::kWidest, LineStripPath::kBaseline })
        {
            SCOPED_TRACE(testing::Message() << "alignment " << alignment << (path == LineStripPath::kWidest ? " widest" : " baseline"));
            const PreparedTarvoLine line(points, alignment, path);
            const std::vector<Vector2f>& normals = line.normals;
            const std::vector<Vector2f>& miters = line.miters;
            for (size_t i = 0; i + 2 < points.size(); ++i)
            {
                const Vector2f expected = ComputeMiterOffset(-normals[i + 1], -normals[i + 2]);
                EXPECT_EQ(0, std::memcmp(&expected, &miters[i], sizeof(Vector2f))) << "miter " << i << ": " << miters[i].x << ", " << miters[i].y << " against "
                                                                                 << expected.x << ", " << expected.y;
            }
        }
}

// A long line works its directions out four at a time where no segment of
// four is degenerate, one by one elsewhere, and its lengths and normals
// four or eight at a time: each slot with a segment of its own gets the
// length and normal of the same slot prepared alone, bit for bit, and a slot between three equal points takes the direction of the
// slot before it, the last of a group of four.
TEST(LineGeometry, PreparedDirectionsOfALongLineAreThoseOfTheirPointsAlone)
{
    std::vector<Vector3f> points;
    for (int32_t i = 0; i < 20; ++i)
        points.push_back(Vector3f(float(i) * 0.7f - 3.0f, std::sin(float(i) * 1.3f) * 2.0f, -0.004f + 0.3f * float(i % 4)));
    // Slots 10 and 11 are degenerate: 10 reaches the last valid direction
    // (slot 9's), 11 the segment after it.
    points[10] = points[9];
    points[11] = points[9];
    for (const int32_t alignment : { kLineAlignmentTransform, kLineAlignmentView })
        for (const LineStripPath path : { LineStripPath::kWidest, LineStripPath::kBaseline })
        {
            SCOPED_TRACE(testing::Message() << "alignment " << alignment << (path == LineStripPath::kWidest ? " widest" : " baseline"));
            const PreparedTarvoLine whole(points, alignment, path);
            EXPECT_EQ(0, std::memcmp(&whole.normals[9], &whole.normals[10], sizeof(Vector2f)));
            for (size_t i = 1; i < points.size(); ++i)
            {
                if (i == 10 || i == 11)
                    continue;
                SCOPED_TRACE(i);
                const std::vector<Vector3f> neighbours = { points[i - 1], points[i], points[std::min(i + 1, points.size() - 1)] };
                const PreparedTarvoLine alone(neighbours, alignment, LineStripPath::kBaseline);
                EXPECT_EQ(0, std::memcmp(&alone.lengths[1], &whole.lengths[i], sizeof(float)));
                EXPECT_EQ(0, std::memcmp(&alone.normals[1], &whole.normals[i], sizeof(Vector2f)));
            }
        }
}

// A long line works its bends out a group of lanes at a time, a
// three-point line one by one: each bend of a line turning both ways by
// small, right and sharp angles writes the positions, colours and v of the
// same bend built alone, bit for bit (the width is constant, so only the
// bend decides them), at full and at zero width; and its u is the u the
// same line's sharp joint carries there (written by the general path).
TEST(LineGeometry, BendsOfALongLineAreTheBendsOfTheirPointsAlone)
{
    const int32_t k = 3;
    const std::vector<Vector3f> points = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0.1f, 0), Vector3f(2, 1.5f, 0), Vector3f(0.5f, 1.4f, 0),
        Vector3f(2.5f, 1.6f, 0), Vector3f(3, 3, 0), Vector3f(3.2f, 3.01f, 0), Vector3f(2, 5, 0), Vector3f(6, 5, 0), Vector3f(6, 4, 0), Vector3f(7, 6, 0) };
    for (const float width : { 1.0f, 0.0f })
    {
        SCOPED_TRACE(testing::Message() << "width " << width);
        const std::vector<LineVertex> whole = BuildTarvoLine({ k, 0, kLineTextureStretch, width }, points, false);
        const std::vector<LineVertex> joints = BuildTarvoLine({ 0, 0, kLineTextureStretch, width }, points, false);
        const size_t pairs = size_t(k + 1) * 2;
        for (size_t i = 1; i + 1 < points.size(); ++i)
        {
            SCOPED_TRACE(i);
            const std::vector<LineVertex> alone = BuildTarvoLine({ k, 0, kLineTextureStretch, width }, { points[i - 1], points[i], points[i + 1] }, false);
            for (size_t v = 0; v < pairs; ++v)
            {
                const LineVertex& a = alone[2 + v];
                const LineVertex& w = whole[2 + (i - 1) * pairs + v];
                EXPECT_EQ(0, std::memcmp(&a.position, &w.position, sizeof(Vector3f) + sizeof(ColorRGBA32))) << "vertex " << v;
                EXPECT_EQ(a.v, w.v) << "vertex " << v;
                EXPECT_EQ(joints[2 * i].u, w.u) << "vertex " << v;
            }
        }
    }
}

TEST(LineGeometry, AStraightLineWritesItsCornerPairsAtTheSameTwoPositions)
{
    const int32_t k = 4;
    const std::vector<LineVertex> v = BuildTarvoLine({ k }, { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0) }, false);
    // End pair, K + 1 corner pairs, end pair.
    ASSERT_EQ(size_t(2 * (k + 1) + 4), v.size());
    for (int32_t j = 0; j <= k; ++j)
    {
        ExpectSamePosition(Vector3f(1, -0.5f, 0), v[2 + 2 * j].position, "v = 1 edge");
        ExpectSamePosition(Vector3f(1, 0.5f, 0), v[3 + 2 * j].position, "v = 0 edge");
        EXPECT_EQ(1.0f, v[2 + 2 * j].v);
    }
}

TEST(LineGeometry, TextureModesLayUAlongTheLine)
{
    const std::vector<Vector3f> points = { Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 3, 0) };
    const struct
    {
        int32_t mode;
        std::vector<float> u;
    } cases[] = {
        { kLineTextureStretch, { 0, 0.4f, 1 } },
        { kLineTextureTile, { 0, 2, 5 } },
        { kLineTextureDistributePerSegment, { 0, 0.5f, 1 } },
        { kLineTextureRepeatPerSegment, { 0, 1, 2 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        const std::vector<LineVertex> v = BuildTarvoLine({ 0, 0, c.mode }, points, false);
        ASSERT_EQ(6u, v.size());
        for (size_t k = 0; k < c.u.size(); ++k)
        {
            EXPECT_NEAR(c.u[k], v[2 * k].u, 1e-5f) << k;
            EXPECT_EQ(v[2 * k].u, v[2 * k + 1].u) << k;
        }
    }
}

TEST(LineGeometry, ALoopClosesOnItsFirstPoint)
{
    const std::vector<Vector3f> square = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0) };
    for (const int32_t k : { 0, 3 })
    {
        SCOPED_TRACE(k);
        const std::vector<LineVertex> v = BuildTarvoLine({ k }, square, true);
        ASSERT_EQ(size_t(2 * 5 + 2 * k * 4), v.size());
        // The first emitted pair and the closing point's last pair coincide.
        ExpectSamePosition(v[0].position, v[v.size() - 2].position, "first edge");
        ExpectSamePosition(v[1].position, v[v.size() - 1].position, "second edge");
        EXPECT_EQ(0.0f, v[0].u);
        EXPECT_NEAR(1.0f, v.back().u, 1e-6f);
    }
}

TEST(LineGeometry, AllPointsEqualGiveTZeroWhenMeasuredByDistance)
{
    const std::vector<Vector3f> points(3, Vector3f(1, 2, 3));
    for (const int32_t mode : { kLineTextureStretch, kLineTextureTile })
    {
        SCOPED_TRACE(mode);
        for (const LineVertex& vertex : BuildTarvoLine({ 0, 0, mode }, points, false))
            EXPECT_EQ(0.0f, vertex.u);
    }
}

TEST(LineGeometry, CapsRoundTheEndsAroundTheEndPoint)
{
    const int32_t caps = 3;
    const std::vector<LineVertex> v = BuildTarvoLine({ 0, caps }, { Vector3f(0, 0, 0), Vector3f(4, 0, 0) }, false);
    // The start cap: C + 2 pairs of rim and centre, every rim half a width
    // from the end point and behind it.
    for (int32_t s = 0; s <= caps + 1; ++s)
    {
        const LineVertex& rim = v[2 * s];
        const LineVertex& centre = v[2 * s + 1];
        ExpectSamePosition(Vector3f(0, 0, 0), centre.position, "centre");
        EXPECT_EQ(0.5f, centre.v);
        EXPECT_NEAR(0.5f, std::hypot(rim.position.x, rim.position.y), 1e-5f);
        EXPECT_LE(rim.position.x, 1e-5f);
        EXPECT_NEAR(float(s) / float(caps + 1), rim.v, 1e-6f);
    }
}

// A gradient of equal keys is evaluated once for the whole line: every
// vertex must still carry what the gradient's own evaluation gives (an
// infinite key blends to NaN, which clears the channel, while fixed mode
// keeps it), and keys that differ in alpha alone must still vary.
TEST(LineGeometry, EqualGradientKeysColourTheLineAsTheGradientEvaluates)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        GradientMode mode;
        float red, lastAlpha;
        bool varies;
    } cases[] = {
        { "three equal keys", kGradientModeBlend, 0.2f, 0.8f, false },
        { "out of range", kGradientModeBlend, 1.5f, 0.8f, false },
        { "infinite, blended", kGradientModeBlend, inf, 0.8f, false },
        { "infinite, fixed", kGradientModeFixed, inf, 0.8f, false },
        { "alpha alone varies", kGradientModeBlend, 0.2f, 0.0f, true },
    };
    const std::vector<Vector3f> points = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 1, 0), Vector3f(3, 1, 0), Vector3f(4, 0, 0) };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LineParameters parameters(kMemDefault);
        parameters.alignment = kLineAlignmentTransform;
        const ColorRGBAf color(c.red, 0.4f, -0.5f, 1.0f);
        const Gradient::ColorKey colors[] = { { color, 0.0f }, { color, 0.5f }, { color, 1.0f } };
        const Gradient::AlphaKey alphas[] = { { 0.8f, 0.0f }, { c.lastAlpha, 1.0f } };
        parameters.colorGradient.SetColorKeys(colors, 3);
        parameters.colorGradient.SetAlphaKeys(alphas, 2);
        parameters.colorGradient.SetMode(c.mode);
        std::vector<LineVertex> vertices(CalculateLineVertexCount(int32_t(points.size()), false, 0, 0));
        LineVertex* cursor = vertices.data();
        GenerateLineStrip(cursor, parameters, Matrix4x4f::identity, Matrix4x4f::identity, points.data(), int32_t(points.size()), false);
        ASSERT_EQ(vertices.size(), size_t(cursor - vertices.data()));
        const Gradient& gradient = parameters.colorGradient;
        EXPECT_EQ(EvaluateGradientColor32(gradient, 0.0f), vertices.front().color);
        EXPECT_EQ(EvaluateGradientColor32(gradient, 1.0f), vertices.back().color);
        EXPECT_EQ(c.varies, !(vertices.front().color == vertices.back().color));
        if (!c.varies)
        {
            for (const LineVertex& v : vertices)
                EXPECT_EQ(EvaluateGradientColor32(gradient, 0.37f), v.color);
        }
    }
}

namespace
{
// A strip through turned, scaled and moved matrices with a width that falls
// along the line (a curve of two keys) and a gradient, on one path.
struct TarvoFallingLine
{
    TarvoFallingLine(int32_t alignment, int32_t corners, int32_t caps)
        : parameters(kMemDefault)
    {
        parameters.alignment = alignment;
        parameters.numCornerVertices = corners;
        parameters.numCapVertices = caps;
        parameters.widthMultiplier = 0.4f;
        parameters.widthCurve.AddKey(AnimationCurve::Keyframe(1.0f, 0.25f));
        const Gradient::ColorKey colors[] = { { ColorRGBAf(1, 0, 0, 1), 0.0f }, { ColorRGBAf(0, 1, 0.5f, 1), 1.0f } };
        const Gradient::AlphaKey alphas[] = { { 1.0f, 0.0f }, { 0.25f, 1.0f } };
        parameters.colorGradient.SetColorKeys(colors, 2);
        parameters.colorGradient.SetAlphaKeys(alphas, 2);
        pointsToGeneration.SetTRS(Vector3f(0.5f, -1.25f, 0.0f), Quaternionf(0.0f, 0.0f, 0.38268343f, 0.92387953f), Vector3f(1.5f, 0.75f, 1.0f));
        generationToWorld.SetTRS(Vector3f(3.0f, 2.0f, -7.0f), Quaternionf(0.18257419f, 0.36514837f, 0.54772256f, 0.73029674f), Vector3f(0.9f, 1.1f, 1.3f));
    }

    // Points of a wave that grows along x, around the plane at z.
    static std::vector<Vector3f> Wave(int32_t count, float z)
    {
        std::vector<Vector3f> points;
        for (int32_t i = 0; i < count; ++i)
            points.push_back(Vector3f(float(i) * 0.3f, std::sin(float(i) * 1.1f) * (1.0f + 0.1f * float(i)), z + 0.05f * float(i % 3)));
        return points;
    }

    std::vector<LineVertex> Build(const std::vector<Vector3f>& points, bool loop, LineStripPath path) const
    {
        std::vector<LineVertex> vertices(
            CalculateLineVertexCount(int32_t(points.size()), loop, parameters.numCornerVertices, parameters.numCapVertices));
        LineVertex* cursor = vertices.data();
        GenerateLineStrip(cursor, parameters, pointsToGeneration, generationToWorld, points.data(), int32_t(points.size()) + (loop ? 1 : 0), loop, path);
        EXPECT_EQ(vertices.size(), size_t(cursor - vertices.data()));
        return vertices;
    }

    LineParameters parameters;
    Matrix4x4f pointsToGeneration, generationToWorld;
};
}

// Such strips, bending both ways on either side of the generation plane,
// with corners, caps and loops, keep the exact vertices they had when this
// test was written: the builder may change how it computes them, never
// what it writes, on whichever instruction set it runs. Lines of 24 points
// fill whole groups of the widest lanes; one of 7 points takes only groups
// of four, and a loop of 2 points works every stage one slot at a time,
// each slot's width read at its own emitted point.
TEST(LineGeometry, StripsKeepTheirVerticesBitForBit)
{
    struct Case
    {
        const char* name;
        int32_t alignment, corners, caps, points;
        bool loop;
        float z;
        uint32_t fingerprint;
    } cases[] = {
        { "transform-facing corners", kLineAlignmentTransform, 4, 0, 24, false, -3.0f, 0xa45b50e2u },
        { "camera-facing corners and caps", kLineAlignmentView, 5, 3, 24, false, 2.0f, 0x478d6637u },
        { "camera-facing loop with corners", kLineAlignmentView, 3, 0, 24, true, -2.0f, 0x2034db46u },
        { "transform-facing joints", kLineAlignmentTransform, 0, 2, 24, false, 1.0f, 0x4796d3ffu },
        { "short camera-facing corners", kLineAlignmentView, 6, 0, 7, false, 1.5f, 0xbbe9528bu },
        { "transform-facing loop of two points with corners", kLineAlignmentTransform, 2, 0, 2, true, -1.0f, 0x8e82e0d7u },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TarvoFallingLine line(c.alignment, c.corners, c.caps);
        const std::vector<Vector3f> points = TarvoFallingLine::Wave(c.points, c.z);
        // The widest path the machine offers (where it is wider) and the
        // baseline one alike.
        for (LineStripPath path : { LineStripPath::kWidest, LineStripPath::kBaseline })
        {
            if (path == LineStripPath::kWidest && !LineStripHasWiderPath())
                continue;
            SCOPED_TRACE(path == LineStripPath::kWidest ? "widest" : "baseline");
            const std::vector<LineVertex> vertices = line.Build(points, c.loop, path);
            // A checksum of the vertices' bytes.
            const uint32_t fingerprint = CRCDone(CRCFeed(CRCBegin(), vertices.data(), vertices.size() * sizeof(LineVertex)));
            EXPECT_EQ(c.fingerprint, fingerprint);
        }
    }
}

namespace
{
// Each float's bits, except that two NaN are alike whatever their sign and
// payload: the compiler may swap a sum's or product's operands, and which
// of two NaN operands passes through is not kept.
bool SameLineVertexBits(const LineVertex& a, const LineVertex& b)
{
    const float fa[5] = { a.position.x, a.position.y, a.position.z, a.u, a.v };
    const float fb[5] = { b.position.x, b.position.y, b.position.z, b.u, b.v };
    for (int i = 0; i < 5; ++i)
        if (!(std::isnan(fa[i]) && std::isnan(fb[i])) && std::memcmp(&fa[i], &fb[i], sizeof(float)) != 0)
            return false;
    return a.color == b.color;
}
}

// The widest path writes the baseline's bytes for every length of line,
// so every mix of full, four-lane, moved-back and one-by-one groups of
// each stage, open and closed, with and without corners and caps, facing
// either way, over waves and over lines with repeated and NaN points (a
// NaN vertex stays NaN, not always of the same bits).
TEST(LineGeometry, TheWidestPathWritesTheBaselinesBytes)
{
    if (!LineStripHasWiderPath())
        GTEST_SKIP() << "this CPU has no wider path than the baseline";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const int32_t alignment : { kLineAlignmentTransform, kLineAlignmentView })
        for (const int32_t corners : { 0, 1, 4 })
            for (const int32_t caps : { 0, 2 })
            {
                const TarvoFallingLine line(alignment, corners, caps);
                for (int32_t count = 2; count <= 25; count += count < 17 ? 1 : 8)
                {
                    std::vector<Vector3f> repeated = TarvoFallingLine::Wave(count, 1.0f);
                    repeated[count / 2] = repeated[count - 1];
                    repeated[0] = repeated[1];
                    std::vector<Vector3f> withNaN = TarvoFallingLine::Wave(count, -1.0f);
                    withNaN[count / 2].y = nan;
                    for (const std::vector<Vector3f>& points : { TarvoFallingLine::Wave(count, -2.0f), repeated, withNaN })
                        for (const bool loop : { false, true })
                        {
                            SCOPED_TRACE(testing::Message() << "alignment " << alignment << " corners " << corners << " caps " << caps << " points " << count
                                                            << " loop " << loop);
                            const std::vector<LineVertex> wide = line.Build(points, loop, LineStripPath::kWidest);
                            const std::vector<LineVertex> baseline = line.Build(points, loop, LineStripPath::kBaseline);
                            ASSERT_EQ(wide.size(), baseline.size());
                            for (size_t v = 0; v < wide.size(); ++v)
                                ASSERT_TRUE(SameLineVertexBits(wide[v], baseline[v])) << "vertex " << v;
                        }
                }
            }
}
