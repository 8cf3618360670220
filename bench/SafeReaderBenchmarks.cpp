// Safe read of an array of strings over its generated tree, beside the
// streamed read of the same bytes in the same run. Strings have variable
// size, so the safe reader positions each element from the cached position
// of the one before: the time per string stays the same from 1,000 to
// 10,000 strings (a rescan per element would grow it tenfold).
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheWriter.h"
#include "Runtime/Serialization/SafeReader/SafeReader.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"

namespace
{
struct StringList
{
    std::vector<core::string> m_Strings;

    static const char* GetTypeString() { return "StringList"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(m_Strings, "m_Strings"); }
};

// The stored form of a list of count strings of 0 to 24 characters.
struct StoredList
{
    explicit StoredList(int count)
    {
        StringList list;
        const char* const letters = "abcdefghijklmnopqrstuvwxy";
        for (int i = 0; i < count; ++i)
            list.m_Strings.push_back(core::string(letters, size_t(i % 25)));
        TypeTreeGenerator generator(tree, 0, nullptr, 0);
        generator.TransferWithTypeName(list, "Base", StringList::GetTypeString());
        MemoryCacheWriter sink(bytes);
        StreamedWriter writer(0);
        writer.GetCachedWriter().InitWrite(sink);
        list.Transfer(writer);
        writer.GetCachedWriter().CompleteWriting();
    }

    TypeTree tree;
    dynamic_array<uint8_t> bytes;
};

void CountStrings(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void StreamedReadStrings(benchmark::State& state)
{
    StoredList stored(int(state.range(0)));
    for (auto _ : state)
    {
        StringList list;
        MemoryCacheReader source(stored.bytes);
        StreamedReader reader(0);
        reader.GetCachedReader().InitRead(source, 0, stored.bytes.size());
        list.Transfer(reader);
        benchmark::DoNotOptimize(reader.GetCachedReader().End());
    }
    CountStrings(state);
}

void SafeReadStrings(benchmark::State& state)
{
    StoredList stored(int(state.range(0)));
    SafeReader reader;
    for (auto _ : state)
    {
        StringList list;
        MemoryCacheReader source(stored.bytes);
        reader.Init(stored.tree.Root(), 0, stored.bytes.size(), 0, kMemDefault).InitRead(source, 0, stored.bytes.size());
        reader.TransferWithTypeName(list, "Base", StringList::GetTypeString());
        benchmark::DoNotOptimize(reader.GetCachedReader().End());
    }
    CountStrings(state);
}

// Collects each run's time per iteration so the ratios can be printed.
void PrintRatios(const RatioReporter& reporter)
{
    printf("\nSafe read relative to the streamed read of the same strings:\n");
    for (const char* count : { "1000", "10000" })
    {
        double ratio;
        if (reporter.Ratio(std::string("SafeReadStrings/") + count + "/real_time", std::string("StreamedReadStrings/") + count + "/real_time", ratio))
            printf("  %6s strings %8.1fx\n", count, ratio);
    }
}
}

TARVO_BENCHMARK_PROGRAM(SafeReaderBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (auto* benchmark : { benchmark::RegisterBenchmark("StreamedReadStrings", StreamedReadStrings),
             benchmark::RegisterBenchmark("SafeReadStrings", SafeReadStrings) })
        benchmark->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
