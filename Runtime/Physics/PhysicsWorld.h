#pragma once
// The physics library as the engine runs it: one foundation, physics
// object, cooking object and scene, made when the PhysicsManager class is
// initialised and released when it is cleaned up, with the engine's memory,
// error and job services. Main thread only.
#include <cstdint>
#include "Runtime/Physics/Library/PhysicsLibraryTypes.h"

namespace PhysicsLib
{
class Cooking;
class Material;
class Physics;
class Scene;
}
class CompletionTask;
class PhysicsJobDispatcher;

// The PhysicsManager class's hooks. Start-up makes the library objects and
// the scene, installs the three player-loop steps and the scene check after
// level unloads; "Couldn't load physics" when the foundation or the physics
// object cannot be made, and nothing further then runs.
void InitializePhysics();
void CleanupPhysics();
// Start-up completed and no shutdown since.
bool IsPhysicsInitialized();

// A new scene with the engine's filter shader and dispatcher; the library's
// first material is made (first time) or reset to 1.0, 1.0, 0.01.
void CreatePhysicsScene(bool adaptiveForce, bool persistentContactManifold);
void ReleasePhysicsScene();

// Null while the library does not run.
PhysicsLib::Physics* GetPhysicsSDK();
PhysicsLib::Cooking* GetPhysicsCooking();
PhysicsLib::Scene* GetPhysicsScene();
// The library's first material, which colliders without a material use.
PhysicsLib::Material* GetDefaultPhysicsMaterial();

// The dispatcher of the scene's tasks (start-up gives it the main job
// queue) and the task a step waits on.
PhysicsJobDispatcher& GetPhysicsJobDispatcher();
CompletionTask& GetPhysicsCompletionTask();

// Bits of a shape's simulation filter word 2.
enum PhysicsShapeKindBits : uint32_t
{
    kShapeOfStaticBody = 0x1,
    kShapeOfDynamicBody = 0x2,
    kShapeContinuousAgainstStatic = 0x4,
    kShapeContinuousAgainstDynamic = 0x8,
    kShapeCollisionsDisabled = 0x10
};

// The scene's pair filter: disabled shapes, the layer matrix and ignore
// lists suppress a pair; otherwise trigger or solid contact, continuous
// detection where both sides ask for it, and the shapes' own report flags.
uint32_t PhysicsFilterShader(uint32_t attributes0, PhysicsLib::FilterData data0, uint32_t attributes1, PhysicsLib::FilterData data1,
    uint32_t& pairFlags, const void* constantBlock, uint32_t constantBlockSize);

// The player-loop steps; each does nothing while the game world is not
// running this frame.
void PlayerLoopPhysicsFrameUpdate();
void PlayerLoopPhysicsFixedUpdate();
void PlayerLoopPhysicsUpdate();
