#include <gtest/gtest.h>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Mesh/Skinning/BoneBounds.h"

// Each non-empty bone box moves with its bone's matrix; empty boxes add
// nothing; too few boxes fail.
TEST(BoneBounds, TheUnionCoversEveryWeightedBoneBox)
{
    dynamic_array<MinMaxAABB> boxes(kMemTempAlloc);
    boxes.push_back(MinMaxAABB(Vector3f(-1, -1, -1), Vector3f(1, 1, 1)));
    boxes.push_back(MinMaxAABB());
    boxes.push_back(MinMaxAABB(Vector3f(0, 0, 0), Vector3f(2, 1, 1)));
    Matrix4x4f matrices[3];
    for (Matrix4x4f& matrix : matrices)
        matrix.SetIdentity();
    matrices[1].Get(0, 3) = 100.0f;
    // Bone 2: a quarter turn about z, then 10 along y.
    matrices[2].Get(0, 0) = 0.0f;
    matrices[2].Get(0, 1) = -1.0f;
    matrices[2].Get(1, 0) = 1.0f;
    matrices[2].Get(1, 1) = 0.0f;
    matrices[2].Get(1, 3) = 10.0f;

    MinMaxAABB out;
    ASSERT_TRUE(UnionOfBoneBoxes(matrices, boxes, 3, out));
    EXPECT_EQ(Vector3f(-1, -1, -1), out.m_Min);
    EXPECT_EQ(Vector3f(1, 12, 1), out.m_Max);

    ASSERT_TRUE(UnionOfBoneBoxes(matrices, boxes, 2, out));
    EXPECT_EQ(Vector3f(1, 1, 1), out.m_Max) << "the empty box of bone 1 counted";
    EXPECT_FALSE(UnionOfBoneBoxes(matrices, boxes, 4, out));
}
