// Spawn pools beside what they save, in the same run: 1,000 spawns and then
// 1,000 despawns per frame from a warm pool of a prefab with a child and
// two script components (one handling both pool messages), beside
// Instantiate and DestroyImmediate of the same prefab, 1,000 of each per
// frame. The frame's collection runs outside the timing for both. Ratios
// are printed at the end.
#include <cstdio>
#include <benchmark/benchmark.h>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkScriptComponents.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/GarbageCollector.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/GameScriptRegistration.h"
#include "Scripts/Game/Pooling/PoolManager.h"
#include "Scripts/Game/Pooling/PrefabPool.h"
#include "Scripts/Game/Pooling/SpawnPool.h"
#include "Scripts/Kits/KitPlayMode.h"
#include "Scripts/Kits/KitTexts.h"

namespace
{
    using namespace TarvoGame;
    namespace TE = TarvoEngine;

    // This is also the preload count of the pool. The timed loop has at most 1,000 instances out
    // at once, so a pool preloaded with this many can serve every spawn from stock.
    constexpr int32_t kPerFrame = 1000;

    // Counts the pool messages that reach it.
    class PooledShot : public TE::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PooledShot, TE::MonoBehaviour, "PooledShot", "Bench", KitTexts::kGameImage)
    public:
        // Both handlers only count, so they add next to nothing to the timing, and the start-up
        // check can read the counters to prove that the messages arrive.
        void OnSpawned(const Ref<SpawnPool>&) { ++spawned; }
        void OnDespawned(const Ref<SpawnPool>&) { ++despawned; }
        int32_t spawned = 0;
        int32_t despawned = 0;
    };

    class ShotTrail : public TE::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ShotTrail, TE::MonoBehaviour, "ShotTrail", "Bench", KitTexts::kGameImage)
    };

    // The program body fills these three before any benchmark runs, and both benchmarks read them.
    StaticRef<TE::Transform> s_Prefab;
    StaticRef<SpawnPool> s_Pool;
    StaticRef<List<Ref<TE::Transform>>> s_Out;

    // The two handlers are registered under the message names as strings. The check before the
    // runs fails if a spawn or despawn doesn't reach them.
    void RegisterShotClasses()
    {
        ScriptRegistration r(KitTexts::kGameImage);
        r.Class<PooledShot>("Bench", "PooledShot").Method<&PooledShot::OnSpawned>("OnSpawned").Method<&PooledShot::OnDespawned>("OnDespawned");
        r.Class<ShotTrail>("Bench", "ShotTrail");
        MonoScript::CreateForClass(PooledShot::StaticClass());
        MonoScript::CreateForClass(ShotTrail::StaticClass());
    }

    // Builds the prefab as a live object: a root with both script components and one empty child.
    // It returns the transform, because the pool and Instantiate both take the prefab in that
    // form.
    Ref<TE::Transform> MakeShotPrefab()
    {
        Ref<TE::GameObject> prefab = New<TE::GameObject>(String::NewFromUTF8("Shot"));
        prefab->AddComponent<PooledShot>();
        prefab->AddComponent<ShotTrail>();
        Ref<TE::GameObject> child = New<TE::GameObject>(String::NewFromUTF8("Glow"));
        child->get_transform()->set_parent(prefab->get_transform());
        return prefab->get_transform();
    }

    // Lays the instances out on a grid 40 wide. For example, i = 85 gives (5, 2, 0), and the last
    // one, i = 999, gives (39, 24, 0).
    TE::Vector3 ShotPosition(int32_t i) { return TE::Vector3(float(i % 40), float(i / 40), 0); }

    void EndFrame(benchmark::State& state)
    {
        state.PauseTiming();
        ScriptRuntime::EndOfFrameSafepoint();
        state.ResumeTiming();
    }

    void PoolSpawnDespawn(benchmark::State& state)
    {
        const Ref<SpawnPool> pool = s_Pool;
        const Ref<TE::Transform> prefab = s_Prefab;
        const Ref<List<Ref<TE::Transform>>> out = s_Out;
        for (auto _ : state)
        {
            // All spawns come before the first despawn, so 1,000 instances are out together.
            // Despawning inside this loop would let one instance be reused throughout and measure
            // something else.
            for (int32_t i = 0; i < kPerFrame; ++i)
                out->Add(pool->Spawn(prefab, ShotPosition(i), TE::Quaternion::get_identity()));
            for (int32_t i = 0; i < kPerFrame; ++i)
                pool->Despawn(out->get_Item(i));
            // The list lets go of its references before the safepoint in EndFrame, so they don't
            // keep this frame's objects alive through the collection. The list itself is reused in
            // the next frame.
            out->Clear();
            EndFrame(state);
        }
        // One item is a spawn together with its despawn, so the rate counts pairs and not single
        // calls.
        state.SetItemsProcessed(state.iterations() * kPerFrame);
    }

    void InstantiateDestroyImmediate(benchmark::State& state)
    {
        const Ref<TE::Transform> prefab = s_Prefab;
        const Ref<List<Ref<TE::Transform>>> out = s_Out;
        for (auto _ : state)
        {
            for (int32_t i = 0; i < kPerFrame; ++i)
                out->Add(TE::Object::Instantiate(prefab, ShotPosition(i), TE::Quaternion::get_identity()));
            // The list holds transforms, so each is followed to its game object, and the whole
            // instance is destroyed rather than one component.
            for (int32_t i = 0; i < kPerFrame; ++i)
                TE::Object::DestroyImmediate(out->get_Item(i)->get_gameObject());
            out->Clear();
            EndFrame(state);
        }
        state.SetItemsProcessed(state.iterations() * kPerFrame);
    }

    // These strings must match the names given to RegisterBenchmark below, since the reporter
    // finds the results by name.
    const char* const kPoolPairs[][2] = { { "PoolSpawnDespawn", "InstantiateDestroyImmediate" } };
}

TARVO_BENCHMARK_PROGRAM(PoolBenchmarks)
{
    StartScriptComponentBenchmark(argc, argv, KitTexts::kGameImage);
    RegisterAllInternalCalls();
    RegisterGameLevelClasses();
    RegisterShotClasses();
    MonoScript::CreateForClass(SpawnPool::StaticClass());
    KitPlayMode::Override(true, false);

    s_Out = New<List<Ref<TE::Transform>>>();
    s_Prefab = MakeShotPrefab();
    s_Pool = PoolManager::get_Pools()->Create(String::NewFromUTF8("Shots"));
    // preloadCount has to be set before CreatePrefabPool, which does the preloading: the total is
    // checked straight after it, before anything is spawned.
    Ref<PrefabPool> warm = New<PrefabPool>(s_Prefab.Get());
    warm->preloadCount = kPerFrame;
    s_Pool->CreatePrefabPool(warm);
    if (warm->get_TotalCount() != kPerFrame)
    {
        std::fprintf(stderr, "the pool preloaded %d of %d instances\n", warm->get_TotalCount(), kPerFrame);
        return 1;
    }
    // Both sides must do the whole work: the pool hands out and takes back
    // instances, and the handler sees every message.
    Ref<TE::Transform> first = s_Pool->Spawn(s_Prefab.Get());
    // The reference to the component is kept across the despawn so that its counters can be read
    // afterwards. A total still at 1,000 shows that the spawn used a preloaded instance and made
    // no new one.
    Ref<PooledShot> shot = first->GetComponent<PooledShot>();
    s_Pool->Despawn(first);
    if (warm->get_TotalCount() != kPerFrame || shot->spawned != 1 || shot->despawned != 1)
    {
        std::fprintf(stderr, "the pool's messages did not arrive\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("PoolSpawnDespawn", PoolSpawnDespawn);
    benchmark::RegisterBenchmark("InstantiateDestroyImmediate", InstantiateDestroyImmediate);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairs("Ratios (lower is faster):", kPoolPairs);
    benchmark::Shutdown();
    return 0;
}
