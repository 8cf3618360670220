/*
 * Checks the matrix operations against hand-computed elements, identities and each other. The
 * helpers in the anonymous namespace build inputs, and most tests then walk a table of named cases
 * or compare two routes to the same matrix. A tolerance of 0.0f demands equal elements and is used
 * where both routes must do the same arithmetic, such as in-place against separate output; small
 * tolerances cover routes that round differently. Outputs are often pre-filled with 7, so an
 * element the function fails to write shows up.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Core/Math/MathTestHelpers.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"

namespace
{
// Lets a matrix be typed as it looks on paper, row by row, although storage is column-major:
// rows[0][3] lands in m_Data[12], the x translation.
Matrix4x4f FromRows(const float (&rows)[4][4])
{
    Matrix4x4f m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.Get(r, c) = rows[r][c];
    return m;
}

// Gives output matrices a known non-zero content. A default-constructed matrix is already zero and
// could not show that a failed inversion really cleared its output.
Matrix4x4f FilledWith(float value)
{
    Matrix4x4f m;
    for (float& element : m.m_Data)
        element = value;
    return m;
}

// Takes degrees for readable cases and converts them, because EulerToQuaternion expects radians.
// The turn is about Z first, then X, then Y.
Matrix4x4f MakeTRS(const Vector3f& position, const Vector3f& eulerDegrees, const Vector3f& scale)
{
    Matrix4x4f m;
    m.SetTRS(position, EulerToQuaternion(eulerDegrees * kDegreesToRadians, kRotationOrderZXY), scale);
    return m;
}

// Writes to a fresh matrix, so it never aliases its inputs; the aliasing test has to call
// MultiplyMatrices4x4 directly.
Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    MultiplyMatrices4x4(a, b, out);
    return out;
}
}

TEST(Matrix4x4, InvertMatrix4x4FailsOnlyOnSingularMatricesAndThenZeroesTheResult)
{
    // The matrix is held by value because the Set calls run on temporaries and return a reference,
    // which would dangle after the table is initialized.
    struct Case { const char* name; Matrix4x4f matrix; bool invertible; };
    const Case cases[] = {
        {"zero column", FromRows({{1, 0, 2, 3}, {4, 0, 5, 6}, {7, 0, 8, 9}, {0, 0, 0, 1}}), false},
        {"zero matrix", Matrix4x4f(), false},
        {"dependent rows", FromRows({{1, 2, 3, 4}, {2, 4, 6, 8}, {0, 1, 0, 0}, {0, 0, 0, 1}}), false},
        {"row swap needed", FromRows({{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}}), true},
        {"zero first element", FromRows({{0, 2, 1, 3}, {1, 1, 0, 2}, {4, 0, 3, 1}, {2, 1, 1, 0}}), true},
        {"projection", Matrix4x4f().SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f), true},
        {"TRS", MakeTRS(Vector3f(1, -2, 3), Vector3f(30, 45, -60), Vector3f(2, 0.5f, 3)), true},
    };
    // The singular cases reach a pivot of exactly zero: a zero column stays zero under row
    // operations, and in "dependent rows" the second row is twice the first, so elimination
    // cancels it without rounding. The two zero-leading-element cases are invertible only if rows
    // are exchanged.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix4x4f inverse = FilledWith(7.0f);
        // A wrong return value ends the whole test here, since the checks below depend on which
        // outcome occurred.
        ASSERT_EQ(c.invertible, InvertMatrix4x4(c.matrix, inverse));
        if (!c.invertible)
        {
            EXPECT_TRUE(MatricesNear(Matrix4x4f(), inverse, 0.0f));
            continue;
        }
        // Both orders are checked, as a true inverse must work from the left and from the right.
        EXPECT_TRUE(MatricesNear(Matrix4x4f::identity, Product(c.matrix, inverse), 1e-5f));
        EXPECT_TRUE(MatricesNear(Matrix4x4f::identity, Product(inverse, c.matrix), 1e-5f));

        // Input and output are the same object here, so the function must not read elements it has
        // already overwritten with results.
        Matrix4x4f inPlace = c.matrix;
        EXPECT_TRUE(InvertMatrix4x4(inPlace, inPlace));
        EXPECT_TRUE(MatricesNear(inverse, inPlace, 0.0f));
    }
}

TEST(Matrix4x4, InvertAffineMatrix4x4HasADeterminantThreshold)
{
    struct Case { const char* name; Matrix4x4f matrix; bool invertible; };
    const Case cases[] = {
        {"uniform scale 1e-5", Matrix4x4f().SetScale(Vector3f(1e-5f, 1e-5f, 1e-5f)), false},
        {"uniform scale 1e-4", Matrix4x4f().SetScale(Vector3f(1e-4f, 1e-4f, 1e-4f)), true},
        {"flat", MakeTRS(Vector3f(4, 5, 6), Vector3f(10, 20, 30), Vector3f(1, 0, 1)), false},
        {"TRS", MakeTRS(Vector3f(1, -2, 3), Vector3f(30, 45, -60), Vector3f(2, 0.5f, 3)), true},
        {"mirrored TRS", MakeTRS(Vector3f(-7, 0, 2), Vector3f(-80, 170, 5), Vector3f(-1, 2, 1)), true},
    };
    // The limit applies to the squared determinant, 1e-25. Scale 1e-5 has determinant 1e-15,
    // squared 1e-30, and fails; scale 1e-4 has 1e-12, squared 1e-24, and passes. The mirrored case
    // has a negative determinant, which squaring keeps from being mistaken for a small one.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix4x4f inverse = FilledWith(7.0f);
        ASSERT_EQ(c.invertible, InvertAffineMatrix4x4(c.matrix, inverse));
        if (!c.invertible)
        {
            EXPECT_TRUE(MatricesNear(Matrix4x4f(), inverse, 0.0f));
            continue;
        }
        // The general inverse serves as the reference. It rejects only an exactly zero pivot, so
        // it must succeed on every matrix the affine form accepts.
        Matrix4x4f general;
        ASSERT_TRUE(InvertMatrix4x4(c.matrix, general));
        // The tolerance grows with the first element of the result: for scale 1e-4 the inverse
        // holds 1e4 on its diagonal, which allows an error of about 0.1, while ordinary cases stay
        // near 1e-5.
        EXPECT_TRUE(MatricesNear(general, inverse, 1e-5f * std::fabs(general.m_Data[0]) + 1e-5f));

        Matrix4x4f inPlace = c.matrix;
        EXPECT_TRUE(InvertAffineMatrix4x4(inPlace, inPlace));
        EXPECT_TRUE(MatricesNear(inverse, inPlace, 0.0f));
    }
}

TEST(Matrix4x4, ProjectionsMatchHandComputedElements)
{
    // The expected values are in storage order, so each group of four is a column, not a row. For
    // the frustum, element 0 is 2 * 1 / (3 - -1) = 0.5, element 10 is -(11 + 1) / (11 - 1) = -1.2
    // and element 14 is -2 * 11 * 1 / 10 = -2.2.
    struct Case { const char* name; Matrix4x4f matrix; float expected[16]; };
    const Case cases[] = {
        // left -1, right 3, top 2, bottom -1, near 1, far 11: top comes before bottom.
        {"SetFrustum", Matrix4x4f().SetFrustum(-1, 3, 2, -1, 1, 11),
         {0.5f, 0, 0, 0, 0, 2.0f / 3.0f, 0, 0, 0.5f, 1.0f / 3.0f, -1.2f, -1, 0, 0, -2.2f, 0}},
        // 90 degrees: cotangent 1, divided by the aspect in element 0.
        {"SetPerspective", Matrix4x4f().SetPerspective(90, 2, 1, 11),
         {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.2f, -1, 0, 0, -2.2f, 0}},
        {"SetPerspectiveCotan", Matrix4x4f().SetPerspectiveCotan(3, 0.5f, 10.5f),
         {3, 0, 0, 0, 0, 3, 0, 0, 0, 0, -1.1f, -1, 0, 0, -1.05f, 0}},
        // left -2, right 6, bottom -1, top 3, near 1, far 5.
        {"SetOrtho", Matrix4x4f().SetOrtho(-2, 6, -1, 3, 1, 5),
         {0.25f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, -0.5f, 0, -0.5f, -0.5f, -1.5f, 1}},
        // The orthographic adjustment touches elements 10 and 14 only.
        {"AdjustDepthRange orthographic", Matrix4x4f().SetOrtho(-2, 6, -1, 3, 1, 5).AdjustDepthRange(1, 2, 10),
         {0.25f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, -0.25f, 0, -0.5f, -0.5f, -1.5f, 1}},
        // The off-centre frustum above moved to near 2, far 20: the angular
        // extents (0, 5) and the shift (8, 9) stay.
        {"AdjustDepthRange perspective", Matrix4x4f().SetFrustum(-1, 3, 2, -1, 1, 11).AdjustDepthRange(1, 2, 20),
         {0.5f, 0, 0, 0, 0, 2.0f / 3.0f, 0, 0, 0.5f, 1.0f / 3.0f, -22.0f / 18.0f, -1, 0, 0, -80.0f / 18.0f, 0}},
    };
    // In the orthographic adjustment, element 14 is -(5 + 1) / (5 - 1) = -1.5 before and -(10 + 2)
    // / (10 - 2) = -1.5 after, so only element 10 shows the change, from -0.5 to -0.25.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(c.expected[i], c.matrix.m_Data[i], 1e-6f) << "element " << i;
    }
}

// Uses extents that are not exact in binary, so rebuilding the untouched elements from recovered
// planes could change their last bits. EXPECT_EQ instead of a tolerance catches that.
TEST(Matrix4x4, AdjustDepthRangeOrthographicLeavesOtherElementsBitExact)
{
    Matrix4x4f ortho;
    ortho.SetOrtho(-1.3f, 2.9f, -0.7f, 1.1f, 0.3f, 100.0f);
    Matrix4x4f adjusted = ortho;
    adjusted.AdjustDepthRange(0.3f, 5.0f, 50.0f);
    for (int i = 0; i < 16; ++i)
    {
        // Elements 10 and 14 hold the depth scale and offset, the two that the new planes must
        // change.
        if (i != 10 && i != 14)
        {
            EXPECT_EQ(ortho.m_Data[i], adjusted.m_Data[i]) << "element " << i;
        }
    }
}

// Pins the edge cases of the classification. A mirrored axis counts as no scale, so the sign is
// ignored. A zero matrix is non-uniform although its three columns have equal length, so code that
// treats uniform scale as invertible is not handed a zero scale.
TEST(Matrix4x4, ClassifyScale)
{
    struct Case { const char* name; Matrix4x4f matrix; MatrixScaleClass expected; };
    const Case cases[] = {
        {"identity", Matrix4x4f::identity, kMatrixNoScale},
        {"rotation and translation", MakeTRS(Vector3f(5, 6, 7), Vector3f(10, 80, -30), Vector3f(1, 1, 1)), kMatrixNoScale},
        {"scale within epsilon", Matrix4x4f().SetScale(Vector3f(1.000001f, 1, 0.999999f)), kMatrixNoScale},
        {"uniform 2", Matrix4x4f().SetScale(Vector3f(2, 2, 2)), kMatrixUniformScale},
        {"rotated uniform 0.5", MakeTRS(Vector3f(), Vector3f(30, 60, 90), Vector3f(0.5f, 0.5f, 0.5f)), kMatrixUniformScale},
        {"zero column", Matrix4x4f().SetScale(Vector3f(1, 0, 1)), kMatrixNonUniformScale},
        {"zero matrix", Matrix4x4f(), kMatrixNonUniformScale},
        {"non-uniform", Matrix4x4f().SetScale(Vector3f(1, 2, 1)), kMatrixNonUniformScale},
        {"mirrored", Matrix4x4f().SetScale(Vector3f(-1, 1, 1)), kMatrixNoScale},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ClassifyScale(c.matrix, 1e-5f)) << c.name;
}

// Compares each composing setter with the same matrix built from separate factors, which fixes the
// multiplication order as well as the values.
TEST(Matrix4x4, ConstructionComposesTranslationRotationAndScale)
{
    const Vector3f position(1, 2, 3);
    const Quaternionf rotation = EulerToQuaternion(Vector3f(0.3f, -1.1f, 2.0f), kRotationOrderZXY);
    const Vector3f scale(2, -0.5f, 4);
    Matrix4x4f r;
    QuaternionToMatrix(rotation, r);

    Matrix4x4f trs;
    trs.SetTRS(position, rotation, scale);
    Matrix4x4f stepwise;
    // Multiplying on the right in the order T, R, S means a point is scaled first, then rotated,
    // then moved.
    stepwise.SetTranslate(position);
    stepwise *= r;
    stepwise *= Matrix4x4f().SetScale(scale);
    EXPECT_TRUE(MatricesNear(stepwise, trs, 1e-6f));

    // Translate and Scale multiply on the right.
    Matrix4x4f inPlace = r;
    // The translation is applied after r in the product, so position is taken in the rotated axes
    // and the result differs from SetTRS with the same inputs.
    inPlace.Translate(position).Scale(scale);
    EXPECT_TRUE(MatricesNear(Product(Product(r, Matrix4x4f().SetTranslate(position)), Matrix4x4f().SetScale(scale)), inPlace, 1e-6f));

    // A rotation has determinant 1 and translation adds nothing, so the scale alone decides: 2 *
    // -0.5 * 4 = -4.
    EXPECT_NEAR(-4.0f, trs.GetDeterminant(), 1e-5f);
    EXPECT_TRUE(MatricesNear(Matrix4x4f::identity, Product(Matrix4x4f().SetTRInverse(position, rotation), Matrix4x4f().SetTranslationRotation(position, rotation)), 1e-6f));

    // These axes are neither unit length nor perpendicular, so the exact comparisons below also
    // show that the basis setters store them as given, without normalizing.
    const Vector3f x(1, 2, 3), y(4, 5, 6), z(7, 8, 9);
    Matrix4x4f basis;
    basis.SetBasis(x, y, z);
    EXPECT_EQ(y, basis.GetAxisY());
    EXPECT_EQ(Vector3f(), basis.GetPosition());
    // Transpose works on basis itself, so the checks that read its axes and position have to come
    // before this line.
    EXPECT_TRUE(MatricesNear(Matrix4x4f().SetBasisTransposed(x, y, z), basis.Transpose(), 0.0f));
    EXPECT_TRUE(MatricesNear(Matrix4x4f(Vector4f(x, 0), Vector4f(y, 0), Vector4f(z, 0), Vector4f(position, 1)),
        Matrix4x4f().SetPositionAndOrthoNormalBasis(position, x, y, z), 0.0f));

    // Narrowing to 3x3 and widening back drops the translation only.
    Matrix4x4f withoutTranslation = trs;
    withoutTranslation.m_Data[12] = withoutTranslation.m_Data[13] = withoutTranslation.m_Data[14] = 0.0f;
    EXPECT_TRUE(MatricesNear(withoutTranslation, Matrix4x4f(Matrix3x3f(trs)), 0.0f));
}

// Both factors are affine, which MultiplyMatrices3x4 requires because it writes the last row as
// (0, 0, 0, 1) instead of computing it.
TEST(Matrix4x4, ProductsAllowAliasingAndTheAffineFormAgrees)
{
    const Matrix4x4f a = MakeTRS(Vector3f(1, -2, 3), Vector3f(30, 45, -60), Vector3f(2, 0.5f, 3));
    const Matrix4x4f b = MakeTRS(Vector3f(-4, 0, 9), Vector3f(-10, 100, 20), Vector3f(1, 1, -2));
    const Matrix4x4f ab = Product(a, b);

    // Against the plain row-by-column sum.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.Get(r, 0) * b.Get(0, c) + a.Get(r, 1) * b.Get(1, c) + a.Get(r, 2) * b.Get(2, c) + a.Get(r, 3) * b.Get(3, c), ab.Get(r, c), 1e-5f);

    // Exact equality holds because multiplying by 1 and adding products with 0 causes no rounding.
    EXPECT_TRUE(MatricesNear(a, Product(a, Matrix4x4f::identity), 0.0f));

    // Each operand takes a turn as the output. The results must equal ab exactly, which fails if a
    // column is written before the remaining inputs are read.
    Matrix4x4f aliasLeft = a;
    MultiplyMatrices4x4(aliasLeft, b, aliasLeft);
    EXPECT_TRUE(MatricesNear(ab, aliasLeft, 0.0f));
    Matrix4x4f aliasRight = b;
    MultiplyMatrices4x4(a, aliasRight, aliasRight);
    EXPECT_TRUE(MatricesNear(ab, aliasRight, 0.0f));
    Matrix4x4f compound = a;
    compound *= b;
    EXPECT_TRUE(MatricesNear(ab, compound, 0.0f));

    // The 7s make the last row meaningful: they must be replaced by (0, 0, 0, 1) even though that
    // row is not computed.
    Matrix4x4f affine = FilledWith(7.0f);
    MultiplyMatrices3x4(a, b, affine);
    EXPECT_TRUE(MatricesNear(ab, affine, 1e-5f));
    EXPECT_EQ(Vector4f(0, 0, 0, 1), Vector4f(affine.Get(3, 0), affine.Get(3, 1), affine.Get(3, 2), affine.Get(3, 3)));
    Matrix4x4f affineAlias = a;
    MultiplyMatrices3x4(affineAlias, b, affineAlias);
    EXPECT_TRUE(MatricesNear(affine, affineAlias, 0.0f));
}

// Reads from interleaved vertices into a tightly packed array, so input and output advance by
// different byte counts, 20 and 12.
TEST(Matrix4x4, TransformPointsFollowTheByteStrides)
{
    // Positions interleaved with a 2D texture coordinate, 20 bytes per vertex.
    struct Vertex { Vector3f position; float u, v; };
    const Vertex vertices[3] = {{Vector3f(1, 2, 3), 0.25f, 0.5f}, {Vector3f(-1, 0, 4), 0.75f, 1}, {Vector3f(0, -5, 0.5f), 0, 0}};
    const Matrix4x4f m = MakeTRS(Vector3f(10, 20, 30), Vector3f(0, 90, 0), Vector3f(2, 2, 2));

    Vector3f points[3];
    TransformPoints3x4(m, &vertices[0].position, sizeof(Vertex), points, sizeof(Vector3f), 3);
    Vector3f directions[3];
    TransformPoints3x3(m, &vertices[0].position, sizeof(Vertex), directions, sizeof(Vector3f), 3);
    for (int i = 0; i < 3; ++i)
    {
        // The batch functions must give the same floats as the single-point methods, so callers
        // can switch between them without results shifting.
        EXPECT_TRUE(VectorsNear(m.MultiplyPoint3(vertices[i].position), points[i], 0.0f));
        EXPECT_TRUE(VectorsNear(m.MultiplyVector3(vertices[i].position), directions[i], 0.0f));
    }
    // Hand trace: (1, 2, 3) scaled by 2 is (2, 4, 6), 90 degrees about Y turns (x, y, z) into (z,
    // y, -x), giving (6, 4, -2), and adding (10, 20, 30) gives (16, 24, 28).
    EXPECT_TRUE(VectorsNear(Vector3f(16, 24, 28), points[0], 1e-5f));

    // In place, inside the interleaved data: the other fields stay.
    Vertex inPlace[3];
    std::memcpy(inPlace, vertices, sizeof(vertices));
    TransformPoints3x4(m, &inPlace[0].position, sizeof(Vertex), &inPlace[0].position, sizeof(Vertex), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(points[i], inPlace[i].position);
        // A write wider than the 12 bytes of a position would spill into u, the field right after
        // it.
        EXPECT_EQ(vertices[i].u, inPlace[i].u);
    }
}
