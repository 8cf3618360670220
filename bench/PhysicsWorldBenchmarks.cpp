// The physics world's fixed step and interpolation pass beside raw Bullet on
// the same scene: 500 interpolated boxes on a floor of 3000 static tiles,
// each body's pose written to its GameObject's Transform; 500 or none of
// them awake. The reference is btDiscreteDynamicsWorld::stepSimulation(dt,
// 0) followed by a loop that copies each awake body's pose into its
// Transform.
#include <deque>
#include <vector>
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/Library/Physics.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Player/Registration/RegistrationListsHook.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "bench/Support/BenchmarkPhysicsWorld.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/RawBulletFloorScene.h"

namespace
{
using RawBulletFloor::BodyPosition;
using RawBulletFloor::TilePosition;
// The awake count given to a world must lie between 0 and this, because EngineWorld::Step indexes
// the records up to it.
const int kBodyCount = RawBulletFloor::kBodies;

// One Transform per body, made and destroyed with the world.
struct BodyTransforms
{
    // Transform i starts at body i's position. Both worlds rely on that shared index to pair a
    // body with its Transform.
    BodyTransforms()
    {
        for (int i = 0; i < kBodyCount; ++i)
        {
            GameObject* gameObject = CreateGameObject("body", { "Transform" });
            gameObjects.push_back(gameObject);
            transforms.push_back(gameObject->FindTransform());
            transforms.back()->SetPosition(BodyPosition(i));
        }
    }
    ~BodyTransforms()
    {
        // The pointers in transforms were looked up from these GameObjects and are not released
        // separately.
        for (GameObject* gameObject : gameObjects)
            DestroyGameObject(*gameObject);
    }
    std::vector<GameObject*> gameObjects;
    std::vector<Transform*> transforms;
};

struct EngineWorld
{
    // Builds the tiles, then the bodies, lets the scene settle for 30 steps and only then puts the
    // surplus bodies to sleep. With awake = 500 the last loop does nothing; with awake = 0 it
    // starts at record 0 and puts every body to sleep.
    explicit EngineWorld(int awake) : awakeCount(awake)
    {
        for (int i = 0; i < RawBulletFloor::kTilesX * RawBulletFloor::kTilesZ; ++i)
            actors.push_back(AddBenchmarkBoxActor(TilePosition(i), 0.5f, false));
        PhysicsManager& manager = *GetPhysicsManagerPtr();
        for (int i = 0; i < kBodyCount; ++i)
        {
            // The cast is unchecked and relies on the last argument, true here and false for the
            // static tiles, asking for a dynamic actor.
            PhysicsLib::RigidDynamic* actor = static_cast<PhysicsLib::RigidDynamic*>(AddBenchmarkBoxActor(BodyPosition(i), 0.25f, true));
            actors.push_back(actor);
            // The record and its info point at each other, and the manager is handed references to
            // both, so neither may move. A deque keeps references to its elements valid as
            // emplace_back grows it; a vector would not.
            RigidbodyRecord& record = records.emplace_back();
            RigidbodyInterpolationInfo& info = infos.emplace_back();
            record.owner = transforms.transforms[static_cast<size_t>(i)];
            record.actor = actor;
            record.m_Interpolate = kRigidbodyInterpolate;
            record.interpolation = &info;
            info.body = &record;
            // The record's actor, owner and interpolation links are all set before the manager
            // sees it.
            manager.SetRigidbodyDepth(record, 0);
            manager.AddInterpolationInfo(info);
        }
        // Step already wakes the first awakeCount bodies here, so the settling runs under the same
        // conditions as the measured steps.
        for (int i = 0; i < 30; ++i)
            Step();
        for (size_t i = static_cast<size_t>(awake); i < records.size(); ++i)
            records[i].actor->putToSleep();
    }
    ~EngineWorld()
    {
        // Records and infos go first, while the actors they point at still exist. The GameObjects
        // go last, since the transforms member is destroyed after this body has run.
        records.clear();
        infos.clear();
        for (PhysicsLib::RigidActor* actor : actors)
            actor->release();
    }
    void Step()
    {
        // Woken before each step, so that bodies resting on the floor cannot fall asleep and
        // shrink the measured work.
        for (int i = 0; i < awakeCount; ++i)
            records[static_cast<size_t>(i)].actor->wakeUp();
        PhysicsManager& manager = *GetPhysicsManagerPtr();
        manager.StepSimulation();
        manager.UpdateInterpolation();
    }

    // Declared first, so it is the last member destroyed and outlives the records whose owner
    // points into it.
    BodyTransforms transforms;
    std::vector<PhysicsLib::RigidActor*> actors;
    std::deque<RigidbodyRecord> records;
    std::deque<RigidbodyInterpolationInfo> infos;
    // Set in the initialiser list because the constructor's settling loop already calls Step,
    // which reads it.
    int awakeCount;
};

// The reference: the raw step, then each awake body's pose copied into its
// Transform.
struct RawWorld
{
    explicit RawWorld(int awake) : scene(awake) {}
    // Body i goes to Transform i. With no body awake, the loop costs one activity test per body
    // and writes nothing.
    void Step()
    {
        scene.Step();
        for (size_t i = 0; i < scene.bodies.size(); ++i)
        {
            if (!scene.bodies[i]->isActive())
                continue;
            const btTransform& pose = scene.bodies[i]->getWorldTransform();
            // Bullet keeps the rotation as a matrix, so this conversion to a quaternion is part of
            // the measured copy.
            const btQuaternion q = pose.getRotation();
            const btVector3& p = pose.getOrigin();
            transforms.transforms[i]->SetPositionAndRotation(Vector3f(p.x(), p.y(), p.z()), Quaternionf(q.x(), q.y(), q.z(), q.w()));
        }
    }

    RawBulletFloor::FloorScene scene;
    BodyTransforms transforms;
};

template<class World>
void StepWorld(benchmark::State& state)
{
    // Built before the timed loop and destroyed after it, so creating the scene and settling it
    // are not measured.
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state)
        world.Step();
}

void BM_WorldStepAndInterpolation(benchmark::State& state) { StepWorld<EngineWorld>(state); }
void BM_RawBulletStepAndCopy(benchmark::State& state) { StepWorld<RawWorld>(state); }

}

TARVO_BENCHMARK_PROGRAM(PhysicsWorldBenchmarks)
{
    // Arg and UseRealTime become part of the run's name, giving "/500/real_time" and
    // "/0/real_time". The pairs below must spell these names exactly.
    BENCHMARK(BM_WorldStepAndInterpolation)->Arg(500)->Arg(0)->UseRealTime()->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_RawBulletStepAndCopy)->Arg(500)->Arg(0)->UseRealTime()->Unit(benchmark::kMicrosecond);
    // Must come before the runs, since EngineWorld fetches the physics manager as soon as it is
    // constructed.
    StartPhysicsWorldBenchmark(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* const pairs[][2] = { { "BM_WorldStepAndInterpolation/500/real_time", "BM_RawBulletStepAndCopy/500/real_time" },
        { "BM_WorldStepAndInterpolation/0/real_time", "BM_RawBulletStepAndCopy/0/real_time" } };
    reporter.PrintPairs("world / raw Bullet with pose copies", pairs);
    benchmark::Shutdown();
    return 0;
}
