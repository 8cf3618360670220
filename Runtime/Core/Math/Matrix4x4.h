#pragma once

#include <cstddef>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"

class Matrix3x3f;
struct Quaternionf;

// 4x4 float matrix, column-major: element (row r, column c) at index r + 4c,
// translation in elements 12, 13, 14. Points and directions are column vectors
// multiplied on the right (M * v). The space is left-handed.
class Matrix4x4f
{
public:
    float m_Data[16];

    static const Matrix4x4f identity;

    // Default construction gives the zero matrix.
    constexpr Matrix4x4f() : m_Data{} {}
    constexpr Matrix4x4f(const Vector4f& column0, const Vector4f& column1, const Vector4f& column2, const Vector4f& column3)
        : m_Data{column0.x, column0.y, column0.z, column0.w, column1.x, column1.y, column1.z, column1.w,
                 column2.x, column2.y, column2.z, column2.w, column3.x, column3.y, column3.z, column3.w} {}
    // The 3x3 in the upper left, zero translation, fourth row (0, 0, 0, 1).
    explicit Matrix4x4f(const Matrix3x3f& m);

    float& Get(int row, int column) { return m_Data[row + column * 4]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 4]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }

    Vector3f GetAxisX() const { return Vector3f(m_Data[0], m_Data[1], m_Data[2]); }
    Vector3f GetAxisY() const { return Vector3f(m_Data[4], m_Data[5], m_Data[6]); }
    Vector3f GetAxisZ() const { return Vector3f(m_Data[8], m_Data[9], m_Data[10]); }
    Vector3f GetPosition() const { return Vector3f(m_Data[12], m_Data[13], m_Data[14]); }

    // M * (p, 1) without the projective divide, and M * (v, 0).
    Vector3f MultiplyPoint3(const Vector3f& p) const;
    Vector3f MultiplyVector3(const Vector3f& v) const;

    // Every Set operation overwrites all 16 elements.
    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetScale(const Vector3f& scale);
    Matrix4x4f& SetTranslate(const Vector3f& translation);
    Matrix4x4f& SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetPositionAndOrthoNormalBasis(const Vector3f& position, const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetTranslationRotation(const Vector3f& position, const Quaternionf& rotation);
    // T * R * S
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // The inverse of SetTranslationRotation.
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& rotation);

    // this = this * S and this = this * T.
    Matrix4x4f& Scale(const Vector3f& scale);
    Matrix4x4f& Translate(const Vector3f& translation);

    // this = this * other
    Matrix4x4f& operator*=(const Matrix4x4f& other);

    Matrix4x4f& Transpose();
    // Cofactor expansion in double precision.
    float GetDeterminant() const;

    // Projections. Only SetPerspective takes degrees; SetFrustum takes top
    // before bottom.
    Matrix4x4f& SetPerspective(float fovyDegrees, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
    Matrix4x4f& SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar);
    // Moves the clip planes of a projection to newNear / newFar. An orthographic
    // matrix changes only its depth terms; a perspective one keeps its angular
    // extents and off-centre shift.
    Matrix4x4f& AdjustDepthRange(float currentNear, float newNear, float newFar);
};

inline constexpr Matrix4x4f Matrix4x4f::identity(
    Vector4f(1.0f, 0.0f, 0.0f, 0.0f), Vector4f(0.0f, 1.0f, 0.0f, 0.0f),
    Vector4f(0.0f, 0.0f, 1.0f, 0.0f), Vector4f(0.0f, 0.0f, 0.0f, 1.0f));

// out = a * b with the vector kernels' fixed arithmetic: each column of out
// is one product and three fused multiply-adds,
// fma(a.col3, b[3], fma(a.col2, b[2], fma(a.col1, b[1], a.col0 * b[0]))).
// All inputs are read before out is written, so out may be a or b.
void MultiplyMatrices4x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);
// out = a * b for affine matrices: rows 0-2 computed, row 3 set to (0, 0, 0, 1).
// out may be a or b.
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);

// True when every element differs by at most epsilon.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon);

// General inverse by Gauss-Jordan elimination with partial pivoting. Fails only
// on an exactly zero pivot, and then sets every element of out to 0. in and out
// may be the same matrix.
bool InvertMatrix4x4(const Matrix4x4f& in, Matrix4x4f& out);
// Inverse of a matrix whose last row is (0, 0, 0, 1). Fails when the squared
// determinant of the upper 3x3 is below 1e-25, setting every element of out to
// 0. in and out may be the same matrix.
bool InvertAffineMatrix4x4(const Matrix4x4f& in, Matrix4x4f& out);

enum MatrixScaleClass
{
    kMatrixNoScale = 0,
    kMatrixUniformScale = 1,
    kMatrixNonUniformScale = 2
};

// Classifies the scale of the first three columns; renderers pass 1e-5.
MatrixScaleClass ClassifyScale(const Matrix4x4f& matrix, float epsilon);

// out = upper 3x4 * (p, 1) for count points read and written with the given
// byte strides (positions inside interleaved vertex data). in and out may alias.
void TransformPoints3x4(const Matrix4x4f& matrix, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, size_t count);
// The same without translation (directions).
void TransformPoints3x3(const Matrix4x4f& matrix, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, size_t count);
