/*
 * Lets failed geometry expectations print readable boxes, compares boxes within a tolerance and
 * supplies a known cube as frustum input. The box printer and the box comparison both build on the
 * vector helpers of the math tests.
 */
#pragma once
// Printers and comparisons for the geometry types in tests.
#include <gtest/gtest.h>
#include <ostream>
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/MathTestHelpers.h"

inline void PrintTo(const AABB& aabb, std::ostream* os)
{
    *os << "{centre ";
    PrintTo(aabb.m_Center, os);
    *os << ", extent ";
    PrintTo(aabb.m_Extent, os);
    *os << "}";
}

inline ::testing::AssertionResult AABBsNear(const AABB& expected, const AABB& actual, float epsilon)
{
    if (VectorsNear(expected.m_Center, actual.m_Center, epsilon) && VectorsNear(expected.m_Extent, actual.m_Extent, epsilon))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " differs from expected " << ::testing::PrintToString(expected);
}

// The corners of the clip-space cube (-1..1) in frustum corner order.
inline void GetUnitCubeFrustumCorners(Vector3f out[8])
{
    // The index modulo 4 picks x and y, and its half picks the face: corner 6 takes entry 2 and
    // the far z, giving (1, 1, 1).
    const float xy[4][2] = { { -1.0f, -1.0f }, { 1.0f, -1.0f }, { 1.0f, 1.0f }, { -1.0f, 1.0f } };
    for (int i = 0; i < 8; ++i)
        out[i] = Vector3f(xy[i % 4][0], xy[i % 4][1], i < 4 ? -1.0f : 1.0f);
}
