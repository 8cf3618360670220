// The engine's scene queries beside raw Bullet's on the same scene: 3000
// static tile boxes and 500 small bodies. The closest hit down 64 rays
// (btCollisionWorld::rayTest with the closest-hit callback), every hit along
// 8 rows of tiles (rayTest with the all-hits callback) and a sphere overlap
// at 64 places (contactTest with a sphere probe). The engine adds its cast
// filter and converts every hit into its own record.
#include <vector>
#include "Runtime/Physics/Queries/PhysicsQueries.h"
#include "bench/Support/BenchmarkPhysicsWorld.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/RawBulletFloorScene.h"

namespace
{
using RawBulletFloor::BodyPosition;
using RawBulletFloor::TilePosition;
const int kQueryRays = 64;

Vector3f QueryRayOrigin(int i) { return Vector3f(0.9f * i + 0.3f, 3.0f, 0.7f * i + 0.2f); }
Vector3f QueryRowOrigin(int i) { return Vector3f(-1.0f, -0.5f, static_cast<float>(i % RawBulletFloor::kTilesZ) + 0.1f); }
Vector3f QuerySphereCentre(int i) { return Vector3f(QueryRayOrigin(i).x, 0.0f, QueryRayOrigin(i).z); }

// The same scene in the engine's physics world, made of library actors.
struct EngineQueryScene
{
    EngineQueryScene()
    {
        for (int i = 0; i < RawBulletFloor::kTilesX * RawBulletFloor::kTilesZ; ++i)
            actors.push_back(AddBenchmarkBoxActor(TilePosition(i), 0.5f, false));
        for (int i = 0; i < RawBulletFloor::kBodies; ++i)
            actors.push_back(AddBenchmarkBoxActor(BodyPosition(i), 0.25f, true));
    }
    ~EngineQueryScene()
    {
        for (PhysicsLib::RigidActor* actor : actors)
            actor->release();
    }
    std::vector<PhysicsLib::RigidActor*> actors;
};

void BM_EngineRaycastClosest(benchmark::State& state)
{
    EngineQueryScene scene;
    for (auto _ : state)
        for (int i = 0; i < kQueryRays; ++i)
        {
            RaycastHit hit;
            benchmark::DoNotOptimize(RaycastClosest(QueryRayOrigin(i), Vector3f(0, -1, 0), hit, -1, kQueryTriggerUseGlobal, 10.0f));
        }
}

void BM_RawBulletRayTestClosest(benchmark::State& state)
{
    RawBulletFloor::FloorScene scene(0);
    for (auto _ : state)
        for (int i = 0; i < kQueryRays; ++i)
            benchmark::DoNotOptimize(RawRaycastClosest(scene, QueryRayOrigin(i), QueryRayOrigin(i) - Vector3f(0, 10.0f, 0)));
}

void BM_EngineRaycastAllInto(benchmark::State& state)
{
    EngineQueryScene scene;
    for (auto _ : state)
        for (int i = 0; i < kQueryRays / 8; ++i)
            benchmark::DoNotOptimize(RaycastAllInto(QueryRowOrigin(i), Vector3f(1, 0, 0), -1, kQueryTriggerUseGlobal, 62.0f).size());
}

void BM_RawBulletRayTestAll(benchmark::State& state)
{
    RawBulletFloor::FloorScene scene(0);
    for (auto _ : state)
        for (int i = 0; i < kQueryRays / 8; ++i)
            benchmark::DoNotOptimize(RawRaycastAll(scene, QueryRowOrigin(i), QueryRowOrigin(i) + Vector3f(62.0f, 0, 0)));
}

void BM_EngineOverlapSphereInto(benchmark::State& state)
{
    EngineQueryScene scene;
    for (auto _ : state)
        for (int i = 0; i < kQueryRays; ++i)
            benchmark::DoNotOptimize(OverlapSphereInto(QuerySphereCentre(i), 1.2f, -1, kQueryTriggerUseGlobal).size());
}

void BM_RawBulletContactTestSphere(benchmark::State& state)
{
    RawBulletFloor::FloorScene scene(0);
    btSphereShape sphere(1.2f);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    for (auto _ : state)
        for (int i = 0; i < kQueryRays; ++i)
            benchmark::DoNotOptimize(RawContactTestSphere(scene, probe, QuerySphereCentre(i)));
}

BENCHMARK(BM_EngineRaycastClosest)->UseRealTime();
BENCHMARK(BM_RawBulletRayTestClosest)->UseRealTime();
BENCHMARK(BM_EngineRaycastAllInto)->UseRealTime();
BENCHMARK(BM_RawBulletRayTestAll)->UseRealTime();
BENCHMARK(BM_EngineOverlapSphereInto)->UseRealTime();
BENCHMARK(BM_RawBulletContactTestSphere)->UseRealTime();
}

int main(int argc, char** argv)
{
    StartPhysicsWorldBenchmark(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* const pairs[][2] = { { "BM_EngineRaycastClosest/real_time", "BM_RawBulletRayTestClosest/real_time" },
        { "BM_EngineRaycastAllInto/real_time", "BM_RawBulletRayTestAll/real_time" },
        { "BM_EngineOverlapSphereInto/real_time", "BM_RawBulletContactTestSphere/real_time" } };
    reporter.PrintPairs("engine queries / raw Bullet", pairs);
    benchmark::Shutdown();
    return 0;
}
