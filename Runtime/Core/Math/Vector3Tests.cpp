/*
 * Checks the vector functions against hand-worked results, mostly through case tables that print
 * the failing input. Tolerances absorb float rounding, so the expected values can be written as
 * plain numbers. Besides ordinary inputs, the cases pick out the branches: zero vectors, parallel
 * and opposite directions, and steps that would overshoot. For opposite vectors the turning plane
 * is a free choice, so those tests check lengths and angles instead of fixed coordinates.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Math/MathTestHelpers.h"
#include "Runtime/Core/Math/Vector3.h"

TEST(Vector3, NormalizeRobust)
{
    struct Case { Vector3f in, out; float invLength; };
    // A component of exactly 1e-5 still counts as zero, so (-2e-5, 1e-5, 0) becomes -X with
    // inverse length 1 / 2e-5 = 5e4. The 3e30 case has length 5e30, and its squares would overflow
    // a float.
    const Case cases[] = {
        {{1e-6f, 0, 0}, {0, 1, 0}, 0},
        {{0, 0, 0}, {0, 1, 0}, 0},
        {{0, 3, 4}, {0, 0.6f, 0.8f}, 0.2f},
        {{-2e-5f, 1e-5f, 0}, {-1, 0, 0}, 5e4f},
        {{3e30f, -4e30f, 0}, {0.6f, -0.8f, 0}, 2e-31f},
        {{1e-38f, 0, 0}, {0, 1, 0}, 0},
        {{2, 2, 1}, {2.0f / 3, 2.0f / 3, 1.0f / 3}, 1.0f / 3},
        {{5, 5, 5}, {0.57735027f, 0.57735027f, 0.57735027f}, 0.11547005f},
    };
    for (const Case& c : cases)
    {
        // No valid result is negative, so -1 surviving the call would show that invLength was not
        // written.
        float invLength = -1.0f;
        const Vector3f out = NormalizeRobust(c.in, invLength);
        EXPECT_TRUE(VectorsNear(c.out, out, 1e-7f)) << ::testing::PrintToString(c.in);
        EXPECT_FLOAT_EQ(c.invLength, invLength) << ::testing::PrintToString(c.in);
    }
}

TEST(Vector3, OrthoNormalVectorIsAUnitPerpendicular)
{
    // Covers both branches: z = 0.7 lies just under the 0.7071 threshold, while (0, 0, -3) has x
    // and y zero and needs the other plane.
    const Vector3f cases[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -3}, {1, 2, 3}, {-0.2f, 0.1f, 0.7f}, {5, -1, 0.5f}};
    for (const Vector3f& v : cases)
    {
        const Vector3f n = OrthoNormalVector(v);
        EXPECT_NEAR(1.0f, Magnitude(n), 1e-6f) << ::testing::PrintToString(v);
        EXPECT_NEAR(0.0f, Dot(n, v), 1e-6f) << ::testing::PrintToString(v);
    }
}

TEST(Vector3, MoveTowards)
{
    struct Case { Vector3f current, target; float maxDelta; Vector3f expected; };
    // The first two cases cover a step equal to the distance 5 and one beyond it, both ending on
    // target. The last has neither gap nor step and must not divide by zero.
    const Case cases[] = {
        {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},
        {{0, 0, 0}, {3, 4, 0}, 10, {3, 4, 0}},
        {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
        {{1, 1, 1}, {1, 1, -9}, 1, {1, 1, 0}},
        {{1, 1, 1}, {1, 1, 1}, 0, {1, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(VectorsNear(c.expected, MoveTowards(c.current, c.target, c.maxDelta), 1e-6f)) << ::testing::PrintToString(c.target);
}

TEST(Vector3, RotateTowardsTurnsByAtMostTheGivenAngle)
{
    // Quarter turn from +X towards +Y limited to 0.1 radians, length 1 towards 3 by at most 0.5.
    EXPECT_TRUE(VectorsNear(Vector3f(std::cos(0.1f), std::sin(0.1f), 0) * 1.5f, RotateTowards(Vector3f(1, 0, 0), Vector3f(0, 3, 0), 0.1f, 0.5f), 1e-6f));
    // Unlimited: reaches the target.
    EXPECT_TRUE(VectorsNear(Vector3f(0, 3, 0), RotateTowards(Vector3f(1, 0, 0), Vector3f(0, 3, 0), 10, 10), 1e-6f));
    // Shrinking length.
    EXPECT_TRUE(VectorsNear(Vector3f(0, 0, 4), RotateTowards(Vector3f(0, 0, 5), Vector3f(0, 0, 1), 1, 1), 1e-6f));
    // Same direction or a zero vector: moves in a straight line.
    EXPECT_TRUE(VectorsNear(Vector3f(2, 2, 2), RotateTowards(Vector3f(1, 1, 1), Vector3f(3, 3, 3), 1, std::sqrt(3.0f)), 1e-6f));
    EXPECT_TRUE(VectorsNear(Vector3f(0, 0.5f, 0), RotateTowards(Vector3f(), Vector3f(0, 2, 0), 1, 0.5f), 1e-6f));

    // Opposite vectors turn exactly maxRadiansDelta about OrthoNormalVector of the current direction.
    const Vector3f current(1, 2, 2);
    // Minus twice current, so exactly opposite; the lengths are 3 and 6.
    const Vector3f target(-2, -4, -4);
    const Vector3f result = RotateTowards(current, target, 0.5f, 0.25f);
    const Vector3f direction = Normalize(result);
    const Vector3f currentDirection = current / 3.0f;
    // Growing from 3 towards 6 by at most 0.25 gives 3.25.
    EXPECT_NEAR(3.25f, Magnitude(result), 1e-5f);
    EXPECT_NEAR(std::cos(0.5f), Dot(direction, currentDirection), 1e-6f);
    // Turning about an axis perpendicular to the start keeps the direction perpendicular to that
    // axis.
    EXPECT_NEAR(0.0f, Dot(direction, OrthoNormalVector(currentDirection)), 1e-6f);
    // The turn is positive about that axis.
    EXPECT_NEAR(std::sin(0.5f), Dot(Cross(currentDirection, direction), OrthoNormalVector(currentDirection)), 1e-6f);
}

TEST(Vector3, SlerpInterpolatesDirectionAndLength)
{
    struct Case { Vector3f a, b; float t; Vector3f expected; };
    const float h = std::sqrt(0.5f);
    // t = 2 extrapolates: twice the quarter turn is a half turn, and the length is 1 * (1 - 2) + 3
    // * 2 = 5, hence (-5, 0, 0). The zero vector and the parallel pair take the linear path.
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 3}, 0.5f, Vector3f(h, 0, h) * 2},
        {{1, 0, 0}, {0, 0, 3}, 1, {0, 0, 3}},
        {{1, 0, 0}, {0, 0, 3}, 2, {-5, 0, 0}},
        {{0, 0, 0}, {0, 0, 3}, 0.5f, {0, 0, 1.5f}},
        {{2, 0, 0}, {4, 0, 0}, 0.25f, {2.5f, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(VectorsNear(c.expected, Slerp(c.a, c.b, c.t), 1e-5f)) << c.t << " " << ::testing::PrintToString(c.b);

    // Opposite vectors: half way is a perpendicular of the interpolated length.
    const Vector3f halfway = Slerp(Vector3f(0, 2, 0), Vector3f(0, -4, 0), 0.5f);
    // The length is 2 * 0.5 + 4 * 0.5 = 3, and half of the half turn leaves nothing along Y.
    EXPECT_NEAR(3.0f, Magnitude(halfway), 1e-5f);
    EXPECT_NEAR(0.0f, halfway.y, 1e-5f);
}
