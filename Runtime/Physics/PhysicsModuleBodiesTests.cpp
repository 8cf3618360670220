// The module interface's answers about bodies and colliders.
#include <gtest/gtest.h>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Colliders/CapsuleCollider.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"

namespace
{
class PhysicsModuleBodiesTest : public PhysicsWorldTest
{
protected:
    // The tests call this instance directly, not through GetIPhysics.
    PhysicsModule module;
};

// World centre, rotation and size per kind on a scaled, moved GameObject.
TEST_F(PhysicsModuleBodiesTest, ColliderShapesAreDescribedInWorldSpace)
{
    GameObject& holder = AddGameObject("Holder", { "Transform", "BoxCollider", "SphereCollider", "CapsuleCollider", "PhysicsTestListener" },
        nullptr, Vector3f(1, 2, 3));
    // Three different factors show which axis each kind takes its scale from.
    holder.FindTransform()->SetLocalScale(Vector3f(2, 3, 4));
    BoxCollider& box = ComponentOf<BoxCollider>(holder);
    // The local offset of 1 along X is scaled by 2 and added to the holder's x of 1, which gives
    // the expected centre x of 3.
    box.SetCenter(Vector3f(1, 0, 0));
    CapsuleCollider& capsule = ComponentOf<CapsuleCollider>(holder);
    capsule.m_Direction = 0;
    capsule.SetHeight(5.0f);
    // The sphere's 4 is its diameter under the largest factor, 4. The capsule lies along X, so its
    // height of 5 grows by 2 to 10; the record still lists it under y, and the expected rotation
    // turns Y onto X.
    const struct
    {
        Tarvo::Component* collider;
        int32_t kind;
        Vector3f center;
        Quaternionf rotation;
        Vector3f size;
    } rows[] = {
        { &box, 1, Vector3f(3, 2, 3), Quaternionf(), Vector3f(2, 3, 4) },
        { &ComponentOf<SphereCollider>(holder), 2, Vector3f(1, 2, 3), Quaternionf(), Vector3f(4, 4, 4) },
        { &capsule, 3, Vector3f(1, 2, 3), Quaternionf(0, 0, -0.70710677f, 0.70710677f), Vector3f(4, 10, 4) },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.kind);
        ColliderShapeRecord record;
        ASSERT_TRUE(module.GetColliderShape(*row.collider, record));
        EXPECT_EQ(row.collider, record.collider);
        EXPECT_EQ(row.kind, record.kind);
        EXPECT_EQ(row.center, record.center);
        EXPECT_EQ(row.rotation, record.rotation);
        EXPECT_EQ(row.size, record.size);
    }
    ColliderShapeRecord record;
    // The listener has a transform like the others, so the refusal comes from its class.
    EXPECT_FALSE(module.GetColliderShape(ComponentOf<PhysicsTestListener>(holder), record));
    module.SetCapsuleHeight(capsule, 2.0f);
    // The height is stored unscaled, as it was passed in.
    EXPECT_EQ(2.0f, capsule.m_Height);
    EXPECT_EQ(0, module.GetColliderMaterial(box));
}

TEST_F(PhysicsModuleBodiesTest, CollidersOfAHierarchySkipDisabledOnesUnlessAsked)
{
    GameObject& root = AddGameObject("Root", { "Transform", "BoxCollider" });
    GameObject& child = AddGameObject("Child", { "Transform", "SphereCollider", "CapsuleCollider" }, &root);
    ComponentOf<SphereCollider>(child).SetEnabled(false);
    dynamic_array<Tarvo::Component*> found(kMemTempAlloc);
    module.GetColliders(root, true, found);
    EXPECT_EQ(3u, found.size());
    // The list still holds the three entries of the first call, so a count of 2 also shows that
    // the method clears it.
    module.GetColliders(root, false, found);
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ(&ComponentOf<BoxCollider>(root), found[0]);
    // Removing the sphere collider moves the last entry into its slot, which puts the capsule at
    // index 1.
    EXPECT_EQ(&ComponentOf<CapsuleCollider>(child), found[1]);
}

TEST_F(PhysicsModuleBodiesTest, BodyStateGoesThroughTheBodysSetters)
{
    GameObject& holder = AddGameObject("Body", { "Transform", "Rigidbody", "BoxCollider" });
    Rigidbody& body = ComponentOf<Rigidbody>(holder);
    // Set before the state is applied, so that the velocity setter has a frozen axis to respect.
    body.SetConstraints(kFreezePositionX);
    RigidbodyStateRecord state;
    state.position = Vector3f(1, 2, 3);
    // Already of unit length: 0.36 + 0.64 = 1.
    state.rotation = Quaternionf(0, 0.6f, 0, 0.8f);
    state.velocity = Vector3f(4, 5, 6);
    state.angularVelocity = Vector3f(0, 1, 0);
    module.SetRigidbodyState(body, state);
    RigidbodyStateRecord read;
    module.GetRigidbodyState(body, read);
    EXPECT_EQ(Vector3f(1, 2, 3), read.position);
    EXPECT_NEAR(0.6f, read.rotation.y, 1e-6f);
    // The 4 along the frozen X axis was dropped by the setter; writing to the actor directly would
    // have kept it.
    EXPECT_EQ(Vector3f(0, 5, 6), read.velocity);
    EXPECT_EQ(Vector3f(0, 5, 6), module.GetRigidbodyVelocity(body));
    EXPECT_EQ(Vector3f(0, 1, 0), read.angularVelocity);
    EXPECT_FALSE(module.IsRigidbodyKinematic(body));
    body.SetIsKinematic(true);
    EXPECT_TRUE(module.IsRigidbodyKinematic(body));
    // The holder's body is kinematic by now, but the question is about the box collider, which is
    // no body.
    EXPECT_FALSE(module.IsRigidbodyKinematic(ComponentOf<BoxCollider>(holder)));
}
}
