// Composite formatting of three numbers into a script string beside the C
// library's snprintf of the same numbers into a char buffer, in the same run.
// The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <cstdio>
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/GarbageCollector.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"

namespace
{
StaticRef<String> g_Format;

void StringFormatThreeNumbers(benchmark::State& state)
{
    int32_t count = 0;
    for (auto _ : state)
    {
        Ref<String> text = Strings::Format(g_Format.Get(), count++, 1.5f, 255);
        benchmark::DoNotOptimize(text.GetObject());
        // The collector runs only at safepoints: give it one now and then.
        if ((count & 4095) == 0)
            ScriptRuntime::EndOfFrameSafepoint();
    }
}

void SnprintfThreeNumbers(benchmark::State& state)
{
    int32_t count = 0;
    char text[64];
    for (auto _ : state)
    {
        snprintf(text, sizeof(text), "%d %.2f %X", count++, 1.5, 255);
        benchmark::DoNotOptimize(text);
    }
}
}

TARVO_BENCHMARK_PROGRAM(ScriptTextBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    ScriptRuntime::Initialize("Benchmarks");
    g_Format = String::NewFromUTF8("{0} {1:F2} {2:X}");

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("StringFormatThreeNumbers", StringFormatThreeNumbers);
    benchmark::RegisterBenchmark("SnprintfThreeNumbers", SnprintfThreeNumbers);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ratio = 0;
    if (reporter.Ratio("StringFormatThreeNumbers", "SnprintfThreeNumbers", ratio))
        printf("Ratio (lower is faster): String.Format / snprintf %8.2f\n", ratio);
    benchmark::Shutdown();
    return 0;
}
