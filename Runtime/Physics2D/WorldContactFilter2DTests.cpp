// The contact filter's rules, asked directly: the library drops pairs
// without a dynamic body before its filter, so those rules are reached by
// calls rather than by a step.
#include <gtest/gtest.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DTestSupport.h"
#include "Runtime/Physics2D/WorldContactFilter2D.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Builds box colliders on bodies of a chosen type and layer and puts pairs of them to the filter
// without stepping the world. The filter reads the layer matrix from the global settings, so each
// test installs a reset Physics2DSettings before it asks.
class WorldContactFilter2DRules : public Physics2DBodyTest
{
protected:
    // A box on a body of the type, or on the ground body for -1.
    BoxCollider2D& AddCollider(int32_t type, bool fullKinematic = false, uint32_t layer = 0)
    {
        GameObject* gameObject = nullptr;
        // Without a rigid body the collider hangs on the ground body, and fullKinematic has no
        // effect.
        if (type < 0)
            gameObject = &AddGameObject(Vector3f(0.0f, 0.0f, 0.0f));
        else
            gameObject = AddBody([&](Rigidbody2D& r) { r.m_BodyType = type; r.m_UseFullKinematicContacts = fullKinematic; }).GetGameObject();
        gameObject->SetLayer(layer);
        return *static_cast<BoxCollider2D*>(AddComponent(*gameObject, &TypeRecords::BoxCollider2D, nullptr, nullptr));
    }
    // The filter keeps no state, so a new one for each question is enough. Both colliders need at
    // least one fixture. It is looked up at each call, so changes made to a collider in between
    // are seen.
    static bool Filter(const BoxCollider2D& a, const BoxCollider2D& b)
    {
        WorldContactFilter2D filter;
        return filter.ShouldCollide(a.GetFixtures()[0], b.GetFixtures()[0]);
    }
};

// Pairs with a dynamic body collide; others need a trigger or a kinematic body with full contacts.
// The flag on a static body does not count, as the row "static full and kinematic" shows.
TEST_F(WorldContactFilter2DRules, PairsByStateBodyTypeAndTrigger)
{
    ScopedGlobalManager<Physics2DSettings> settings(kPhysics2DSettingsSlot, &TypeRecords::Physics2DSettings);
    settings->Reset();
    const int32_t kGround = -1;
    const struct
    {
        const char* name;
        int32_t typeA;
        bool fullA;
        bool triggerA;
        int32_t typeB;
        bool fullB;
        bool triggerB;
        bool collide;
    } rows[] = {
        { "dynamic pair", kRigidbodyDynamic2D, false, false, kRigidbodyDynamic2D, false, false, true },
        { "dynamic and ground", kRigidbodyDynamic2D, false, false, kGround, false, false, true },
        { "kinematic pair", kRigidbodyKinematic2D, false, false, kRigidbodyKinematic2D, false, false, false },
        { "kinematic pair, full on A", kRigidbodyKinematic2D, true, false, kRigidbodyKinematic2D, false, false, true },
        { "kinematic pair, full on B", kRigidbodyKinematic2D, false, false, kRigidbodyKinematic2D, false, true, true },
        { "kinematic and static", kRigidbodyKinematic2D, false, false, kRigidbodyStatic2D, false, false, false },
        { "kinematic full and static", kRigidbodyKinematic2D, true, false, kRigidbodyStatic2D, false, false, true },
        { "static full and kinematic", kRigidbodyStatic2D, true, false, kRigidbodyKinematic2D, false, false, false },
        { "kinematic trigger and static", kRigidbodyKinematic2D, false, true, kRigidbodyStatic2D, false, false, true },
        { "kinematic and ground trigger", kRigidbodyKinematic2D, false, false, kGround, false, true, true },
    };
    for (const auto& row : rows)
    {
        BoxCollider2D& a = AddCollider(row.typeA, row.fullA);
        BoxCollider2D& b = AddCollider(row.typeB, row.fullB);
        a.SetIsTrigger(row.triggerA);
        b.SetIsTrigger(row.triggerB);
        EXPECT_EQ(row.collide, Filter(a, b)) << row.name;
        // Asked in both orders, because the library may pass the fixtures either way round.
        EXPECT_EQ(row.collide, Filter(b, a)) << row.name;
    }

    BoxCollider2D& a = AddCollider(kRigidbodyDynamic2D);
    BoxCollider2D& b = AddCollider(kRigidbodyDynamic2D);
    // A disabled collider touches nothing, even with fixtures left.
    a.Behaviour::SetEnabled(false);
    // The base class call bypasses the collider's own SetEnabled, so the fixtures stay and the
    // refusal must come from the filter.
    EXPECT_FALSE(Filter(a, b));
    EXPECT_FALSE(Filter(b, a));
    a.Behaviour::SetEnabled(true);
    // a is enabled again, so only this flag on b can keep the pair apart.
    b.m_UsedByEffector = true;
    EXPECT_FALSE(Filter(a, b));
    EXPECT_FALSE(Filter(b, a));
}

TEST_F(WorldContactFilter2DRules, EitherClearDirectionOfTheMatrixKeepsAPairApart)
{
    ScopedGlobalManager<Physics2DSettings> settings(kPhysics2DSettingsSlot, &TypeRecords::Physics2DSettings);
    settings->Reset();
    BoxCollider2D& eight = AddCollider(kRigidbodyDynamic2D, false, 8);
    BoxCollider2D& nine = AddCollider(kRigidbodyDynamic2D, false, 9);
    EXPECT_TRUE(Filter(eight, nine));
    // Clears bit 9 of row 8 only. Row 9 still allows layer 8, so the two direct questions below
    // differ, yet the filter refuses the pair in both orders.
    settings->m_LayerCollisionMatrix[8] &= ~(1u << 9);
    EXPECT_TRUE(GetIgnoreLayerCollision(*settings, 8, 9));
    EXPECT_FALSE(GetIgnoreLayerCollision(*settings, 9, 8));
    EXPECT_FALSE(Filter(eight, nine));
    EXPECT_FALSE(Filter(nine, eight));
    // A layer's own row decides pairs within the layer.
    settings->m_LayerCollisionMatrix[9] &= ~(1u << 9);
    EXPECT_FALSE(Filter(nine, AddCollider(kRigidbodyDynamic2D, false, 9)));
}

TEST(GetIgnoreLayerCollision, LayersOutsideTheMatrixLogAndCollide)
{
    ScopedGlobalManager<Physics2DSettings> settings(kPhysics2DSettingsSlot, &TypeRecords::Physics2DSettings);
    settings->Reset();
    // With every bit clear, each valid pair counts as ignored. A false below can therefore come
    // only from the range check and not from the matrix.
    for (int32_t i = 0; i < 32; ++i)
        settings->m_LayerCollisionMatrix[i] = 0;
    EXPECT_TRUE(GetIgnoreLayerCollision(*settings, 31, 0));
    // One layer just above the range and one just below, each in a different argument.
    for (const auto& [layer1, layer2] : { std::make_pair(32, 0), std::make_pair(0, -1) })
    {
        // A new capture for each pair, so the first message cannot stand in for the second.
        LogCapture log;
        EXPECT_FALSE(GetIgnoreLayerCollision(*settings, layer1, layer2));
        EXPECT_TRUE(log.ExpectMessage("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31", kLogTypeError));
    }
}
}
