// Calling script code beside calling it directly, in the same run: a
// registered virtual "Update" through the invocation (frame scope, shadow
// frame, exception guard and the generated invoker) and through the bare
// invoker, beside a direct virtual call; a cached internal call beside a
// direct call of the same function. Ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Invocation/ScriptInvocation.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
// Measures what each layer between native code and a script method adds to a call. The program
// registers Update on the base class alone, stores its method info in g_Update and keeps one
// object of the derived class in g_Turret. The three Update benchmarks all call that object, and
// the two remaining ones both end in AddBinding. Both globals must be set before the benchmarks
// run, as they are used without a null check. The reporter gathers times during the run, and the
// ratios are printed from them afterwards.
class BenchBehaviour : public ScriptObject
{
    TARVO_CLASS(BenchBehaviour, ScriptObject)
public:
    virtual void Update() { ++m_Frames; }
    int64_t m_Frames = 0;
};

// The override adds 2 where the base adds 1, so m_Frames shows which body ran: three calls leave
// 6, not 3.
class BenchTurret : public BenchBehaviour
{
    TARVO_CLASS(BenchTurret, BenchBehaviour)
public:
    void Update() override { m_Frames += 2; }
};

// Kept out of line so that DirectCall pays for a real call; inlined, it would shrink to a single
// addition in the loop.
__attribute__((noinline)) int32_t AddBinding(int32_t a, int32_t b) { return a + b; }

const ScriptMethodInfo* g_Update = nullptr;
StaticRef<BenchBehaviour> g_Turret;

void InvokeUpdate(benchmark::State& state)
{
    ScriptObject* exception = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(ScriptRuntime::InvokeMethod(g_Update, g_Turret.Get().GetObject(), nullptr, &exception));
}

void InvokerUpdate(benchmark::State& state)
{
    // Fetched once, so reading the root is not timed here, whereas InvokeUpdate reads it on each
    // pass.
    ScriptObject* target = g_Turret.Get().GetObject();
    for (auto _ : state)
    {
        g_Update->invoker(target, nullptr, nullptr);
        benchmark::ClobberMemory();
    }
}

void DirectVirtualUpdate(benchmark::State& state)
{
    BenchBehaviour* behaviour = g_Turret.operator->();
    // Hides where the pointer came from, so the compiler cannot work out the object's type and
    // replace the virtual call with a direct one.
    benchmark::DoNotOptimize(behaviour);
    for (auto _ : state)
    {
        behaviour->Update();
        benchmark::ClobberMemory();
    }
}

void CachedInternalCall(benchmark::State& state)
{
    // Static, so the object and whatever it caches outlive a single run of this function, which
    // the library may call several times.
    static ICall<int32_t(int32_t, int32_t)> s_Add{"Bench.Calls::Add(System.Int32,System.Int32)"};
    int32_t value = 0;
    // Each result is the next call's argument, giving 1, 2, 3 and so on, so the calls form a chain
    // that cannot be merged or moved out of the loop.
    for (auto _ : state)
        benchmark::DoNotOptimize(value = s_Add(value, 1));
}

void DirectCall(benchmark::State& state)
{
    int32_t value = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(value = AddBinding(value, 1));
}

class ScriptInvokeRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Keeps plain iteration runs and passes over aggregates and failed runs. A name reported
        // again replaces its earlier time.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_Times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints nothing when either benchmark did not run, for instance because of a filter, or when
    // the reference time is zero. Times of 12 and 4 print 3.00.
    void PrintRatio(const std::string& measured, const std::string& reference) const
    {
        const auto m = m_Times.find(measured);
        const auto r = m_Times.find(reference);
        if (m != m_Times.end() && r != m_Times.end() && r->second > 0)
            printf("  %-20s / %-20s %8.2f\n", measured.c_str(), reference.c_str(), m->second / r->second);
    }

private:
    std::map<std::string, double> m_Times;
};
}

TARVO_BENCHMARK_PROGRAM(ScriptInvokeBenchmarks)
{
    SetMainThreadID(GetCurrentThreadID());
    MemoryManager::InitializeMainThreadAllocators();
    ScriptRuntime::Initialize("Benchmarks");
    ScriptRegistration r("Benchmarks.dll");
    r.Class<BenchBehaviour>("Bench", "BenchBehaviour").Method<&BenchBehaviour::Update>("Update");
    r.Class<BenchTurret>("Bench", "BenchTurret");
    RegisterInternalCall("Bench.Calls::Add", &AddBinding);
    // Looks for Update with zero parameters, so it has to follow the registration above.
    g_Update = ScriptLookup::FindMethod(BenchBehaviour::StaticClass(), "Update", 0);
    g_Turret = New<BenchTurret>();

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("InvokeUpdate", InvokeUpdate);
    benchmark::RegisterBenchmark("InvokerUpdate", InvokerUpdate);
    benchmark::RegisterBenchmark("DirectVirtualUpdate", DirectVirtualUpdate);
    benchmark::RegisterBenchmark("CachedInternalCall", CachedInternalCall);
    benchmark::RegisterBenchmark("DirectCall", DirectCall);
    ScriptInvokeRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("Ratios (lower is faster):\n");
    reporter.PrintRatio("InvokeUpdate", "DirectVirtualUpdate");
    reporter.PrintRatio("InvokerUpdate", "DirectVirtualUpdate");
    reporter.PrintRatio("CachedInternalCall", "DirectCall");
    benchmark::Shutdown();
    return 0;
}
