/*
 * Keeps the process's one library world behind a file-level state record and hands it out through
 * accessors that return null without one. Initialisation makes the record and the world, then
 * fills the player-loop slots; cleanup goes the opposite way, and repeating either does nothing.
 * In between, an emptied world can be replaced while the record with its listener, filter and
 * sweep stays. The manager pointer is separate and is changed by its setter alone.
 */
#include "Runtime/Physics2D/Physics2DWorldState.h"

#include <new>
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/Modules/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"

namespace
{
const Vector2f kStartupGravity2D(0.0f, -9.81f);

Physics2DWorldState* s_WorldState = nullptr;
Physics2DManager* s_Physics2DManager = nullptr;
}

void Physics2DWorldState::CreateWorld(const Vector2f& gravity)
{
    // The world is built in labelled memory, so DestroyWorld has to call the destructor itself and
    // free with the same label; a plain delete would not match.
    void* memory = MallocWithLabel(sizeof(b2World), alignof(b2World), kMemPhysics, kAllocateOptionNone, __FILE__, __LINE__);
    world = new (memory) b2World(b2Vec2(gravity.x, gravity.y));
    world->SetContactFilter(&contactFilter);
    world->SetContactListener(&listener);
    b2BodyDef ground;
    ground.type = b2_staticBody;
    ground.allowSleep = true;
    ground.awake = false;
    ground.enabled = true;
    groundBody = world->CreateBody(&ground);
}

void Physics2DWorldState::DestroyWorld()
{
    if (world == nullptr)
        return;
    // Contacts ended by the teardown report to nobody.
    world->SetContactListener(nullptr);
    // The listener and the sweep outlive the world, so their pairs must be dropped here before the
    // fixtures they stem from are gone.
    listener.Clear();
    kinematicSweep.Clear();
    world->DestroyBody(groundBody);
    groundBody = nullptr;
    world->~b2World();
    FreeWithLabel(world, kMemPhysics);
    world = nullptr;
}

void Physics2DWorldState::RecreateWorldIfEmpty()
{
    // Runs on the record, if there is one, so callers need not know whether the 2D physics is
    // initialised.
    if (s_WorldState == nullptr || s_WorldState->world == nullptr)
        return;
    const b2World& world = *s_WorldState->world;
    const b2Body* ground = s_WorldState->groundBody;
    // The count includes the ground body, so 1 means no other body. A fixture or joint on the
    // ground also keeps the world, as its owner would be left with a pointer into freed memory.
    if (world.GetBodyCount() > 1 || world.GetJointCount() != 0 || ground->GetFixtureList() != nullptr || ground->GetJointList() != nullptr)
        return;
    // Without a settings object the new world gets the start-up gravity.
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    s_WorldState->DestroyWorld();
    s_WorldState->CreateWorld(settings != nullptr ? settings->m_Gravity : kStartupGravity2D);
}

void InitializePhysics2DWorld()
{
    if (s_WorldState != nullptr)
        return;
    s_WorldState = NewWithLabel<Physics2DWorldState>(kMemPhysics);
    s_WorldState->CreateWorld(kStartupGravity2D);
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    callbacks.steps[kPlayerLoopPhysics2DFixedUpdateSlot] = &PlayerLoopPhysics2DFixedUpdate;
    callbacks.steps[kPlayerLoopPhysics2DUpdateSlot] = &PlayerLoopPhysics2DUpdate;
}

void CleanupPhysics2DWorld()
{
    if (s_WorldState == nullptr)
        return;
    // The slots are emptied first so that the player loop cannot call into a world being torn
    // down.
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    callbacks.steps[kPlayerLoopPhysics2DFixedUpdateSlot] = nullptr;
    callbacks.steps[kPlayerLoopPhysics2DUpdateSlot] = nullptr;
    // The record has no destructor that does this, so the world must go before the record is
    // freed.
    s_WorldState->DestroyWorld();
    DeleteWithLabel(s_WorldState, kMemPhysics);
    s_WorldState = nullptr;
}

b2World* GetPhysics2DWorld()
{
    // Callers should ask again rather than keep the pointer, since RecreateWorldIfEmpty may
    // replace the world.
    return s_WorldState != nullptr ? s_WorldState->world : nullptr;
}

b2Body* GetPhysics2DGroundBody()
{
    return s_WorldState != nullptr ? s_WorldState->groundBody : nullptr;
}

CollisionListener2D* GetPhysics2DCollisionListener()
{
    return s_WorldState != nullptr && s_WorldState->world != nullptr ? &s_WorldState->listener : nullptr;
}

void RunKinematicContactSweep2D()
{
    if (s_WorldState != nullptr && s_WorldState->world != nullptr)
        s_WorldState->kinematicSweep.Run(*s_WorldState->world, s_WorldState->contactFilter, s_WorldState->listener);
}

void EndSweptFixturePairs2D(const b2Fixture* fixture)
{
    if (s_WorldState != nullptr && s_WorldState->world != nullptr)
        s_WorldState->kinematicSweep.EndFixturePairs(fixture, s_WorldState->listener);
}

Physics2DManager* GetPhysics2DManager()
{
    return s_Physics2DManager;
}

void SetPhysics2DManager(Physics2DManager* manager)
{
    s_Physics2DManager = manager;
}

void PlayerLoopPhysics2DFixedUpdate()
{
    if (!IsGameWorldRunningThisFrame())
        return;
    // Without a module the step is skipped without a message.
    if (IPhysics2D* physics = GetIPhysics2D())
        physics->FixedUpdate();
}

void PlayerLoopPhysics2DUpdate()
{
    if (!IsGameWorldRunningThisFrame())
        return;
    if (IPhysics2D* physics = GetIPhysics2D())
        physics->Update();
}
