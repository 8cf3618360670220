// Rigidbody 2D: repairs and stored layout, body creation, the setters'
// refusals and wake rules, the mass rule, the freeze joints and rotation
// moves, root motion and deactivation.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include "Runtime/Objects/Animation/RootMotionData.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/BatchDelete/BatchDeleteTestSupport.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Physics2D/Physics2DTestSupport.h"
#include "Runtime/Player/SettingsTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
// NaN compares unequal to everything, itself included, so a check such as m_Mass == 1.0f fails if
// the NaN is left in place.
const float kNaN2D = std::numeric_limits<float>::quiet_NaN();

// Advances only the library's world, by 0.02 s per step with 8 velocity and 3 position iterations.
// The manager's FixedUpdate is not part of it, so a test that depends on work done there has to
// call it itself, as the rotation move test does.
void StepWorld(int steps = 1)
{
    for (int i = 0; i < steps; ++i)
        GetPhysics2DWorld()->Step(0.02f, 8, 3);
}

// Puts a fixture straight on the library body, without a collider, so nothing on the component
// side hears of it. Callers run ResetMassData afterwards to get the component's mass rule applied.
// The sizes are half extents: 1.0 and 0.5 make a box of 2 x 1. The body must already exist.
b2Fixture* AddBox(Rigidbody2D& body, float halfWidth, float halfHeight, float density, bool sensor = false)
{
    // The library clones the shape when it makes the fixture, so a shape on the stack is enough.
    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight);
    b2FixtureDef definition;
    definition.shape = &box;
    definition.density = density;
    definition.isSensor = sensor;
    return body.GetBody()->CreateFixture(&definition);
}

// Each row spoils one field, or two for the drags, runs CheckConsistency and looks at the result.
// Finite values out of range go to the nearest limit, while NaN goes to a value of its own: mass 0
// becomes 0.0001, but mass NaN becomes 1. Type 2 is the counterexample, a valid value that must
// survive. Enums do not all fall back to 0: sleeping mode 3 becomes 1.
TEST(Rigidbody2D, TheRepairFixesEnumsClampsAndNonFiniteValues)
{
    Rigidbody2D* body = ProduceForTest<Rigidbody2D>();
    const struct
    {
        const char* name;
        std::function<void(Rigidbody2D&)> store;
        std::function<bool(const Rigidbody2D&)> repaired;
    } rows[] = {
        { "type 3", [](Rigidbody2D& b) { b.m_BodyType = 3; }, [](const Rigidbody2D& b) { return b.m_BodyType == 0; } },
        { "type -1", [](Rigidbody2D& b) { b.m_BodyType = -1; }, [](const Rigidbody2D& b) { return b.m_BodyType == 0; } },
        { "type 2", [](Rigidbody2D& b) { b.m_BodyType = 2; }, [](const Rigidbody2D& b) { return b.m_BodyType == 2; } },
        { "interpolate 3", [](Rigidbody2D& b) { b.m_Interpolate = 3; }, [](const Rigidbody2D& b) { return b.m_Interpolate == 0; } },
        { "sleeping 3", [](Rigidbody2D& b) { b.m_SleepingMode = 3; }, [](const Rigidbody2D& b) { return b.m_SleepingMode == 1; } },
        { "detection 2", [](Rigidbody2D& b) { b.m_CollisionDetection = 2; }, [](const Rigidbody2D& b) { return b.m_CollisionDetection == 0; } },
        { "mass 0", [](Rigidbody2D& b) { b.m_Mass = 0.0f; }, [](const Rigidbody2D& b) { return b.m_Mass == 0.0001f; } },
        { "mass 5e6", [](Rigidbody2D& b) { b.m_Mass = 5e6f; }, [](const Rigidbody2D& b) { return b.m_Mass == 1000000.0f; } },
        { "mass NaN", [](Rigidbody2D& b) { b.m_Mass = kNaN2D; }, [](const Rigidbody2D& b) { return b.m_Mass == 1.0f; } },
        { "gravity -2e6", [](Rigidbody2D& b) { b.m_GravityScale = -2e6f; }, [](const Rigidbody2D& b) { return b.m_GravityScale == -1000000.0f; } },
        { "gravity NaN", [](Rigidbody2D& b) { b.m_GravityScale = kNaN2D; }, [](const Rigidbody2D& b) { return b.m_GravityScale == 1.0f; } },
        { "drags NaN", [](Rigidbody2D& b) { b.m_LinearDrag = kNaN2D; b.m_AngularDrag = kNaN2D; },
            [](const Rigidbody2D& b) { return b.m_LinearDrag == 0.0f && b.m_AngularDrag == 0.05f; } },
        { "drags", [](Rigidbody2D& b) { b.m_LinearDrag = -1.0f; b.m_AngularDrag = 3e6f; },
            [](const Rigidbody2D& b) { return b.m_LinearDrag == 0.0f && b.m_AngularDrag == 1000000.0f; } },
    };
    for (const auto& row : rows)
    {
        // Back to the defaults first, so that a value repaired in an earlier row cannot make a
        // later one pass or fail.
        body->Reset();
        row.store(*body);
        body->CheckConsistency();
        EXPECT_TRUE(row.repaired(*body)) << row.name;
    }
    DestroySingleObject(body);
}

// The numbers differ between the float fields, so two fields read in the wrong order show up. They
// are all exact in binary (2.5, 0.5, 0.25, -3), which lets the reading side compare with EXPECT_EQ
// instead of a tolerance.
void FillRigidbody(Rigidbody2D& body)
{
    body.m_BodyType = 1;
    body.m_Simulated = false;
    body.m_UseFullKinematicContacts = true;
    body.m_UseAutoMass = true;
    body.m_Mass = 2.5f;
    body.m_LinearDrag = 0.5f;
    body.m_AngularDrag = 0.25f;
    body.m_GravityScale = -3.0f;
    body.m_Material.SetInstanceID(44);
    body.m_Interpolate = 2;
    body.m_SleepingMode = 0;
    body.m_CollisionDetection = 1;
    body.m_Constraints = 7;
}

// Checks the stored form from two sides: every way of reading must bring back the values of
// FillRigidbody, and the generated type tree must have the expected version, field order and
// flags. A field added, renamed or moved in the transfer has to be matched here and in
// FillRigidbody.
TEST(Rigidbody2D, EveryKindReadsEveryFieldInTheStoredLayout)
{
    Rigidbody2D* source = ProduceForTest<Rigidbody2D>();
    source->Reset();
    FillRigidbody(*source);
    // Lends a newly reset body to the check and destroys it when the check returns, so no read
    // starts from values left by another and the check must not keep the reference.
    const std::function<void(const std::function<void(Rigidbody2D&)>&)> fresh = [](const auto& check) {
        Rigidbody2D* target = ProduceForTest<Rigidbody2D>();
        target->Reset();
        check(*target);
        DestroySingleObject(target);
    };
    ExpectEveryKindReads<Rigidbody2D>(*source, fresh, [](Rigidbody2D& read) {
        EXPECT_EQ(1, read.m_BodyType);
        EXPECT_FALSE(read.m_Simulated);
        EXPECT_TRUE(read.m_UseFullKinematicContacts);
        EXPECT_TRUE(read.m_UseAutoMass);
        EXPECT_EQ(2.5f, read.m_Mass);
        EXPECT_EQ(0.5f, read.m_LinearDrag);
        EXPECT_EQ(0.25f, read.m_AngularDrag);
        EXPECT_EQ(-3.0f, read.m_GravityScale);
        EXPECT_EQ(44, read.m_Material.GetInstanceID());
        EXPECT_EQ(2, read.m_Interpolate);
        EXPECT_EQ(0, read.m_SleepingMode);
        EXPECT_EQ(1, read.m_CollisionDetection);
        EXPECT_EQ(7, read.m_Constraints);
    });
    TypeTree tree;
    GenerateTypeTree(*source, tree, 0);
    const TypeTreeIterator root = tree.Root();
    EXPECT_EQ(4, root.GetNode().m_Version);
    // The names are compared as one ordered list, because the order of the fields is the layout of
    // the data: swapping two of them fails even though both are still there.
    EXPECT_EQ((std::vector<std::string>{ "m_GameObject", "m_BodyType", "m_Simulated", "m_UseFullKinematicContacts", "m_UseAutoMass",
                  "m_Mass", "m_LinearDrag", "m_AngularDrag", "m_GravityScale", "m_Material", "m_Interpolate", "m_SleepingMode",
                  "m_CollisionDetection", "m_Constraints" }),
        TypeTreeChildNames(root));
    // Masking with the same bit tests that bit alone and leaves the node's other flags free.
    EXPECT_EQ(0x800000u, FindTypeTreeChild(root, "m_BodyType").GetNode().m_MetaFlag & 0x800000u);
    EXPECT_EQ(0x400000u, FindTypeTreeChild(root, "m_Constraints").GetNode().m_MetaFlag & 0x400000u);
    // Three bools of one byte each stand before the four-byte m_Mass. The align flag on the last
    // of them pads the three bytes to four.
    EXPECT_NE(0u, FindTypeTreeChild(root, "m_UseAutoMass").GetNode().m_MetaFlag & kMetaAlignBytes);
    EXPECT_STREQ("PPtr<PhysicsMaterial2D>", FindTypeTreeChild(root, "m_Material").Type());
    DestroySingleObject(source);
}

// The stored record of a body at the version, with a trailing bool field
// when named.
TEST(Rigidbody2D, OlderRecordsUpgradeTheirFixedAngleAndKinematicFlags)
{
    // The stored record always has constraints 4 | 1 and type 2, so the expected columns show what
    // the upgrade changed. At version 1, a fixed angle of 0 takes bit 4 away and leaves 1, while a
    // record without the field keeps both bits. Before version 4 the type comes from the kinematic
    // flag, 1 or 0, and not from the stored 2. At version 4 the flag is ignored and the 2 stays.
    const struct
    {
        int16_t version;
        const char* field;
        uint8_t value;
        int32_t constraints, bodyType;
    } rows[] = {
        { 1, "m_FixedAngle", 1, 4 | 1, 0 },
        { 1, "m_FixedAngle", 0, 1, 0 },
        { 1, nullptr, 0, 4 | 1, 0 },
        { 3, "m_IsKinematic", 1, 4 | 1, 1 },
        { 3, "m_IsKinematic", 0, 4 | 1, 0 },
        { 4, "m_IsKinematic", 1, 4 | 1, 2 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.version << " " << (row.field != nullptr ? row.field : "-") << " " << int(row.value));
        Rigidbody2D* source = ProduceForTest<Rigidbody2D>();
        source->Reset();
        // No upgrade gives type 2, so a 2 after reading can only be the stored type, and a 0 or 1
        // shows that it was replaced.
        source->m_BodyType = 2;
        source->m_Constraints = 4 | 1;
        dynamic_array<uint8_t> written;
        WriteObjectToBuffer(*source, written, 0);
        TypeTree tree;
        GenerateTypeTree(*source, tree, 0);
        // Only the version on the root node is lowered. The bytes keep the current layout, and the
        // tree goes on describing them correctly.
        tree.m_Nodes[0].m_Version = row.version;
        if (row.field != nullptr)
        {
            // A copy of an existing bool node, renamed, describes the extra field. Node and byte
            // are both appended at the end, so they stay in step: the tree's last field reads the
            // buffer's last byte. The index has to be taken before the push, when the size is
            // still the new node's position.
            TypeTreeNode flag = FindTypeTreeChild(tree.Root(), "m_Simulated").GetNode();
            flag.m_FieldNameOffset = tree.InternString(row.field);
            flag.m_Index = int32_t(tree.m_Nodes.size());
            tree.m_Nodes.push_back(flag);
            written.push_back(row.value);
        }
        Rigidbody2D* read = ProduceForTest<Rigidbody2D>();
        read->Reset();
        // Cleared so that the expected bits must come from the record or its upgrade and not from
        // the target's own start value.
        read->m_Constraints = 0;
        SafeReadWith(tree, ToBytes(written), [&](SafeReader& reader) { read->SerializeSafeRead(reader); });
        EXPECT_EQ(row.constraints, read->m_Constraints);
        EXPECT_EQ(row.bodyType, read->m_BodyType);
        DestroySingleObject(source);
        DestroySingleObject(read);
    }
}

// The alias gives these tests a suite name of their own while they share the world, the manager
// and the AddBody helpers of the common fixture.
typedef Physics2DBodyTest Rigidbody2DBodies;

// Each row sets fields on the component before its body is made, then looks at the library body
// alone. A null configure keeps the defaults. The bodies of earlier rows stay in the world at the
// same place, which does no harm because the world is never stepped here.
TEST_F(Rigidbody2DBodies, CreationFillsTheBodyFromTheFields)
{
    const struct
    {
        const char* name;
        std::function<void(Rigidbody2D&)> configure;
        std::function<bool(const b2Body&)> check;
    } rows[] = {
        { "dynamic", nullptr, [](const b2Body& b) { return b.GetType() == b2_dynamicBody && b.IsAwake() && b.IsSleepingAllowed(); } },
        { "kinematic", [](Rigidbody2D& r) { r.m_BodyType = 1; }, [](const b2Body& b) { return b.GetType() == b2_kinematicBody; } },
        { "static", [](Rigidbody2D& r) { r.m_BodyType = 2; },
            [](const b2Body& b) { return b.GetType() == b2_staticBody && !b.IsAwake() && b.IsSleepingAllowed(); } },
        { "drags", [](Rigidbody2D& r) { r.m_LinearDrag = 0.5f; r.m_AngularDrag = 2.0f; r.m_GravityScale = -2.0f; },
            [](const b2Body& b) { return b.GetLinearDamping() == 0.5f && b.GetAngularDamping() == 2.0f && b.GetGravityScale() == -2.0f; } },
        // Loaded data is repaired before the library sees it (it aborts on a NaN).
        { "NaN drags", [](Rigidbody2D& r) { r.m_LinearDrag = kNaN2D; r.m_AngularDrag = kNaN2D; r.m_GravityScale = kNaN2D; },
            [](const b2Body& b) { return b.GetLinearDamping() == 0.0f && b.GetAngularDamping() == 0.05f && b.GetGravityScale() == 1.0f; } },
        { "bullet", [](Rigidbody2D& r) { r.m_CollisionDetection = 1; }, [](const b2Body& b) { return b.IsBullet(); } },
        { "fixed rotation", [](Rigidbody2D& r) { r.m_Constraints = 4; }, [](const b2Body& b) { return b.IsFixedRotation(); } },
        { "not simulated", [](Rigidbody2D& r) { r.m_Simulated = false; }, [](const b2Body& b) { return !b.IsEnabled(); } },
        { "never sleeps", [](Rigidbody2D& r) { r.m_SleepingMode = 0; }, [](const b2Body& b) { return !b.IsSleepingAllowed() && b.IsAwake(); } },
        { "starts awake", [](Rigidbody2D& r) { r.m_SleepingMode = 1; }, [](const b2Body& b) { return b.IsSleepingAllowed() && b.IsAwake(); } },
        { "starts asleep", [](Rigidbody2D& r) { r.m_SleepingMode = 2; }, [](const b2Body& b) { return b.IsSleepingAllowed() && !b.IsAwake(); } },
    };
    for (const auto& row : rows)
    {
        // The z of 3 has no counterpart in the 2D body; only x and y are carried over, and
        // exactly.
        Rigidbody2D& body = AddBody(row.configure, Vector3f(1.0f, 2.0f, 3.0f));
        ASSERT_NE(nullptr, body.GetBody()) << row.name;
        EXPECT_TRUE(row.check(*body.GetBody())) << row.name;
        // The user data must point back to the component: the contact filter casts it to a
        // Rigidbody2D to read m_UseFullKinematicContacts.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(&body), body.GetBody()->GetUserData().pointer);
        EXPECT_EQ(1.0f, body.GetBody()->GetPosition().x) << row.name;
        EXPECT_EQ(2.0f, body.GetBody()->GetPosition().y) << row.name;
    }
}

TEST_F(Rigidbody2DBodies, CreationTakesTheAngleWithWPositiveAndTheOriginWhenThePoseCannotBeUsed)
{
    // A turn of 90 degrees written with w < 0.
    Rigidbody2D& turned = AddBody(nullptr, Vector3f(0.0f, 0.0f, 0.0f), -RotationAboutZ(1.5707964f));
    // q and -q are the same rotation, but 2 * atan2(z, w) on the negated one gives 2 * -135 = -270
    // degrees. Making w positive first gives the expected 90.
    EXPECT_NEAR(1.5707964f, turned.GetBody()->GetAngle(), 1e-6f);

    // One bad coordinate discards the whole position: the y of 4 is finite, yet the body starts at
    // 0 on both axes.
    Rigidbody2D& notFinite = AddBody(nullptr, Vector3f(kNaN2D, 4.0f, 0.0f));
    EXPECT_EQ(0.0f, notFinite.GetBody()->GetPosition().x);
    EXPECT_EQ(0.0f, notFinite.GetBody()->GetPosition().y);

    GameObject& inactive = AddGameObject(Vector3f(5.0f, 6.0f, 0.0f), RotationAboutZ(1.0f));
    inactive.SetActive(false);
    Rigidbody2D* body = ProduceForTest<Rigidbody2D>();
    body->Reset();
    inactive.AddComponentInternal(body);
    // Adding the component to an inactive game object makes no body, so the explicit CreateBody
    // below is what makes one. That body ignores the pose (5, 6) and the turn of 1 radian and
    // starts at the origin.
    ASSERT_EQ(nullptr, body->GetBody());
    body->CreateBody();
    ASSERT_NE(nullptr, body->GetBody());
    EXPECT_EQ(0.0f, body->GetBody()->GetPosition().x);
    EXPECT_EQ(0.0f, body->GetBody()->GetAngle());
}

// Destroyed objects are deleted later on the deletion thread, while the
// world and the manager belong to the main thread: the body and its list
// entry must be gone before the object is handed over. A body on an inactive
// game object, which no deactivation releases, shows it; the records are
// held back so that nothing is deleted until the checks are done.
TEST_F(Rigidbody2DBodies, ADestroyedBodyLeavesTheWorldAndTheListsBeforeItIsDeleted)
{
    GameObject& inactive = AddGameObject(Vector3f(1.0f, 2.0f, 0.0f));
    inactive.SetActive(false);
    Rigidbody2D* body = ProduceForTest<Rigidbody2D>();
    body->Reset();
    inactive.AddComponentInternal(body);
    // Called directly, since adding a component to an inactive game object creates no body.
    body->CreateBody();
    const b2World& world = *GetPhysics2DWorld();
    // Taken after the creation and compared as a difference, so other bodies in the world do not
    // matter.
    const int32 bodies = world.GetBodyCount();
    // Without an entry to begin with, the empty list checked at the end would prove nothing.
    ASSERT_FALSE(Manager().GetDepthList(0).empty());

    // Must exist before the destruction, so that it receives the record in place of the deletion
    // thread.
    RecordedBatchDeleteStream deletion;
    DestroyObjectImmediate(&inactive);
    ASSERT_EQ(1u, deletion.TakeRecords().size());
    EXPECT_EQ(bodies - 1, world.GetBodyCount());
    EXPECT_TRUE(Manager().GetDepthList(0).empty());
}

// A refusal has to leave both sides alone: the component's fields and the library body are checked
// after each kind of request.
TEST_F(Rigidbody2DBodies, RefusedRequestsWarnWithoutChangingAnything)
{
    Rigidbody2D& fixed = AddBody([](Rigidbody2D& r) { r.m_BodyType = 2; });
    Rigidbody2D& automatic = AddBody([](Rigidbody2D& r) { r.m_UseAutoMass = true; });
    // Without fixtures the mass rule falls back to 1 for auto mass, so the refused 5 would be
    // noticed.
    const float autoMass = automatic.m_Mass;
    // Opened after the bodies are made, so it holds only what the three requests log.
    LogCapture log;
    fixed.SetVelocity(Vector2f(1.0f, 0.0f));
    fixed.MoveRotation(45.0f);
    automatic.SetMass(5.0f);
    EXPECT_TRUE(log.ExpectMessage("Cannot use 'velocity' on a static body.", kLogTypeWarning));
    EXPECT_TRUE(log.ExpectMessage("Cannot use 'MoveRotation' on a static body.", kLogTypeWarning));
    EXPECT_TRUE(log.ExpectMessage("Mass cannot be set on the rigid-body when it is using auto-mass.", kLogTypeWarning));
    EXPECT_EQ(0.0f, fixed.GetBody()->GetLinearVelocity().x);
    EXPECT_EQ(0.0f, fixed.GetBody()->GetAngle());
    // A refused move must not leave a restore pending, or a later fixed update would act on a move
    // that never happened.
    EXPECT_FALSE(fixed.m_PendingAngularRestore);
    EXPECT_EQ(autoMass, automatic.m_Mass);
    EXPECT_EQ(autoMass, automatic.GetBody()->GetMass());
}

// The rows go through the cases in turn: 1.0000005 is too close to the current 1 to be passed on,
// 0 reaches the body but does not wake it, 2 changes it and wakes it, and -3e6 is clamped to
// -1000000 before it does the same.
TEST_F(Rigidbody2DBodies, GravityScaleWritesWakeOnlyWhenTheyChangeTheBodyAndAreNotZero)
{
    const struct
    {
        float written;
        float bodyScale;
        bool awake;
    } rows[] = { { 1.0000005f, 1.0f, false }, { 0.0f, 0.0f, false }, { 2.0f, 2.0f, true }, { -3e6f, -1000000.0f, true } };
    for (const auto& row : rows)
    {
        // A new body that starts asleep for every row, so being awake afterwards can only come
        // from the write.
        Rigidbody2D& body = AddBody([](Rigidbody2D& r) { r.m_SleepingMode = 2; });
        ASSERT_FALSE(body.GetBody()->IsAwake());
        body.SetGravityScale(row.written);
        EXPECT_EQ(row.bodyScale, body.GetBody()->GetGravityScale()) << row.written;
        EXPECT_EQ(row.awake, body.GetBody()->IsAwake()) << row.written;
    }
}

TEST_F(Rigidbody2DBodies, ATypeMadeStaticKeepsNoVelocityAndDynamicAgainHasOurMass)
{
    Rigidbody2D& body = AddBody([](Rigidbody2D& r) { r.m_Mass = 3.0f; });
    body.SetVelocity(Vector2f(2.0f, 1.0f));
    body.GetBody()->SetAngularVelocity(1.0f);
    body.SetBodyType(kRigidbodyStatic2D, false);
    EXPECT_EQ(b2_staticBody, body.GetBody()->GetType());
    EXPECT_EQ(0.0f, body.GetBody()->GetLinearVelocity().x);
    EXPECT_EQ(0.0f, body.GetBody()->GetAngularVelocity());
    // The component's own getter must agree with the library body and not report the velocity from
    // before the change.
    EXPECT_EQ(0.0f, body.GetVelocity().x);
    // The wake rule leaves a static body asleep.
    WakeBody2D(*body.GetBody());
    EXPECT_FALSE(body.GetBody()->IsAwake());
    body.SetBodyType(kRigidbodyDynamic2D, false);
    // The library resets the mass data itself when the type changes, so the 3 shows that the mass
    // rule ran again afterwards. The inertia is 1 because the rule uses that value when no fixture
    // adds any, whatever the mass.
    EXPECT_EQ(3.0f, body.GetBody()->GetMass());
    EXPECT_EQ(1.0f, body.GetBody()->GetInertia());
}

// Goes through the branches of ApplyMassData in turn: no fixtures, sensors only, auto mass with
// and without density, a set mass over a real shape, and fixed rotation.
TEST_F(Rigidbody2DBodies, TheMassRuleAppliesTheComponentsMassOverTheFixtures)
{
    // Fixtureless: our mass, inertia 1, and gravity moves it.
    Rigidbody2D& bare = AddBody([](Rigidbody2D& r) { r.m_Mass = 3.0f; });
    EXPECT_EQ(3.0f, bare.GetBody()->GetMass());
    EXPECT_EQ(1.0f, bare.GetBody()->GetInertia());
    StepWorld();
    EXPECT_LT(bare.GetBody()->GetPosition().y, 0.0f);

    // Sensors weigh nothing: auto mass finds 1, a set mass stays.
    Rigidbody2D& sensors = AddBody([](Rigidbody2D& r) { r.m_UseAutoMass = true; });
    AddBox(sensors, 1.0f, 0.5f, 1.0f, true);
    // The rule skips the sensor despite its density of 1, so the summed mass stays 0 and is
    // replaced by 1.
    sensors.ResetMassData();
    EXPECT_EQ(1.0f, sensors.m_Mass);
    EXPECT_EQ(1.0f, sensors.GetBody()->GetInertia());
    // SetMass refuses while auto mass is on, so the flag has to go first.
    sensors.m_UseAutoMass = false;
    sensors.SetMass(4.0f);
    EXPECT_EQ(4.0f, sensors.GetBody()->GetMass());
    EXPECT_EQ(1.0f, sensors.GetBody()->GetInertia());

    // Auto mass: a 2 x 1 box of density 1 weighs 2; density 0 counts nothing.
    const struct
    {
        float density, mass;
    } boxes[] = { { 1.0f, 2.0f }, { 0.0f, 1.0f } };
    for (const auto& row : boxes)
    {
        Rigidbody2D& automatic = AddBody([](Rigidbody2D& r) { r.m_UseAutoMass = true; });
        AddBox(automatic, 1.0f, 0.5f, row.density);
        automatic.ResetMassData();
        EXPECT_FLOAT_EQ(row.mass, automatic.m_Mass) << row.density;
        EXPECT_FLOAT_EQ(row.mass, automatic.GetBody()->GetMass()) << row.density;
    }

    // A set mass scales the box's inertia about its centre: 5/2 of (4 + 1) / 12 x 2.
    Rigidbody2D& heavy = AddBody([](Rigidbody2D& r) { r.m_Mass = 5.0f; });
    AddBox(heavy, 1.0f, 0.5f, 1.0f);
    heavy.ResetMassData();
    EXPECT_EQ(5.0f, heavy.GetBody()->GetMass());
    // The box is centred on the body, so nothing is taken off for an offset: 2 x 5 / 12 = 0.8333
    // for the shape, times 5 / 2 gives 2.0833.
    EXPECT_NEAR(5.0f * 5.0f / 12.0f, heavy.GetBody()->GetInertia(), 1e-5f);

    // Freeze rotation: no inertia; lifting the freeze brings ours back
    // after the library's own reset.
    heavy.m_Constraints = kFreezeRotation2D;
    // Writing m_Constraints alone does not reach the body; UpdateConstraints carries it over. The
    // mass must stay 5 while the inertia goes to 0.
    heavy.UpdateConstraints(0);
    EXPECT_EQ(0.0f, heavy.GetBody()->GetInertia());
    EXPECT_EQ(5.0f, heavy.GetBody()->GetMass());
    heavy.m_Constraints = 0;
    heavy.UpdateConstraints(0);
    EXPECT_EQ(5.0f, heavy.GetBody()->GetMass());
    EXPECT_NEAR(5.0f * 5.0f / 12.0f, heavy.GetBody()->GetInertia(), 1e-5f);
}

// An extreme case for float precision. The box weighs 0.000004, and about the origin its inertia
// is near 1, almost all of it from the offset of 500; subtracting the offset leaves only rounding.
// The rule's minimum, scaled by 1000000 / 0.000004, gives at least about 29800. It is added to a
// shift of 2.5e11, where neighbouring floats lie 16384 apart, so it is not rounded away.
TEST_F(Rigidbody2DBodies, AnOffCentreMassStaysPositiveAboutItsCentre)
{
    Rigidbody2D& body = AddBody([](Rigidbody2D& r) { r.m_Mass = 1000000.0f; });
    b2PolygonShape box;
    box.SetAsBox(0.001f, 0.001f, b2Vec2(500.0f, 0.0f), 0.0f);
    // Made without density: the library's own reset would cancel the
    // inertia to nothing and assert.
    body.GetBody()->CreateFixture(&box, 0.0f)->SetDensity(1.0f);
    // SetDensity does not touch the body's mass, so the new density counts only from this call on.
    body.ResetMassData();
    EXPECT_EQ(1000000.0f, body.GetBody()->GetMass());
    EXPECT_GT(body.GetBody()->GetInertia(), 0.0f);
}

// Each frozen axis has a joint of its own, so the joint count follows the bits. The last row asks
// for both axes on a static body and expects no joint at all.
TEST_F(Rigidbody2DBodies, FreezeJointsHoldTheFrozenAxes)
{
    const struct
    {
        int32_t constraints, bodyType;
        int joints;
        bool xMoves, yMoves;
    } rows[] = { { kFreezePositionX2D, 0, 1, false, true }, { kFreezePositionX2D | kFreezePositionY2D, 0, 2, false, false },
        { kFreezePositionY2D, 0, 1, true, false }, { kFreezePositionX2D | kFreezePositionY2D, 2, 0, false, false } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.constraints);
        Rigidbody2D& body = AddBody([&](Rigidbody2D& r) { r.m_Constraints = row.constraints; r.m_BodyType = row.bodyType; },
            Vector3f(1.0f, 1.0f, 0.0f));
        EXPECT_EQ(row.joints, int(body.m_FreezeJointX != nullptr) + int(body.m_FreezeJointY != nullptr));
        // Static bodies stop here, since they refuse a velocity and have nothing to move.
        if (row.bodyType != 0)
            continue;
        // Five steps make 0.1 s: at speed 3 a free x travels about 0.3, far beyond the limit of
        // 0.01, and at 2 radians per second the turn is about 0.2, above the 0.05 asked for.
        body.SetVelocity(Vector2f(3.0f, 3.0f));
        body.GetBody()->SetAngularVelocity(2.0f);
        StepWorld(5);
        EXPECT_EQ(row.xMoves, std::fabs(body.GetBody()->GetPosition().x - 1.0f) > 0.01f);
        EXPECT_EQ(row.yMoves, std::fabs(body.GetBody()->GetPosition().y - 1.0f) > 0.01f);
        // Rotation stays free.
        EXPECT_GT(std::fabs(body.GetBody()->GetAngle()), 0.05f);
    }
}

TEST_F(Rigidbody2DBodies, MoveRotationTurnsTheShortWayInOneStepThenRestores)
{
    Rigidbody2D& body = AddBody([](Rigidbody2D& r) { r.m_GravityScale = 0.0f; r.m_AngularDrag = 0.5f; });
    // A velocity that differs from the one the move needs, so that the restore has something to
    // bring back.
    body.GetBody()->SetAngularVelocity(0.25f);
    body.MoveRotation(350.0f);
    // With its drag of 0.5 left on, the step would multiply the turning speed by 1 / (1 + 0.02 x
    // 0.5), about 0.99, and stop some 0.1 degrees short. That is why the drag is set aside until
    // the restore.
    EXPECT_EQ(0.0f, body.GetBody()->GetAngularDamping());
    StepWorld();
    // From 0 to 350 degrees the short way is -10, about -0.1745 radians; the body's angle goes
    // below zero and is not wrapped.
    EXPECT_NEAR(-10.0f * 0.017453292f, body.GetBody()->GetAngle(), 1e-5f);
    // The restore happens in the fixed update after the step, not in the step itself.
    Manager().FixedUpdate();
    EXPECT_FALSE(body.m_PendingAngularRestore);
    EXPECT_EQ(0.25f, body.GetBody()->GetAngularVelocity());
    EXPECT_EQ(0.5f, body.GetBody()->GetAngularDamping());
}

TEST_F(Rigidbody2DBodies, RootMotionMovesKinematicBodiesAndSteersDynamicOnes)
{
    Rigidbody2D& kinematic = AddBody([](Rigidbody2D& r) { r.m_BodyType = 1; }, Vector3f(1.0f, 1.0f, 0.0f));
    RootMotionData motion;
    motion.deltaPosition = Vector3f(0.5f, -0.25f, 9.0f);
    motion.targetRotation = RotationAboutZ(0.5f);
    kinematic.AnimatorMove(motion);
    // The body marks the record as handled; the second call below relies on it.
    EXPECT_TRUE(motion.didApply);
    EXPECT_EQ(1.5f, kinematic.GetBody()->GetPosition().x);
    EXPECT_EQ(0.75f, kinematic.GetBody()->GetPosition().y);
    EXPECT_NEAR(0.5f, kinematic.GetBody()->GetAngle(), 1e-6f);

    // A handled record is left alone.
    kinematic.AnimatorMove(motion);
    // Applied twice, the motion would have brought x to 2.0.
    EXPECT_EQ(1.5f, kinematic.GetBody()->GetPosition().x);

    // Dynamic, weight 1: x from root motion (over a frame of 0.02 s), y
    // keeps the body's own velocity.
    ScopedGlobalManager<TimeManager> time(kTimeManagerSlot, &TypeRecords::TimeManager);
    // Dynamic bodies turn the movement into a velocity, so this part needs a time manager with a
    // known frame length: 0.1 / 0.02 = 5 for x.
    time->Reset();
    time->ResetTime(true);
    Rigidbody2D& dynamic = AddBody([](Rigidbody2D& r) { r.m_GravityScale = 0.0f; });
    dynamic.SetVelocity(Vector2f(0.0f, -2.0f));
    RootMotionData steer;
    steer.deltaPosition = Vector3f(0.1f, 0.3f, 0.0f);
    steer.targetRotation = RotationAboutZ(0.2f);
    // At weight 1 the y of the root motion, which would give 0.3 / 0.02 = 15, has no part in the
    // result, and the -2 stays.
    steer.gravityWeight = 1.0f;
    dynamic.AnimatorMove(steer);
    EXPECT_TRUE(steer.didApply);
    EXPECT_FLOAT_EQ(5.0f, dynamic.GetBody()->GetLinearVelocity().x);
    EXPECT_EQ(-2.0f, dynamic.GetBody()->GetLinearVelocity().y);
    // The turn goes through the same pending restore as MoveRotation: a positive turning speed
    // towards 0.2 for now, to be undone later.
    EXPECT_TRUE(dynamic.m_PendingAngularRestore);
    EXPECT_GT(dynamic.GetBody()->GetAngularVelocity(), 0.0f);
}

// The chain is top, then middle without a rigid body, then bottom with its own. The second
// argument names a rigid body to pass over, which is how the search goes on from bottom's own body
// to the one above it.
TEST_F(Rigidbody2DBodies, CollidersFindTheNearestActiveRigidBodyUpTheHierarchy)
{
    Rigidbody2D& top = AddBody();
    GameObject& middle = AddGameObject(Vector3f(0.0f, 0.0f, 0.0f), Quaternionf(), top.GetGameObject());
    Rigidbody2D& own = AddBody(nullptr, Vector3f(0.0f, 0.0f, 0.0f), Quaternionf(), &middle);
    GameObject& bottom = *own.GetGameObject();
    EXPECT_EQ(&own, FindAttachedRigidbody2D(bottom, nullptr));
    EXPECT_EQ(&top, FindAttachedRigidbody2D(bottom, &own));
    EXPECT_EQ(&top, FindAttachedRigidbody2D(middle, nullptr));
    EXPECT_EQ(nullptr, FindAttachedRigidbody2D(middle, &top));
    EXPECT_FALSE(IsRigidbody2DSleeping(own));
    // Put to sleep first, so that the last check sees the answer change from true to false once
    // the game object is inactive.
    own.SetSleeping(true);
    EXPECT_TRUE(IsRigidbody2DSleeping(own));
    // An inactive game object's own rigid body does not count.
    bottom.SetActive(false);
    EXPECT_EQ(&top, FindAttachedRigidbody2D(bottom, nullptr));
    EXPECT_FALSE(IsRigidbody2DSleeping(own));
}

// The body is given a freeze joint and interpolation so that deactivation has every kind of link
// to undo.
TEST_F(Rigidbody2DBodies, DeactivationRemovesTheBodyItsJointsAndItsLinks)
{
    Rigidbody2D& body = AddBody([](Rigidbody2D& r) { r.m_Constraints = kFreezePositionX2D; r.m_Interpolate = 1; });
    // The interpolation link is asserted after a fixed update and before the deactivation;
    // otherwise its absence later would prove nothing.
    Manager().FixedUpdate();
    ASSERT_TRUE(body.m_InterpolationNode.IsInList());
    const int32_t bodies = GetPhysics2DWorld()->GetBodyCount();
    body.GetGameObject()->SetActive(false);
    EXPECT_EQ(nullptr, body.GetBody());
    EXPECT_EQ(nullptr, body.m_FreezeJointX);
    EXPECT_EQ(0, GetPhysics2DWorld()->GetJointCount());
    EXPECT_EQ(bodies - 1, GetPhysics2DWorld()->GetBodyCount());
    EXPECT_FALSE(body.m_DepthNode.IsInList());
    EXPECT_FALSE(body.m_InterpolationNode.IsInList());
    // Reactivation makes a new library body, so a pointer from GetBody must not be kept across the
    // two calls.
    body.GetGameObject()->SetActive(true);
    EXPECT_NE(nullptr, body.GetBody());
    EXPECT_TRUE(body.m_DepthNode.IsInList());
}
}
