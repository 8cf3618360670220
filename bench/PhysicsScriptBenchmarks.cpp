// The physics script API beside the engine queries it stands for, on real
// colliders: the closest hit down 64 rays onto a floor of 3000 box
// colliders through the script Physics.Raycast (hit form: the internal
// call, the direction normalized, the hit's collider turned into its script
// object) beside RaycastClosest called directly; and every hit along a row
// of 100 boxes through Physics.RaycastAll (a new script array, each
// collider converted) beside RaycastAllInto plus a copy into a plain array.
// Garbage is collected outside the timed part. Ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <vector>
#include "Platform/ScriptRuntime/GarbageCollector.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/Bindings/PhysicsBindings.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Queries/PhysicsQueries.h"
#include "bench/Support/BenchmarkPhysicsWorld.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkScriptComponents.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"

namespace
{
const int kFloorX = 60, kFloorZ = 50, kRays = 64, kRowBoxes = 100;
// Script calls between collections of their garbage.
const int kCallsPerCollection = 256;

Vector3f FloorRayOrigin(int i) { return Vector3f(0.9f * float(i) + 0.3f, 3.0f, 0.7f * float(i) + 0.2f); }
const Vector3f kRowOrigin(-1.0f, 5.0f, 0.0f);

void AddBox(const Vector3f& position)
{
    GameObject* gameObject = CreateGameObject("Box", { "Transform", "BoxCollider" });
    gameObject->FindTransform()->SetPosition(position);
}

void BuildScene()
{
    for (int x = 0; x < kFloorX; ++x)
        for (int z = 0; z < kFloorZ; ++z)
            AddBox(Vector3f(float(x), 0.0f, float(z)));
    for (int i = 0; i < kRowBoxes; ++i)
        AddBox(Vector3f(2.0f * float(i), 5.0f, 0.0f));
}

void CollectOutsideTheTiming(benchmark::State& state, int& calls)
{
    if (++calls % kCallsPerCollection != 0)
        return;
    state.PauseTiming();
    ScriptRuntime::FullGarbageCollect();
    state.ResumeTiming();
}

void ScriptRaycast(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < kRays; ++i)
        {
            TarvoEngine::RaycastHit hit;
            benchmark::DoNotOptimize(TarvoEngine::Physics::Raycast(TarvoEngine::FromNative(FloorRayOrigin(i)), TarvoEngine::Vector3(0, -1, 0), hit, 10.0f));
        }
}

void NativeRaycastClosest(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < kRays; ++i)
        {
            RaycastHit hit;
            benchmark::DoNotOptimize(RaycastClosest(FloorRayOrigin(i), Vector3f(0, -1, 0), hit, -5, kQueryTriggerUseGlobal, 10.0f));
        }
}

void ScriptRaycastAll(benchmark::State& state)
{
    int calls = 0;
    for (auto _ : state)
    {
        Ref<Array<TarvoEngine::RaycastHit>> hits = TarvoEngine::Physics::RaycastAll(TarvoEngine::FromNative(kRowOrigin), TarvoEngine::Vector3(1, 0, 0), 250.0f);
        benchmark::DoNotOptimize(hits->GetLength());
        CollectOutsideTheTiming(state, calls);
    }
}

void NativeRaycastAllAndCopy(benchmark::State& state)
{
    std::vector<RaycastHit> copy;
    for (auto _ : state)
    {
        const dynamic_array<RaycastHit>& hits = RaycastAllInto(kRowOrigin, Vector3f(1, 0, 0), -5, kQueryTriggerUseGlobal, 250.0f);
        copy.assign(hits.begin(), hits.end());
        benchmark::DoNotOptimize(copy.data());
    }
}

const char* const kPhysicsScriptPairs[][2] = {
    { "ScriptRaycast", "NativeRaycastClosest" },
    { "ScriptRaycastAll", "NativeRaycastAllAndCopy" },
};
}

TARVO_BENCHMARK_PROGRAM(PhysicsScriptBenchmarks)
{
    static const RegistrationLists kPhysicsLists = { &NoPhysicsBenchmarkRegistrations, &NoPhysicsBenchmarkRegistrations, &RegisterPhysicsClasses };
    SetRegistrationLists(&kPhysicsLists);
    StartScriptComponentBenchmark(argc, argv, "PhysicsScriptBenchmarks.dll");
    SetManager(kTimeManagerSlot, ProduceResetObject<TimeManager>());
    SetManager(kPhysicsManagerSlot, ProduceResetObject<PhysicsManager>());
    RegisterPhysicsInternalCalls();
    BuildScene();
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ScriptRaycast", ScriptRaycast);
    benchmark::RegisterBenchmark("NativeRaycastClosest", NativeRaycastClosest);
    benchmark::RegisterBenchmark("ScriptRaycastAll", ScriptRaycastAll);
    benchmark::RegisterBenchmark("NativeRaycastAllAndCopy", NativeRaycastAllAndCopy);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairs("physics script API / engine queries (lower is faster):", kPhysicsScriptPairs);
    benchmark::Shutdown();
    return 0;
}
