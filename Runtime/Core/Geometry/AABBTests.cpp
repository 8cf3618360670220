// Box corners, transforms, closest points and containment.
#include <gtest/gtest.h>
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/GeometryTestHelpers.h"

namespace
{
// Centre and extent differ on every axis, so a swapped axis or sign order shows up: corner 1
// differs from corner 0 in x alone, 11 against 9.
TEST(AABB, VerticesRunXFastestThenYThenZ)
{
    const AABB box(Vector3f(10.0f, 20.0f, 30.0f), Vector3f(1.0f, 2.0f, 3.0f));
    Vector3f corners[8];
    box.GetVertices(corners);
    const Vector3f expected[8] = { { 9, 18, 27 }, { 11, 18, 27 }, { 9, 22, 27 }, { 11, 22, 27 },
        { 9, 18, 33 }, { 11, 18, 33 }, { 9, 22, 33 }, { 11, 22, 33 } };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(expected[i], corners[i]) << "corner " << i;
}

// Compares independent routes to the same box under no rotation, a turn about one axis and a
// general rotation. The fast and corner-based results must agree because, for an affine matrix,
// the sum of absolute terms is exactly the reach of the farthest corner.
TEST(AABB, TransformsAgreeWithTheCornerBoxAndTheRotationForms)
{
    const AABB box(Vector3f(1.0f, -2.0f, 0.5f), Vector3f(0.5f, 1.0f, 2.0f));
    const Vector3f position(3.0f, 4.0f, -5.0f);
    const Quaternionf rotations[] = { Quaternionf(), EulerToQuaternion(Vector3f(0.0f, 0.7f, 0.0f), kRotationOrderZXY),
        EulerToQuaternion(Vector3f(0.4f, -1.2f, 2.1f), kRotationOrderZXY) };
    for (const Quaternionf& rotation : rotations)
    {
        Matrix4x4f m;
        m.SetTRS(position, rotation, Vector3f(2.0f, 1.0f, 3.0f));
        AABB fast, slow;
        TransformAABB(box, m, fast);
        TransformAABBSlow(box, m, slow);
        EXPECT_TRUE(AABBsNear(slow, fast, 1e-4f));

        MinMaxAABB slowMinMax;
        // Feeds the same box by its corners, which covers the MinMaxAABB overload and its
        // conversion to centre form.
        TransformAABBSlow(MinMaxAABB(box.GetMin(), box.GetMax()), m, slowMinMax);
        EXPECT_TRUE(AABBsNear(slow, slowMinMax.ToAABB(), 1e-4f));

        // The rotation overloads take no scale, so their counterpart is a matrix of translation
        // and rotation alone.
        Matrix4x4f rigid;
        rigid.SetTranslationRotation(position, rotation);
        AABB byMatrix, byRotation, back;
        TransformAABB(box, rigid, byMatrix);
        TransformAABB(box, position, rotation, byRotation);
        EXPECT_TRUE(AABBsNear(byMatrix, byRotation, 1e-5f));
        // The inverse brings the centre back; the extent may only grow.
        InverseTransformAABB(byRotation, position, rotation, back);
        EXPECT_TRUE(VectorsNear(box.m_Center, back.m_Center, 1e-5f));
        // Each pass wraps a turned box in a new axis-aligned one: 45 degrees takes a square of
        // half size 1 to 1.414, and turning back gives 2, not 1.
        for (int i = 0; i < 3; ++i)
            EXPECT_GE(back.m_Extent[i], box.m_Extent[i] - 1e-5f);
    }
}

TEST(AABB, ClosestPointAndSquaredDistance)
{
    // The box spans x 0 to 2, y -1 to 3 and z -2 to 4.
    const AABB box(Vector3f(1.0f, 1.0f, 1.0f), Vector3f(1.0f, 2.0f, 3.0f));
    struct Case
    {
        Vector3f point;
        Vector3f closest;
        float sqrDistance;
    };
    const Case cases[] = {
        { { 1.5f, 0.0f, 3.0f }, { 1.5f, 0.0f, 3.0f }, 0.0f },  // inside: the point itself
        { { 2.0f, 3.0f, 4.0f }, { 2.0f, 3.0f, 4.0f }, 0.0f },  // on the corner
        { { 4.0f, 1.0f, 1.0f }, { 2.0f, 1.0f, 1.0f }, 4.0f },  // beyond one face
        { { -1.0f, -3.0f, 6.0f }, { 0.0f, -1.0f, 4.0f }, 9.0f },  // beyond a corner: 1 + 4 + 4
    };
    for (const Case& c : cases)
    {
        Vector3f closest;
        // Starts at a value no squared distance can have, so a call that left it unwritten would
        // fail the check.
        float sqrDistance = -1.0f;
        CalculateClosestPoint(c.point, box, closest, sqrDistance);
        EXPECT_EQ(c.closest, closest);
        EXPECT_FLOAT_EQ(c.sqrDistance, sqrDistance);
        EXPECT_FLOAT_EQ(c.sqrDistance, CalculateSqrDistance(c.point, box));
    }
}

TEST(AABB, ContainmentAllowsSharedFacesOnly)
{
    // Spans -2 to 2 on each axis. An inner box of half size 1 centred at 1 ends exactly at 2 and
    // is contained; centred at 1.5 it reaches 2.5 and is not.
    const AABB outer(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(2.0f, 2.0f, 2.0f));
    struct Case
    {
        AABB inner;
        bool contained;
    };
    const Case cases[] = {
        { AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), true },
        { AABB(Vector3f(1, 1, 1), Vector3f(1, 1, 1)), true },  // faces shared
        { AABB(Vector3f(1.5f, 0, 0), Vector3f(1, 1, 1)), false },
        { AABB(Vector3f(0, 0, -1.5f), Vector3f(1, 1, 1)), false },
        { outer, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.contained, IsContainedInAABB(c.inner, outer)) << ::testing::PrintToString(c.inner);
}

TEST(AABB, EmptyMinMaxBoxBecomesTheFirstPoint)
{
    MinMaxAABB bounds;
    bounds.Encapsulate(Vector3f(1.0f, -2.0f, 3.0f));
    EXPECT_EQ(Vector3f(1.0f, -2.0f, 3.0f), bounds.m_Min);
    EXPECT_EQ(Vector3f(1.0f, -2.0f, 3.0f), bounds.m_Max);
    // This point is lower in x but higher in y and z, so min and max must move separately on each
    // axis.
    bounds.Encapsulate(Vector3f(-1.0f, 0.0f, 5.0f));
    EXPECT_EQ(Vector3f(-1.0f, -2.0f, 3.0f), bounds.m_Min);
    EXPECT_EQ(Vector3f(1.0f, 0.0f, 5.0f), bounds.m_Max);
}
}
