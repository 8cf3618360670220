// 2D colliders: the body and matrix a collider builds on, materials and
// densities, the rebuild rules, and the box's size, radius and repairs.
#include <cmath>
#include <functional>
#include <limits>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/Geometry/Polygon2D.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Physics2D/Collider2DTestSupport.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

namespace
{
TEST_F(Collider2DBodies, WithoutARigidBodyTheGroundHoldsTheWorldShapeUntilABodyArrives)
{
    GameObject& gameObject = AddGameObject(Vector3f(2.0f, 3.0f, 0.0f));
    BoxCollider2D& box = AddBox(gameObject);
    ASSERT_EQ(1u, box.GetFixtures().size());
    EXPECT_EQ(GetPhysics2DGroundBody(), box.GetBody());
    EXPECT_EQ(nullptr, box.GetAttachedRigidbody(false));
    // On the ground body the corners are world positions: the unit box at (2, 3) reaches 0.5 to
    // each side, giving x 1.5 to 2.5 and y 2.5 to 3.5.
    ExpectVertices(box, { b2Vec2(1.5f, 2.5f), b2Vec2(2.5f, 2.5f), b2Vec2(2.5f, 3.5f), b2Vec2(1.5f, 3.5f) });

    Rigidbody2D& rigidbody = AddRigidbody(gameObject);
    ASSERT_EQ(1u, box.GetFixtures().size());
    EXPECT_EQ(rigidbody.GetBody(), box.GetBody());
    // The box sits at its own body's origin, so the matrix has no translation and the corners lie
    // around (0, 0).
    EXPECT_EQ(0.0f, box.GetShapeMatrix().Get(0, 3));
    ExpectVertices(box, { b2Vec2(-0.5f, -0.5f), b2Vec2(0.5f, -0.5f), b2Vec2(0.5f, 0.5f), b2Vec2(-0.5f, 0.5f) });

    // Riding with its own body never rebuilds.
    Mark(box);
    // Moving the body moves the collider with it, so the collider-to-body matrix stays the same
    // and the fixture can be kept.
    TransformOf(rigidbody).SetPosition(Vector3f(7.0f, -1.0f, 0.0f));
    EXPECT_FALSE(Rebuilt(box));

    // Removing the rigid body moves the box back to the ground body.
    DestroyObjectImmediate(&rigidbody);
    ASSERT_EQ(1u, box.GetFixtures().size());
    EXPECT_EQ(GetPhysics2DGroundBody(), box.GetBody());
    // The position set while the body existed carries over: (7, -1) plus and minus 0.5.
    ExpectVertices(box, { b2Vec2(6.5f, -1.5f), b2Vec2(7.5f, -1.5f), b2Vec2(7.5f, -0.5f), b2Vec2(6.5f, -0.5f) });
}

TEST_F(Collider2DBodies, AChildOfARotatedBodyHasBodySpaceCorners)
{
    Rigidbody2D& top = AddBody(nullptr, Vector3f(1.0f, 0.0f, 0.0f), RotationAboutZ(0.5f * b2_pi));
    // Position and rotation are given in world space. The offset from the parent is (0, 2), which
    // becomes (2, 0) when the parent's 90 degrees are undone, and 135 minus 90 degrees leaves the
    // 45 degree turn.
    GameObject& child = AddGameObject(Vector3f(1.0f, 2.0f, 0.0f), RotationAboutZ(0.5f * b2_pi + 0.25f * b2_pi), top.GetGameObject());
    BoxCollider2D& box = AddBox(child);
    box.SetSize(Vector2f(2.0f, 2.0f));
    EXPECT_EQ(top.GetBody(), box.GetBody());
    // The child sits at (2, 0) in the body, turned by 45 degrees.
    const float d = std::sqrt(2.0f);
    // The half size is 1, so a corner at (1, 1) turned by 45 degrees lands at (0, sqrt(2)) from
    // the center. The square stands on its tip in body space.
    ExpectVertices(box, { b2Vec2(2.0f - d, 0.0f), b2Vec2(2.0f, -d), b2Vec2(2.0f + d, 0.0f), b2Vec2(2.0f, d) });

    // A rigid body moving to the collider's own game object takes it over;
    // its removal hands it back up.
    Rigidbody2D& own = AddRigidbody(child);
    EXPECT_EQ(own.GetBody(), box.GetBody());
    DestroyObjectImmediate(&own);
    EXPECT_EQ(top.GetBody(), box.GetBody());
    // A body type change rebuilds.
    Mark(box);
    top.SetBodyType(kRigidbodyKinematic2D, false);
    EXPECT_TRUE(Rebuilt(box));
    EXPECT_EQ(top.GetBody(), box.GetBody());
}

// Each source gets its own friction and bounciness, so the value read tells which one won. The
// materials are then cleared from the collider downward, and each step must expose the next
// source.
TEST_F(Collider2DBodies, MaterialsResolveInOrderAndRewriteTheSameFixtures)
{
    Rigidbody2D& rigidbody = AddBody();
    BoxCollider2D& box = AddBox(*rigidbody.GetGameObject());
    // With no material set on the collider or the body, the built-in fallback applies.
    EXPECT_FLOAT_EQ(0.4f, box.GetFixtures()[0]->GetFriction());
    EXPECT_EQ(0.0f, box.GetFixtures()[0]->GetRestitution());

    ScopedGlobalManager<Physics2DSettings> settings(kPhysics2DSettingsSlot, &TypeRecords::Physics2DSettings);
    settings->Reset();
    settings->m_DefaultMaterial = &AddMaterial(0.3f, 0.1f);
    rigidbody.SetMaterial(&AddMaterial(0.2f, 0.5f));
    // The pointer is kept across the later material changes. That is valid only because they
    // rewrite the fixture in place; a rebuild would leave it dangling, which is why its identity
    // is checked after the next change.
    const b2Fixture* fixture = box.GetFixtures()[0];
    // The body's 0.2 wins over the settings' 0.3.
    EXPECT_FLOAT_EQ(0.2f, fixture->GetFriction());
    box.SetMaterial(&AddMaterial(0.7f, 0.9f));
    EXPECT_EQ(fixture, box.GetFixtures()[0]);
    EXPECT_FLOAT_EQ(0.7f, fixture->GetFriction());
    EXPECT_FLOAT_EQ(0.9f, fixture->GetRestitution());
    box.SetMaterial(PPtr<PhysicsMaterial2D>());
    // With the collider's material cleared, the bounciness falls from 0.9 back to the body's 0.5.
    EXPECT_FLOAT_EQ(0.5f, fixture->GetRestitution());
    rigidbody.SetMaterial(PPtr<PhysicsMaterial2D>());
    EXPECT_FLOAT_EQ(0.3f, fixture->GetFriction());
    settings->m_DefaultMaterial = PPtr<PhysicsMaterial2D>();
    // Assigning the settings field directly notifies no collider, so the box has to be told to
    // resolve its material again.
    box.RefreshFixtureMaterial();
    EXPECT_FLOAT_EQ(0.4f, fixture->GetFriction());
}

TEST_F(Collider2DBodies, DensityAppliesOnlyUnderAutoMassAndTriggersAreSensors)
{
    // The box asks for density 3 in every row, but the value reaches the fixture only for a
    // dynamic body with auto mass; the other rows expect 1.
    const struct
    {
        int32_t type;
        bool autoMass;
        float density;
    } rows[] = { { kRigidbodyDynamic2D, true, 3.0f }, { kRigidbodyDynamic2D, false, 1.0f }, { kRigidbodyKinematic2D, true, 1.0f }, { kRigidbodyStatic2D, true, 1.0f } };
    for (const auto& row : rows)
    {
        Rigidbody2D& rigidbody = AddBody([&](Rigidbody2D& r) { r.m_BodyType = row.type; r.m_UseAutoMass = row.autoMass; });
        BoxCollider2D& box = AddBox(*rigidbody.GetGameObject());
        box.m_Density = 3.0f;
        // Writing the field directly rebuilds nothing, so the shapes are created again by hand.
        // Null means that no rigid body is excluded from the search.
        box.CreateShapes(nullptr);
        EXPECT_EQ(row.density, box.GetFixtures()[0]->GetDensity()) << row.type << " " << row.autoMass;
        if (row.autoMass && row.type == kRigidbodyDynamic2D)
        {
            // The default box has an area of 1, so density 3 gives a mass of 3.
            EXPECT_FLOAT_EQ(3.0f, rigidbody.GetBody()->GetMass());
        }
        EXPECT_FALSE(box.GetFixtures()[0]->IsSensor());
        box.SetIsTrigger(true);
        // The fixture is fetched again rather than held, so the check holds whether the trigger
        // change rewrites or replaces it.
        EXPECT_TRUE(box.GetFixtures()[0]->IsSensor());
    }
}

TEST_F(Collider2DBodies, LifecycleAndChangeTolerances)
{
    Rigidbody2D& rigidbody = AddBody();
    BoxCollider2D& box = AddBox(*rigidbody.GetGameObject());
    box.SetEnabled(false);
    EXPECT_TRUE(box.GetFixtures().empty());
    EXPECT_EQ(1.0f, box.GetShapeMatrix().Get(0, 0));
    box.SetEnabled(true);
    ASSERT_EQ(1u, box.GetFixtures().size());

    Mark(box);
    // The move of 0.000005 is under the 0.00001 tolerance, so the marked fixture must survive; the
    // 0.5 move after it is far beyond.
    box.SetOffset(Vector2f(0.000005f, 0.0f));
    EXPECT_FALSE(Rebuilt(box));
    box.SetOffset(Vector2f(0.5f, 0.0f));
    EXPECT_TRUE(Rebuilt(box));

    // Too thin for a polygon: the size is kept, the box has no fixture.
    box.SetSize(Vector2f(0.0f, 5.0f));
    EXPECT_EQ(Vector2f(0.0001f, 5.0f), box.GetSize());
    EXPECT_TRUE(box.GetFixtures().empty());
    // A size below the minimum is raised to the same 0.0001 as zero was, so the stored size does
    // not change.
    box.SetSize(Vector2f(0.000001f, 5.0f));
    EXPECT_EQ(Vector2f(0.0001f, 5.0f), box.GetSize());
    box.SetSize(Vector2f(2.0f, 5.0f));
    Mark(box);
    // A change of 0.000005 in width is too small to cause a rebuild.
    box.SetSize(Vector2f(2.000005f, 5.0f));
    EXPECT_FALSE(Rebuilt(box));

    box.m_EdgeRadius = 0.5f;
    box.CreateShapes(nullptr);
    // The edge radius is added to the 0.01 skin that Box2D gives each polygon: 0.5 + 0.01.
    EXPECT_FLOAT_EQ(0.51f, ShapeOf(box).m_radius);

    rigidbody.GetGameObject()->SetActive(false);
    EXPECT_TRUE(box.GetFixtures().empty());
    rigidbody.GetGameObject()->SetActive(true);
    EXPECT_EQ(1u, box.GetFixtures().size());
    // The body is read again from the rigid body here, since deactivation may have replaced it.
    EXPECT_EQ(rigidbody.GetBody(), box.GetBody());
}

TEST(BoxCollider2D, RepairsKeepValuesUsable)
{
    BoxCollider2D* box = ProduceForTest<BoxCollider2D>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row stores one bad value straight into a field, past the setters, and names the
    // repaired result. Out-of-range values are clamped, while NaN gives a default. One NaN
    // component resets the whole size or offset, but a zero width is raised alone and the height
    // of 2 stays.
    const struct
    {
        const char* name;
        std::function<void(BoxCollider2D&)> store;
        std::function<bool(const BoxCollider2D&)> repaired;
    } rows[] = {
        { "density -1", [](BoxCollider2D& b) { b.m_Density = -1.0f; }, [](const BoxCollider2D& b) { return b.m_Density == 0.0f; } },
        { "density 2e6", [](BoxCollider2D& b) { b.m_Density = 2e6f; }, [](const BoxCollider2D& b) { return b.m_Density == 1000000.0f; } },
        { "density NaN", [&](BoxCollider2D& b) { b.m_Density = nan; }, [](const BoxCollider2D& b) { return b.m_Density == 1.0f; } },
        { "offset NaN", [&](BoxCollider2D& b) { b.m_Offset = Vector2f(nan, 1.0f); }, [](const BoxCollider2D& b) { return b.m_Offset == Vector2f(0.0f, 0.0f); } },
        { "size NaN", [&](BoxCollider2D& b) { b.m_Size = Vector2f(2.0f, nan); }, [](const BoxCollider2D& b) { return b.m_Size == Vector2f(1.0f, 1.0f); } },
        { "size 0", [](BoxCollider2D& b) { b.m_Size = Vector2f(0.0f, 2.0f); }, [](const BoxCollider2D& b) { return b.m_Size == Vector2f(0.0001f, 2.0f); } },
        { "radius -1", [](BoxCollider2D& b) { b.m_EdgeRadius = -1.0f; }, [](const BoxCollider2D& b) { return b.m_EdgeRadius == 0.0f; } },
        { "radius NaN", [&](BoxCollider2D& b) { b.m_EdgeRadius = nan; }, [](const BoxCollider2D& b) { return b.m_EdgeRadius == 0.0f; } },
    };
    for (const auto& row : rows)
    {
        // Starting from defaults keeps one row's bad value from reaching the next.
        box->Reset();
        row.store(*box);
        box->CheckConsistency();
        EXPECT_TRUE(row.repaired(*box)) << row.name;
    }
    DestroyObjectImmediate(box);
}
}

namespace
{
TEST_F(Collider2DBodies, CollidersFromComponentsSkipIDsWithoutOne)
{
    Rigidbody2D& withBox = AddBody();
    BoxCollider2D& box = AddBox(*withBox.GetGameObject());
    Rigidbody2D& bare = AddBody();
    // In order: a rigid body without colliders, one with a box, zero, an ID expected to match no
    // object, and the box itself. A rigid body's ID yields its collider and a collider's ID yields
    // itself.
    const int32_t ids[] = { bare.GetInstanceID(), withBox.GetInstanceID(), 0, 987654321, box.GetInstanceID() };
    Tarvo::Component* found[5] = {};
    ASSERT_EQ(2, GetIPhysics2D()->GetCollidersFromComponents(ids, 5, found));
    // Results are packed from the front with no gaps for skipped IDs, and the same box is reported
    // twice because two IDs lead to it.
    EXPECT_EQ(&box, found[0]);
    EXPECT_EQ(&box, found[1]);
}
}

namespace
{
TEST_F(Collider2DBodies, AnOutlineFitsTheBoxAndAnEmptyOneChangesNothing)
{
    BoxCollider2D& box = AddBox(*AddBody().GetGameObject());
    Polygon2D outline(kMemTempAlloc);
    box.ApplyPolygonOutline(outline);
    // Two paths without points must count as empty, just like no paths at all.
    outline.SetPathCount(2);
    box.ApplyPolygonOutline(outline);
    EXPECT_EQ(Vector2f(0.0f, 0.0f), box.m_Offset);
    EXPECT_EQ(Vector2f(1.0f, 1.0f), box.GetSize());
    const Vector2f points[] = { Vector2f(1.0f, 1.0f), Vector2f(3.0f, 1.0f), Vector2f(3.0f, 5.0f) };
    // Path 0 stays empty and must not pull the bounds toward the origin. The points of path 1 span
    // (1, 1) to (3, 5), so the center (2, 3) becomes the offset and the extent (2, 4) the size.
    outline.SetPath(1, points, 3);
    box.ApplyPolygonOutline(outline);
    EXPECT_EQ(Vector2f(2.0f, 3.0f), box.m_Offset);
    EXPECT_EQ(Vector2f(2.0f, 4.0f), box.GetSize());
    ExpectVertices(box, { b2Vec2(1.0f, 1.0f), b2Vec2(3.0f, 1.0f), b2Vec2(3.0f, 5.0f), b2Vec2(1.0f, 5.0f) });
}
}

namespace
{
// Every awake mode leaves an active collider with one freshly built fixture
// (a mode that both rebuilds and creates must not double it); an inactive
// one stays without fixtures.
TEST_F(Collider2DBodies, AwakeModesRebuildOnceAndOnlyWhileActive)
{
    Rigidbody2D& rigidbody = AddBody();
    BoxCollider2D& box = AddBox(*rigidbody.GetGameObject());
    // The last entry adds another bit to the load-from-disk mode, so combined values are covered
    // as well as the plain ones.
    const AwakeFromLoadMode modes[] = { kDefaultAwakeFromLoad, kDidLoadFromDisk, kInstantiateOrCreateFromCodeAwakeFromLoad,
        kActivateAwakeFromLoad, static_cast<AwakeFromLoadMode>(kDidLoadFromDisk | 0x10) };
    for (AwakeFromLoadMode mode : modes)
    {
        // The mark is written to the first fixture, so one must exist before each pass.
        ASSERT_EQ(1u, box.GetFixtures().size()) << mode;
        Mark(box);
        box.AwakeAfterLoad(mode);
        ASSERT_EQ(1u, box.GetFixtures().size()) << mode;
        EXPECT_TRUE(Rebuilt(box)) << mode;
        EXPECT_EQ(rigidbody.GetBody(), box.GetBody()) << mode;
    }
    rigidbody.GetGameObject()->SetActive(false);
    for (AwakeFromLoadMode mode : modes)
    {
        box.AwakeAfterLoad(mode);
        EXPECT_TRUE(box.GetFixtures().empty()) << mode;
    }
}

// A collider under two bodies uses the nearer. Reactivation wakes the
// collider before the nearer body exists, so it first lands on the body
// above; the nearer body then takes it back.
TEST_F(Collider2DBodies, ANearerBodyReactivatedTakesItsColliderBack)
{
    Rigidbody2D& top = AddBody();
    Rigidbody2D& middle = AddBody(nullptr, Vector3f(1.0f, 0.0f, 0.0f), Quaternionf(), top.GetGameObject());
    GameObject& child = AddGameObject(Vector3f(2.0f, 0.0f, 0.0f), Quaternionf(), middle.GetGameObject());
    // The child has no body of its own; middle is one level up and top is two.
    BoxCollider2D& box = AddBox(child);
    EXPECT_EQ(middle.GetBody(), box.GetBody());

    middle.GetGameObject()->SetActive(false);
    EXPECT_TRUE(box.GetFixtures().empty());
    EXPECT_EQ(nullptr, middle.GetBody());
    // Woken while the middle object is still inactive, the collider builds
    // nothing.
    box.AwakeAfterLoad(kActivateAwakeFromLoad);
    EXPECT_TRUE(box.GetFixtures().empty());

    middle.GetGameObject()->SetActive(true);
    ASSERT_EQ(1u, box.GetFixtures().size());
    EXPECT_EQ(middle.GetBody(), box.GetBody());
    // The child is 1 unit to the right of middle, so x runs from 0.5 to 1.5. This checks that the
    // matrix was worked out again for the nearer body, not just that the fixture moved.
    ExpectVertices(box, { b2Vec2(0.5f, -0.5f), b2Vec2(1.5f, -0.5f), b2Vec2(1.5f, 0.5f), b2Vec2(0.5f, 0.5f) });
}
}
