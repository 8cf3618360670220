#include <gtest/gtest.h>

#include "Runtime/Core/Math/MathTestHelpers.h"
#include "Runtime/Core/Math/Matrix3x3.h"

namespace
{
// A proper rotation: orthonormal columns and determinant +1.
::testing::AssertionResult IsRotation(const Matrix3x3f& m)
{
    const Vector3f x = m.GetColumn(0), y = m.GetColumn(1), z = m.GetColumn(2);
    const float checks[] = {Dot(x, x) - 1, Dot(y, y) - 1, Dot(z, z) - 1, Dot(x, y), Dot(y, z), Dot(z, x), Dot(Cross(x, y), z) - 1};
    for (float error : checks)
    {
        if (!(std::fabs(error) <= 1e-5f))
            return ::testing::AssertionFailure() << "not a rotation: " << ::testing::PrintToString(Matrix4x4f(m));
    }
    return ::testing::AssertionSuccess();
}
}

TEST(Matrix3x3, InvertSucceedsOrLeavesZero)
{
    Matrix3x3f m(Vector3f(2, 0, 1), Vector3f(0, 3, 0), Vector3f(1, 0, 1));
    Matrix3x3f inverse = m;
    ASSERT_TRUE(inverse.Invert());
    Matrix3x3f product = m;
    product *= inverse;
    EXPECT_TRUE(MatricesNear(Matrix3x3f::identity, product, 1e-6f));

    Matrix3x3f normal = m;
    ASSERT_TRUE(normal.InvertTranspose());
    EXPECT_TRUE(MatricesNear(Matrix3x3f(inverse).Transpose(), normal, 0.0f));

    Matrix3x3f singular(Vector3f(1, 2, 3), Vector3f(2, 4, 6), Vector3f(0, 1, 0));
    EXPECT_FALSE(singular.Invert());
    EXPECT_TRUE(MatricesNear(Matrix3x3f::zero, singular, 0.0f));
}

TEST(Matrix3x3, SetAxisAngleTurnsLeftHanded)
{
    // A positive quarter turn about +Y takes +Z (forward) to +X (right).
    Matrix3x3f m;
    m.SetAxisAngle(Vector3f(0, 1, 0), kPI / 2);
    EXPECT_TRUE(VectorsNear(Vector3f(1, 0, 0), m.MultiplyVector3(Vector3f(0, 0, 1)), 1e-6f));
    m.SetAxisAngle(Normalize(Vector3f(1, 1, 1)), 2.0f * kPI / 3.0f);
    EXPECT_TRUE(VectorsNear(Vector3f(0, 1, 0), m.MultiplyVector3(Vector3f(1, 0, 0)), 1e-6f));
    EXPECT_TRUE(IsRotation(m));
}

TEST(Matrix3x3, SetFromToRotationMapsFromOntoTo)
{
    struct Case { Vector3f from, to; };
    const Case cases[] = {
        {Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        {Vector3f(0, 0, 1), Vector3f(0.6f, 0, -0.8f)},
        {Normalize(Vector3f(1, 2, 3)), Normalize(Vector3f(-3, 1, 0.5f))},
        {Normalize(Vector3f(1, 2, 3)), Normalize(Vector3f(-1, -2, -2.9f))},
        // Opposite: along X takes the fallback axis, along Z the first choice.
        {Vector3f(1, 0, 0), Vector3f(-1, 0, 0)},
        {Vector3f(0, 0, 1), Vector3f(0, 0, -1)},
        {Normalize(Vector3f(1, -2, 2)), -Normalize(Vector3f(1, -2, 2))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.from) + " to " + ::testing::PrintToString(c.to));
        Matrix3x3f m;
        m.SetFromToRotation(c.from, c.to);
        EXPECT_TRUE(IsRotation(m));
        EXPECT_TRUE(VectorsNear(c.to, m.MultiplyVector3(c.from), 1e-5f));
    }
}

TEST(Matrix3x3, SetFromToRotationSpecialCases)
{
    Matrix3x3f m = Matrix3x3f::zero;
    const Vector3f v = Normalize(Vector3f(0.3f, -0.4f, 0.5f));
    m.SetFromToRotation(v, v);
    EXPECT_TRUE(MatricesNear(Matrix3x3f::identity, m, 0.0f));

    // 180 degrees about an axis u perpendicular to X: M = 2 u u^T - I, so
    // (M + I) / 2 = u u^T has no X component.
    m.SetFromToRotation(Vector3f(1, 0, 0), Vector3f(-1, 0, 0));
    EXPECT_TRUE(IsRotation(m));
    EXPECT_NEAR(-1.0f, m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2), 1e-6f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0.0f, (m.Get(0, i) + (i == 0 ? 1.0f : 0.0f)) / 2.0f) << i;
}

TEST(Matrix3x3, LookRotationToMatrix)
{
    Matrix3x3f m;
    ASSERT_TRUE(LookRotationToMatrix(Vector3f(2, 0, 0), Vector3f(0, 1, 0), m));
    // Columns right, up, forward; looking along +X, right is -Z.
    EXPECT_TRUE(VectorsNear(Vector3f(0, 0, -1), m.GetColumn(0), 1e-6f));
    EXPECT_TRUE(VectorsNear(Vector3f(0, 1, 0), m.GetColumn(1), 1e-6f));
    EXPECT_TRUE(VectorsNear(Vector3f(1, 0, 0), m.GetColumn(2), 1e-6f));

    // A tilted up is made orthogonal to the view.
    ASSERT_TRUE(LookRotationToMatrix(Vector3f(0, 1, 1), Vector3f(0, 1, 0), m));
    EXPECT_TRUE(IsRotation(m));
    EXPECT_TRUE(VectorsNear(Normalize(Vector3f(0, 1, 1)), m.GetColumn(2), 1e-6f));
    EXPECT_TRUE(VectorsNear(Normalize(Vector3f(0, 1, -1)), m.GetColumn(1), 1e-6f));

    struct Failure { const char* name; Vector3f view, up; };
    const Failure failures[] = {
        {"view parallel to up", Vector3f(0, 3, 0), Vector3f(0, 1, 0)},
        {"view opposite to up", Vector3f(0, -1, 0), Vector3f(0, 1, 0)},
        {"zero view", Vector3f(0, 0, 0), Vector3f(0, 1, 0)},
        {"tiny view", Vector3f(1e-6f, 0, 0), Vector3f(0, 1, 0)},
        {"zero up", Vector3f(0, 0, 1), Vector3f(0, 0, 0)},
    };
    for (const Failure& f : failures)
    {
        m = Matrix3x3f::zero;
        EXPECT_FALSE(LookRotationToMatrix(f.view, f.up, m)) << f.name;
        EXPECT_TRUE(MatricesNear(Matrix3x3f::identity, m, 0.0f)) << f.name;
    }

    // An up so long that the side vector's length overflows: the basis
    // collapses, and this failure leaves the output as it was.
    m = Matrix3x3f::zero;
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 1, 1), Vector3f(3e38f, 0, 0), m));
    EXPECT_TRUE(MatricesNear(Matrix3x3f::zero, m, 0.0f));
}
