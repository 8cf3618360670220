// Matrix4x4: the column-major indexer and its one range check, products,
// the inverse and TRS through their internal calls, equality and hashing.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Engine/Math/ValueTypeTestSupport.h"

namespace Matrix4x4Tests
{
    using namespace TarvoEngine;
    using ValueTypes::RaisesIndexOutOfRange;
    using ValueTypes::Same;

    using ValueTypes::kNaN;

    // Element at position i is i + 1.
    Matrix4x4 Counting()
    {
        // Filled through the native array, so the conversion is exercised too. With sixteen
        // distinct values, a transposed or shifted element shows up.
        Matrix4x4f m;
        for (int i = 0; i < 16; ++i)
            m.m_Data[i] = static_cast<float>(i + 1);
        return FromNative(m);
    }

    TEST(Matrix4x4, IndexesColumnMajorAndChecksOnlyTheCombinedIndex)
    {
        ScriptFrameScope frame;
        const Matrix4x4 m = Counting();
        EXPECT_EQ(16, m.get_Item(15));
        EXPECT_EQ(16, m.get_Item(3, 3));
        // Row 4 is outside the matrix, but 4 + 0 * 4 is position 4, which holds 5 and is m01.
        EXPECT_EQ(5, m.get_Item(4, 0));
        EXPECT_EQ(m.m01, m.get_Item(4, 0));
        EXPECT_EQ(m.m23, m.get_Item(2, 3));
        EXPECT_TRUE(Same(Vector4(9, 10, 11, 12), m.GetColumn(2)));
        for (int32_t index : { 16, -1 })
            EXPECT_TRUE(RaisesIndexOutOfRange([&] { m.get_Item(index); })) << index;
        // Position 0 + 4 * 4 = 16 is the first one past the end.
        EXPECT_TRUE(RaisesIndexOutOfRange([&] { m.get_Item(0, 4); }));
        EXPECT_TRUE(RaisesIndexOutOfRange([&] { m.GetColumn(4); }));
        EXPECT_TRUE(RaisesIndexOutOfRange([&] { m.GetColumn(-1); }));
    }

    TEST(Matrix4x4, ProductsPointsAndTheNativeOperations)
    {
        const Matrix4x4 m = Counting();
        // Multiplying by the identity on either side must return the same matrix; Counting is not
        // symmetric, so a transposed product would fail.
        EXPECT_TRUE(Same(m, Matrix4x4::get_identity() * m));
        EXPECT_TRUE(Same(m, m * Matrix4x4::get_identity()));
        // Row 0 of m is (1, 5, 9, 13); column 0 of m is (1, 2, 3, 4).
        EXPECT_EQ(1 * 1 + 5 * 2 + 9 * 3 + 13 * 4, (m * m).get_Item(0, 0));
        // The origin picks out the translation column alone; the next check adds column 0 to it.
        EXPECT_TRUE(Same(Vector3(13, 14, 15), m.MultiplyPoint3x4(Vector3(0, 0, 0))));
        EXPECT_TRUE(Same(Vector3(1 + 13, 2 + 14, 3 + 15), m.MultiplyPoint3x4(Vector3(1, 0, 0))));
        EXPECT_TRUE(Same(Vector3(2, -3, 0.5f), Matrix4x4::Scale(Vector3(2, -3, 0.5f)).MultiplyPoint3x4(Vector3(1, 1, 1))));

        // The point (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and moved to (10, 2, 0).
        // Rotating before scaling would leave y at 1.
        const Matrix4x4 trs = Matrix4x4::TRS(Vector3(10, 0, 0), Quaternion::AngleAxis(90, Vector3(0, 0, 1)), Vector3(2, 1, 1));
        const Vector3 moved = trs.MultiplyPoint3x4(Vector3(1, 0, 0));
        EXPECT_NEAR(10, moved.x, 1e-5f);
        EXPECT_NEAR(2, moved.y, 1e-5f);
        // Rotation and inversion round, so the product is compared to the identity with a
        // tolerance.
        const Matrix4x4 product = trs * trs.get_inverse();
        for (int32_t i = 0; i < 16; ++i)
            EXPECT_NEAR(Matrix4x4::get_identity().get_Item(i), product.get_Item(i), 1e-5f) << i;
        // Neither singular matrix raises an error. The zero matrix maps to itself, and a scale of
        // 0 along y gives zero for the whole inverse, not just that axis.
        EXPECT_TRUE(Same(Matrix4x4(), Matrix4x4::Inverse(Matrix4x4())));
        EXPECT_TRUE(Same(Matrix4x4(), Matrix4x4::Scale(Vector3(1, 0, 1)).get_inverse()));
    }

    TEST(Matrix4x4, EqualsComparesColumnsExactlyAndHashesAgree)
    {
        ScriptFrameScope frame;
        Matrix4x4 a = Counting();
        Matrix4x4 b = Counting();
        // Zeros of opposite sign and a NaN on both sides must still compare equal, and so must
        // hash alike.
        a.m32 = 0.0f;
        b.m32 = -0.0f;
        a.m03 = b.m03 = kNaN;
        EXPECT_TRUE(a.Equals(AsObject(b)));
        EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
        // The next representable float is already a difference, so equality has no tolerance.
        b.m11 = std::nextafter(b.m11, 100.0f);
        EXPECT_FALSE(a.Equals(AsObject(b)));
        // A boxed value of another type is unequal rather than an error.
        EXPECT_FALSE(a.Equals(AsObject(Vector4(1, 2, 3, 4))));
        // H(0) ^ (H(1) << 2) ^ (H(2) >> 2) ^ (H(3) >> 1) over the column hashes.
        const Matrix4x4 m = Counting();
        // Pins the shift of each column; the columns differ, so swapped shifts would be likely to
        // show.
        EXPECT_EQ(m.GetColumn(0).GetHashCode() ^ (m.GetColumn(1).GetHashCode() << 2) ^ (m.GetColumn(2).GetHashCode() >> 2) ^ (m.GetColumn(3).GetHashCode() >> 1),
            m.GetHashCode());
        // The first line reads 1, 5, 9, 13, which is a row and not the storage order.
        EXPECT_EQ("[1.0000, 5.0000, 9.0000, 13.0000]\n[2.0000, 6.0000, 10.0000, 14.0000]\n[3.0000, 7.0000, 11.0000, 15.0000]\n[4.0000, 8.0000, 12.0000, 16.0000]",
            std::string(ScriptStringToUTF8(m.ToString()).c_str()));
    }
}
