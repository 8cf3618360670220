// The script Collision objects of real contacts, and the collision and
// trigger messages reaching script behaviours.
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Physics/Bindings/PhysicsBindingsTestSupport.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Reports/PhysicsReports.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Runtime/Physics/ScriptCollision.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"

namespace PhysicsBindingTests
{
    namespace TE = TarvoEngine;

    // What every receiver heard, in order: Collision or Collider objects.
    StaticRef<List<Ref<ScriptObject>>> s_Heard;

    // Makes the list on first use when none is set, so a message that arrives without the
    // fixture's fresh list is still recorded.
    void Hear(const Ref<ScriptObject>& argument)
    {
        if (s_Heard.Get().IsNull())
            s_Heard = New<List<Ref<ScriptObject>>>();
        s_Heard.Get()->Add(argument);
    }

    // A behaviour that records what it is sent. Both messages feed the same list, so a test sees
    // collisions and triggers in the order they arrived.
    class TarvoCollisionListener : public TE::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TarvoCollisionListener, TE::MonoBehaviour, "TarvoCollisionListener", "PhysicsBindingTests", "PhysicsBindingTests.dll")
    public:
        void OnCollisionEnter(const Ref<TE::Collision>& collision) { Hear(collision); }
        void OnTriggerEnter(const Ref<TE::Collider>& other) { Hear(other); }
    };

    void RegisterListener()
    {
        // The static initializer runs once per process, although every SetUp calls this function,
        // so the class is registered and its MonoScript made a single time. The error count is
        // kept and checked again for each case.
        static const int32_t s_Errors = [] {
            ScriptRegistration r("PhysicsBindingTests.dll");
            r.Class<TarvoCollisionListener>("PhysicsBindingTests", "TarvoCollisionListener").MessageMethods();
            MonoScript::CreateForClass(TarvoCollisionListener::StaticClass());
            return r.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }

    class ScriptCollisionTest : public PhysicsBindingsTest
    {
    protected:
        // The listener class is registered before a case can add it to a GameObject, and each case
        // starts with an empty list.
        void SetUp() override
        {
            PhysicsBindingsTest::SetUp();
            PhysicsModuleInitialize();
            RegisterListener();
            s_Heard = New<List<Ref<ScriptObject>>>();
        }

        // Undoes SetUp in reverse: the heard objects are let go first, then the base destroys the
        // GameObjects and renews the scene, and the module is cleaned up last, when no object of
        // the case is left.
        void TearDown() override
        {
            s_Heard = Ref<List<Ref<ScriptObject>>>();
            PhysicsBindingsTest::TearDown();
            PhysicsModuleCleanup();
        }

        // Adds the listener to the GameObject. The error text that AddComponent gives is printed
        // when no component comes back.
        void Listen(GameObject& gameObject)
        {
            core::string error;
            EXPECT_NE(nullptr, AddComponent(gameObject, &TypeRecords::MonoBehaviour, TarvoCollisionListener::StaticClass(), &error)) << error.c_str();
        }

        // The heard Collision objects in order.
        Ref<List<Ref<TE::Collision>>> HeardCollisions()
        {
            Ref<List<Ref<TE::Collision>>> collisions = New<List<Ref<TE::Collision>>>();
            // As gives null for an object of another class, so Collider objects from trigger
            // messages are passed over and the order of the rest is kept.
            for (int32_t i = 0; i < s_Heard.Get()->get_Count(); ++i)
                if (Ref<TE::Collision> collision = As<TE::Collision>(s_Heard.Get()->get_Item(i)))
                    collisions->Add(collision);
            return collisions;
        }
    };

    // A body falls onto a static wall: the wall (the older shape, side A)
    // and the body each get their own Collision describing the other.
    TEST_F(ScriptCollisionTest, EachReceiverSeesTheOtherSideOfOneContact)
    {
        // The wall is added before the body, which makes its shape the older one and so side A.
        GameObject& wall = Add("Wall", { "Transform", "BoxCollider" });
        ComponentOf<BoxCollider>(wall).SetSize(Vector3f(6, 1, 6));
        // The wall's top is at 0.5 and the one-unit body's underside at 0.99 - 0.5 = 0.49. The two
        // overlap by 0.01 from the start, so a single step is enough for a contact.
        GameObject& body = Add("Body", { "Transform", "Rigidbody", "BoxCollider" }, Vector3f(0, 0.99f, 0));
        // Without gravity the only speed in play is the -1 set on the next line.
        ComponentOf<Rigidbody>(body).SetUseGravity(false);
        ComponentOf<Rigidbody>(body).SetVelocity(Vector3f(0, -1, 0));
        Listen(wall);
        Listen(body);
        manager->StepSimulation();

        Ref<List<Ref<TE::Collision>>> collisions = HeardCollisions();
        ASSERT_EQ(2, collisions->get_Count());
        // Side A hears first, so the wall's object is at index 0 and the body's at index 1.
        Ref<TE::Collision> atWall = collisions->get_Item(0), atBody = collisions->get_Item(1);
        const Ref<TE::Rigidbody> bodyScript = ScriptOf<TE::Rigidbody>(&ComponentOf<Rigidbody>(body));
        const Ref<TE::Collider> bodyCollider = ScriptOf<TE::Collider>(&ComponentOf<BoxCollider>(body));
        const Ref<TE::Collider> wallCollider = ScriptOf<TE::Collider>(&ComponentOf<BoxCollider>(wall));

        EXPECT_EQ(bodyScript, atWall->get_rigidbody());
        EXPECT_EQ(bodyCollider, atWall->get_collider());
        // With a rigidbody on the other side get_body gives that body; further down, against the
        // bare wall, it gives the collider.
        EXPECT_EQ(Ref<TE::Component>(bodyScript), atWall->get_body());
        EXPECT_EQ(ScriptOf<TE::Transform>(body.FindTransform()), atWall->get_transform());
        // Against a static collider: no body; the collider stands in.
        EXPECT_TRUE(atBody->get_rigidbody().IsNull());
        EXPECT_EQ(wallCollider, atBody->get_collider());
        EXPECT_EQ(Ref<TE::Component>(wallCollider), atBody->get_body());
        EXPECT_EQ(ScriptOf<TE::Transform>(wall.FindTransform()), atBody->get_transform());
        EXPECT_EQ(ScriptOf<TE::GameObject>(&wall), atBody->get_gameObject());

        // Checked first because the next comparison would also hold if both velocities were zero.
        EXPECT_NE(0.0f, atWall->get_relativeVelocity().y);
        EXPECT_EQ(-atWall->get_relativeVelocity().y, atBody->get_relativeVelocity().y);
        EXPECT_EQ(atBody->get_relativeVelocity().y, atBody->get_closingVelocity().y);
        // The impulse is the same vector on both sides, unlike the velocity, which changes its
        // sign.
        EXPECT_EQ(TE::ToNative(atWall->get_impulse()), TE::ToNative(atBody->get_impulse()));
        EXPECT_EQ(Vector3f(0, 0, 0), TE::ToNative(atWall->get_forceSum()));

        Ref<Array<TE::ContactPoint>> wallContacts = atWall->get_contacts(), bodyContacts = atBody->get_contacts();
        // Compares the references: the getter returns the stored array and no copy, so a change
        // made through one is seen through the other.
        EXPECT_EQ(wallContacts, atWall->m_Contacts) << "the array itself";
        // Without at least one contact the loop below would check nothing.
        ASSERT_LT(0, wallContacts->GetLength());
        ASSERT_EQ(wallContacts->GetLength(), bodyContacts->GetLength());
        for (int32_t i = 0; i < wallContacts->GetLength(); ++i)
        {
            // Contacts pair up by index on the two sides: point and separation are equal, the
            // normal is negated, and the two collider IDs trade places.
            const TE::ContactPoint& a = (*wallContacts)[i];
            const TE::ContactPoint& b = (*bodyContacts)[i];
            EXPECT_EQ(TE::ToNative(a.m_Point), TE::ToNative(b.m_Point));
            EXPECT_EQ(-TE::ToNative(a.m_Normal), TE::ToNative(b.m_Normal));
            EXPECT_EQ(wallCollider->GetInstanceID(), a.m_ThisColliderInstanceID);
            EXPECT_EQ(bodyCollider->GetInstanceID(), a.m_OtherColliderInstanceID);
            EXPECT_EQ(a.m_ThisColliderInstanceID, b.m_OtherColliderInstanceID);
            EXPECT_EQ(a.m_OtherColliderInstanceID, b.m_ThisColliderInstanceID);
            EXPECT_EQ(a.m_Separation, b.m_Separation);
        }
        // The enumerator walks the same contacts, boxed.
        Ref<IEnumerator> contacts = atWall->GetEnumerator();
        // Serves as the index into the array during the walk and as the count compared afterwards,
        // which catches an enumerator that stops early.
        int32_t walked = 0;
        while (contacts->MoveNext())
        {
            const TE::ContactPoint& boxed = Unbox<TE::ContactPoint>(contacts->get_Current());
            EXPECT_EQ(TE::ToNative((*wallContacts)[walked].m_Point), TE::ToNative(boxed.m_Point));
            ++walked;
        }
        EXPECT_EQ(wallContacts->GetLength(), walked);
    }

    // Built straight from a record: a missing collider is ID 0 and the
    // flipped side swaps the IDs and negates the normals and velocity.
    TEST_F(ScriptCollisionTest, RecordsConvertPerSide)
    {
        BoxCollider& collider = ComponentOf<BoxCollider>(Add("Box", { "Transform", "BoxCollider" }));
        Collision record;
        // Just side 0 gets a collider. Side 1 stays without one and plays the missing collider in
        // both directions.
        record.collider[0] = &collider;
        record.impulse = Vector3f(1, 2, 3);
        record.relativeVelocity = Vector3f(0, 4, 0);
        // The contact repeats the record's shape: a collider on its own side and null on the
        // other, so one of the two IDs must come out as 0.
        record.contacts.push_back(CollisionContact{ &collider, nullptr, Vector3f(1, 1, 1), Vector3f(0, 1, 0), -0.25f });
        // Unflipped, the receiver is side 0 and the other side is the missing one, so m_Collider
        // is null. Flipped, the receiver is side 1 and sees the box.
        for (uint8_t flipped : { 0, 1 })
        {
            record.flipped = flipped;
            Ref<TE::Collision> collision = Ref<TE::Collision>::FromObject(ToScriptObject(BuildScriptCollision(record)));
            ASSERT_FALSE(collision.IsNull());
            EXPECT_EQ(flipped != 0 ? ScriptOf<TE::Collider>(&collider) : Ref<TE::Collider>(), collision->m_Collider);
            EXPECT_TRUE(collision->m_Rigidbody.IsNull());
            // The record's 4 comes out as -4 unflipped and as 4 flipped, so it is the unflipped
            // side that has its sign changed. The contact normal goes the other way: 1 stays 1
            // unflipped and becomes -1 flipped.
            EXPECT_EQ(Vector3f(0, flipped != 0 ? 4.0f : -4.0f, 0), TE::ToNative(collision->m_RelativeVelocity));
            // The same for both values of flipped, as is the separation of -0.25 below.
            EXPECT_EQ(Vector3f(1, 2, 3), TE::ToNative(collision->m_Impulse));
            ASSERT_EQ(1, collision->m_Contacts->GetLength());
            const TE::ContactPoint& contact = (*collision->m_Contacts)[0];
            EXPECT_EQ(flipped != 0 ? 0 : collider.GetInstanceID(), contact.m_ThisColliderInstanceID);
            EXPECT_EQ(flipped != 0 ? collider.GetInstanceID() : 0, contact.m_OtherColliderInstanceID);
            EXPECT_EQ(Vector3f(0, flipped != 0 ? -1.0f : 1.0f, 0), TE::ToNative(contact.m_Normal));
            EXPECT_EQ(-0.25f, contact.m_Separation);
        }
        // Accessors through a null body and collider raise.
        Ref<TE::Collision> empty = New<TE::Collision>();
        // The fresh object has neither a body nor a collider to take a transform from. The caller
        // gets a script exception and not a null result.
        EXPECT_EQ(NullReferenceException::StaticClass(), RaisedBy([&] { empty->get_transform(); }).klass);
        EXPECT_EQ(NullReferenceException::StaticClass(), RaisedBy([&] { empty->get_gameObject(); }).klass);
        Ref<TE::ControllerColliderHit> hit = New<TE::ControllerColliderHit>();
        EXPECT_EQ(NullReferenceException::StaticClass(), RaisedBy([&] { hit->get_transform(); }).klass);
        EXPECT_EQ(NullReferenceException::StaticClass(), RaisedBy([&] { hit->get_rigidbody(); }).klass);
    }

    // Counts the Collision objects the messages ask for.
    class CountingPhysics : public IPhysics
    {
    public:
        // The previous interface is read in the initializer list, before this object takes its
        // place. Read afterwards, it would be this object, and BuildScriptCollision would call
        // itself without end.
        CountingPhysics() : m_Previous(GetIPhysics()) { SetIPhysics(this); }
        // Puts the previous interface back, so the replacement lasts as long as the object's
        // scope.
        ~CountingPhysics() override { SetIPhysics(m_Previous); }

        // The calls that this test does not count are answered with fixed values or do nothing;
        // they are not passed on.
        Vector3f GetGravity() override { return Vector3f(0.0f, 0.0f, 0.0f); }
        void SetCapsuleHeight(Tarvo::Component&, float) override {}
        // Counts the request and passes it on, so the receiver still gets a real Collision object.
        ScriptingObjectPtr BuildScriptCollision(void* contact) override
        {
            ++builds;
            return m_Previous->BuildScriptCollision(contact);
        }
        void FreeModuleMemory(void*) override {}

        int builds = 0;

    private:
        // Borrowed, not owned: it has to stay alive for as long as this object is installed.
        IPhysics* m_Previous;
    };

    // Only a receiver's message makes a Collision object, one per receiver.
    TEST_F(ScriptCollisionTest, NoReceiverNoCollisionObject)
    {
        GameObject& wall = Add("Wall", { "Transform", "BoxCollider" });
        ComponentOf<BoxCollider>(wall).SetSize(Vector3f(6, 1, 6));
        GameObject& body = Add("Body", { "Transform", "Rigidbody", "BoxCollider" }, Vector3f(0, 0.99f, 0));
        ComponentOf<Rigidbody>(body).SetUseGravity(false);
        // Just one of the two touching sides listens. The wall gets no receiver, so its message
        // must not ask for an object.
        Listen(body);
        // Installed just before the step, so nothing from the set-up is counted. As a local it is
        // gone before TearDown cleans up the physics module.
        CountingPhysics counting;
        manager->StepSimulation();
        // One contact has two sides, so building an object for each side regardless of receivers
        // would give 2.
        EXPECT_EQ(1, counting.builds);
        EXPECT_EQ(1, HeardCollisions()->get_Count());
    }

    TEST_F(ScriptCollisionTest, TriggerReceiversGetTheOtherCollidersScriptObject)
    {
        GameObject& trigger = Add("Trigger", { "Transform", "BoxCollider" });
        ComponentOf<BoxCollider>(trigger).SetIsTrigger(true);
        // The trigger box reaches from -0.5 to 0.5 in y and the body from 0 to 1, so they overlap
        // by half a unit in the first step.
        GameObject& body = Add("Body", { "Transform", "Rigidbody", "BoxCollider" }, Vector3f(0, 0.5f, 0));
        ComponentOf<Rigidbody>(body).SetUseGravity(false);
        Listen(trigger);
        manager->StepSimulation();
        // Just the trigger listens, so the list holds a single entry although two colliders take
        // part.
        ASSERT_EQ(1, s_Heard.Get()->get_Count());
        Ref<ScriptObject> heard = s_Heard.Get()->get_Item(0);
        EXPECT_TRUE(Is<TE::BoxCollider>(heard));
        // The message carries the very script object that the collider already has as its wrapper,
        // so scripts can compare it with references they hold.
        EXPECT_EQ(Ref<ScriptObject>(ScriptOf<TE::Collider>(&ComponentOf<BoxCollider>(body))), heard);
    }
}
