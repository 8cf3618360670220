// The raycasts and the sphere overlap of "TarvoEngine.Physics" through the
// script API, over real scenes.
#include <algorithm>
#include <limits>
#include "Runtime/Physics/Bindings/PhysicsBindingsTestSupport.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"

namespace PhysicsBindingTests
{
    namespace TE = TarvoEngine;
    using TE::Physics;

    // Adds plain box targets to the shared fixture. The boxes are made through Add, so they are
    // destroyed after each case.
    class PhysicsQueryBindingsTest : public PhysicsBindingsTest
    {
    protected:
        // A one-unit box at position on the layer.
        BoxCollider& AddBox(const char* name, const Vector3f& position, uint32_t layer = 0)
        {
            GameObject& gameObject = Add(name, { "Transform", "BoxCollider" }, position);
            gameObject.SetLayer(layer);
            return ComponentOf<BoxCollider>(gameObject);
        }
    };

    TEST_F(PhysicsQueryBindingsTest, DegenerateDirectionsMakeNoQueryAndClearThePassedHit)
    {
        // A real hit comes first, so that the record holds a collider which the degenerate calls
        // then have to clear. With an empty record the null check below would prove nothing.
        BoxCollider& box = AddBox("Box", Vector3f(0, 0, 5));
        TE::RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(TE::Vector3(0, 0, 0), TE::Vector3(0, 0, 1), hit));
        EXPECT_EQ(ScriptOf<TE::Collider>(&box), hit.m_Collider);

        // Short of 1e-5 in length: no hit, and the earlier collider is gone.
        for (const TE::Vector3& direction : { TE::Vector3(0, 0, 0), TE::Vector3(0, 0, 1e-5f) })
        {
            // The second direction is exactly as long as the limit, which checks that the limit
            // itself is refused as well as zero.
            EXPECT_FALSE(Physics::Raycast(TE::Vector3(0, 0, 0), direction, hit));
            EXPECT_TRUE(hit.m_Collider.IsNull());
            // The form without a hit goes through a binding of its own, so it needs its own check.
            EXPECT_FALSE(Physics::Raycast(TE::Vector3(0, 0, 0), direction));
            Ref<Array<TE::RaycastHit>> all = Physics::RaycastAll(TE::Vector3(0, 0, 0), direction);
            ASSERT_FALSE(all.IsNull());
            EXPECT_EQ(0, all->GetLength());
        }
    }

    // The direction is made a unit vector: the distance is along the ray
    // whatever the passed length, and the max distance counts in units.
    TEST_F(PhysicsQueryBindingsTest, DirectionsAreNormalizedBeforeTheQuery)
    {
        // The box is centred at z = 5 and one unit deep, so its near face is at 4.5. That is the
        // distance and the point expected below.
        AddBox("Box", Vector3f(0, 0, 5));
        TE::RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(TE::Vector3(0, 0, 0), TE::Vector3(0, 0, 3), hit, 10.0f));
        EXPECT_NEAR(4.5f, hit.get_distance(), 1e-4f);
        EXPECT_NEAR(4.5f, hit.get_point().z, 1e-4f);
        EXPECT_NEAR(-1.0f, hit.get_normal().z, 1e-4f);
        // The limit of 4 ends before the face at 4.5. Were it counted in lengths of the passed
        // direction, it would reach 4 * 3 = 12 and hit.
        EXPECT_FALSE(Physics::Raycast(TE::Vector3(0, 0, 0), TE::Vector3(0, 0, 3), 4.0f));
        Ref<Array<TE::RaycastHit>> all = Physics::RaycastAll(TE::Vector3(0, 0, 0), TE::Vector3(0, 0, 3));
        ASSERT_EQ(1, all->GetLength());
        EXPECT_NEAR(4.5f, (*all)[0].m_Distance, 1e-4f);
    }

    TEST_F(PhysicsQueryBindingsTest, RaycastAllGivesEveryHitWithItsScriptCollider)
    {
        std::vector<BoxCollider*> boxes;
        // The centres are at z = 2, 4, 6 and so on up to 400. One-unit boxes two units apart leave
        // gaps of one, so the ray meets each box separately.
        for (int i = 0; i < 200; ++i)
            boxes.push_back(&AddBox("Box", Vector3f(0, 0, 2.0f + 2.0f * float(i))));
        Ref<Array<TE::RaycastHit>> all = Physics::RaycastAll(TE::Ray(TE::Vector3(0, 0, 0), TE::Vector3(0, 0, 1)));
        ASSERT_EQ(200, all->GetLength());
        // The instance IDs are gathered and both lists sorted before comparing, so the test does
        // not depend on the order of the hits. A collider reported twice or left out would still
        // show.
        std::vector<int32_t> seen;
        for (int32_t i = 0; i < all->GetLength(); ++i)
        {
            Ref<TE::Collider> collider = (*all)[i].get_collider();
            ASSERT_FALSE(collider.IsNull());
            seen.push_back(collider->GetInstanceID());
        }
        std::vector<int32_t> expected;
        for (BoxCollider* box : boxes)
            expected.push_back(box->GetInstanceID());
        std::sort(seen.begin(), seen.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, seen);
    }

    TEST_F(PhysicsQueryBindingsTest, OverlapSphereAnswersAnArrayOfColliderObjectsNeverNull)
    {
        // Nothing has been added yet, so this is the empty answer: an array of length 0 with the
        // right element class.
        Ref<Array<Ref<TE::Collider>>> none = Physics::OverlapSphere(TE::Vector3(0, 0, 0), 1.0f);
        ASSERT_FALSE(none.IsNull());
        EXPECT_EQ(0, none->GetLength());
        EXPECT_EQ(Array<Ref<TE::Collider>>::StaticClass(), none.GetObject()->GetClass());

        // Every layer by default, layer 2 included.
        BoxCollider& ignored = AddBox("Ignored", Vector3f(0, 0, 0), 2);
        Ref<Array<Ref<TE::Collider>>> found = Physics::OverlapSphere(TE::Vector3(0, 0, 0), 1.0f);
        ASSERT_EQ(1, found->GetLength());
        EXPECT_EQ(ScriptOf<TE::Collider>(&ignored), found->Get(0));
        // The array is typed as Collider, but its element keeps the concrete script class of the
        // component.
        EXPECT_TRUE(Is<TE::BoxCollider>(found->Get(0)));
    }

    // The defaults: every layer but 2, no length limit, the settings'
    // trigger rule; a Ray passes its origin and direction.
    TEST_F(PhysicsQueryBindingsTest, DefaultsSkipLayerTwoAndReachTheLargestDistance)
    {
        // Far enough that a modest built-in length limit would miss the box, and the calls below
        // pass no distance of their own.
        const float far = 1e4f;
        // Stands between the origin and the distant box. If the default mask included layer 2,
        // this box would be the closest hit and RaycastAll would count 2.
        AddBox("Ignored", Vector3f(0, 0, 3), 2);
        BoxCollider& distant = AddBox("Distant", Vector3f(0, 0, far));
        const TE::Vector3 origin(0, 0, 0), direction(0, 0, 1);
        TE::RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(origin, direction));
        ASSERT_TRUE(Physics::Raycast(origin, direction, hit));
        EXPECT_EQ(ScriptOf<TE::Collider>(&distant), hit.m_Collider);
        // Reset so that the next check cannot pass on the collider left by the previous raycast.
        hit = TE::RaycastHit();
        ASSERT_TRUE(Physics::Raycast(TE::Ray(origin, direction), hit));
        EXPECT_EQ(ScriptOf<TE::Collider>(&distant), hit.m_Collider);
        EXPECT_TRUE(Physics::Raycast(TE::Ray(origin, direction)));
        EXPECT_EQ(1, Physics::RaycastAll(origin, direction)->GetLength());
        EXPECT_EQ(1, Physics::RaycastAll(TE::Ray(origin, direction))->GetLength());
        // A mask with layer 2 finds the near box first.
        ASSERT_TRUE(Physics::Raycast(TE::Ray(origin, direction), hit, std::numeric_limits<float>::infinity(), -1));
        // The mask -1 has every bit set, layer 2 included. The near box is centred at z = 3, so
        // its face is at 3 - 0.5 = 2.5.
        EXPECT_NEAR(2.5f, hit.m_Distance, 1e-4f);
        EXPECT_EQ(2, Physics::RaycastAll(origin, direction, std::numeric_limits<float>::infinity(), -1)->GetLength());
        // The ray form starts where the ray does.
        EXPECT_FALSE(Physics::Raycast(TE::Ray(TE::Vector3(0, 5, 0), direction), 1e5f, -1));
    }

    TEST_F(PhysicsQueryBindingsTest, GravityIsTheSettingsValue)
    {
        // Written straight into the fixture's manager, whose field the binding reads on each call.
        // Three different values with mixed signs would reveal swapped axes.
        manager->m_Gravity = Vector3f(1, -2, 3);
        const TE::Vector3 gravity = Physics::get_gravity();
        EXPECT_EQ(Vector3f(1, -2, 3), TE::ToNative(gravity));
    }
}
