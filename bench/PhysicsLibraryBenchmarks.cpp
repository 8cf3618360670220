// The physics library layer beside raw Bullet on the same scene: 500 small
// dynamic boxes resting on a floor of 3000 static tile boxes, with 500, 50 or
// 0 of them awake; a layer step (with touch reports) beside
// btDiscreteDynamicsWorld::stepSimulation(dt, 0); closest and all-hit
// raycasts and sphere overlaps beside btCollisionWorld::rayTest and
// contactTest.
#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/Library/Foundation.h"
#include "Runtime/Physics/Library/Physics.h"
#include "Runtime/Physics/Library/Scene.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/PhysicsLibraryCallbacks.h"
#include "bench/Support/RawBulletFloorScene.h"

namespace
{
using namespace PhysicsLib;
using namespace PhysicsLibraryBench;

using namespace RawBulletFloor;
const int kRays = 64;

// Start points for the downward rays, also reused as sphere centres. The steps of 0.9 and 0.7 are
// not whole numbers, so successive rays meet the one-unit tiles at different offsets; index 10
// starts at (9.3, 3, 7.2).
Vector3f RayOrigin(int i) { return Vector3f(0.9f * i + 0.3f, 3.0f, 0.7f * i + 0.2f); }
// Start points for the rays along x. The remainder keeps the row index below kTilesZ, and the
// added 0.1 shifts the ray off the whole-number coordinate: index 3 gives z = 3.1.
Vector3f RowOrigin(int i) { return Vector3f(-1.0f, -0.5f, static_cast<float>(i % kTilesZ) + 0.1f); }

// Receives the scene's reports and folds them into one counter, so the layer's step includes
// delivering them. The contact handler reads pairs[0] and thus needs at least one pair; one pair
// with four contacts adds 1 + 4 = 5.
struct CountingEvents final : SimulationEventCallback
{
    void onConstraintBreak(ConstraintInfo*, uint32_t) override {}
    void onWake(RigidActor**, uint32_t) override {}
    void onSleep(RigidActor**, uint32_t) override {}
    void onContact(const ContactPairHeader&, const ContactPair* pairs, uint32_t count) override { reports += count + pairs[0].contactCount; }
    void onTrigger(TriggerPair*, uint32_t count) override { reports += count; }
    uint64_t reports = 0;
};

// Chooses the flags for a pair of shapes. The attributes are combined with OR, so one trigger is
// enough to select the first set, which leaves out solving and contact points. The filter data is
// ignored, so no pair is told apart by it.
uint32_t ReportTouches(uint32_t attributes0, FilterData, uint32_t attributes1, FilterData, uint32_t& pairFlags, const void*, uint32_t)
{
    const bool trigger = ((attributes0 | attributes1) & kFilterObjectTrigger) != 0;
    pairFlags = trigger ? (kPairTouchFound | kPairTouchLost | kPairDiscrete)
                        : (kPairSolveContact | kPairDiscrete | kPairTouchFound | kPairTouchLost | kPairContactPoints);
    return kFilterDefault;
}

// Both stay null until the program body creates them, so a LayerWorld can be built only after that
// and must be gone before they are released.
Physics* g_Physics = nullptr;
Material* g_Material = nullptr;

// The layer's copy of the floor scene. The scene is given the address of the events member, so the
// object must stay where it was built; the destructor releases the scene while that member is
// still alive.
struct LayerWorld
{
    // Takes the number of bodies to keep awake, from 0 to kBodies. With 50, bodies 50 to 499 are
    // put to sleep after settling and each later Step wakes bodies 0 to 49.
    explicit LayerWorld(int awake)
    {
        SceneDesc desc;
        desc.gravity = Vector3f(0, -9.81f, 0);
        desc.filterShader = ReportTouches;
        desc.simulationEventCallback = &events;
        scene = g_Physics->createScene(desc);
        for (int i = 0; i < kTilesX * kTilesZ; ++i)
        {
            RigidStatic* tile = g_Physics->createRigidStatic(Pose{Quaternionf(), TilePosition(i)});
            tile->createShape(Geometry::Box(Vector3f(0.5f, 0.5f, 0.5f)), *g_Material);
            scene->addActor(*tile);
            actors.push_back(tile);
        }
        for (int i = 0; i < kBodies; ++i)
        {
            RigidDynamic* body = g_Physics->createRigidDynamic(Pose{Quaternionf(), BodyPosition(i)});
            body->createShape(Geometry::Box(Vector3f(0.25f, 0.25f, 0.25f)), *g_Material);
            RigidBodyExt::setMassAndUpdateInertia(*body, 1.0f);
            scene->addActor(*body);
            actors.push_back(body);
            bodies.push_back(body);
        }
        // These steps let the boxes settle before anything is timed. awakeCount still has its
        // initial value of kBodies here, so every body is kept awake throughout.
        for (int i = 0; i < 30; ++i)
            Step();
        for (int i = awake; i < kBodies; ++i)
            bodies[static_cast<size_t>(i)]->putToSleep();
        // Lowered only now: set before the settling steps, it would stop Step from waking the
        // remaining bodies while they come to rest.
        awakeCount = awake;
    }
    ~LayerWorld()
    {
        // Only this list is released. The bodies list repeats pointers that are also in it, so
        // releasing both would free the dynamic actors twice. The scene goes last, after its
        // actors.
        for (RigidActor* actor : actors)
            actor->release();
        scene->release();
    }
    void Step()
    {
        // Waking comes before simulate, in every step, because resting boxes would otherwise fall
        // asleep and the awake count would drift down during a run. With a count of 0 the loop
        // does nothing.
        for (int i = 0; i < awakeCount; ++i)
            bodies[static_cast<size_t>(i)]->wakeUp();
        scene->simulate(kDt);
        scene->fetchResults(true);
    }

    CountingEvents events;
    Scene* scene = nullptr;
    std::vector<RigidActor*> actors;
    std::vector<RigidDynamic*> bodies;
    int awakeCount = kBodies;
};

typedef RawBulletFloor::FloorScene RawWorld;

// The argument is the awake count. The world, with its settling steps, is built outside the timed
// loop, so only Step is measured.
void BM_LayerStep(benchmark::State& state)
{
    LayerWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state)
        world.Step();
    benchmark::DoNotOptimize(world.events.reports);
}

void BM_RawBulletStep(benchmark::State& state)
{
    RawWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state)
        world.Step();
}

// All bodies are asleep and no step runs in the loop, so every iteration queries the same scene.
// One iteration is 64 rays, and the reported time is for all of them together.
void BM_LayerRaycastClosest(benchmark::State& state)
{
    LayerWorld world(0);
    for (auto _ : state)
        for (int i = 0; i < kRays; ++i)
        {
            RaycastBuffer hit;
            benchmark::DoNotOptimize(world.scene->raycast(RayOrigin(i), Vector3f(0, -1, 0), 10.0f, hit));
        }
}

void BM_RawBulletRaycastClosest(benchmark::State& state)
{
    RawWorld world(0);
    // Bullet takes end points where the layer takes a direction and a length: from y = 3, going
    // down 10 gives an end at y = -7, the same segment.
    for (auto _ : state)
        for (int i = 0; i < kRays; ++i)
            benchmark::DoNotOptimize(RawRaycastClosest(world, RayOrigin(i), RayOrigin(i) - Vector3f(0, 10.0f, 0)));
}

// All hits along a row of tiles, through a buffer of 16.
struct CountingRaycast final : RaycastCallback
{
    CountingRaycast() : RaycastCallback(buffer, 16) {}
    bool processTouches(const RaycastHit*, uint32_t count) override
    {
        // Adds up the batches handed over; returning true asks for more. Touches still in the
        // buffer when the query ends are not counted here, so the caller adds nbTouches: a batch
        // of 16 with 4 left over makes 20.
        hits += count;
        return true;
    }
    RaycastHit buffer[16];
    uint64_t hits = 0;
};

// Classes every shape as a touch and none as a blocking hit, so that the query gathers the whole
// row and does not stop at the nearest tile.
struct TouchAll final : QueryFilterCallback
{
    QueryHitType preFilter(const FilterData&, const Shape*, const RigidActor*, uint32_t&) override { return kQueryHitTouch; }
    QueryHitType postFilter(const FilterData&, const QueryHit&) override { return kQueryHitTouch; }
};

void BM_LayerRaycastAll(benchmark::State& state)
{
    LayerWorld world(0);
    TouchAll filter;
    // The static and dynamic flags admit both kinds of actor, and kQueryPreFilter is what asks for
    // the preFilter call on the filter passed with the query.
    const QueryFilterData data(FilterData(), kQueryStatic | kQueryDynamic | kQueryPreFilter);
    for (auto _ : state)
        for (int i = 0; i < kRays / 8; ++i)
        {
            // Built anew for each ray so that both counts start from zero. The ray runs from x =
            // -1 to x = 61, and only 8 rays make up an iteration.
            CountingRaycast hits;
            world.scene->raycast(RowOrigin(i), Vector3f(1, 0, 0), 62.0f, hits, kHitDefault, data, &filter);
            benchmark::DoNotOptimize(hits.hits += hits.nbTouches);
        }
}

void BM_RawBulletRaycastAll(benchmark::State& state)
{
    RawWorld world(0);
    for (auto _ : state)
        for (int i = 0; i < kRays / 8; ++i)
            benchmark::DoNotOptimize(RawRaycastAll(world, RowOrigin(i), RowOrigin(i) + Vector3f(62.0f, 0, 0)));
}

void BM_LayerOverlapSphere(benchmark::State& state)
{
    LayerWorld world(0);
    for (auto _ : state)
        for (int i = 0; i < kRays; ++i)
        {
            OverlapHit touches[64];
            OverlapBuffer hits(touches, 64);
            Vector3f centre = RayOrigin(i);
            // Brought down from the ray height of 3, where a sphere of radius 1.2 would reach no
            // lower than 1.8, to a centre at height 0.
            centre.y = 0.0f;
            world.scene->overlap(Geometry::Sphere(1.2f), Pose{Quaternionf(), centre}, hits);
            benchmark::DoNotOptimize(hits.nbTouches);
        }
}

void BM_RawBulletContactTestSphere(benchmark::State& state)
{
    RawWorld world(0);
    btSphereShape sphere(1.2f);
    btCollisionObject probe;
    // The probe keeps only a pointer to the sphere, so the sphere is declared first and outlives
    // it. The probe is shared by all calls, and its position is passed along each time.
    probe.setCollisionShape(&sphere);
    for (auto _ : state)
        for (int i = 0; i < kRays; ++i)
            benchmark::DoNotOptimize(RawContactTestSphere(world, probe, Vector3f(RayOrigin(i).x, 0.0f, RayOrigin(i).z)));
}

}

TARVO_BENCHMARK_PROGRAM(PhysicsLibraryBenchmarks)
{
    // Each Arg value becomes part of the reported name, as in "BM_LayerStep/500/real_time". The
    // pairs below spell these names out, so a new count needs its own pair to appear among the
    // ratios.
    BENCHMARK(BM_LayerStep)->Arg(500)->Arg(50)->Arg(0)->UseRealTime();
    BENCHMARK(BM_RawBulletStep)->Arg(500)->Arg(50)->Arg(0)->UseRealTime();
    BENCHMARK(BM_LayerRaycastClosest)->UseRealTime();
    BENCHMARK(BM_RawBulletRaycastClosest)->UseRealTime();
    BENCHMARK(BM_LayerRaycastAll)->UseRealTime();
    BENCHMARK(BM_RawBulletRaycastAll)->UseRealTime();
    BENCHMARK(BM_LayerOverlapSphere)->UseRealTime();
    BENCHMARK(BM_RawBulletContactTestSphere)->UseRealTime();
    StartBenchmarkEngine(argc, argv);
    LabelAllocator allocator;
    PrintedErrors errors;
    // The foundation is given the allocator and the error sink, which are locals declared before
    // it and remain alive until its release at the end.
    Foundation* foundation = CreateFoundation(allocator, errors);
    g_Physics = CreatePhysics(*foundation, TolerancesScale());
    g_Material = g_Physics->createMaterial(0.6f, 0.6f, 0.0f);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* const pairs[][2] = {{"BM_LayerStep/500/real_time", "BM_RawBulletStep/500/real_time"},
        {"BM_LayerStep/50/real_time", "BM_RawBulletStep/50/real_time"}, {"BM_LayerStep/0/real_time", "BM_RawBulletStep/0/real_time"},
        {"BM_LayerRaycastClosest/real_time", "BM_RawBulletRaycastClosest/real_time"},
        {"BM_LayerRaycastAll/real_time", "BM_RawBulletRaycastAll/real_time"},
        {"BM_LayerOverlapSphere/real_time", "BM_RawBulletContactTestSphere/real_time"}};
    reporter.PrintPairs("layer / raw Bullet", pairs);
    benchmark::Shutdown();
    // Released in the reverse order of creation, after the last benchmark world has gone:
    // material, then physics, then foundation.
    g_Material->release();
    g_Physics->release();
    foundation->release();
    return 0;
}
