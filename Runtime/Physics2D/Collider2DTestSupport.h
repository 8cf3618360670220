/*
 * Lets a test add boxes and rigid bodies to game objects, then look at the resulting fixtures
 * directly. The rebuild check has two halves: a test first marks a collider's first fixture with
 * an odd friction, acts, then asks whether the mark is gone. Materials made here are owned by the
 * fixture class and destroyed at teardown.
 */
#pragma once
// Test support for 2D colliders: boxes and rigid bodies added as components,
// a marker that tells whether a fixture was rebuilt, and vertex checks.
#include <vector>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DTestSupport.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"

// A friction no build produces: a fixture still carrying it was not rebuilt.
const float kUntouchedMarker = 123.0f;

class Collider2DBodies : public Physics2DBodyTest
{
protected:
    BoxCollider2D& AddBox(GameObject& gameObject)
    {
        return *static_cast<BoxCollider2D*>(AddComponent(gameObject, &TypeRecords::BoxCollider2D, nullptr, nullptr));
    }
    Rigidbody2D& AddRigidbody(GameObject& gameObject)
    {
        return *static_cast<Rigidbody2D*>(AddComponent(gameObject, &TypeRecords::Rigidbody2D, nullptr, nullptr));
    }
    // The cast is unchecked, so the fixture at the index must exist and hold a polygon shape.
    static const b2PolygonShape& ShapeOf(const Collider2D& collider, int index = 0)
    {
        return *static_cast<const b2PolygonShape*>(collider.GetFixtures()[index]->GetShape());
    }
    static void Mark(Collider2D& collider) { collider.GetFixtures()[0]->SetFriction(kUntouchedMarker); }
    // Having no fixtures counts as rebuilt, so tests that need a new fixture also check the count.
    // A material refresh overwrites the friction too and would read as a rebuild.
    static bool Rebuilt(const Collider2D& collider)
    {
        return collider.GetFixtures().empty() || collider.GetFixtures()[0]->GetFriction() != kUntouchedMarker;
    }
    // Vertices may come in any order; each expected point needs one within 0.0001 units, as the
    // limit 1e-8 is on the squared distance.
    static void ExpectVertices(const Collider2D& collider, std::vector<b2Vec2> expected)
    {
        const b2PolygonShape& shape = ShapeOf(collider);
        ASSERT_EQ(static_cast<int32>(expected.size()), shape.m_count);
        for (const b2Vec2& point : expected)
        {
            bool found = false;
            for (int32 i = 0; i < shape.m_count && !found; ++i)
                found = b2DistanceSquared(point, shape.m_vertices[i]) < 1e-8f;
            EXPECT_TRUE(found) << point.x << ", " << point.y;
        }
    }
    PhysicsMaterial2D& AddMaterial(float friction, float bounciness)
    {
        PhysicsMaterial2D* material = ProduceForTest<PhysicsMaterial2D>();
        material->friction = friction;
        material->bounciness = bounciness;
        m_Materials.push_back(material);
        return *material;
    }
    void TearDown() override
    {
        // The base teardown runs first, so the materials outlive whatever it takes down.
        Physics2DBodyTest::TearDown();
        for (PhysicsMaterial2D* material : m_Materials)
            DestroyObjectImmediate(material);
    }

private:
    std::vector<PhysicsMaterial2D*> m_Materials;
};
