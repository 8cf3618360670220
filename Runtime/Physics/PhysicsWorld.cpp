/*
 * Owns the physics library's objects in one shared state and drives the simulation from the player
 * loop. InitializePhysics builds the foundation, the physics object, cooking and the scene in that
 * order, then installs the loop steps; CleanupPhysics removes the steps before it releases the
 * objects. The scene can be made and released on its own while the rest stays. Each loop step
 * looks up the PhysicsManager anew and hands the work to it, and the pair filter given to the
 * scene asks the same manager about ignored layers and pairs.
 */
#include "Runtime/Physics/PhysicsWorld.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Physics/Controller/ControllerCallbacks.h"
#include "Runtime/Physics/Library/Physics.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsLibraryServices.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Queries/PhysicsQueries.h"
#include "Runtime/Physics/Queries/PhysicsRaycast.h"
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
// The gravity every scene starts with, before the settings apply theirs.
const Vector3f kInitialSceneGravity(0.0f, -9.81f, 0.0f);

// The foundation and the scene are given these services by address, so the services must outlive
// both. A pointer is null while its object does not exist.
struct PhysicsWorldState
{
    PhysicsAllocator allocator;
    ErrorStream errorStream;
    PhysicsJobDispatcher dispatcher;
    CompletionTask completionTask;
    PhysicsLib::Foundation* foundation = nullptr;
    PhysicsLib::Physics* physics = nullptr;
    PhysicsLib::Cooking* cooking = nullptr;
    PhysicsLib::Scene* scene = nullptr;
    PhysicsLib::Material* defaultMaterial = nullptr;
    bool initialized = false;
};

PhysicsWorldState& World()
{
    static PhysicsWorldState s_World;
    return s_World;
}

void RecreatePhysicsSceneAfterUnload()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->RecreateSceneIfEmpty();
}

void SetPhysicsLoopSteps(bool installed)
{
    PlayerLoopFunction* steps = GetPlayerLoopCallbacks().steps;
    steps[kPlayerLoopPhysicsFrameUpdateSlot] = installed ? &PlayerLoopPhysicsFrameUpdate : nullptr;
    steps[kPlayerLoopPhysicsFixedUpdateSlot] = installed ? &PlayerLoopPhysicsFixedUpdate : nullptr;
    steps[kPlayerLoopPhysicsUpdateSlot] = installed ? &PlayerLoopPhysicsUpdate : nullptr;
}

// Releases whatever start-up made, newest first.
void ReleasePhysicsLibraryObjects()
{
    PhysicsWorldState& world = World();
    // Also undoes a start-up that stopped halfway, so each object is checked first and its pointer
    // cleared after release.
    if (world.physics != nullptr)
    {
        // Materials, scene and cooking go before the physics object that they depend on. The event
        // callback is detached before the scene's release so that no event arrives during it.
        ReleaseAllPhysicMaterials();
        if (world.scene != nullptr)
            world.scene->setSimulationEventCallback(nullptr);
        ReleasePhysicsScene();
        if (world.defaultMaterial != nullptr)
            world.defaultMaterial->release();
        world.defaultMaterial = nullptr;
        if (world.cooking != nullptr)
            world.cooking->release();
        world.cooking = nullptr;
        world.physics->release();
        world.physics = nullptr;
    }
    if (world.foundation != nullptr)
        world.foundation->release();
    world.foundation = nullptr;
}
}

void InitializePhysics()
{
    PhysicsWorldState& world = World();
    if (world.initialized)
        return;
    world.foundation = PhysicsLib::CreateFoundation(world.allocator, world.errorStream);
    if (world.foundation == nullptr)
    {
        ErrorString("Couldn't load physics");
        return;
    }
    world.foundation->setErrorLevel(PhysicsLib::kErrorMaskAll & ~(PhysicsLib::kErrorDebugWarning | PhysicsLib::kErrorPerformanceWarning));
    // Physics and cooking take the same scale so that cooked meshes suit the running simulation.
    const PhysicsLib::TolerancesScale scale;
    world.physics = PhysicsLib::CreatePhysics(*world.foundation, scale);
    if (world.physics == nullptr)
    {
        ErrorString("Couldn't load physics");
        ReleasePhysicsLibraryObjects();
        return;
    }
    // The layer has no optional modules or extensions to register.
    world.cooking = PhysicsLib::CreateCooking(*world.foundation, PhysicsLib::CookingParams(scale));
    world.dispatcher.SetJobQueue(GetJobQueue());
    CreatePhysicsScene(false, true);
    if (world.scene == nullptr)
    {
        ErrorString("Couldn't load physics");
        ReleasePhysicsLibraryObjects();
        return;
    }
    // The hooks go in after the last check that can abandon start-up, so a failed one leaves no
    // loop step or callback behind.
    SetPhysicsLoopSteps(true);
    GetGlobalCallbacks().didUnloadScenes.Register(&RecreatePhysicsSceneAfterUnload);
    CreatePhysicsQueryBuffers();
    CreatePhysicsRaycast();
    world.initialized = true;
}

void CleanupPhysics()
{
    PhysicsWorldState& world = World();
    // Hooks exist only after a completed start-up, and they come out first so that no step reaches
    // a released object. The dispatcher gives up its queue last, after the scene that uses it.
    if (world.initialized)
    {
        SetPhysicsLoopSteps(false);
        GetGlobalCallbacks().didUnloadScenes.Unregister(&RecreatePhysicsSceneAfterUnload);
    }
    world.initialized = false;
    ReleasePhysicsRaycast();
    ReleasePhysicsQueryBuffers();
    ReleasePhysicsLibraryObjects();
    world.dispatcher.SetJobQueue(nullptr);
}

bool IsPhysicsInitialized()
{
    return World().initialized;
}

// An existing scene must be released before this call, since world.scene is overwritten.
void CreatePhysicsScene(bool adaptiveForce, bool persistentContactManifold)
{
    PhysicsWorldState& world = World();
    if (world.physics == nullptr)
        return;
    PhysicsLib::SceneDesc desc;
    desc.gravity = kInitialSceneGravity;
    desc.filterShader = &PhysicsFilterShader;
    desc.cpuDispatcher = &world.dispatcher;
    desc.flags = PhysicsLib::kSceneEnableContinuous;
    if (adaptiveForce)
        desc.flags |= PhysicsLib::kSceneAdaptiveForce;
    if (persistentContactManifold)
        desc.flags |= PhysicsLib::kScenePersistentContactManifold;
    world.scene = world.physics->createScene(desc);
    if (world.scene == nullptr)
        return;
    world.scene->setGravity(kInitialSceneGravity);
    CreateControllerManager();
    // The material comes from the physics object, not the scene, so it outlives a scene change.
    // Later scenes reset the same object, which keeps pointers to it valid and undoes changes to
    // its three values.
    if (world.defaultMaterial == nullptr)
    {
        world.defaultMaterial = world.physics->createMaterial(1.0f, 1.0f, 0.01f);
        return;
    }
    world.defaultMaterial->setStaticFriction(1.0f);
    world.defaultMaterial->setDynamicFriction(1.0f);
    world.defaultMaterial->setRestitution(0.01f);
}

void ReleasePhysicsScene()
{
    PhysicsWorldState& world = World();
    // The controller manager is made after the scene and so goes before it.
    ReleaseControllerManager();
    if (world.scene != nullptr)
        world.scene->release();
    world.scene = nullptr;
}

PhysicsLib::Physics* GetPhysicsSDK()
{
    return World().physics;
}

PhysicsLib::Cooking* GetPhysicsCooking()
{
    return World().cooking;
}

PhysicsLib::Scene* GetPhysicsScene()
{
    return World().scene;
}

PhysicsLib::Material* GetDefaultPhysicsMaterial()
{
    PhysicsLib::Physics* physics = World().physics;
    PhysicsLib::Material* first = nullptr;
    if (physics != nullptr)
        physics->getMaterials(&first, 1, 0);
    return first;
}

PhysicsJobDispatcher& GetPhysicsJobDispatcher()
{
    return World().dispatcher;
}

CompletionTask& GetPhysicsCompletionTask()
{
    return World().completionTask;
}

uint32_t PhysicsFilterShader(uint32_t attributes0, PhysicsLib::FilterData data0, uint32_t attributes1, PhysicsLib::FilterData data1,
    uint32_t& pairFlags, const void*, uint32_t)
{
    if ((data0.word2 & kShapeCollisionsDisabled) != 0)
        return PhysicsLib::kFilterSuppress;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // The low byte of word0 is the layer and the bits above it are report flags: 0x0405 means
    // layer 5 with flags 0x04.
    const int32_t layer0 = static_cast<int32_t>(data0.word0 & 0xFF);
    const int32_t layer1 = static_cast<int32_t>(data1.word0 & 0xFF);
    if (manager != nullptr && (manager->GetIgnoreLayerCollision(layer0, layer1) || manager->IsPairIgnored(data0, data1)))
        return PhysicsLib::kFilterSuppress;
    if ((data1.word2 & kShapeCollisionsDisabled) != 0)
        return PhysicsLib::kFilterSuppress;
    const bool trigger = ((attributes0 | attributes1) & PhysicsLib::kFilterObjectTrigger) != 0;
    uint32_t flags = trigger ? (PhysicsLib::kPairTouchFound | PhysicsLib::kPairTouchLost | PhysicsLib::kPairDiscrete)
                             : (PhysicsLib::kPairSolveContact | PhysicsLib::kPairDiscrete);
    // A shape's request bits, shifted right by two, line up with the other shape's kind bits, and
    // a request from one side is enough. A dynamic shape with 0x2 | 0x4 = 0x6 meets a static one
    // with 0x1: 0x6 >> 2 = 0x1, and 0x1 & 0x1 is not zero, so the pair is continuous. With only
    // 0x2 the result is 0. The mask drops bits 2 and 3, which are requests and not kinds.
    if ((((data0.word2 & (data1.word2 >> 2)) | (data1.word2 & (data0.word2 >> 2))) & 0x3FF3) != 0)
        flags |= PhysicsLib::kPairSolveContact | PhysicsLib::kPairContinuous;
    // A report flag set on either shape is enough. The cut to 16 bits keeps bits 8 to 23 of word0.
    flags |= (data0.word0 >> 8) | (data1.word0 >> 8);
    pairFlags = flags & 0xFFFF;
    return PhysicsLib::kFilterDefault;
}

void PlayerLoopPhysicsFrameUpdate()
{
    if (!IsGameWorldRunningThisFrame())
        return;
    const TimeManager* time = GetTimeManager();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // On a frame without a due fixed step the interpolated transforms are left as they are.
    if (time != nullptr && manager != nullptr && time->IsFixedStepDue())
        manager->ResetInterpolatedTransforms();
}

void PlayerLoopPhysicsFixedUpdate()
{
    if (!IsGameWorldRunningThisFrame())
        return;
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->StepSimulation();
}

void PlayerLoopPhysicsUpdate()
{
    if (!IsGameWorldRunningThisFrame())
        return;
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->UpdateInterpolation();
}
