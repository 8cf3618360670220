// The 2D collision messages reaching script behaviours with their
// Collision2D objects, and the 2D queries and filters through the script API.
#include <cmath>
#include <limits>
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Invocation/ScriptInvocation.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Physics/Bindings/Physics2DBindingsTestSupport.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DWorldState.h"

namespace PhysicsBindingTests
{
    namespace TE = TarvoEngine;

    // Typed as ScriptObject because the two handlers add different classes: a Collision2D for a
    // collision and a Collider2D for a trigger. The static root keeps them reachable until the
    // checks are done.
    StaticRef<List<Ref<ScriptObject>>> s_Heard2D;

    class TarvoCollision2DListener : public TE::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TarvoCollision2DListener, TE::MonoBehaviour, "TarvoCollision2DListener", "PhysicsBindingTests", "PhysicsBindingTests.dll")
    public:
        void OnCollisionEnter2D(const Ref<TE::Collision2D>& collision) { s_Heard2D.Get()->Add(collision); }
        void OnTriggerEnter2D(const Ref<TE::Collider2D>& other) { s_Heard2D.Get()->Add(other); }
    };

    void RegisterListener2D()
    {
        // Runs once per process, however many cases call it. The stored error count makes later
        // cases fail as well when the registration went wrong.
        static const int32_t s_Errors = [] {
            ScriptRegistration r("PhysicsBindingTests.dll");
            r.Class<TarvoCollision2DListener>("PhysicsBindingTests", "TarvoCollision2DListener").MessageMethods();
            MonoScript::CreateForClass(TarvoCollision2DListener::StaticClass());
            return r.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }

    class Physics2DScriptTest : public Physics2DBindingsTest
    {
    protected:
        void SetUp() override
        {
            Physics2DBindingsTest::SetUp();
            RegisterListener2D();
            s_Heard2D = New<List<Ref<ScriptObject>>>();
            // Rays that start inside a collider should not report it. This has to follow the base
            // SetUp, which resets the settings.
            settings->m_QueriesStartInColliders = false;
        }

        void TearDown() override
        {
            // Drops the recorded objects before the base class destroys the native ones and closes
            // the module.
            s_Heard2D = Ref<List<Ref<ScriptObject>>>();
            Physics2DBindingsTest::TearDown();
        }

        // A unit box at the position, on a weightless dynamic body when asked.
        BoxCollider2D& AddBox2D(const Vector3f& position, bool body)
        {
            GameObject& gameObject = body ? Add({ "Transform", "Rigidbody2D", "BoxCollider2D" }) : Add({ "Transform", "BoxCollider2D" });
            // The z coordinate matters too, although the simulation is flat: the ray intersection
            // and depth tests below use it as the collider's depth.
            gameObject.FindTransform()->SetPosition(position);
            // Without gravity the velocity a test sets is not changed by falling.
            if (body)
                ComponentOf<Rigidbody2D>(gameObject).SetGravityScale(0.0f);
            return ComponentOf<BoxCollider2D>(gameObject);
        }

        void Listen(GameObject& gameObject)
        {
            core::string error;
            EXPECT_NE(nullptr, AddComponent(gameObject, &TypeRecords::MonoBehaviour, TarvoCollision2DListener::StaticClass(), &error)) << error.c_str();
        }

        // An entry of another class comes back as null, so callers check the result before they
        // use it.
        static Ref<TE::Collision2D> HeardCollision(int32_t index) { return As<TE::Collision2D>(s_Heard2D.Get()->get_Item(index)); }
    };

    TEST_F(Physics2DScriptTest, EachReceiverGetsTheCollisionFromItsSide)
    {
        BoxCollider2D& wall = AddBox2D(Vector3f(0, 0, 0), false);
        // The wall spans -0.5 to 0.5 and the mover 0.4 to 1.4. They overlap by 0.1 from the start,
        // so a single step is enough for the contact to begin.
        BoxCollider2D& mover = AddBox2D(Vector3f(0.9f, 0, 0), true);
        ComponentOf<Rigidbody2D>(*mover.GetGameObject()).SetVelocity(Vector2f(-1, 0.5f));
        Listen(*wall.GetGameObject());
        Listen(*mover.GetGameObject());
        // Runs one simulation step, which also sends the enter messages to both listeners.
        GetPhysics2DManager()->FixedUpdate();

        // One message for each listening side.
        ASSERT_EQ(2, s_Heard2D.Get()->get_Count());
        // The pair's first collider (the lower ID) hears first.
        const bool wallFirst = wall.GetInstanceID() < mover.GetInstanceID();
        Ref<TE::Collision2D> atWall = HeardCollision(wallFirst ? 0 : 1), atMover = HeardCollision(wallFirst ? 1 : 0);
        ASSERT_FALSE(atWall.IsNull());
        ASSERT_FALSE(atMover.IsNull());
        const Ref<TE::Collider2D> wallScript = ScriptOf<TE::Collider2D>(&wall), moverScript = ScriptOf<TE::Collider2D>(&mover);
        EXPECT_EQ(wallScript, atWall->get_otherCollider());
        EXPECT_EQ(moverScript, atWall->get_collider());
        // Asked again after get_collider, to show that reading one side does not change the answer
        // for the other.
        EXPECT_EQ(wallScript, atWall->get_otherCollider());
        // Like the collider, the rigid body is the one across from the receiver. The wall has none
        // of its own, so its get_otherRigidbody gives null.
        EXPECT_EQ(ScriptOf<TE::Rigidbody2D>(&ComponentOf<Rigidbody2D>(*mover.GetGameObject())), atWall->get_rigidbody());
        EXPECT_TRUE(atWall->get_otherRigidbody().IsNull());
        EXPECT_EQ(wallScript, atMover->get_collider());
        EXPECT_EQ(moverScript, atMover->get_otherCollider());
        EXPECT_TRUE(atMover->get_rigidbody().IsNull());
        // Without a rigid body the collider's transform stands in.
        EXPECT_EQ(ScriptOf<TE::Transform>(wall.GetGameObject()->FindTransform()), atMover->get_transform());
        EXPECT_EQ(ScriptOf<TE::GameObject>(mover.GetGameObject()), atWall->get_gameObject());
        EXPECT_TRUE(atWall->get_enabled());

        // The mover's velocity relative to the wall, seen from the wall.
        EXPECT_NEAR(-1.0f, atWall->get_relativeVelocity().x, 1e-5f);
        EXPECT_EQ(-atWall->get_relativeVelocity().x, atMover->get_relativeVelocity().x);
        Ref<Array<TE::ContactPoint2D>> wallContacts = atWall->get_contacts(), moverContacts = atMover->get_contacts();
        ASSERT_LT(0, wallContacts->GetLength());
        // Both sides describe the same contacts in the same order, which lets the loop compare
        // them index by index.
        ASSERT_EQ(wallContacts->GetLength(), moverContacts->GetLength());
        for (int32_t i = 0; i < wallContacts->GetLength(); ++i)
        {
            const TE::ContactPoint2D& a = (*wallContacts)[i];
            const TE::ContactPoint2D& b = (*moverContacts)[i];
            // Towards the receiver.
            EXPECT_NEAR(-1.0f, a.m_Normal.x, 1e-5f);
            EXPECT_NEAR(1.0f, b.m_Normal.x, 1e-5f);
            // Directions flip between the two views, while the point and the separation are the
            // same for both.
            EXPECT_EQ(-TE::ToNative(a.m_Normal), TE::ToNative(b.m_Normal));
            EXPECT_EQ(-TE::ToNative(a.m_RelativeVelocity), TE::ToNative(b.m_RelativeVelocity));
            EXPECT_EQ(TE::ToNative(a.m_Point), TE::ToNative(b.m_Point));
            EXPECT_EQ(a.m_Separation, b.m_Separation);
            // Contacts carry instance IDs, not objects. In the wall's view m_Collider is the mover
            // and m_OtherCollider the wall itself; in the mover's view the two are swapped.
            EXPECT_EQ(mover.GetInstanceID(), a.m_Collider);
            EXPECT_EQ(wall.GetInstanceID(), a.m_OtherCollider);
            EXPECT_EQ(a.m_Collider, b.m_OtherCollider);
            EXPECT_EQ(a.m_Rigidbody, b.m_OtherRigidbody);
            EXPECT_EQ(1, a.m_Enabled);
        }
    }

    TEST_F(Physics2DScriptTest, ARecordWithoutEntriesAndADeadRigidBody)
    {
        BoxCollider2D& box = AddBox2D(Vector3f(0, 0, 0), false);
        // Five units apart, the boxes do not touch. The record below is filled by hand and no step
        // is run.
        BoxCollider2D& other = AddBox2D(Vector3f(5, 0, 0), true);
        Rigidbody2D& body = ComponentOf<Rigidbody2D>(*other.GetGameObject());
        ContactPairRecord record;
        record.firstCollider = &box;
        record.secondCollider = &other;
        record.secondRigidbodyID = body.GetInstanceID();
        // The first collider receives, so the second one and its rigid body become the collision's
        // collider and rigidbody.
        record.receivingCollider = &box;
        Ref<TE::Collision2D> collision = Ref<TE::Collision2D>::FromObject(ToScriptObject(GetPhysics2DManager()->ConvertCollisionToScript(&record)));
        ASSERT_FALSE(collision.IsNull());
        // A record without contact entries gives an empty array and a zero velocity, so a script
        // can loop over the contacts without a null check.
        EXPECT_EQ(0, collision->get_contacts()->GetLength());
        EXPECT_EQ(Vector2f(0, 0), TE::ToNative(collision->get_relativeVelocity()));
        // The collision stores the body's ID. The getter looks the ID up when it is called, which
        // is why destroying the body below changes its answer.
        EXPECT_EQ(body.GetInstanceID(), collision->m_Rigidbody);

        // The rigid body goes: the collider's transform answers.
        DestroyObjectImmediate(&body);
        EXPECT_TRUE(collision->get_rigidbody().IsNull());
        // The body is gone but its game object and collider remain, so the transform can still be
        // found through the collider.
        EXPECT_EQ(ScriptOf<TE::Transform>(other.GetGameObject()->FindTransform()), collision->get_transform());
    }

    TEST_F(Physics2DScriptTest, ScriptRaycastsFillInTheirDefaults)
    {
        BoxCollider2D& hidden = AddBox2D(Vector3f(-2, 0, 0), false);
        // The hidden box stands between the origin and the seen one, so a ray that did not skip
        // its layer would hit it first.
        hidden.GetGameObject()->SetLayer(2);
        BoxCollider2D& seen = AddBox2D(Vector3f(2, 0, 0), false);
        const TE::Vector2 origin(-5, 0), right(1, 0);

        // Layer 2 is skipped by default.
        TE::RaycastHit2D hit = TE::Physics2D::Raycast(origin, right);
        EXPECT_EQ(ScriptOf<TE::Collider2D>(&seen), hit.get_collider());
        // The near face lies at 2 - 0.5 = 1.5, which is 6.5 from the origin at -5. With a unit
        // direction the fraction equals the distance and is not limited to 1.
        EXPECT_NEAR(6.5f, hit.get_fraction(), 1e-3f);
        EXPECT_EQ(Vector2f(-1, 0), TE::ToNative(hit.get_normal()));
        // A mask of -1 has every bit set, so layer 2 counts as well and the nearer box is hit.
        EXPECT_EQ(ScriptOf<TE::Collider2D>(&hidden), TE::Physics2D::Raycast(origin, right, 20.0f, -1).get_collider());
        // Pointing away from both boxes, the ray misses, and the empty hit has a null collider.
        EXPECT_TRUE(TE::Physics2D::Raycast(origin, TE::Vector2(-1, 0)).get_collider().IsNull());

        // The getters on a boxed hit.
        Ref<ScriptObject> boxed = AsObject(hit);
        ScriptObject* exception = nullptr;
        const ScriptMethodInfo* getter = ScriptLookup::FindMethod(TE::RaycastHit2D::StaticClass(), "get_collider", 0);
        ASSERT_NE(nullptr, getter);
        // A method of a value type works on the value inside the box, so the receiver passed here
        // is the address of the unboxed hit and not the box object.
        ScriptObject* answered = ScriptRuntime::InvokeMethod(getter, &Unbox<TE::RaycastHit2D>(boxed), nullptr, &exception);
        EXPECT_EQ(nullptr, exception);
        EXPECT_EQ(ScriptOf<TE::Collider2D>(&seen).GetObject(), answered);

        // Into an array: at most its length; elements past the count stay.
        TE::ContactFilter2D all;
        // The filter has no layer mask set, so the ray finds the box on layer 2 too.
        all.CheckConsistency();
        EXPECT_EQ(0, TE::Physics2D::Raycast(origin, right, all, Array<TE::RaycastHit2D>::New(0)));
        // Three places for two boxes: the last element is not written, and the 42 stored in it has
        // to survive the call.
        Ref<Array<TE::RaycastHit2D>> results = Array<TE::RaycastHit2D>::New(3);
        (*results)[2].m_Distance = 42.0f;
        EXPECT_EQ(2, TE::Physics2D::Raycast(origin, right, all, results, 20.0f));
        // The hits come nearest first: the hidden box's face is at -2.5, the seen one's at 1.5.
        EXPECT_EQ(ScriptOf<TE::Collider2D>(&hidden), (*results)[0].get_collider());
        EXPECT_EQ(ScriptOf<TE::Collider2D>(&seen), (*results)[1].get_collider());
        EXPECT_EQ(42.0f, (*results)[2].m_Distance);
        // A null array raises an exception, while the array of length 0 above simply answers 0.
        EXPECT_NE(nullptr, RaisedBy([&] { TE::Physics2D::Raycast(origin, right, all, Ref<Array<TE::RaycastHit2D>>()); }).klass);
    }

    TEST_F(Physics2DScriptTest, RayIntersectionsAndCircleOverlapsThroughScripts)
    {
        // The box lies in the plane z = 3, so its depth is 3.
        BoxCollider2D& box = AddBox2D(Vector3f(0, 0, 3), false);
        const TE::Ray down(TE::Vector3(0, 0, 10), TE::Vector3(0, 0, -1));
        Ref<Array<TE::RaycastHit2D>> hits = TE::Physics2D::GetRayIntersectionAll(down);
        ASSERT_EQ(1, hits->GetLength());
        EXPECT_EQ(ScriptOf<TE::Collider2D>(&box), (*hits)[0].get_collider());
        // The ray runs from z = 10 down to the plane at z = 3, a distance of 7.
        EXPECT_NEAR(7.0f, (*hits)[0].get_fraction(), 1e-4f);
        // This ray runs parallel to the box's plane and does not meet it. The result is an empty
        // array and not null.
        Ref<Array<TE::RaycastHit2D>> none = TE::Physics2D::GetRayIntersectionAll(TE::Ray(TE::Vector3(0, 0, 10), TE::Vector3(1, 0, 0)));
        ASSERT_FALSE(none.IsNull());
        EXPECT_EQ(0, none->GetLength());

        // Centred at x = 0.6 with radius 0.2, the circle reaches back to 0.4 and so overlaps the
        // box, whose edge is at 0.5.
        EXPECT_EQ(ScriptOf<TE::Collider2D>(&box), TE::Physics2D::OverlapCircle(TE::Vector2(0.6f, 0), 0.2f, -1));
        // The same circle with a depth range of 4 to 9 leaves out the box at depth 3.
        EXPECT_TRUE(TE::Physics2D::OverlapCircle(TE::Vector2(0.6f, 0), 0.2f, -1, 4.0f, 9.0f).IsNull());
        EXPECT_EQ(0, TE::Physics2D::GetRigidbodyList()->get_Count());
    }

    TEST_F(Physics2DScriptTest, FiltersRepairTheirRanges)
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const struct
        {
            float minDepth, maxDepth;
            // The first row is given in the wrong order and gets swapped. NaN and the infinities
            // become the lowest and highest finite float, so later comparisons work on ordinary
            // numbers.
            float expectedMin, expectedMax;
        } depths[] = { { 5, 1, 1, 5 }, { nan, nan, -3.4028235e38f, 3.4028235e38f }, { -INFINITY, INFINITY, -3.4028235e38f, 3.4028235e38f } };
        // Set before the filters are made, because the loop expects m_UseTriggers to be true in
        // each of them.
        settings->m_QueriesHitTriggers = true;
        for (const auto& row : depths)
        {
            const TE::ContactFilter2D filter = TE::ContactFilter2D::CreateLegacyFilter(0x30, row.minDepth, row.maxDepth);
            EXPECT_EQ(row.expectedMin, filter.m_MinDepth);
            EXPECT_EQ(row.expectedMax, filter.m_MaxDepth);
            EXPECT_TRUE(filter.m_UseTriggers && filter.m_UseLayerMask && filter.m_UseDepth);
            EXPECT_EQ(0x30, filter.m_LayerMask);
        }
        TE::ContactFilter2D angles;
        // Angles are clamped, not wrapped: 400 becomes 359.9999 and not 40, and -10 becomes 0. The
        // minimum is then above the maximum, so the two trade places.
        angles.m_MinNormalAngle = 400.0f;
        angles.m_MaxNormalAngle = -10.0f;
        angles.CheckConsistency();
        EXPECT_EQ(0.0f, angles.m_MinNormalAngle);
        EXPECT_EQ(359.9999f, angles.m_MaxNormalAngle);
        // Infinity is clamped to the upper limit, and a maximum of NaN is replaced by the same
        // limit, which leaves both ends at 359.9999.
        angles.m_MinNormalAngle = INFINITY;
        angles.m_MaxNormalAngle = nan;
        angles.CheckConsistency();
        EXPECT_EQ(359.9999f, angles.m_MinNormalAngle);
        EXPECT_EQ(359.9999f, angles.m_MaxNormalAngle);
    }
}
