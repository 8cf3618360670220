#pragma once
// The main of a 2D physics benchmark: the 2D classes registered (their
// factories attach before the classes register), the module started, the
// benchmarks run and each named pair's ratio printed under the heading.
#include <benchmark/benchmark.h>
#include <cstddef>
#include "bench/Support/BenchmarkObjectModel.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Player/Registration/RegistrationListsHook.h"

template<size_t N>
int RunPhysics2DBenchmarks(int argc, char** argv, const char* heading, const char* const (&pairs)[N][2])
{
    static const RegistrationLists s_Lists = { nullptr, nullptr, &RegisterPhysics2DClasses };
    SetRegistrationLists(&s_Lists);
    StartObjectModelBenchmark(argc, argv, nullptr);
    Physics2DModuleInitialize();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairs(heading, pairs);
    benchmark::Shutdown();
    Physics2DModuleCleanup();
    return 0;
}
