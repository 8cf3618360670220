// The script runtime's collections and coroutines beside their native
// references in the same run: List<int> append and read beside
// std::vector<int>; Dictionary<String, int> lookup beside
// std::unordered_map<std::u16string, int>; one coroutine step (MoveNext)
// beside a std::function call. Ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"

namespace
{
// Sets three operations of the script runtime beside standard C++ counterparts doing the same
// work. The list and coroutine benchmarks make their own objects, while the dictionary benchmark
// uses a table and a key array that the entry point fills once the runtime is initialized. Both
// lookup benchmarks take their key texts from KeyText and walk them in the same order. The ratios
// are looked up by the registered names after the run.
constexpr int kListLength = 1024;
constexpr int kKeyCount = 1000;

std::u16string KeyText(int i)
{
    // The text is plain ASCII, so widening each char to one char16_t gives valid UTF-16.
    const std::string text = "enemy_" + std::to_string(i);
    return std::u16string(text.begin(), text.end());
}

void ScriptListAppendRead(benchmark::State& state)
{
    for (auto _ : state)
    {
        // A new list for each iteration, so growth from empty is measured, as it is for the
        // vector.
        Ref<List<int32_t>> list = New<List<int32_t>>();
        for (int32_t i = 0; i < kListLength; ++i)
            list->Add(i);
        int64_t sum = 0;
        for (int32_t i = 0; i < kListLength; ++i)
            sum += list->get_Item(i);
        benchmark::DoNotOptimize(sum);
        // Runs inside the timed loop, so its cost counts toward the script side, just as freeing
        // the vector's storage counts toward the other.
        ScriptRuntime::EndOfFrameSafepoint();
    }
}

void VectorAppendRead(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<int> vector;
        for (int i = 0; i < kListLength; ++i)
            vector.push_back(i);
        int64_t sum = 0;
        for (int i = 0; i < kListLength; ++i)
            sum += vector[i];
        benchmark::DoNotOptimize(sum);
    }
}

// Filled by the entry point before the run; the benchmark only reads them.
StaticRef<Dictionary<Ref<String>, int32_t>> g_Table;
StaticRef<Array<Ref<String>>> g_Keys;

void ScriptDictionaryLookup(benchmark::State& state)
{
    // Local references taken before the loop keep access to the statics out of the measured time.
    Ref<Dictionary<Ref<String>, int32_t>> table = g_Table.Get();
    Ref<Array<Ref<String>>> keys = g_Keys.Get();
    int i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(table->get_Item(keys->Get(i)));
        // Wraps from 999 to 0 with a compare, which avoids the cost of a division in the timed
        // loop.
        i = i + 1 == kKeyCount ? 0 : i + 1;
    }
}

void UnorderedMapLookup(benchmark::State& state)
{
    std::unordered_map<std::u16string, int> table;
    std::vector<std::u16string> keys;
    for (int k = 0; k < kKeyCount; ++k)
    {
        keys.push_back(KeyText(k));
        // The table stores its own copy of the key, so here too a lookup compares the contents of
        // two separate strings.
        table[keys.back()] = k;
    }
    int i = 0;
    for (auto _ : state)
    {
        // Unlike operator[], at never inserts, so the table cannot change during the run.
        benchmark::DoNotOptimize(table.at(keys[i]));
        i = i + 1 == kKeyCount ? 0 : i + 1;
    }
}

Ref<IEnumerator> Forever()
{
    // Never finishes, so each MoveNext resumes the body once and stops at the next yield, however
    // many iterations run. Yielding null needs no object for the value.
    for (;;)
        co_yield nullptr;
}

void CoroutineStep(benchmark::State& state)
{
    Ref<IEnumerator> enumerator = Forever();
    // Lives until the loop is over, alongside the reference to the enumerator.
    ScriptPin pin(enumerator);
    for (auto _ : state)
        benchmark::DoNotOptimize(enumerator->MoveNext());
}

void FunctionCall(benchmark::State& state)
{
    int steps = 0;
    std::function<bool()> step = [&steps] { return ++steps > 0; };
    // The compiler must assume that step may have changed here, so it cannot see through the
    // std::function and inline the lambda.
    benchmark::DoNotOptimize(step);
    for (auto _ : state)
        benchmark::DoNotOptimize(step());
}

void PrintCollectionRatio(const RatioReporter& reporter, const char* measured, const char* reference)
{
    double ratio;
    // If either benchmark has no result, for example because a filter left it out, the line is
    // dropped and ratio is not read.
    if (reporter.Ratio(measured, reference, ratio))
        printf("  %-24s / %-24s %8.2f\n", measured, reference, ratio);
}
}

TARVO_BENCHMARK_PROGRAM(CollectionBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    // Has to come before the first script object is created below.
    ScriptRuntime::Initialize("Benchmarks");
    g_Table = New<Dictionary<Ref<String>, int32_t>>();
    g_Keys = Array<Ref<String>>::New(kKeyCount);
    for (int k = 0; k < kKeyCount; ++k)
    {
        const std::u16string text = KeyText(k);
        // The length counts UTF-16 units, not bytes: "enemy_7" is 7.
        Ref<String> key = String::NewFromUTF16(reinterpret_cast<const uint16_t*>(text.data()), text.size());
        g_Table->Add(key, k);
        // Lookups use other string objects of equal content.
        g_Keys->Set(k, String::NewFromUTF16(reinterpret_cast<const uint16_t*>(text.data()), text.size()));
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ScriptListAppendRead", ScriptListAppendRead);
    benchmark::RegisterBenchmark("VectorAppendRead", VectorAppendRead);
    benchmark::RegisterBenchmark("ScriptDictionaryLookup", ScriptDictionaryLookup);
    benchmark::RegisterBenchmark("UnorderedMapLookup", UnorderedMapLookup);
    benchmark::RegisterBenchmark("CoroutineStep", CoroutineStep);
    benchmark::RegisterBenchmark("FunctionCall", FunctionCall);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("Ratios (lower is faster):\n");
    PrintCollectionRatio(reporter, "ScriptListAppendRead", "VectorAppendRead");
    PrintCollectionRatio(reporter, "ScriptDictionaryLookup", "UnorderedMapLookup");
    PrintCollectionRatio(reporter, "CoroutineStep", "FunctionCall");
    benchmark::Shutdown();
    return 0;
}
