// A script event of N runtime listeners invoked once, beside a vector of N
// std::function called in a loop, in the same run: both add the argument to
// a sum through a captured pointer. The event boxes its argument, checks it
// against each call's parameter type and asks whether each target is alive;
// a collection every 4096 invocations (not timed) takes the boxes back.
// Ratios are printed at the end.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Scripts/Engine/EngineScriptRegistration.h"
#include "Scripts/Engine/Events/TarvoEvent.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/StdFunctionLoop.h"

namespace
{
    using namespace TarvoEngine::Events;

    constexpr int64_t kListenerCounts[] = { 1, 8, 64 };

    int64_t g_EventSum = 0;

    StaticRef<TarvoEvent<int32_t>> g_Event;

    void EventInvoke(benchmark::State& state)
    {
        g_Event = New<TarvoEvent<int32_t>>();
        int64_t* sum = &g_EventSum;
        for (int64_t i = 0; i < state.range(0); ++i)
            g_Event->AddListener(TarvoAction<int32_t>::FromLambda([sum](int32_t value) { *sum += value; }));
        const Ref<TarvoEvent<int32_t>> event = g_Event;
        int32_t value = 0;
        for (auto _ : state)
        {
            event->Invoke(++value);
            benchmark::ClobberMemory();
            // A frame's safepoint takes the boxed arguments back, as it does
            // in the player; its time is not the event's.
            if ((value & 4095) == 0)
            {
                state.PauseTiming();
                ScriptRuntime::FullGarbageCollect();
                state.ResumeTiming();
            }
        }
        g_Event = nullptr;
        ScriptRuntime::FullGarbageCollect();
    }

    void StdFunctionLoop(benchmark::State& state)
    {
        int64_t* sum = &g_EventSum;
        RunStdFunctionLoop(state, std::vector<std::function<void(int32_t)>>(state.range(0), [sum](int32_t value) { *sum += value; }));
    }
}

TARVO_BENCHMARK_PROGRAM(EventBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    ScriptRuntime::Initialize("Benchmarks");
    RegisterEngineScriptClasses();
    benchmark::Initialize(&argc, argv);
    for (int64_t count : kListenerCounts)
    {
        benchmark::RegisterBenchmark("EventInvoke", EventInvoke)->Arg(count);
        benchmark::RegisterBenchmark("StdFunctionLoop", StdFunctionLoop)->Arg(count);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time per invocation of N listeners (lower is faster):\n");
    for (int64_t count : kListenerCounts)
    {
        const std::string suffix = "/" + std::to_string(count);
        double ratio = 0;
        if (reporter.Ratio("EventInvoke" + suffix, "StdFunctionLoop" + suffix, ratio))
            printf("  %-18s / %-18s %8.2f\n", ("EventInvoke" + suffix).c_str(), ("StdFunctionLoop" + suffix).c_str(), ratio);
    }
    benchmark::Shutdown();
    return 0;
}
