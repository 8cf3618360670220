/*
 * Compares the polygon pairs that touch now with those held from the last run, and turns the
 * difference into begin, solve and end calls on the listener. Run gathers candidates with a box
 * query for each kinematic fixture, filters them, tests the shapes exactly and builds a new set
 * beside the old one, which it replaces at the end. The held set keeps raw fixture pointers that
 * the next Run reads, so EndFixturePairs has to be called before a fixture is destroyed.
 */
#include "Runtime/Physics2D/KinematicContactSweep2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Library/TarvoPolygonContact.h"
#include "Runtime/Physics2D/WorldContactFilter2D.h"

namespace
{
// Every shape the colliders make is a polygon of one child.
const int32 kSweptChild2D = 0;

// A static body counts as resting whatever its awake flag says, so one awake kinematic body is
// enough to have the pair tested again.
bool BothAsleepOrStatic(const b2Fixture& a, const b2Fixture& b)
{
    const b2Body& bodyA = *a.GetBody();
    const b2Body& bodyB = *b.GetBody();
    const bool restingA = bodyA.GetType() == b2_staticBody || !bodyA.IsAwake();
    const bool restingB = bodyB.GetType() == b2_staticBody || !bodyB.IsAwake();
    return restingA && restingB;
}

bool IsSweptPolygon(const b2Fixture& fixture)
{
    return fixture.GetShape()->GetType() == b2Shape::e_polygon;
}

// The non-dynamic fixtures overlapping one kinematic fixture's box.
class KinematicNeighbourQuery2D : public b2QueryCallback
{
public:
    KinematicNeighbourQuery2D(b2Fixture& fixture, dynamic_array<b2Fixture*>& neighbours) : m_Fixture(fixture), m_Neighbours(neighbours) {}

    // Returning true keeps the query going, so a rejected fixture does not stop it. Dynamic bodies
    // are left out because the library makes those contacts itself.
    bool ReportFixture(b2Fixture* other) override
    {
        const b2Body* body = other->GetBody();
        if (body == m_Fixture.GetBody() || body->GetType() == b2_dynamicBody || !body->IsEnabled() || !IsSweptPolygon(*other))
            return true;
        // Two kinematic bodies: the pair is taken once, from the lower body.
        if (body->GetType() == b2_kinematicBody && body < m_Fixture.GetBody())
            return true;
        m_Neighbours.push_back(other);
        return true;
    }

private:
    b2Fixture& m_Fixture;
    dynamic_array<b2Fixture*>& m_Neighbours;
};
}

KinematicContactSweep2D::KinematicContactSweep2D()
    : m_Touching(kMemPhysics2D)
{
}

void KinematicContactSweep2D::Run(b2World& world, WorldContactFilter2D& filter, CollisionListener2D& listener)
{
    dynamic_array<SweptPair> touching(kMemTempAlloc);
    dynamic_array<b2Fixture*> neighbours(kMemTempAlloc);
    // Looks in the set from the previous run, which stays unchanged until Run has finished
    // comparing.
    const auto wasTouching = [this](const SweptPair& pair) {
        for (const SweptPair& held : m_Touching)
            if (held.first == pair.first && held.second == pair.second)
                return true;
        return false;
    };
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
    {
        if (body->GetType() != b2_kinematicBody || !body->IsEnabled())
            continue;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        {
            if (!IsSweptPolygon(*fixture))
                continue;
            neighbours.clear();
            KinematicNeighbourQuery2D query(*fixture, neighbours);
            // The query compares boxes only, so a neighbour may still be apart; the shape tests
            // below decide. Results are collected first, so no listener call happens inside the
            // query.
            world.QueryAABB(&query, fixture->GetAABB(kSweptChild2D));
            for (b2Fixture* other : neighbours)
            {
                if (!filter.ShouldCollide(fixture, other))
                    continue;
                // Ordering by address gives a pair one form whichever fixture was swept, so
                // comparing first with first and second with second is enough.
                const SweptPair pair = fixture < other ? SweptPair{ fixture, other } : SweptPair{ other, fixture };
                const b2Transform& xfA = pair.first->GetBody()->GetTransform();
                const b2Transform& xfB = pair.second->GetBody()->GetTransform();
                // Both fixtures passed IsSweptPolygon, which is what makes these casts valid.
                const b2PolygonShape* shapeA = static_cast<const b2PolygonShape*>(pair.first->GetShape());
                const b2PolygonShape* shapeB = static_cast<const b2PolygonShape*>(pair.second->GetShape());
                const bool sensor = pair.first->IsSensor() || pair.second->IsSensor();
                // Resting pairs keep their state, as library contacts do.
                if (BothAsleepOrStatic(*pair.first, *pair.second))
                {
                    // A held pair is carried over without a begin or solve call. A resting pair
                    // that was not held stays out until one of its bodies wakes.
                    if (wasTouching(pair))
                        touching.push_back(pair);
                    continue;
                }
                b2Manifold manifold;
                manifold.pointCount = 0;
                if (sensor)
                {
                    // A sensor needs just a yes or no, so no manifold is built and no solve call
                    // follows.
                    if (b2TestOverlap(shapeA, kSweptChild2D, shapeB, kSweptChild2D, xfA, xfB))
                        touching.push_back(pair);
                    else
                        continue;
                }
                else
                {
                    TarvoPolygonContact::CollidePolygons(&manifold, shapeA, xfA, shapeB, xfB);
                    if (manifold.pointCount < 1)
                        continue;
                    touching.push_back(pair);
                }
                if (!wasTouching(pair))
                    listener.BeginFixtureContact(pair.first, pair.second, true);
                if (!sensor)
                {
                    b2WorldManifold worldManifold;
                    // The manifold is in local coordinates; the radii are needed to place the
                    // world points between the two rounded surfaces.
                    worldManifold.Initialize(&manifold, xfA, shapeA->m_radius, xfB, shapeB->m_radius);
                    listener.SolveFixtureContact(pair.first, kSweptChild2D, pair.second, kSweptChild2D, worldManifold, manifold.pointCount, true);
                }
            }
        }
    }
    // Held pairs not found again have ended, unless both sides rest.
    for (const SweptPair& held : m_Touching)
    {
        bool found = false;
        for (const SweptPair& now : touching)
            found = found || (now.first == held.first && now.second == held.second);
        if (found)
            continue;
        if (BothAsleepOrStatic(*held.first, *held.second))
            touching.push_back(held);
        else
            listener.EndFixtureContact(held.first, kSweptChild2D, held.second, kSweptChild2D);
    }
    m_Touching = touching;
}

void KinematicContactSweep2D::EndFixturePairs(const b2Fixture* fixture, CollisionListener2D& listener)
{
    for (size_t i = 0; i < m_Touching.size();)
    {
        const SweptPair pair = m_Touching[i];
        if (pair.first != fixture && pair.second != fixture)
        {
            ++i;
            continue;
        }
        // The pair was copied out, so it can leave the set before the listener hears of its end.
        // The index stays, as the last pair has moved into this slot.
        m_Touching[i] = m_Touching.back();
        m_Touching.pop_back();
        listener.EndFixtureContact(pair.first, kSweptChild2D, pair.second, kSweptChild2D);
    }
}
