// Coroutines beside what they stand for, in the same run: one frame of 1,000
// script coroutines that each yield null (the delayed-call pass resumes every
// one, steps its enumerator and schedules its next frame) beside 1,000
// std::function callbacks, one per object, each called and queued again for
// the next frame. Both runs include the time manager's frame step. Ratios
// are printed at the end.
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkScriptComponents.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Scripts/Engine/EngineObject.h"

namespace
{
constexpr const char* kImage = "CoroutineBenchmarks.dll";
constexpr int kCoroutines = 1000;

class Looper : public TarvoEngine::MonoBehaviour
{
    TARVO_CLASS_NAMED(Looper, TarvoEngine::MonoBehaviour, "Looper", "Bench", kImage)
public:
    Ref<IEnumerator> Loop()
    {
        for (;;)
        {
            ++steps;
            co_yield nullptr;
        }
    }
    int32_t steps = 0;
};

template<class T>
T* PlaceManager(int32_t slot, const TypeRecord* type)
{
    T* manager = static_cast<T*>(Object::Produce(type, 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    SetManager(slot, manager);
    return manager;
}

void StartCoroutines()
{
    ScriptRegistration r(kImage);
    r.Class<Looper>("Bench", "Looper").Method<&Looper::Loop>("Loop");
    core::string error;
    GameObject* gameObject = CreateGameObject("Loopers", { "Transform" });
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(AddComponent(*gameObject, &TypeRecords::MonoBehaviour, Looper::StaticClass(), &error));
    Looper* looper = static_cast<Looper*>(ToScriptObject(behaviour->GetInstance()));
    for (int i = 0; i < kCoroutines; ++i)
        behaviour->StartCoroutineFromScript(ToScriptingObject(looper->Loop().GetObject()));
}

void CoroutineFrame(benchmark::State& state)
{
    TimeManager& time = *GetTimeManager();
    DelayedCallManager& calls = *GetDelayedCallManager();
    for (auto _ : state)
    {
        time.Update();
        calls.Update(kDelayedCallFrame);
    }
    state.SetItemsProcessed(state.iterations() * kCoroutines);
}

// The reference: per object a callback that does the same count and is
// queued again for the next frame.
void FunctionCallbackFrame(benchmark::State& state)
{
    TimeManager& time = *GetTimeManager();
    std::vector<int32_t> steps(kCoroutines, 0);
    std::vector<std::function<void()> > pending;
    std::vector<std::function<void()> > running;
    for (int i = 0; i < kCoroutines; ++i)
        pending.push_back([&steps, i] { ++steps[size_t(i)]; });
    for (auto _ : state)
    {
        time.Update();
        running.swap(pending);
        for (std::function<void()>& callback : running)
        {
            callback();
            pending.push_back(std::move(callback));
        }
        running.clear();
    }
    benchmark::DoNotOptimize(steps.data());
    state.SetItemsProcessed(state.iterations() * kCoroutines);
}

const char* const kCoroutinePairs[][2] = { { "CoroutineFrame", "FunctionCallbackFrame" } };
}

TARVO_BENCHMARK_PROGRAM(CoroutineBenchmarks)
{
    StartScriptComponentBenchmark(argc, argv, kImage);
    PlaceManager<TimeManager>(kTimeManagerSlot, &TypeRecords::TimeManager);
    PlaceManager<DelayedCallManager>(kDelayedCallManagerSlot, &TypeRecords::DelayedCallManager);
    StartCoroutines();
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("CoroutineFrame", CoroutineFrame);
    benchmark::RegisterBenchmark("FunctionCallbackFrame", FunctionCallbackFrame);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairs("Ratios (lower is faster):", kCoroutinePairs);
    benchmark::Shutdown();
    return 0;
}
