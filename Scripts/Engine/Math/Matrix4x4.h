#pragma once
// "TarvoEngine.Matrix4x4": the script twin of Matrix4x4f, sixteen floats
// column after column; mRC is row R, column C, at position R + 4C. Products
// are computed here; the inverse and TRS are internal calls.
#include <bit>
#include <cstddef>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/Math/Vector4.h"

class String;

namespace TarvoEngine
{
    struct Matrix4x4
    {
        TARVO_STRUCT_NAMED(Matrix4x4, "Matrix4x4", "TarvoEngine", kEngineImage)
        float m00 = 0, m10 = 0, m20 = 0, m30 = 0;
        float m01 = 0, m11 = 0, m21 = 0, m31 = 0;
        float m02 = 0, m12 = 0, m22 = 0, m32 = 0;
        float m03 = 0, m13 = 0, m23 = 0, m33 = 0;

        // The element at position index (column-major); outside 0..15
        // IndexOutOfRangeException.
        float get_Item(int32_t index) const;
        // Only the combined index row + 4 column is checked: (4, 0) reads (0, 1).
        float get_Item(int32_t row, int32_t column) const { return get_Item(row + column * 4); }
        Vector4 GetColumn(int32_t index) const;

        // Each read through the checked indexer and compared column by column.
        bool Equals(const Ref<ScriptObject>& other) const;
        int32_t GetHashCode() const;
        // The elements in row order, one row a line.
        Ref<String> ToString() const;

        // The last row is ignored.
        Vector3 MultiplyPoint3x4(Vector3 point) const;
        // A singular matrix gives the zero matrix.
        Matrix4x4 get_inverse() const { return Inverse(*this); }

        static Matrix4x4 get_identity();
        static Matrix4x4 Scale(Vector3 vector);
        // Scales, then rotates, then translates.
        static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
        static Matrix4x4 Inverse(Matrix4x4 matrix);
        static Matrix4x4 op_Multiply(Matrix4x4 lhs, Matrix4x4 rhs);

        friend Matrix4x4 operator*(Matrix4x4 lhs, Matrix4x4 rhs) { return op_Multiply(lhs, rhs); }
    };
    static_assert(sizeof(Matrix4x4) == sizeof(Matrix4x4f) && offsetof(Matrix4x4, m10) == sizeof(float) && offsetof(Matrix4x4, m01) == 4 * sizeof(float) &&
        offsetof(Matrix4x4, m33) == 15 * sizeof(float), "Matrix4x4 has the column-major layout of Matrix4x4f");

    inline Matrix4x4f ToNative(const Matrix4x4& m) { return std::bit_cast<Matrix4x4f>(m); }
    inline Matrix4x4 FromNative(const Matrix4x4f& m) { return std::bit_cast<Matrix4x4>(m); }
}
