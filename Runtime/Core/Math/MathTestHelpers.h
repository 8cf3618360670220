/*
 * Lets gtest print math values readably and compare them within a tolerance. The comparison
 * functions return an AssertionResult, so a test wraps them in EXPECT_TRUE or ASSERT_TRUE and a
 * failure shows both values through the PrintTo overloads. Those overloads sit in the same
 * namespace as the math types because gtest finds them by argument-dependent lookup.
 */
#pragma once

// Comparisons and printers for math value types in tests.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

inline void PrintTo(const Vector3f& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

inline void PrintTo(const Quaternionf& q, std::ostream* os)
{
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

inline void PrintTo(const Matrix4x4f& m, std::ostream* os)
{
    for (int row = 0; row < 4; ++row)
        *os << "\n  [" << m.Get(row, 0) << ", " << m.Get(row, 1) << ", " << m.Get(row, 2) << ", " << m.Get(row, 3) << "]";
}

inline ::testing::AssertionResult VectorsNear(const Vector3f& expected, const Vector3f& actual, float epsilon)
{
    for (int i = 0; i < 3; ++i)
    {
        // The negated <= makes a NaN component fail, since comparisons with NaN are false; testing
        // for > epsilon would let it pass.
        if (!(std::fabs(expected[i] - actual[i]) <= epsilon))
            return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " differs from expected " << ::testing::PrintToString(expected);
    }
    return ::testing::AssertionSuccess();
}

// q and -q are the same rotation.
inline ::testing::AssertionResult SameRotation(const Quaternionf& expected, const Quaternionf& actual, float epsilon)
{
    // For unit quaternions the magnitude of the dot product is the cosine of half the angle
    // between the rotations, so epsilon bounds that cosine and not an angle.
    if (std::fabs(std::fabs(Dot(expected, actual)) - 1.0f) <= epsilon)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not the rotation " << ::testing::PrintToString(expected);
}

inline ::testing::AssertionResult MatricesNear(const Matrix4x4f& expected, const Matrix4x4f& actual, float epsilon)
{
    if (CompareApproximately(expected, actual, epsilon))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << "\ndiffers from expected" << ::testing::PrintToString(expected);
}

inline ::testing::AssertionResult MatricesNear(const Matrix3x3f& expected, const Matrix3x3f& actual, float epsilon)
{
    // Widening gives both sides the same last row and column, so just the nine original elements
    // can differ.
    return MatricesNear(Matrix4x4f(expected), Matrix4x4f(actual), epsilon);
}

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
