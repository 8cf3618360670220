// 2D physics settings and material: the repairs, the stored layout and
// former names, the tuning record, what loading does to the world and the
// world's renewal after a scene unload.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include <box2d/b2_body.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DTuning.h"
#include "Runtime/Physics2D/Physics2DWorldState.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Player/SettingsTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Reset also rewrites the global tuning record, so tuning left by an earlier test does not leak
// into the next one. The world's gravity is not touched here.
class ScopedPhysics2DSettings : public ScopedGlobalManager<Physics2DSettings>
{
public:
    ScopedPhysics2DSettings() : ScopedGlobalManager(kPhysics2DSettingsSlot, &TypeRecords::Physics2DSettings) { (*this)->Reset(); }
};

// The caller owns the result and must pass it to DestroySingleObject.
template<class T>
T* ProduceReset(const TypeRecord& type)
{
    T* object = static_cast<T*>(Object::Produce(&type, 0, kMemBaseObject, kCreateObjectDefault));
    object->Reset();
    return object;
}

TEST(Physics2DSettings, RepairsClampAndGiveNonFiniteValuesTheirResetValues)
{
    const struct
    {
        // The contact offset has three rows because its upper bound is 1 while the other floats
        // share 1000000. The infinite m_TimeToSleep row expects 0.5, which shows that infinity
        // counts as not finite and is not clamped to the maximum.
        float Physics2DSettings::*field;
        float stored, repaired;
    } floats[] = {
        { &Physics2DSettings::m_DefaultContactOffset, 5.0f, 1.0f },
        { &Physics2DSettings::m_DefaultContactOffset, 0.0f, 0.0001f },
        { &Physics2DSettings::m_DefaultContactOffset, kNaN, 0.01f },
        { &Physics2DSettings::m_VelocityThreshold, -2.0f, 0.0001f },
        { &Physics2DSettings::m_MaxRotationSpeed, 2e6f, 1000000.0f },
        { &Physics2DSettings::m_TimeToSleep, std::numeric_limits<float>::infinity(), 0.5f },
        { &Physics2DSettings::m_BaumgarteScale, kNaN, 0.2f },
    };
    for (const auto& row : floats)
    {
        ScopedPhysics2DSettings settings;
        // Spells out (*settings).*row.field: the wrapper has to be dereferenced before a pointer
        // to member can be applied to the object.
        settings.operator*().*row.field = row.stored;
        settings->CheckConsistency();
        EXPECT_EQ(row.repaired, settings.operator*().*row.field) << row.stored;
    }

    // Each pair is the stored count and the expected one. Values below 1 rise to 1, while 12
    // stays, as there is no upper bound.
    const int32_t iterations[][2] = { { 0, 1 }, { -3, 1 }, { 1, 1 }, { 12, 12 } };
    for (const auto& row : iterations)
    {
        ScopedPhysics2DSettings settings;
        settings->m_VelocityIterations = row[0];
        settings->m_PositionIterations = row[0];
        settings->CheckConsistency();
        EXPECT_EQ(row[1], settings->m_VelocityIterations) << row[0];
        EXPECT_EQ(row[1], settings->m_PositionIterations) << row[0];
    }

    ScopedPhysics2DSettings gravity;
    // One bad component at a time, with the good one away from its default, so a repair that
    // replaced the whole vector would be caught.
    gravity->m_Gravity = Vector2f(kNaN, 3.0f);
    gravity->CheckConsistency();
    EXPECT_EQ(Vector2f(0.0f, 3.0f), gravity->m_Gravity);
    gravity->m_Gravity = Vector2f(2.0f, -std::numeric_limits<float>::infinity());
    gravity->CheckConsistency();
    EXPECT_EQ(Vector2f(2.0f, -9.81f), gravity->m_Gravity);
}

TEST(Physics2DSettings, TheLayerMatrixEndsWithExactlyThirtyTwoRows)
{
    // Covers an empty matrix, one that must be padded and one that must be cut.
    const struct
    {
        size_t stored;
    } rows[] = { { 0 }, { 5 }, { 40 } };
    for (const auto& row : rows)
    {
        ScopedPhysics2DSettings settings;
        settings->m_LayerCollisionMatrix.clear();
        for (size_t i = 0; i < row.stored; ++i)
            settings->m_LayerCollisionMatrix.push_back(uint32_t(i));
        settings->CheckConsistency();
        ASSERT_EQ(32u, settings->m_LayerCollisionMatrix.size()) << row.stored;
        // Stored rows hold their own index, so a shifted or overwritten row shows up. With 5
        // stored, rows 0 to 4 keep 0 to 4 and rows 5 to 31 become all ones; with 40 stored, the
        // last 8 are dropped.
        for (size_t i = 0; i < 32; ++i)
            EXPECT_EQ(i < row.stored ? uint32_t(i) : 0xFFFFFFFFu, settings->m_LayerCollisionMatrix[i]) << row.stored << " " << i;
    }
}

TEST(PhysicsMaterial2D, RepairsClampAndResetNonFiniteValues)
{
    // The first row leaves the range on both sides, the second has NaN in both floats and expects
    // the reset values 0.4 and 0, and the third is valid and must come through unchanged.
    const struct
    {
        float friction, bounciness, repairedFriction, repairedBounciness;
    } rows[] = { { -1.0f, 2e5f, 0.0f, 100000.0f }, { kNaN, kNaN, 0.4f, 0.0f }, { 0.7f, 0.5f, 0.7f, 0.5f } };
    for (const auto& row : rows)
    {
        PhysicsMaterial2D* material = ProduceReset<PhysicsMaterial2D>(TypeRecords::PhysicsMaterial2D);
        material->friction = row.friction;
        material->bounciness = row.bounciness;
        // The repair is reached through loading here, not by calling CheckConsistency directly.
        material->AwakeAfterLoad(kDidLoadFromDisk);
        EXPECT_EQ(row.repairedFriction, material->friction);
        EXPECT_EQ(row.repairedBounciness, material->bounciness);
        DestroySingleObject(material);
    }
}

TEST(Physics2DSettings, EveryKindReadsEveryFieldAndTheTreeKeepsTheStoredOrder)
{
    ScopedPhysics2DSettings source;
    // Every scalar below differs from its reset value, and targets are reset before reading, so a
    // field that a reader skips keeps its reset value and fails the comparison.
    source->m_Gravity = Vector2f(1.5f, -3.0f);
    source->m_DefaultMaterial.SetInstanceID(77);
    source->m_VelocityIterations = 5;
    source->m_PositionIterations = 6;
    source->m_VelocityThreshold = 2.0f;
    source->m_MaxLinearCorrection = 0.3f;
    source->m_MaxAngularCorrection = 9.0f;
    source->m_MaxTranslationSpeed = 50.0f;
    source->m_MaxRotationSpeed = 180.0f;
    source->m_BaumgarteScale = 0.25f;
    source->m_BaumgarteTimeOfImpactScale = 0.5f;
    source->m_TimeToSleep = 1.5f;
    source->m_LinearSleepTolerance = 0.02f;
    source->m_AngularSleepTolerance = 3.0f;
    source->m_DefaultContactOffset = 0.05f;
    source->m_QueriesHitTriggers = false;
    source->m_QueriesStartInColliders = false;
    source->m_ChangeStopsCallbacks = true;
    source->m_CallbacksOnDisable = false;
    source->m_LayerCollisionMatrix[3] = 0x5u;
    // Builds a new reset target for each call and lets it go when the body returns, so nothing
    // read in one kind of transfer can make the next one pass.
    const std::function<void(const std::function<void(Physics2DSettings&)>&)> fresh = [](const auto& body) {
        ScopedPhysics2DSettings target;
        body(*target);
    };
    ExpectEveryKindReads<Physics2DSettings>(*source, fresh, [](Physics2DSettings& read) {
        EXPECT_EQ(Vector2f(1.5f, -3.0f), read.m_Gravity);
        EXPECT_EQ(77, read.m_DefaultMaterial.GetInstanceID());
        EXPECT_EQ(5, read.m_VelocityIterations);
        EXPECT_EQ(6, read.m_PositionIterations);
        // Both arrays follow the stored order, with the contact offset last although the class
        // declares it before the Baumgarte scales. The index in a failure message therefore points
        // to the matching Transfer call.
        const float expected[] = { 2.0f, 0.3f, 9.0f, 50.0f, 180.0f, 0.25f, 0.5f, 1.5f, 0.02f, 3.0f, 0.05f };
        const float read_[] = { read.m_VelocityThreshold, read.m_MaxLinearCorrection, read.m_MaxAngularCorrection,
            read.m_MaxTranslationSpeed, read.m_MaxRotationSpeed, read.m_BaumgarteScale, read.m_BaumgarteTimeOfImpactScale,
            read.m_TimeToSleep, read.m_LinearSleepTolerance, read.m_AngularSleepTolerance, read.m_DefaultContactOffset };
        for (size_t i = 0; i < 11; ++i)
            EXPECT_EQ(expected[i], read_[i]) << i;
        EXPECT_FALSE(read.m_QueriesHitTriggers);
        EXPECT_FALSE(read.m_QueriesStartInColliders);
        EXPECT_TRUE(read.m_ChangeStopsCallbacks);
        EXPECT_FALSE(read.m_CallbacksOnDisable);
        ASSERT_EQ(32u, read.m_LayerCollisionMatrix.size());
        // Row 3 was changed and row 4 was not, so the pair shows that the value landed in the
        // right row.
        EXPECT_EQ(0x5u, read.m_LayerCollisionMatrix[3]);
        EXPECT_EQ(0xFFFFFFFFu, read.m_LayerCollisionMatrix[4]);
    });

    TypeTree tree;
    GenerateTypeTree(*source, tree, 0);
    const TypeTreeIterator root = tree.Root();
    EXPECT_EQ(3, root.GetNode().m_Version);
    // A plain list of names pins the order in which Transfer visits the fields, so moving a call
    // there fails here.
    const std::vector<std::string> order = { "m_Gravity", "m_DefaultMaterial", "m_VelocityIterations", "m_PositionIterations",
        "m_VelocityThreshold", "m_MaxLinearCorrection", "m_MaxAngularCorrection", "m_MaxTranslationSpeed", "m_MaxRotationSpeed",
        "m_BaumgarteScale", "m_BaumgarteTimeOfImpactScale", "m_TimeToSleep", "m_LinearSleepTolerance", "m_AngularSleepTolerance",
        "m_DefaultContactOffset", "m_QueriesHitTriggers", "m_QueriesStartInColliders", "m_ChangeStopsCallbacks",
        "m_CallbacksOnDisable", "m_LayerCollisionMatrix" };
    EXPECT_EQ(order, TypeTreeChildNames(root));
    EXPECT_EQ(uint32_t(kMetaVectorValue), FindTypeTreeChild(root, "m_Gravity").GetNode().m_MetaFlag & kMetaVectorValue);
    // The alignment after the bools is recorded as a flag on the field transferred just before it.
    EXPECT_NE(0u, FindTypeTreeChild(root, "m_CallbacksOnDisable").GetNode().m_MetaFlag & kMetaAlignBytes);
    const TypeTreeIterator matrix = FindTypeTreeChild(root, "m_LayerCollisionMatrix");
    EXPECT_STREQ("vector", matrix.Type());
    EXPECT_NE(0u, matrix.GetNode().m_MetaFlag & kMetaInternalField);
    // Steps from the vector to its array node, then past the array's first child to the element,
    // whose type is checked.
    EXPECT_STREQ("unsigned int", matrix.Children().Children().Next().Type());
    EXPECT_STREQ("PPtr<PhysicsMaterial2D>", FindTypeTreeChild(root, "m_DefaultMaterial").Type());
}

TEST(PhysicsMaterial2D, EveryKindReadsBothFloats)
{
    PhysicsMaterial2D* source = ProduceReset<PhysicsMaterial2D>(TypeRecords::PhysicsMaterial2D);
    source->SetName("Ice");
    source->friction = 0.05f;
    source->bounciness = 0.75f;
    // The target is destroyed after the body has made its checks, so the body must not keep a
    // reference to it.
    const std::function<void(const std::function<void(PhysicsMaterial2D&)>&)> fresh = [](const auto& body) {
        PhysicsMaterial2D* target = ProduceReset<PhysicsMaterial2D>(TypeRecords::PhysicsMaterial2D);
        body(*target);
        DestroySingleObject(target);
    };
    ExpectEveryKindReads<PhysicsMaterial2D>(*source, fresh, [](PhysicsMaterial2D& read) {
        EXPECT_STREQ("Ice", read.GetName());
        EXPECT_EQ(0.05f, read.friction);
        EXPECT_EQ(0.75f, read.bounciness);
    });
    TypeTree tree;
    GenerateTypeTree(*source, tree, 0);
    // The two floats are stored without the m_ prefix, after the inherited name. The extra
    // parentheses stop the macro from splitting its argument at the commas inside the braces.
    EXPECT_EQ((std::vector<std::string>{ "m_Name", "friction", "bounciness" }), TypeTreeChildNames(tree.Root()));
    DestroySingleObject(source);
}

// The settings' stored bytes with one field stored under another name.
TEST(Physics2DSettings, EachFormerNameLoadsIntoItsField)
{
    // Each row gives a former stored name and the field that must now receive its value.
    const struct
    {
        const char* former;
        const char* current;
    } rows[] = { { "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks" }, { "m_RaycastsHitTriggers", "m_QueriesHitTriggers" },
        { "m_RaycastsStartInColliders", "m_QueriesStartInColliders" }, { "m_MinPenetrationForPenalty", "m_DefaultContactOffset" } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.former);
        ScopedPhysics2DSettings source;
        // Every renamed value away from its reset value.
        source->m_ChangeStopsCallbacks = true;
        source->m_QueriesHitTriggers = false;
        source->m_QueriesStartInColliders = false;
        source->m_DefaultContactOffset = 0.5f;
        dynamic_array<uint8_t> written;
        // The bytes are written with the current layout and stay as they are; just the tree that
        // describes them is altered below.
        WriteObjectToBuffer(*source, written, 0);
        TypeTree tree;
        GenerateTypeTree(*source, tree, 0);
        const TypeTreeNode& node = FindTypeTreeChild(tree.Root(), row.current).GetNode();
        // The node's distance from the start of m_Nodes is its index, which gives write access to
        // a node that was found through a const reference. Renaming it makes the tree look like
        // older data.
        tree.m_Nodes[size_t(&node - tree.m_Nodes.data())].m_FieldNameOffset = tree.InternString(row.former);

        // The target starts from reset values, so a former name that is not recognised leaves its
        // field there: the contact offset would read 0.01 instead of 0.5.
        ScopedPhysics2DSettings read;
        SafeReadWith(tree, ToBytes(written), [&](SafeReader& reader) { read->SerializeSafeRead(reader); });
        EXPECT_TRUE(read->m_ChangeStopsCallbacks);
        EXPECT_FALSE(read->m_QueriesHitTriggers);
        EXPECT_FALSE(read->m_QueriesStartInColliders);
        EXPECT_EQ(0.5f, read->m_DefaultContactOffset);
    }
}

// The angles are chosen for easy results: 360 degrees is 2 pi, 90 is pi / 2 and 180 is pi. Speed
// and contact offset must arrive without conversion.
TEST(Physics2DSettings, ApplyToLibraryFillsTheTuningRecordInRadians)
{
    ScopedPhysics2DSettings settings;
    settings->m_MaxRotationSpeed = 360.0f;
    settings->m_MaxTranslationSpeed = 50.0f;
    settings->m_MaxAngularCorrection = 90.0f;
    settings->m_AngularSleepTolerance = 180.0f;
    settings->m_DefaultContactOffset = 0.02f;
    settings->ApplyToLibrary();
    const Physics2DTuning& tuning = GetPhysics2DTuning();
    EXPECT_EQ(6.2831855f, tuning.maxRotation);
    EXPECT_FLOAT_EQ(39.47842f, tuning.maxRotationSquared);
    EXPECT_EQ(50.0f, tuning.maxTranslation);
    // 50 squared, which checks that the square follows the field and is not left from the earlier
    // Reset.
    EXPECT_EQ(2500.0f, tuning.maxTranslationSquared);
    EXPECT_FLOAT_EQ(1.5707964f, tuning.maxAngularCorrection);
    EXPECT_FLOAT_EQ(3.1415927f, tuning.angularSleepTolerance);
    EXPECT_EQ(0.02f, tuning.contactOffset);
    // Reset applies the reset values again.
    settings->Reset();
    EXPECT_EQ(0.01f, GetPhysics2DTuning().contactOffset);
    EXPECT_EQ(100.0f, GetPhysics2DTuning().maxTranslation);
}

// A first load with reset values must stay silent; a second one with three changed floats must
// give a single warning.
TEST(Physics2DSettings, LoadingWarnsOnceAboutTuningTheLibraryKeepsBuiltIn)
{
    ScopedPhysics2DSettings settings;
    {
        // This capture ends with its block, so the message count at the end covers the second load
        // alone.
        LogCapture log;
        settings->AwakeAfterLoad(kDidLoadFromDisk);
        EXPECT_TRUE(log.GetMessages().empty());
    }
    settings->m_MaxTranslationSpeed = 20.0f;
    settings->m_TimeToSleep = 2.0f;
    // Changed as well, but this value does reach the library, so the expected message must leave
    // it out.
    settings->m_DefaultContactOffset = 0.05f;
    LogCapture log;
    settings->AwakeAfterLoad(kDidLoadFromDisk);
    // The names come in the order of the settings table, joined by a comma and a space.
    EXPECT_TRUE(log.ExpectMessage("Physics2DSettings: the 2D physics library keeps its built-in tuning; these settings have no effect: "
                                  "m_MaxTranslationSpeed, m_TimeToSleep.", kLogTypeWarning));
    EXPECT_EQ(1u, log.GetMessages().size());
}

// Bodies made directly in the process's world, destroyed on exit.
class WorldBodies
{
public:
    // Bodies are destroyed through whichever world is current at that moment, so the world must
    // not be replaced while this object holds any.
    ~WorldBodies()
    {
        for (b2Body* body : m_Bodies)
            GetPhysics2DWorld()->DestroyBody(body);
    }
    // The returned pointer is borrowed: the destructor destroys the body, and a test must not do
    // so itself.
    b2Body* Make(b2BodyType type, float gravityScale, bool awake)
    {
        b2BodyDef definition;
        definition.type = type;
        definition.gravityScale = gravityScale;
        definition.awake = awake;
        m_Bodies.push_back(GetPhysics2DWorld()->CreateBody(&definition));
        return m_Bodies.back();
    }

private:
    std::vector<b2Body*> m_Bodies;
};

TEST(Physics2DSettings, LoadingSetsGravityAndWakesOnlyBodiesGravityMoves)
{
    const struct
    {
        // Without gravity even the ordinary sleeper stays asleep; with a pull of -5 it must wake.
        Vector2f gravity;
        bool sleeperWakes;
    } rows[] = { { Vector2f(0.0f, 0.0f), false }, { Vector2f(0.0f, -5.0f), true } };
    for (const auto& row : rows)
    {
        WorldBodies bodies;
        // The three bodies differ in one condition each: the first meets all of them, the second
        // has a gravity scale of 0 and the third is kinematic. The last two must stay asleep in
        // both rows.
        b2Body* sleeper = bodies.Make(b2_dynamicBody, 1.0f, false);
        b2Body* floating = bodies.Make(b2_dynamicBody, 0.0f, false);
        b2Body* kinematic = bodies.Make(b2_kinematicBody, 1.0f, false);
        ScopedPhysics2DSettings settings;
        settings->m_Gravity = row.gravity;
        settings->AwakeAfterLoad(kDidLoadFromDisk);
        EXPECT_EQ(row.gravity.y, GetPhysics2DWorld()->GetGravity().y);
        EXPECT_EQ(row.sleeperWakes, sleeper->IsAwake()) << row.gravity.y;
        EXPECT_FALSE(floating->IsAwake());
        EXPECT_FALSE(kinematic->IsAwake());
    }
    // The world outlives the test, so a load with reset settings gives it back the default gravity
    // for the tests that follow.
    ScopedPhysics2DSettings reset;
    reset->AwakeAfterLoad(kDidLoadFromDisk);
}

TEST(Physics2DWorld, AnUnloadRenewsOnlyAWorldLeftWithABareGroundBody)
{
    ScopedPhysics2DSettings settings;
    // Set on the settings alone and never loaded into the existing world, so finding it in a world
    // later proves that this world was newly made from the settings.
    settings->m_Gravity = Vector2f(1.0f, -2.0f);
    enum Extra { kNothing, kSecondBody, kGroundFixture };
    // The case that renews the world comes last, after the two extras have been removed again; a
    // leftover body or fixture would keep the world from counting as empty.
    for (Extra extra : { kSecondBody, kGroundFixture, kNothing })
    {
        SCOPED_TRACE(int(extra));
        b2World* before = GetPhysics2DWorld();
        b2Body* other = nullptr;
        if (extra == kSecondBody)
        {
            b2BodyDef definition;
            other = before->CreateBody(&definition);
        }
        b2Fixture* fixture = nullptr;
        if (extra == kGroundFixture)
        {
            b2PolygonShape box;
            box.SetAsBox(1.0f, 1.0f);
            // The body count stays at 1 in this case, so counting bodies alone would not be enough
            // to tell that the world is in use.
            fixture = GetPhysics2DGroundBody()->CreateFixture(&box, 0.0f);
        }
        Physics2DWorldState::RecreateWorldIfEmpty();
        if (extra == kNothing)
        {
            // Renewal is judged by gravity and content, not by address, since a new world may be
            // allocated where the old one was.
            ASSERT_NE(nullptr, GetPhysics2DWorld());
            EXPECT_EQ(1, GetPhysics2DWorld()->GetBodyCount());
            EXPECT_EQ(1.0f, GetPhysics2DWorld()->GetGravity().x);
            EXPECT_EQ(-2.0f, GetPhysics2DWorld()->GetGravity().y);
            EXPECT_EQ(b2_staticBody, GetPhysics2DGroundBody()->GetType());
            EXPECT_FALSE(GetPhysics2DGroundBody()->IsAwake());
        }
        else
            EXPECT_EQ(before, GetPhysics2DWorld());
        // The world was kept in this case, so the earlier pointer is still the right one to
        // destroy the body through.
        if (other != nullptr)
            before->DestroyBody(other);
        if (fixture != nullptr)
            GetPhysics2DGroundBody()->DestroyFixture(fixture);
    }
    // Restores the default gravity and renews the bare world once more, so later tests do not
    // inherit (1, -2).
    settings->m_Gravity = Vector2f(0.0f, -9.81f);
    Physics2DWorldState::RecreateWorldIfEmpty();
}
}
