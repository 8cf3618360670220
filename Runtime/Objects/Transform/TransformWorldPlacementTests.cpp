// A world placement turned into local values through the ancestors: the
// parent's scale divided out (a zero component as 1), a zero rotation made
// the identity, and a placement that changes nothing marking nothing.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"

namespace TransformWorldPlacementTests
{
// Places a child in world space below a scaled, unrotated parent and reads back its local values.
// With the parent scale (0, 2, 2), world (3, 4, 0) becomes (3 / 1, 4 / 2, 0 / 2) = (3, 2, 0).
TEST(TransformWorldPlacement, TheParentsScaleIsDividedOutAndAZeroRotationBecomesTheIdentity)
{
    struct Case
    {
        const char* name;
        Vector3f parentScale;
        Vector3f world;
        Quaternionf rotation;
        Vector3f local;
        Vector3f localScale;
    };
    const Case cases[] = {
        { "scaled parent", Vector3f(2, 2, 2), Vector3f(2, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 0, 0), Vector3f(0.5f, 0.5f, 0.5f) },
        { "a zero scale divides as 1", Vector3f(0, 2, 2), Vector3f(3, 4, 0), Quaternionf(0, 0, 0, 1), Vector3f(3, 2, 0), Vector3f(1, 0.5f, 0.5f) },
        { "zero rotation", Vector3f(1, 1, 1), Vector3f(0, 1, 0), Quaternionf(0, 0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 1) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestGameObjects objects;
        GameObject* parent = objects.MakeGameObject("Parent");
        GameObject* child = objects.MakeGameObject("Child");
        TestGameObjects::Link(*parent, *child);
        TestGameObjects::BuildHierarchy(*parent);
        parent->FindTransform()->SetLocalScaleWithoutNotification(c.parentScale);
        Transform& transform = *child->FindTransform();
        TransformHierarchy& hierarchy = *transform.GetHierarchyInternal();
        const int32_t node = transform.GetHierarchyIndexInternal();

        // The identity matrix asks for a world scale of 1, so the local scale has to be the
        // inverse of the parent's: 1 / 2 = 0.5, and 1 where the parent has 0.
        EXPECT_TRUE(TransformMath::SetGlobalTRS(hierarchy, node, c.world, c.rotation, Matrix3x3f::identity));
        const Vector3f local = transform.GetLocalPosition();
        const Vector3f scale = transform.GetLocalScale();
        const Quaternionf rotation = transform.GetLocalRotation();
        for (int32_t i = 0; i < 3; ++i)
        {
            EXPECT_TRUE(std::isfinite(local[i]));
            EXPECT_NEAR(c.local[i], local[i], 1e-6f) << i;
            EXPECT_NEAR(c.localScale[i], scale[i], 1e-6f) << i;
        }
        // Exact in each row: the parent isn't turned, and the rotation given is either the
        // identity or the zero quaternion that is replaced by it.
        EXPECT_EQ(1.0f, rotation.w);
    }
}

TEST(TransformWorldPlacement, TheSamePlacementTwiceReportsAndMarksNothingTheSecondTime)
{
    TestGameObjects objects;
    GameObject* parent = objects.MakeGameObject("Parent");
    GameObject* child = objects.MakeGameObject("Child");
    TestGameObjects::Link(*parent, *child);
    TestGameObjects::BuildHierarchy(*parent);
    Transform& transform = *child->FindTransform();
    TransformHierarchy& hierarchy = *transform.GetHierarchyInternal();
    const int32_t node = transform.GetHierarchyIndexInternal();
    // Every bit is set, so a mark for any system at all would show in m_ChangedSystems.
    hierarchy.m_InterestedSystems[node] = ~0u;

    // A quarter turn about y: 0.7071068 is both the sine and the cosine of 45 degrees.
    const Quaternionf turn(0.0f, 0.7071068f, 0.0f, 0.7071068f);
    EXPECT_TRUE(TransformMath::SetGlobalTRS(hierarchy, node, Vector3f(1, 2, 3), turn, Matrix3x3f::identity));
    EXPECT_NE(0u, hierarchy.m_ChangedSystems[node]);
    // The first call left its marks, and no dispatch runs here to take them away. Both masks are
    // cleared by hand so that whatever is found after the second call must come from it.
    hierarchy.m_ChangedSystems[node] = 0;
    hierarchy.m_PendingSystems = 0;
    // Returning false needs the conversion to yield the stored local values again for the same
    // input.
    EXPECT_FALSE(TransformMath::SetGlobalTRS(hierarchy, node, Vector3f(1, 2, 3), turn, Matrix3x3f::identity));
    EXPECT_EQ(0u, hierarchy.m_ChangedSystems[node]);
    EXPECT_EQ(0u, hierarchy.m_PendingSystems);
}
}
