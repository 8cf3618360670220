// The 2D members through the script API, over real 2D bodies and colliders.
#include "Runtime/Physics/Bindings/Physics2DBindingsTestSupport.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"

namespace PhysicsBindingTests
{
    namespace TE = TarvoEngine;

    TEST_F(Physics2DBindingsTest, BodyAndColliderMembersReachTheWorld)
    {
        GameObject& gameObject = Add({ "Transform", "Rigidbody2D", "BoxCollider2D" });
        Rigidbody2D& body = ComponentOf<Rigidbody2D>(gameObject);
        BoxCollider2D& box = ComponentOf<BoxCollider2D>(gameObject);
        Ref<TE::Rigidbody2D> scriptBody = ScriptOf<TE::Rigidbody2D>(&body);
        Ref<TE::BoxCollider2D> scriptBox = ScriptOf<TE::BoxCollider2D>(&box);

        // Each value is set through the script API, then read from the native object and again
        // through the script getter. Comparing the setter with the getter alone would miss a pair
        // that agrees with itself but does not reach the native object.
        scriptBody->set_velocity(TE::Vector2(3, -4));
        EXPECT_EQ(Vector2f(3, -4), body.GetVelocity());
        EXPECT_EQ(Vector2f(3, -4), TE::ToNative(scriptBody->get_velocity()));

        scriptBox->set_isTrigger(true);
        EXPECT_TRUE(box.m_IsTrigger);
        EXPECT_TRUE(scriptBox->get_isTrigger());
        scriptBox->set_offset(TE::Vector2(0.5f, 1));
        EXPECT_EQ(Vector2f(0.5f, 1), box.m_Offset);
        EXPECT_EQ(Vector2f(0.5f, 1), TE::ToNative(scriptBox->get_offset()));
        scriptBox->set_size(TE::Vector2(2, 3));
        EXPECT_EQ(Vector2f(2, 3), box.GetSize());
        EXPECT_EQ(Vector2f(2, 3), TE::ToNative(scriptBox->get_size()));

        // The material is made by hand and belongs to no game object, so the fixture's teardown
        // does not know it and the test has to destroy it.
        PhysicsMaterial2D* material = static_cast<PhysicsMaterial2D*>(Object::Produce(&TypeRecords::PhysicsMaterial2D, 0, kMemBaseObject, kCreateObjectDefault));
        material->Reset();
        scriptBox->set_sharedMaterial(ScriptOf<TE::PhysicsMaterial2D>(material));
        // The collider refers to the material by instance ID, and the script getter finds its way
        // back from that ID to the same wrapper.
        EXPECT_EQ(material->GetInstanceID(), box.m_Material.GetInstanceID());
        EXPECT_EQ(ScriptOf<TE::PhysicsMaterial2D>(material), scriptBox->get_sharedMaterial());
        // A null reference clears the material: the stored ID becomes 0, which the getter answers
        // with null.
        scriptBox->set_sharedMaterial(Ref<TE::PhysicsMaterial2D>());
        EXPECT_EQ(0, box.m_Material.GetInstanceID());
        EXPECT_TRUE(scriptBox->get_sharedMaterial().IsNull());
        // Destroyed after the collider has let go of it, so no stale ID stays behind in the box.
        DestroySingleObject(material);

        // Both values are written in turn, so at least one of the two answers differs from the
        // default.
        settings->m_QueriesHitTriggers = false;
        EXPECT_FALSE(TE::Physics2D::get_queriesHitTriggers());
        settings->m_QueriesHitTriggers = true;
        EXPECT_TRUE(TE::Physics2D::get_queriesHitTriggers());
    }

    // Scripts pass any ID: an object of another class answers null, as 0
    // and an unknown ID do; derived classes pass.
    TEST_F(Physics2DBindingsTest, InstanceIDLookupsAnswerOnlyTheirClass)
    {
        GameObject& gameObject = Add({ "Transform", "Rigidbody2D", "BoxCollider2D" });
        Rigidbody2D& body = ComponentOf<Rigidbody2D>(gameObject);
        BoxCollider2D& box = ComponentOf<BoxCollider2D>(gameObject);
        // The transform is a live object of an unrelated class, so its ID tests the class check
        // and not just a failed lookup.
        const int32_t transformID = gameObject.FindTransform()->GetInstanceID();
        // Chosen far up in the positive range, where no object of this test is expected to lie.
        const int32_t unknownID = 0x7ffffff0;
        EXPECT_EQ(ScriptOf<TE::Rigidbody2D>(&body), TE::Physics2D::GetRigidbodyFromInstanceID(body.GetInstanceID()));
        EXPECT_EQ(ScriptOf<TE::Collider2D>(&box), TE::Physics2D::GetColliderFromInstanceID(box.GetInstanceID()));
        // The lookup asks for Collider2D, but the wrapper is of the object's own class, so scripts
        // can cast it to BoxCollider2D.
        EXPECT_TRUE(Is<TE::BoxCollider2D>(TE::Physics2D::GetColliderFromInstanceID(box.GetInstanceID())));
        // The box sits on the same game object as the body, yet its ID has to give null, because
        // the lookup does not search for a sibling component. The loop below checks the reverse
        // with the body's ID.
        for (int32_t id : { 0, transformID, unknownID, box.GetInstanceID() })
            EXPECT_TRUE(TE::Physics2D::GetRigidbodyFromInstanceID(id).IsNull()) << id;
        for (int32_t id : { 0, transformID, unknownID, body.GetInstanceID() })
            EXPECT_TRUE(TE::Physics2D::GetColliderFromInstanceID(id).IsNull()) << id;
    }

    // Stands in for the files: one stored collider, made when first asked
    // for.
    class StoredColliderManager : public LoadLoggingManager
    {
    public:
        // No object in memory may have this ID when the test starts, or the lookup would find that
        // object and not ask the manager.
        static constexpr int32_t kStoredID = 0x7ffff000;

        Object* LoadObject(int32_t instanceID) override
        {
            // Called for its log alone: the base class records the ID in the requests that the
            // test counts, and its result is dropped.
            LoadLoggingManager::LoadObject(instanceID);
            if (instanceID != kStoredID)
                return nullptr;
            // The object is produced under the requested ID, so the next lookup finds it in
            // memory.
            Object* collider = Object::Produce(&TypeRecords::BoxCollider2D, instanceID, kMemBaseObject, kCreateObjectDefault);
            collider->Reset();
            return collider;
        }
    };

    TEST_F(Physics2DBindingsTest, AStoredColliderNotInMemoryIsLoaded)
    {
        StoredColliderManager files;
        // Declared after the manager it installs, so it is destroyed first and the manager is no
        // longer installed when its own lifetime ends.
        ScopedPersistentManager installed(files);
        Ref<TE::Collider2D> loaded = TE::Physics2D::GetColliderFromInstanceID(StoredColliderManager::kStoredID);
        ASSERT_FALSE(loaded.IsNull());
        EXPECT_TRUE(Is<TE::BoxCollider2D>(loaded));
        EXPECT_EQ(StoredColliderManager::kStoredID, loaded->GetInstanceID());
        // One request with exactly this ID: the lookup went to the manager once and asked for
        // nothing else.
        EXPECT_EQ(std::vector<int32_t>{ StoredColliderManager::kStoredID }, files.requests);
        // In memory now: no second load.
        EXPECT_EQ(loaded, TE::Physics2D::GetColliderFromInstanceID(StoredColliderManager::kStoredID));
        EXPECT_EQ(1u, files.requests.size());
        // The loaded collider has no game object, so the fixture would not destroy it.
        DestroySingleObject(FindObjectInMemory(StoredColliderManager::kStoredID));
    }

    TEST_F(Physics2DBindingsTest, DeadReceiversRaiseNullReference)
    {
        GameObject& gameObject = Add({ "Transform", "Rigidbody2D", "BoxCollider2D" });
        Ref<TE::Rigidbody2D> body = ScriptOf<TE::Rigidbody2D>(&ComponentOf<Rigidbody2D>(gameObject));
        Ref<TE::BoxCollider2D> box = ScriptOf<TE::BoxCollider2D>(&ComponentOf<BoxCollider2D>(gameObject));
        // The script wrappers outlive their native components, which leaves the receivers dead but
        // not null.
        DestroyGameObject(gameObject);
        // The three calls cover the three ways the bindings resolve a receiver: as a rigid body,
        // as a box for its size and as a collider for the trigger flag.
        for (const Raised& raised : { RaisedBy([&] { body->set_velocity(TE::Vector2(1, 0)); }), RaisedBy([&] { box->get_size(); }),
                 RaisedBy([&] { box->set_isTrigger(true); }) })
        {
            EXPECT_EQ(NullReferenceException::StaticClass(), raised.klass);
            EXPECT_EQ("", raised.message);
        }
    }
}
