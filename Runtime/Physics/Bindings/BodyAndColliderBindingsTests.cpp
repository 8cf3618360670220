// The Rigidbody, Collider and primitive-collider members through the
// script API, and the hit record's members, over real scenes.
#include <functional>
#include "Platform/ScriptRuntime/Invocation/ScriptInvocation.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Physics/Bindings/PhysicsBindingsTestSupport.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Colliders/CapsuleCollider.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"

namespace PhysicsBindingTests
{
    namespace TE = TarvoEngine;

    // The tests act through the script wrapper and check the native component, or the other way
    // round, so a binding wired to the wrong member shows up. The scene helpers come from the base
    // fixture.
    class BodyAndColliderBindingsTest : public PhysicsBindingsTest
    {
    protected:
        // A body without gravity over a one-unit box.
        GameObject& AddBody(const char* name, const Vector3f& position)
        {
            GameObject& gameObject = Add(name, { "Transform", "Rigidbody", "BoxCollider" }, position);
            // Without gravity, the velocity after a step comes only from the forces a test
            // applies.
            ComponentOf<Rigidbody>(gameObject).SetUseGravity(false);
            return gameObject;
        }
    };

    TEST_F(BodyAndColliderBindingsTest, RigidbodyMembersReachTheBody)
    {
        GameObject& gameObject = AddBody("Body", Vector3f(0, 0, 0));
        Rigidbody& body = ComponentOf<Rigidbody>(gameObject);
        Ref<TE::Rigidbody> script = ScriptOf<TE::Rigidbody>(&body);

        script->set_velocity(TE::Vector3(1, 2, 3));
        // Written and read back through script, so this covers both directions of the struct
        // passed by pointer.
        EXPECT_EQ(Vector3f(1, 2, 3), TE::ToNative(script->get_velocity()));
        script->set_drag(0.5f);
        script->set_angularDrag(0.25f);
        // Read from the native body, since a script getter could repeat a mistake made in the
        // setter.
        EXPECT_EQ(0.5f, body.GetDrag());
        EXPECT_EQ(0.25f, body.GetAngularDrag());
        // 48: no rotation about X and Y.
        script->set_constraints(TE::RigidbodyConstraints(48));
        EXPECT_EQ(48u, body.GetConstraints());
        // Has to follow the constraints: with X and Y locked, only the Z part of (1, 2, 3) is
        // kept, which gives (0, 0, 3).
        script->set_angularVelocity(TE::Vector3(1, 2, 3));
        EXPECT_EQ(Vector3f(0, 0, 3), body.GetAngularVelocity());
        script->set_freezeRotation(true);
        // The expected value is a union: freezing the rotation adds its bits and leaves the 48 set
        // earlier in place.
        EXPECT_EQ(uint32_t(TE::RigidbodyConstraints::FreezeRotation) | 48u, body.GetConstraints());
    }

    // Mode 0 is a force for the next step: nothing moves before it.
    TEST_F(BodyAndColliderBindingsTest, ForcesWithoutAModeAreContinuousForces)
    {
        Rigidbody& pushed = ComponentOf<Rigidbody>(AddBody("Pushed", Vector3f(0, 0, 0)));
        // Ten units apart, so the two one-unit boxes do not touch and neither disturbs the other's
        // velocity.
        Rigidbody& blown = ComponentOf<Rigidbody>(AddBody("Blown", Vector3f(10, 0, 0)));
        ScriptOf<TE::Rigidbody>(&pushed)->AddForce(TE::Vector3(10, 0, 0));
        // The centre is one unit to the left of the body and well inside the radius of 5, so the
        // push goes along +X. Only its sign is checked later, not its strength.
        ScriptOf<TE::Rigidbody>(&blown)->AddExplosionForce(100.0f, TE::Vector3(9, 0, 0), 5.0f, 0.0f);
        EXPECT_EQ(Vector3f(0, 0, 0), pushed.GetVelocity());
        EXPECT_EQ(Vector3f(0, 0, 0), blown.GetVelocity());
        manager->StepSimulation();
        // Velocity gained is force times step over mass, here 10 times the fixed step for a mass
        // of 1. A step of 0.02 would give 0.2.
        EXPECT_NEAR(10.0f * time->GetFixedDeltaTime(), pushed.GetVelocity().x, 1e-4f);
        EXPECT_LT(0.0f, blown.GetVelocity().x);
        // An impulse changes the velocity at once.
        ScriptOf<TE::Rigidbody>(&pushed)->AddForce(TE::Vector3(0, 1, 0), TE::ForceMode::Impulse);
        // No step runs in between: an impulse of 1 on a mass of 1 is already a velocity of 1.
        EXPECT_NEAR(1.0f, pushed.GetVelocity().y, 1e-5f);
    }

    // A dead receiver raises NullReferenceException with an empty message
    // and reaches no native code.
    TEST_F(BodyAndColliderBindingsTest, DestroyedReceiversRaiseNullReference)
    {
        GameObject& gameObject = AddBody("Body", Vector3f(0, 0, 0));
        // Both wrappers are fetched while the components live. After the destruction they are
        // still valid script references, but with no native object behind them.
        Ref<TE::Rigidbody> body = ScriptOf<TE::Rigidbody>(&ComponentOf<Rigidbody>(gameObject));
        Ref<TE::BoxCollider> box = ScriptOf<TE::BoxCollider>(&ComponentOf<BoxCollider>(gameObject));
        DestroyObjectImmediate(&gameObject);
        TE::RaycastHit hit;
        // A mix of argument shapes: scalar and struct setters, a struct getter, a call with a
        // default mode, and the static raycast, whose receiver is a null reference instead of a
        // destroyed one.
        const std::function<void()> calls[] = {
            [&] { body->set_drag(1.0f); },
            [&] { body->get_velocity(); },
            [&] { body->AddForce(TE::Vector3(1, 0, 0)); },
            [&] { box->get_isTrigger(); },
            [&] { box->set_size(TE::Vector3(1, 1, 1)); },
            [&] { TE::Collider::Internal_Raycast(Ref<TE::Collider>(), TE::Ray(), hit, 1.0f); },
        };
        for (const std::function<void()>& call : calls)
        {
            // Each call is run on its own, so one that fails to raise does not hide the result of
            // the next.
            const Raised raised = RaisedBy(call);
            EXPECT_EQ(NullReferenceException::StaticClass(), raised.klass);
            EXPECT_EQ("", raised.message);
        }
    }

    TEST_F(BodyAndColliderBindingsTest, ColliderMembersReachTheCollider)
    {
        GameObject& gameObject = AddBody("Body", Vector3f(0, 0, 0));
        BoxCollider& box = ComponentOf<BoxCollider>(gameObject);
        Ref<TE::BoxCollider> script = ScriptOf<TE::BoxCollider>(&box);
        // Asking for the same native body by two routes has to give equal wrappers.
        EXPECT_EQ(ScriptOf<TE::Rigidbody>(&ComponentOf<Rigidbody>(gameObject)), script->get_attachedRigidbody());

        script->set_center(TE::Vector3(0, 1, 0));
        script->set_size(TE::Vector3(2, 4, 6));
        EXPECT_EQ(Vector3f(0, 1, 0), TE::ToNative(script->get_center()));
        EXPECT_EQ(Vector3f(2, 4, 6), TE::ToNative(script->get_size()));
        const TE::Bounds bounds = script->get_bounds();
        // The object sits at the origin, so the bounds centre is the box centre, y = 1. Extents
        // are half sizes, so a size of 6 along Z gives 3.
        EXPECT_NEAR(1.0f, bounds.m_Center.y, 1e-4f);
        EXPECT_NEAR(3.0f, bounds.m_Extents.z, 1e-4f);

        script->set_isTrigger(true);
        // Checked on both sides: the native value proves the setter, the script value the getter.
        EXPECT_TRUE(box.GetIsTrigger());
        EXPECT_TRUE(script->get_isTrigger());
        script->set_enabled(false);
        EXPECT_FALSE(box.GetEnabled());
        EXPECT_FALSE(script->get_enabled());

        // Both shapes sit on one object and get different radii, so a call that reached the wrong
        // collider would show.
        GameObject& round = Add("Round", { "Transform", "SphereCollider", "CapsuleCollider" });
        ScriptOf<TE::SphereCollider>(&ComponentOf<SphereCollider>(round))->set_radius(2.5f);
        ScriptOf<TE::CapsuleCollider>(&ComponentOf<CapsuleCollider>(round))->set_radius(0.75f);
        EXPECT_EQ(2.5f, ComponentOf<SphereCollider>(round).GetRadius());
        EXPECT_EQ(0.75f, ComponentOf<CapsuleCollider>(round).GetRadius());
    }

    // Only a PhysicMaterial resolves; null stores instance ID 0.
    TEST_F(BodyAndColliderBindingsTest, SharedMaterialsTravelByInstanceID)
    {
        // Produced directly from its type record, so it belongs to no game object and the test has
        // to destroy it itself at the end.
        PhysicMaterial* material = static_cast<PhysicMaterial*>(Object::Produce(&TypeRecords::PhysicMaterial, 0, kMemBaseObject, kCreateObjectDefault));
        material->Reset();
        BoxCollider& box = ComponentOf<BoxCollider>(Add("Box", { "Transform", "BoxCollider" }));
        Ref<TE::Collider> script = ScriptOf<TE::Collider>(&box);
        script->set_sharedMaterial(ScriptOf<TE::PhysicMaterial>(material));
        // The collider holds an ID, not a pointer, so the comparison is between IDs.
        EXPECT_EQ(material->GetInstanceID(), box.GetMaterial().GetInstanceID());
        EXPECT_EQ(ScriptOf<TE::PhysicMaterial>(material), script->get_sharedMaterial());
        // A null material is a legal argument here, unlike a null receiver, and must not raise.
        script->set_sharedMaterial(Ref<TE::PhysicMaterial>());
        EXPECT_EQ(0, box.GetMaterial().GetInstanceID());
        EXPECT_TRUE(script->get_sharedMaterial().IsNull());
        // Another class under the ID is no material.
        box.SetMaterial(PPtr<PhysicMaterial>(box.GetGameObject()->GetInstanceID()));
        // The stored ID is that of the box's own game object, which is alive, so the lookup does
        // find something; the getter must still answer null and not wrap it as a material.
        EXPECT_TRUE(script->get_sharedMaterial().IsNull());
        DestroySingleObject(material);
    }

    // Disabled colliders are not hit; a collider's own raycast sees nothing
    // else, in the member and the static form.
    TEST_F(BodyAndColliderBindingsTest, ColliderRaycastsHitOnlyThatCollider)
    {
        // With one-unit boxes the near one spans Z 1.5 to 2.5 and the far one 5.5 to 6.5, both on
        // the ray.
        BoxCollider& nearBox = ComponentOf<BoxCollider>(Add("Near", { "Transform", "BoxCollider" }, Vector3f(0, 0, 2)));
        BoxCollider& farBox = ComponentOf<BoxCollider>(Add("Far", { "Transform", "BoxCollider" }, Vector3f(0, 0, 6)));
        const TE::Ray ray(TE::Vector3(0, 0, 0), TE::Vector3(0, 0, 1));
        TE::RaycastHit hit;
        ASSERT_TRUE(ScriptOf<TE::Collider>(&farBox)->Raycast(ray, hit, 100.0f));
        // The distance is to the front face of the far box, 6 - 0.5, although the near box stands
        // in the way.
        EXPECT_NEAR(5.5f, hit.m_Distance, 1e-4f);
        EXPECT_EQ(ScriptOf<TE::Collider>(&farBox), hit.m_Collider);
        // The record is given a collider on purpose, and the limit of 5 ends short of the face at
        // 5.5. The miss has to clear that old collider.
        hit.m_Collider = ScriptOf<TE::Collider>(&nearBox);
        EXPECT_FALSE(TE::Collider::Internal_Raycast(ScriptOf<TE::Collider>(&farBox), ray, hit, 5.0f));
        EXPECT_TRUE(hit.m_Collider.IsNull());

        ScriptOf<TE::Collider>(&nearBox)->set_enabled(false);
        // This query covers the whole scene, so the far box can be the answer only if the disabled
        // one in front of it is passed over.
        ASSERT_TRUE(TE::Physics::Raycast(ray, hit));
        EXPECT_EQ(ScriptOf<TE::Collider>(&farBox), hit.m_Collider);
    }

    TEST_F(BodyAndColliderBindingsTest, HitRecordsFindTheBodyAndTransformWhileTheyLive)
    {
        GameObject& bodyObject = AddBody("Body", Vector3f(0, 0, 3));
        // Five units above the body and without a Rigidbody of its own, so each of the two rays
        // below meets exactly one box.
        GameObject& wall = Add("Wall", { "Transform", "BoxCollider" }, Vector3f(0, 5, 3));
        const TE::Vector3 origin(0, 0, 0);
        TE::RaycastHit bodyHit, wallHit;
        ASSERT_TRUE(TE::Physics::Raycast(origin, TE::Vector3(0, 0, 1), bodyHit));
        ASSERT_TRUE(TE::Physics::Raycast(TE::Vector3(0, 5, 0), TE::Vector3(0, 0, 1), wallHit));

        // Through the body when there is one, else the collider's own.
        EXPECT_EQ(ScriptOf<TE::Rigidbody>(&ComponentOf<Rigidbody>(bodyObject)), bodyHit.get_rigidbody());
        EXPECT_EQ(ScriptOf<TE::Transform>(bodyObject.FindTransform()), bodyHit.get_transform());
        EXPECT_TRUE(wallHit.get_rigidbody().IsNull());
        EXPECT_EQ(ScriptOf<TE::Transform>(wall.FindTransform()), wallHit.get_transform());

        // The same answers on a boxed hit.
        Ref<Box<TE::RaycastHit>> boxed = Box<TE::RaycastHit>::New(wallHit);
        // The value begins 16 bytes into the boxed object, after the object header. A method of a
        // value type takes a pointer to the value as its receiver, not the box.
        void* data = reinterpret_cast<char*>(boxed.GetObject()) + 16;
        const ScriptClass* hitClass = TE::RaycastHit::StaticClass();
        ScriptObject* exception = nullptr;
        EXPECT_EQ(ScriptOf<TE::Transform>(wall.FindTransform()).GetObject(),
            ScriptRuntime::InvokeMethod(ScriptLookup::FindMethod(hitClass, "get_transform", 0), data, nullptr, &exception));
        EXPECT_EQ(ScriptOf<TE::Collider>(&ComponentOf<BoxCollider>(wall)).GetObject(),
            ScriptRuntime::InvokeMethod(ScriptLookup::FindMethod(hitClass, "get_collider", 0), data, nullptr, &exception));
        EXPECT_EQ(nullptr, ScriptRuntime::InvokeMethod(ScriptLookup::FindMethod(hitClass, "get_rigidbody", 0), data, nullptr, &exception));
        // A null result from get_rigidbody could also come from a call that raised, so the
        // exception slot is checked as well.
        EXPECT_EQ(nullptr, exception);

        // A collider destroyed after the query: no body, no transform.
        DestroyObjectImmediate(&ComponentOf<BoxCollider>(bodyObject));
        EXPECT_TRUE(bodyHit.get_rigidbody().IsNull());
        EXPECT_TRUE(bodyHit.get_transform().IsNull());
    }
}
