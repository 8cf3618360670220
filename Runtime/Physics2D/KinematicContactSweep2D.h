#pragma once
// The contacts the library never makes: it drops every pair without a
// dynamic body before asking the contact filter, yet a kinematic body may
// touch static and kinematic bodies (its rigid body's full-contacts switch,
// or a trigger). After each step this sweep finds those pairs for the
// fixtures of enabled kinematic bodies, keeps its own set of touching
// fixture pairs and feeds the contact listener's begin, solve and end paths
// the way library contacts would. Main thread only, outside the step.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

class b2Fixture;
class b2World;
class CollisionListener2D;
class WorldContactFilter2D;

class KinematicContactSweep2D
{
public:
    explicit KinematicContactSweep2D();

    void Run(b2World& world, WorldContactFilter2D& filter, CollisionListener2D& listener);
    // Ends the fixture's touching pairs (it is about to be destroyed).
    void EndFixturePairs(const b2Fixture* fixture, CollisionListener2D& listener);
    // Forgets every pair (the world goes away).
    void Clear() { m_Touching.clear_dealloc(); }
    size_t GetTouchingCount() const { return m_Touching.size(); }

private:
    // The fixture with the lower address first.
    struct SweptPair
    {
        b2Fixture* first;
        b2Fixture* second;
    };

    dynamic_array<SweptPair> m_Touching;
};
