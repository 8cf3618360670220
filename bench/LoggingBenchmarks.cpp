// The log path against a bare fprintf + fflush of the same text, and a
// callback array against a loop over a vector of function pointers. Standard
// output goes to /dev/null while a log benchmark runs.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>
#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/StdoutToDevNull.h"

namespace
{
const char kLine[] = "Loaded 42 objects from the scene in 3.5 ms";
// What the log path prints for kLine as an error with the initial settings.
const char kErrorText[] = "Loaded 42 objects from the scene in 3.5 ms\n \n(Filename: Scene.cpp Line: 120)\n\n";

void BM_LogMessage_LogLine(benchmark::State& state)
{
    StdoutToDevNull redirect;
    for (auto _ : state)
        LogMessage(kLine, 0, "", 0, kLogModeLog, 0, 0, nullptr);
}

void BM_Fprintf_LogLine(benchmark::State& state)
{
    StdoutToDevNull redirect;
    for (auto _ : state)
    {
        fprintf(stdout, "%s\n", kLine);
        fflush(stdout);
    }
}

void BM_LogMessage_Error(benchmark::State& state)
{
    StdoutToDevNull redirect;
    for (auto _ : state)
        LogMessage(kLine, 0, "Scene.cpp", 120, kLogModeError, 0, 0, nullptr);
}

void BM_Fprintf_Error(benchmark::State& state)
{
    StdoutToDevNull redirect;
    for (auto _ : state)
    {
        fputs(kErrorText, stdout);
        fflush(stdout);
    }
}

int s_Counter = 0;
__attribute__((noinline)) void CountCall(int value) { s_Counter += value; }

void BM_CallbackArray_Invoke64(benchmark::State& state)
{
    CallbackArray<int> callbacks;
    for (int i = 0; i < kMaxCallback; ++i)
        callbacks.Register(&CountCall);
    for (auto _ : state)
    {
        callbacks.Invoke(1);
        benchmark::DoNotOptimize(s_Counter);
    }
}

void BM_VectorOfFunctionPointers_Invoke64(benchmark::State& state)
{
    std::vector<void (*)(int)> callbacks(kMaxCallback, &CountCall);
    benchmark::DoNotOptimize(callbacks.data());
    for (auto _ : state)
    {
        for (void (*callback)(int) : callbacks)
            callback(1);
        benchmark::DoNotOptimize(s_Counter);
    }
}
}

TARVO_BENCHMARK_PROGRAM(LoggingBenchmarks)
{
    BENCHMARK(BM_LogMessage_LogLine);
    BENCHMARK(BM_Fprintf_LogLine);
    BENCHMARK(BM_LogMessage_Error);
    BENCHMARK(BM_Fprintf_Error);
    BENCHMARK(BM_CallbackArray_Invoke64);
    BENCHMARK(BM_VectorOfFunctionPointers_Invoke64);
    return RunRegisteredBenchmarks(argc, argv);
}
