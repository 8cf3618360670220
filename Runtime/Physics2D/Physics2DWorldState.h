#pragma once
// The one 2D world of the process: the library world and its static ground
// body (colliders without a rigid body sit on it). Created when the settings
// class registers, destroyed at its cleanup; main thread only.
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/KinematicContactSweep2D.h"
#include "Runtime/Physics2D/WorldContactFilter2D.h"

class b2Body;
class b2Fixture;
class b2World;
class Physics2DManager;

struct Physics2DWorldState
{
    b2World* world = nullptr;
    b2Body* groundBody = nullptr;
    // Both installed in every world this state creates; the listener's
    // pairs and the sweep's go with the world.
    CollisionListener2D listener;
    WorldContactFilter2D contactFilter;
    KinematicContactSweep2D kinematicSweep;

    // A new world with the gravity and a static ground body at the origin.
    void CreateWorld(const Vector2f& gravity);
    // The ground body, then the world.
    void DestroyWorld();
    // After every scene unload: a world left with nothing but a bare ground
    // body is replaced by a fresh one with the settings' gravity.
    static void RecreateWorldIfEmpty();
};

// Creates the record and the world (gravity (0, -9.81)) and fills the two
// player-loop slots of the 2D physics.
void InitializePhysics2DWorld();
// Empties the slots, destroys the world and frees the record.
void CleanupPhysics2DWorld();

// Null outside InitializePhysics2DWorld ... CleanupPhysics2DWorld.
b2World* GetPhysics2DWorld();
b2Body* GetPhysics2DGroundBody();
CollisionListener2D* GetPhysics2DCollisionListener();
// The sweep of the contacts without a dynamic body, after a world step; and
// the end of a fixture's swept pairs before it is destroyed.
void RunKinematicContactSweep2D();
void EndSweptFixturePairs2D(const b2Fixture* fixture);

// The manager the module's initialise callback made; null outside the
// module's life.
Physics2DManager* GetPhysics2DManager();
void SetPhysics2DManager(Physics2DManager* manager);

// The player-loop steps: the module's fixed step and post-step, when the
// world was playing at the start of the frame.
void PlayerLoopPhysics2DFixedUpdate();
void PlayerLoopPhysics2DUpdate();
