/*
 * Implements element access, comparison, formatting and products for the script matrix. Reads by
 * index pass through one range-checked accessor, and columns, equality, hashing and text build on
 * it. Products, TRS and inverse first convert to the native matrix type, which has the same
 * layout, and convert the result back; the last two hand pointers to an internal call that fills
 * in the result.
 */
#include "Scripts/Engine/Math/Matrix4x4.h"

#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Scripts/Engine/Math/ValueTypeSupport.h"

namespace TarvoEngine
{
    float Matrix4x4::get_Item(int32_t index) const
    {
        return ValueTypes::GetComponent(*this, index, "Matrix4x4 index out of range: use 0 to 15");
    }

    Vector4 Matrix4x4::GetColumn(int32_t index) const
    {
        // A column is four consecutive positions starting at index * 4. A bad column fails on its
        // first read, as 4 becomes position 16 and -1 becomes -4.
        return Vector4(get_Item(index * 4), get_Item(index * 4 + 1), get_Item(index * 4 + 2), get_Item(index * 4 + 3));
    }

    bool Matrix4x4::Equals(const Ref<ScriptObject>& other) const
    {
        if (!Is<Matrix4x4>(other))
            return false;
        // Unboxing comes only after the type test above. Vector4's Equals takes an object, so each
        // column is boxed for its comparison, and Vector4 decides how NaN and signed zero compare.
        const Matrix4x4& m = Unbox<Matrix4x4>(other);
        for (int32_t i = 0; i < 4; ++i)
            if (!GetColumn(i).Equals(AsObject(m.GetColumn(i))))
                return false;
        return true;
    }

    int32_t Matrix4x4::GetHashCode() const
    {
        // The differing shifts make the hash depend on column order; a plain xor would cancel out
        // two equal columns.
        return GetColumn(0).GetHashCode() ^ (GetColumn(1).GetHashCode() << 2) ^ (GetColumn(2).GetHashCode() >> 2) ^ (GetColumn(3).GetHashCode() >> 1);
    }

    Ref<String> Matrix4x4::ToString() const
    {
        // Storage runs down the columns, so the elements are regathered by row for the format
        // string: rows[1] is m01, not m10.
        float rows[16];
        for (int32_t r = 0; r < 4; ++r)
            for (int32_t c = 0; c < 4; ++c)
                rows[r * 4 + c] = get_Item(r, c);
        return ValueTypes::FormatComponents("[{0:F4}, {1:F4}, {2:F4}, {3:F4}]\n[{4:F4}, {5:F4}, {6:F4}, {7:F4}]\n"
                                            "[{8:F4}, {9:F4}, {10:F4}, {11:F4}]\n[{12:F4}, {13:F4}, {14:F4}, {15:F4}]",
            rows, 16);
    }

    Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const
    {
        // The point counts as having a fourth component of 1, so m03, m13 and m23 are added whole
        // as the translation.
        return Vector3(m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13, m20 * p.x + m21 * p.y + m22 * p.z + m23);
    }

    Matrix4x4 Matrix4x4::get_identity()
    {
        // Members start at 0, so only the diagonal needs setting.
        Matrix4x4 m;
        m.m00 = m.m11 = m.m22 = m.m33 = 1;
        return m;
    }

    Matrix4x4 Matrix4x4::Scale(Vector3 vector)
    {
        Matrix4x4 m;
        m.m00 = vector.x;
        m.m11 = vector.y;
        m.m22 = vector.z;
        m.m33 = 1;
        return m;
    }

    Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale)
    {
        static ICall<void(Vector3f*, Quaternionf*, Vector3f*, Matrix4x4f*)> s_Call{
            "TarvoEngine.Matrix4x4::INTERNAL_CALL_TRS(TarvoEngine.Vector3&,TarvoEngine.Quaternion&,TarvoEngine.Vector3&,TarvoEngine.Matrix4x4&)" };
        Vector3f nativePosition = ToNative(position), nativeScale = ToNative(scale);
        Quaternionf nativeRotation = ToNative(rotation);
        Matrix4x4f result;
        s_Call(&nativePosition, &nativeRotation, &nativeScale, &result);
        return FromNative(result);
    }

    Matrix4x4 Matrix4x4::Inverse(Matrix4x4 matrix)
    {
        static ICall<void(Matrix4x4f*, Matrix4x4f*)> s_Call{ "TarvoEngine.Matrix4x4::INTERNAL_CALL_Inverse(TarvoEngine.Matrix4x4&,TarvoEngine.Matrix4x4&)" };
        Matrix4x4f nativeMatrix = ToNative(matrix);
        Matrix4x4f result;
        s_Call(&nativeMatrix, &result);
        return FromNative(result);
    }

    Matrix4x4 Matrix4x4::op_Multiply(Matrix4x4 lhs, Matrix4x4 rhs)
    {
        // Each element is a row of lhs times a column of rhs, so applied to a point, rhs acts
        // first. Swapping the operands generally changes the result.
        const Matrix4x4f a = ToNative(lhs), b = ToNative(rhs);
        Matrix4x4f product;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                product.Get(r, c) = a.Get(r, 0) * b.Get(0, c) + a.Get(r, 1) * b.Get(1, c) + a.Get(r, 2) * b.Get(2, c) + a.Get(r, 3) * b.Get(3, c);
        return FromNative(product);
    }
}
