// A multicast delegate of N targets invoked once, beside a vector of N
// std::function called in a loop, in the same run: closures (a lambda with a
// captured pointer in both), static functions, and registered methods
// (delegate only: they go through the method's invoker). Ratios are printed
// at the end.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/StdFunctionLoop.h"

namespace
{
    // Builds a delegate by combining N targets, or a vector of N std::function, and times calling
    // all of them once per iteration. Closures and static functions add into one global sum, and
    // bound methods add into a counter object created at startup. The entry point brings up the
    // engine and script runtime, registers the counter's method, then registers the benchmarks at
    // each target count. Ratios are looked up afterwards by benchmark name and count.
    constexpr int64_t kTargetCounts[] = { 1, 8, 64 };

    int64_t g_Sum = 0;

    // Kept out of line so that both sides make a real function call instead of having the addition
    // folded into the caller.
    __attribute__((noinline)) void AddToSum(int32_t value) { g_Sum += value; }

    class BenchCounter : public ScriptObject
    {
        TARVO_CLASS(BenchCounter, ScriptObject)
    public:
        void Add(int32_t value) { m_Sum += value; }
        int64_t m_Sum = 0;
    };

    using Handler = Action<int32_t>;

    StaticRef<Handler> g_Delegate;
    StaticRef<BenchCounter> g_Counter;

    // Starts from null so targets of the previous run are dropped, then appends one at a time.
    // make runs once per target, so count = 8 combines eight separately made delegates.
    template<class MakeEntry>
    void BuildDelegate(int64_t count, MakeEntry make)
    {
        g_Delegate = nullptr;
        for (int64_t i = 0; i < count; ++i)
            g_Delegate = Combine(g_Delegate.Get(), make());
    }

    void RunDelegate(benchmark::State& state)
    {
        // Fetched once so the timed loop does not include access through the static reference. It
        // stays valid because g_Delegate is not reassigned while the loop runs.
        Handler* handler = g_Delegate.operator->();
        int32_t value = 0;
        for (auto _ : state)
        {
            handler->Invoke(++value);
            benchmark::ClobberMemory();
        }
    }

    void DelegateClosures(benchmark::State& state)
    {
        // A lambda cannot capture a global, so a local pointer is captured instead. This gives the
        // closure state to carry, just as in StdFunctionClosures.
        int64_t* sum = &g_Sum;
        BuildDelegate(state.range(0), [sum] { return Handler::FromLambda([sum](int32_t value) { *sum += value; }); });
        RunDelegate(state);
    }

    void DelegateFunctions(benchmark::State& state)
    {
        BuildDelegate(state.range(0), [] { return Handler::FromFunction(&AddToSum); });
        RunDelegate(state);
    }

    void DelegateMethods(benchmark::State& state)
    {
        // Needs g_Counter to be set, which the entry point does before the benchmarks run. All N
        // targets share that one counter.
        BuildDelegate(state.range(0), [] { return Handler::Bind<&BenchCounter::Add>(g_Counter.Get()); });
        RunDelegate(state);
    }

    void StdFunctionClosures(benchmark::State& state)
    {
        int64_t* sum = &g_Sum;
        RunStdFunctionLoop(state, std::vector<std::function<void(int32_t)>>(state.range(0), [sum](int32_t value) { *sum += value; }));
    }

    void StdFunctionFunctions(benchmark::State& state)
    {
        RunStdFunctionLoop(state, std::vector<std::function<void(int32_t)>>(state.range(0), &AddToSum));
    }
}

TARVO_BENCHMARK_PROGRAM(DelegateBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    // The runtime comes up before the class is registered, and the class is registered before New
    // creates an instance of it.
    ScriptRuntime::Initialize("Benchmarks");
    ScriptRegistration r("Benchmarks.dll");
    r.Class<BenchCounter>("Bench", "BenchCounter").Method<&BenchCounter::Add>("Add");
    g_Counter = New<BenchCounter>();

    benchmark::Initialize(&argc, argv);
    typedef void (*Function)(benchmark::State&);
    const std::pair<const char*, Function> benchmarks[] = {
        { "DelegateClosures", DelegateClosures }, { "StdFunctionClosures", StdFunctionClosures },
        { "DelegateFunctions", DelegateFunctions }, { "StdFunctionFunctions", StdFunctionFunctions },
        { "DelegateMethods", DelegateMethods },
    };
    for (const auto& [name, function] : benchmarks)
    {
        benchmark::internal::Benchmark* benchmark = benchmark::RegisterBenchmark(name, function);
        for (int64_t count : kTargetCounts)
            benchmark->Arg(count);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time per call of N targets (lower is faster):\n");
    // Bound methods have no std::function benchmark of their own, so they are compared with the
    // static function loop.
    const std::pair<const char*, const char*> pairs[] = {
        { "DelegateClosures", "StdFunctionClosures" },
        { "DelegateFunctions", "StdFunctionFunctions" },
        { "DelegateMethods", "StdFunctionFunctions" },
    };
    for (const auto& [measured, reference] : pairs)
        for (int64_t count : kTargetCounts)
        {
            // Benchmarks with an argument are reported as name/argument, for example
            // DelegateClosures/8, so the lookup has to build the same name.
            const std::string suffix = "/" + std::to_string(count);
            double ratio = 0;
            // A pair without a ratio, for instance when a filter left one of the two out, prints
            // no line.
            if (reporter.Ratio(measured + suffix, reference + suffix, ratio))
                printf("  %-22s / %-22s %8.2f\n", (measured + suffix).c_str(), (reference + suffix).c_str(), ratio);
        }
    benchmark::Shutdown();
    return 0;
}
