// Script components beside what they stand for, in the same run: one Update
// pass of the behaviour manager over 10,000 script behaviours beside a loop
// of direct C++ virtual calls on 10,000 native objects; the method lookup
// cache's FindMethod beside a std::unordered_map<std::string, ...> look-up.
// Ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkScriptComponents.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript/ScriptMethodLookupCache.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Behaviours/BehaviourManager.h"
#include "Scripts/Engine/EngineObject.h"

namespace
{
// The class declaration, its registration and the start of the benchmark all use this one name, so
// that they agree on the image.
constexpr const char* kImage = "ComponentBenchmarks.dll";
constexpr int kBehaviours = 10000;

class Ticker : public TarvoEngine::MonoBehaviour
{
    TARVO_CLASS_NAMED(Ticker, TarvoEngine::MonoBehaviour, "Ticker", "Bench", kImage)
public:
    // Does the least possible work, so the pass time is mostly the cost of reaching the method.
    // NativeTicker does the same addition.
    void Update() { ++ticks; }
    int32_t ticks = 0;
};

// The reference: the same work behind a C++ virtual call.
class NativeTicker
{
public:
    virtual ~NativeTicker() = default;
    virtual void Update() { ++ticks; }
    int32_t ticks = 0;
};

// A second class with the same effect gives the virtual call two possible targets, so the compiler
// cannot assume one type for the whole vector.
class NativeTickerLeaf final : public NativeTicker
{
public:
    void Update() override { ticks += 1; }
};

void MakeTickers()
{
    // Ticker is registered before the first AddComponent, which names it through StaticClass.
    ScriptRegistration r(kImage);
    r.Class<Ticker>("Bench", "Ticker").MessageMethods();
    // 100 GameObjects of 100 behaviours each: the adding rules look at
    // every component already on the GameObject.
    core::string error;
    // 10,000 / 100 gives 100 holders with 100 behaviours each. kBehaviours must stay a multiple of
    // 100: 10,050 would still create 10,000, while the item counts would use 10,050.
    for (int holder = 0; holder < kBehaviours / 100; ++holder)
    {
        GameObject* gameObject = CreateGameObject("Tickers", { "Transform" });
        for (int i = 0; i < 100; ++i)
            AddComponent(*gameObject, &TypeRecords::MonoBehaviour, Ticker::StaticClass(), &error);
    }
}

// Relies on MakeTickers having run, and the behaviours stay in place between passes. One pass
// counts as 10,000 items.
void ScriptUpdatePass(benchmark::State& state)
{
    for (auto _ : state)
        GetBehaviourManager().Update();
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}

void NativeVirtualUpdatePass(benchmark::State& state)
{
    std::vector<std::unique_ptr<NativeTicker> > tickers;
    // Even indices get the base class and odd ones the leaf, so neighbouring calls in the loop go
    // to different functions.
    for (int i = 0; i < kBehaviours; ++i)
        tickers.push_back(i % 2 == 0 ? std::make_unique<NativeTicker>() : std::make_unique<NativeTickerLeaf>());
    for (auto _ : state)
        for (const std::unique_ptr<NativeTicker>& ticker : tickers)
            ticker->Update();
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}

// Ticker itself declares only Update, so the other seven names make the cache handle methods the
// class does not declare.
const char* const kNames[] = { "Update", "OnTriggerEnter", "Fire", "Missing", "Reload", "OnDestroy", "Aim", "Start" };

void LookupCacheFindMethod(benchmark::State& state)
{
    ScriptMethodLookupCache& cache = *GetScriptMethodLookupCache();
    size_t i = 0;
    // The divisor must equal the length of kNames. Passes 0 to 7 go through all eight names and
    // pass 8 starts again at Update, so no two passes in a row ask for the same name.
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.FindMethod(Ticker::StaticClass(), kNames[i++ % 8]).method);
}

void UnorderedMapFind(benchmark::State& state)
{
    std::unordered_map<std::string, const void*> methods;
    for (const char* name : kNames)
        methods.emplace(name, name);
    size_t i = 0;
    // find takes a std::string, so each pass also builds a temporary key from the literal, a cost
    // that belongs to this way of looking up by name.
    for (auto _ : state)
        benchmark::DoNotOptimize(methods.find(kNames[i++ % 8]));
}

// Each row holds the measured benchmark first and its reference second. The strings must match the
// names registered below.
const char* const kScriptComponentPairs[][2] = { { "ScriptUpdatePass", "NativeVirtualUpdatePass" }, { "LookupCacheFindMethod", "UnorderedMapFind" } };
}

TARVO_BENCHMARK_PROGRAM(ScriptComponentBenchmarks)
{
    StartScriptComponentBenchmark(argc, argv, kImage);
    // The behaviours are created before any benchmark runs, so their creation is not timed.
    MakeTickers();
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ScriptUpdatePass", ScriptUpdatePass);
    benchmark::RegisterBenchmark("NativeVirtualUpdatePass", NativeVirtualUpdatePass);
    benchmark::RegisterBenchmark("LookupCacheFindMethod", LookupCacheFindMethod);
    benchmark::RegisterBenchmark("UnorderedMapFind", UnorderedMapFind);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairs("Ratios (lower is faster):", kScriptComponentPairs);
    benchmark::Shutdown();
    return 0;
}
