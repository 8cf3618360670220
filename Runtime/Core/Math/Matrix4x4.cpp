/*
 * Composes, projects, inverts and applies 4x4 matrices stored column by column, with the
 * translation in elements 12 to 14. The Set functions replace the whole matrix, whereas Scale and
 * Translate multiply onto what is there, on the right, so they act on a point before the existing
 * transform. Inversion comes in a general form and a faster affine one; both write the zero matrix
 * and return false when they find the input singular. The bulk point functions run the
 * single-vector methods over strided arrays.
 */
#include "Runtime/Core/Math/Matrix4x4.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <xmmintrin.h>
#include <emmintrin.h>

#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Quaternion.h"

Matrix4x4f::Matrix4x4f(const Matrix3x3f& m)
    : Matrix4x4f(Vector4f(m.GetColumn(0), 0.0f), Vector4f(m.GetColumn(1), 0.0f), Vector4f(m.GetColumn(2), 0.0f), Vector4f(0.0f, 0.0f, 0.0f, 1.0f))
{
}

// The bottom row is not read and there is no division by w, so this suits affine matrices and not
// projections.
Vector3f Matrix4x4f::MultiplyPoint3(const Vector3f& p) const
{
    return MultiplyVector3(p) + GetPosition();
}

// Leaving out column 3 makes this the transform for directions and offsets, which a translation
// must not move.
Vector3f Matrix4x4f::MultiplyVector3(const Vector3f& v) const
{
    return Vector3f(
        m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    *this = identity;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& scale)
{
    *this = Matrix4x4f(Vector4f(scale.x, 0.0f, 0.0f, 0.0f), Vector4f(0.0f, scale.y, 0.0f, 0.0f), Vector4f(0.0f, 0.0f, scale.z, 0.0f), Vector4f(0.0f, 0.0f, 0.0f, 1.0f));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& translation)
{
    return SetPositionAndOrthoNormalBasis(translation, Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f));
}

Matrix4x4f& Matrix4x4f::SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    return SetPositionAndOrthoNormalBasis(Vector3f(), x, y, z);
}

Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    // The axes end up as rows. For an orthonormal basis that is the inverse of what SetBasis
    // builds.
    SetBasis(x, y, z);
    return Transpose();
}

// The axes are stored as given, without normalizing or checking them, so scaled or skewed axes
// pass straight through.
Matrix4x4f& Matrix4x4f::SetPositionAndOrthoNormalBasis(const Vector3f& position, const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    *this = Matrix4x4f(Vector4f(x, 0.0f), Vector4f(y, 0.0f), Vector4f(z, 0.0f), Vector4f(position, 1.0f));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslationRotation(const Vector3f& position, const Quaternionf& rotation)
{
    // The position is stored after this call so that it stands whatever the conversion writes to
    // the fourth column.
    QuaternionToMatrix(rotation, *this);
    m_Data[12] = position.x;
    m_Data[13] = position.y;
    m_Data[14] = position.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    SetTranslationRotation(position, rotation);
    // Multiplying the columns of the rotation puts the scale on the right, so a point is scaled,
    // then rotated, then moved. Column 3 is left alone, which keeps the position unscaled.
    for (int row = 0; row < 3; ++row)
    {
        Get(row, 0) *= scale.x;
        Get(row, 1) *= scale.y;
        Get(row, 2) *= scale.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    // The inverse of "rotate, then move" is "move back, then rotate back". Translate multiplies on
    // the right, so -position is applied to a point first. The conjugate is the inverse rotation
    // just for a unit quaternion.
    QuaternionToMatrix(Conjugate(rotation), *this);
    return Translate(-position);
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& scale)
{
    // All four rows are scaled, unlike in SetTRS, so the result is the full product with a scale
    // matrix even when the bottom row is not 0, 0, 0, 1.
    for (int row = 0; row < 4; ++row)
    {
        Get(row, 0) *= scale.x;
        Get(row, 1) *= scale.y;
        Get(row, 2) *= scale.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& translation)
{
    // The offset is measured in the matrix's own axes: on a matrix that scales by 2, translating
    // by (1, 0, 0) adds 2 to the x position. Updating in place works because the columns being
    // read are not written.
    for (int row = 0; row < 4; ++row)
        Get(row, 3) += Get(row, 0) * translation.x + Get(row, 1) * translation.y + Get(row, 2) * translation.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& other)
{
    Matrix4x4f product;
    MultiplyMatrices4x4(*this, other, product);
    *this = product;
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    // Starting right of the diagonal swaps each pair once; visiting the full square would swap
    // every pair back.
    for (int row = 0; row < 4; ++row)
        for (int column = row + 1; column < 4; ++column)
            std::swap(Get(row, column), Get(column, row));
    return *this;
}

float Matrix4x4f::GetDeterminant() const
{
    // The products are formed in double to limit the rounding error when large terms cancel, and
    // the result is narrowed once at the end.
    auto m = [this](int row, int column) { return static_cast<double>(Get(row, column)); };

    // Laplace expansion over the 2x2 minors of the top two and bottom two rows.
    const double s0 = m(0, 0) * m(1, 1) - m(1, 0) * m(0, 1);
    const double s1 = m(0, 0) * m(1, 2) - m(1, 0) * m(0, 2);
    const double s2 = m(0, 0) * m(1, 3) - m(1, 0) * m(0, 3);
    const double s3 = m(0, 1) * m(1, 2) - m(1, 1) * m(0, 2);
    const double s4 = m(0, 1) * m(1, 3) - m(1, 1) * m(0, 3);
    const double s5 = m(0, 2) * m(1, 3) - m(1, 2) * m(0, 3);
    const double c0 = m(2, 0) * m(3, 1) - m(3, 0) * m(2, 1);
    const double c1 = m(2, 0) * m(3, 2) - m(3, 0) * m(2, 2);
    const double c2 = m(2, 0) * m(3, 3) - m(3, 0) * m(2, 3);
    const double c3 = m(2, 1) * m(3, 2) - m(3, 1) * m(2, 2);
    const double c4 = m(2, 1) * m(3, 3) - m(3, 1) * m(2, 3);
    const double c5 = m(2, 2) * m(3, 3) - m(3, 2) * m(2, 3);
    // Each upper minor meets the lower minor of the two remaining columns, such as s0 from columns
    // 0 and 1 with c5 from columns 2 and 3. For the identity s0 = c5 = 1 and the other products
    // are zero, giving 1.
    return static_cast<float>(s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0);
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovyDegrees, float aspect, float zNear, float zFar)
{
    // The field of view is the full vertical angle. At 90 degrees the half angle is 45 and the
    // cotangent about 1; an aspect of 2 then gives about 0.5 for x.
    const float halfAngle = Deg2Rad(fovyDegrees * 0.5f);
    const float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    // This call clears the matrix and sets x and y to the same cotangent, so the aspect correction
    // has to follow it.
    SetPerspectiveCotan(cotangent, zNear, zFar);
    m_Data[0] = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    *this = Matrix4x4f();
    m_Data[0] = cotangent;
    m_Data[5] = cotangent;
    // The view looks down -Z, and depth maps to -1 at the near plane and +1 at the far plane after
    // division by w = -z. For near 1 and far 3 these terms are -2 and -3: z = -1 gives -1 / 1, and
    // z = -3 gives 3 / 3.
    m_Data[10] = (zNear + zFar) / (zNear - zFar);
    m_Data[11] = -1.0f;
    m_Data[14] = 2.0f * zNear * zFar / (zNear - zFar);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    *this = Matrix4x4f();
    // Each axis is scaled to a length of 2 and then centred. For left 0 and right 10 the scale is
    // 0.2 and the offset -1, so x = 0 maps to -1 and x = 10 to 1. Opposite planes must differ, as
    // their distance is the divisor.
    m_Data[0] = 2.0f / (right - left);
    m_Data[5] = 2.0f / (top - bottom);
    m_Data[10] = -2.0f / (zFar - zNear);
    m_Data[12] = -(left + right) / (right - left);
    m_Data[13] = -(bottom + top) / (top - bottom);
    m_Data[14] = -(zFar + zNear) / (zFar - zNear);
    m_Data[15] = 1.0f;
    return *this;
}

// Here top comes before bottom, the reverse of SetOrtho; swapping them flips the sign of the y
// terms.
Matrix4x4f& Matrix4x4f::SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar)
{
    *this = Matrix4x4f();
    m_Data[0] = 2.0f * zNear / (right - left);
    m_Data[5] = 2.0f * zNear / (top - bottom);
    // These two terms shift an off-centre view and are zero when the rectangle is symmetric about
    // the view axis.
    m_Data[8] = (left + right) / (right - left);
    m_Data[9] = (top + bottom) / (top - bottom);
    m_Data[10] = -(zFar + zNear) / (zFar - zNear);
    m_Data[11] = -1.0f;
    m_Data[14] = -2.0f * zFar * zNear / (zFar - zNear);
    return *this;
}

Matrix4x4f& Matrix4x4f::AdjustDepthRange(float currentNear, float newNear, float newFar)
{
    // A bottom row of 0, 0, 0, 1 leaves w at 1, which marks a projection without perspective. Its
    // x and y terms do not depend on the near distance, so replacing the two depth terms is
    // enough.
    const bool orthographic = m_Data[3] == 0.0f && m_Data[7] == 0.0f && m_Data[11] == 0.0f && m_Data[15] == 1.0f;
    if (orthographic)
    {
        m_Data[10] = -2.0f / (newFar - newNear);
        m_Data[14] = -(newNear + newFar) / (newFar - newNear);
        return *this;
    }

    // Recover the near-plane rectangle and scale it to the new near distance.
    const float width = 2.0f * currentNear / m_Data[0];
    const float height = 2.0f * currentNear / m_Data[5];
    // This is right / width, and hx - 1 is left / width. For left -1 and right 3, m_Data[8] is
    // 0.5, so hx is 0.75 and the width of 4 gives back 3 and -1.
    const float hx = (m_Data[8] + 1.0f) / 2.0f;
    const float hy = (m_Data[9] + 1.0f) / 2.0f;
    // By similar triangles the rectangle grows with the near distance, which keeps the view angles
    // unchanged. Apart from rounding currentNear cancels out of k * width, but it must not be
    // zero.
    const float k = newNear / currentNear;
    return SetFrustum(k * width * (hx - 1.0f), k * width * hx, k * height * hy, k * height * (hy - 1.0f), newNear, newFar);
}

void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    // Collecting the result here lets out be the same matrix as a or b.
    Matrix4x4f product;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 3; ++row)
            product.Get(row, column) = a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) + a.Get(row, 2) * b.Get(2, column);
    // The bottom row of b is taken to be 0, 0, 0, 1 without reading it, so the translation of a
    // enters column 3 with weight 1 and the other columns not at all.
    for (int row = 0; row < 3; ++row)
        product.Get(row, 3) += a.Get(row, 3);
    product.m_Data[15] = 1.0f;
    out = product;
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon)
{
    // The tolerance is absolute for each element and does not grow with its size. A NaN on either
    // side counts as a difference.
    for (int i = 0; i < 16; ++i)
    {
        if (!CompareApproximately(a.m_Data[i], b.m_Data[i], epsilon))
            return false;
    }
    return true;
}

bool InvertMatrix4x4(const Matrix4x4f& in, Matrix4x4f& out)
{
    // Work rows: a row of the matrix followed by the same row of the identity.
    // Rows are swapped through the pointers only.
    float work[4][8];
    // The pointers give the current row order, so after a swap rows[r] and work[r] may be
    // different rows; the steps below have to go through rows.
    float* rows[4];
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            work[r][c] = in.Get(r, c);
            work[r][4 + c] = r == c ? 1.0f : 0.0f;
        }
        rows[r] = work[r];
    }

    // Forward elimination with partial pivoting.
    for (int pivot = 0; pivot < 4; ++pivot)
    {
        // Taking the largest remaining entry of the column keeps the multipliers at magnitude 1 or
        // less, which limits the growth of rounding errors. It also brings up a usable row when
        // the diagonal entry is zero.
        int best = pivot;
        for (int r = pivot + 1; r < 4; ++r)
        {
            if (std::fabs(rows[r][pivot]) > std::fabs(rows[best][pivot]))
                best = r;
        }
        std::swap(rows[pivot], rows[best]);

        const float* source = rows[pivot];
        // As this is the largest candidate, zero means the rest of the column is zero too and no
        // inverse exists. The test is exact: a nearly singular matrix goes on and gets very large
        // entries.
        if (source[pivot] == 0.0f)
        {
            out = Matrix4x4f();
            return false;
        }

        for (int r = pivot + 1; r < 4; ++r)
        {
            float* target = rows[r];
            const float multiplier = target[pivot] / source[pivot];
            // The entry in the pivot column itself is not cleared, because nothing reads below the
            // diagonal again.
            for (int c = pivot + 1; c < 4; ++c)
                target[c] -= multiplier * source[c];
            // Much of the identity half is still zero; skip those terms.
            for (int c = 4; c < 8; ++c)
            {
                if (source[c] != 0.0f)
                    target[c] -= multiplier * source[c];
            }
        }
    }

    // Back substitution from the last row upward leaves the inverse in the
    // right half.
    for (int r = 3; r >= 0; --r)
    {
        float* target = rows[r];
        const float reciprocal = 1.0f / target[r];
        for (int c = 4; c < 8; ++c)
        {
            float value = target[c];
            // Rows below r already hold finished rows of the inverse, so their share is subtracted
            // before dividing by the diagonal. This is why the outer loop has to run upward.
            for (int k = 3; k > r; --k)
                value -= target[k] * rows[k][c];
            target[c] = value * reciprocal;
        }
    }

    // The output is first written here, once the input is no longer needed, so in and out may be
    // the same matrix.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.Get(r, c) = rows[r][4 + c];
    return true;
}

bool InvertAffineMatrix4x4(const Matrix4x4f& in, Matrix4x4f& out)
{
    // The bottom row of the input is assumed to be 0, 0, 0, 1 and is not read.
    const float m00 = in.Get(0, 0), m01 = in.Get(0, 1), m02 = in.Get(0, 2);
    const float m10 = in.Get(1, 0), m11 = in.Get(1, 1), m12 = in.Get(1, 2);
    const float m20 = in.Get(2, 0), m21 = in.Get(2, 1), m22 = in.Get(2, 2);

    // Summing the positive and negative products apart keeps the cancellation
    // to the single last addition. Unrolled and branch-free: each product is
    // added to the sum of its sign and zero to the other; neither sum can be
    // -0 (both start at +0) and adding +0 leaves any other value as it is, so
    // the sums are those of the products alone.
    float positive = 0.0f;
    float negative = 0.0f;
    auto add = [&positive, &negative](float product) {
        const bool nonNegative = product >= 0.0f;
        positive += nonNegative ? product : 0.0f;
        negative += nonNegative ? 0.0f : product;
    };
    // These are the six products of the 3x3 determinant. The minus sign is part of the argument,
    // so that add sorts by the sign of the finished term.
    add(m00 * m11 * m22);
    add(m01 * m12 * m20);
    add(m02 * m10 * m21);
    add(-m02 * m11 * m20);
    add(-m01 * m10 * m22);
    add(-m00 * m12 * m21);
    const float det = positive + negative;

    // Squaring tests the magnitude without regard to sign, with a limit near 3.2e-13 for the
    // determinant. A uniform scale of 0.0001 has a determinant of 1e-12 and passes; 0.00005 gives
    // 1.25e-13 and is refused as singular.
    if (det * det < 1e-25f)
    {
        out = Matrix4x4f();
        return false;
    }

    // Instanced draws invert every world matrix: the nine cofactors are
    // formed and divided four lanes at a time, column by column of the
    // inverse. Each lane does the scalar steps in the same order (products,
    // difference, sign, division), so the result is the same to the bit.
    // Row t of the 3 x 3 part as (m_t0, m_t1, m_t2); U_t = (m_t1, m_t0, m_t0)
    // and V_t = (m_t2, m_t2, m_t1): column k of the inverse is
    // (U_i V_j - V_i U_j) with the signs +, -, + (columns 0 and 2) or -, +, -
    // (column 1), for (i, j) = (1, 2), (0, 2), (0, 1).
    const __m128 row0 = _mm_setr_ps(m00, m01, m02, 0.0f);
    const __m128 row1 = _mm_setr_ps(m10, m11, m12, 0.0f);
    const __m128 row2 = _mm_setr_ps(m20, m21, m22, 0.0f);
    // _MM_SHUFFLE names the source of lane 3 first, so (3, 0, 0, 1) read from the right puts
    // elements 1, 0, 0 into lanes 0, 1, 2.
    const __m128 u0 = _mm_shuffle_ps(row0, row0, _MM_SHUFFLE(3, 0, 0, 1)), v0 = _mm_shuffle_ps(row0, row0, _MM_SHUFFLE(3, 1, 2, 2));
    const __m128 u1 = _mm_shuffle_ps(row1, row1, _MM_SHUFFLE(3, 0, 0, 1)), v1 = _mm_shuffle_ps(row1, row1, _MM_SHUFFLE(3, 1, 2, 2));
    const __m128 u2 = _mm_shuffle_ps(row2, row2, _MM_SHUFFLE(3, 0, 0, 1)), v2 = _mm_shuffle_ps(row2, row2, _MM_SHUFFLE(3, 1, 2, 2));
    // XOR with the top bit of a float flips its sign, so these masks negate the chosen lanes and
    // leave the others unchanged.
    const __m128 outerSigns = _mm_castsi128_ps(_mm_setr_epi32(0, int32_t(0x80000000u), 0, 0));
    const __m128 middleSigns = _mm_castsi128_ps(_mm_setr_epi32(int32_t(0x80000000u), 0, int32_t(0x80000000u), 0));
    const __m128 divisor = _mm_set1_ps(det);
    auto column = [divisor](__m128 ui, __m128 vi, __m128 uj, __m128 vj, __m128 signs) {
        const __m128 cofactors = _mm_sub_ps(_mm_mul_ps(ui, vj), _mm_mul_ps(vi, uj));
        return _mm_div_ps(_mm_xor_ps(cofactors, signs), divisor);
    };
    // For a diagonal of 2, 4, 5 the determinant is 40. Lane 0 is then 4 * 5 - 0 * 0 = 20, and 20 /
    // 40 gives 0.5, the inverse of 2.
    const __m128 column0 = column(u1, v1, u2, v2, outerSigns);
    const __m128 column1 = column(u0, v0, u2, v2, middleSigns);
    const __m128 column2 = column(u0, v0, u1, v1, outerSigns);

    // The translation: minus the inverse times the position, summed x, y, z
    // in order as MultiplyVector3 does.
    const __m128 position = _mm_loadu_ps(&in.m_Data[12]);
    __m128 translation = _mm_mul_ps(column0, _mm_shuffle_ps(position, position, _MM_SHUFFLE(0, 0, 0, 0)));
    translation = _mm_add_ps(translation, _mm_mul_ps(column1, _mm_shuffle_ps(position, position, _MM_SHUFFLE(1, 1, 1, 1))));
    translation = _mm_add_ps(translation, _mm_mul_ps(column2, _mm_shuffle_ps(position, position, _MM_SHUFFLE(2, 2, 2, 2))));
    // -0.0f has just the sign bit set, so this negates every lane, zeros included.
    translation = _mm_xor_ps(translation, _mm_set1_ps(-0.0f));
    // Lane 3 of the columns is 0 - 0 divided: a signed zero or a NaN; the
    // last row is written as 0, 0, 0, 1.
    const __m128 keepXYZ = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    _mm_storeu_ps(&out.m_Data[0], _mm_and_ps(column0, keepXYZ));
    _mm_storeu_ps(&out.m_Data[4], _mm_and_ps(column1, keepXYZ));
    _mm_storeu_ps(&out.m_Data[8], _mm_and_ps(column2, keepXYZ));
    _mm_storeu_ps(&out.m_Data[12], _mm_or_ps(_mm_and_ps(translation, keepXYZ), _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f)));
    return true;
}

MatrixScaleClass ClassifyScale(const Matrix4x4f& matrix, float epsilon)
{
    // Squared column lengths are compared, so the result speaks of scale along the axes and does
    // not detect skew between them.
    const float a = SqrMagnitude(matrix.GetAxisX());
    const float b = SqrMagnitude(matrix.GetAxisY());
    const float c = SqrMagnitude(matrix.GetAxisZ());
    const float minimum = std::min(a, std::min(b, c));
    const float maximum = std::max(a, std::max(b, c));

    // The tolerance applies to squared lengths here: with epsilon 0.01, an axis of length 1.004
    // squares to about 1.008 and still counts as unscaled.
    if (minimum >= 1.0f - epsilon && maximum <= 1.0f + epsilon)
        return kMatrixNoScale;
    // A collapsed axis would make the ratio below divide by zero. The zero matrix is therefore
    // classed as non-uniform too.
    if (minimum == 0.0f)
        return kMatrixNonUniformScale;
    // The roots turn this into a ratio of real lengths. Axes of 2, 2, 2 give 1 and are uniform; 1,
    // 1, 2 give 2 and are not, for a small epsilon.
    return std::sqrt(maximum) / std::sqrt(minimum) < 1.0f + epsilon ? kMatrixUniformScale : kMatrixNonUniformScale;
}

namespace
{
// Vertex streams need not be float-aligned at their stride, so points are
// copied in and out byte-wise.
template<typename Transform>
void TransformStridedPoints(const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, size_t count, Transform transform)
{
    // Strides count bytes from one point to the next, so the pointers step as bytes and any data
    // between the points is left untouched.
    const unsigned char* source = reinterpret_cast<const unsigned char*>(in);
    unsigned char* destination = reinterpret_cast<unsigned char*>(out);
    for (size_t i = 0; i < count; ++i, source += inStride, destination += outStride)
    {
        Vector3f p;
        // The point is read completely before its result is written, so transforming an array onto
        // itself works when both strides are equal.
        std::memcpy(&p, source, sizeof(p));
        const Vector3f result = transform(p);
        std::memcpy(destination, &result, sizeof(result));
    }
}
}

void TransformPoints3x4(const Matrix4x4f& matrix, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, size_t count)
{
    // Full affine transform for positions, translation included.
    TransformStridedPoints(in, inStride, out, outStride, count, [&matrix](const Vector3f& p) { return matrix.MultiplyPoint3(p); });
}

void TransformPoints3x3(const Matrix4x4f& matrix, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, size_t count)
{
    // The translation is left out, as suits directions; results are not normalized, so a scale in
    // the matrix changes their length.
    TransformStridedPoints(in, inStride, out, outStride, count, [&matrix](const Vector3f& v) { return matrix.MultiplyVector3(v); });
}
