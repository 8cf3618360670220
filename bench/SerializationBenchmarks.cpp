// Streamed write and read of 100,000 test objects from memory, beside the
// reference: memcpy of the same bytes, in the same
// run. Rates are MB/s (10^6 bytes of stream); the ratios to memcpy are
// printed at the end.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"

namespace
{
// Builds a fixed set of records, serializes them once into a shared stream, then times copying,
// writing and reading that stream. The main program fills gRecords before WriteAll, since the
// stream is made from them, and both must stay alive until the last run ends. Each benchmark
// reports its rate from the size of gStream, and PrintRatios divides the collected times by the
// memcpy time.
const int kObjectCount = 100000;

// A typical small object: a reference, scalars, flags with Align, a vector,
// a rotation and a short name.
struct TestRecord
{
    PPtr<Object> m_Owner;
    int32_t m_Count = 0;
    float m_Weight = 0;
    bool m_Enabled = false;
    bool m_Visible = false;
    Vector3f m_Position;
    Quaternionf m_Rotation;
    uint64_t m_Stamp = 0;
    core::string m_Name;

    static const char* GetTypeString() { return "TestRecord"; }
    // The writer and the reader both come through this one template, so the order of the calls is
    // the stream layout. A field moved or added here changes both directions together.
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Owner, "m_Owner");
        transfer.Transfer(m_Count, "m_Count");
        transfer.Transfer(m_Weight, "m_Weight");
        transfer.Transfer(m_Enabled, "m_Enabled");
        transfer.Transfer(m_Visible, "m_Visible");
        // The two flags are followed by padding, which the reader passes over by making the same
        // call at the same place.
        transfer.Align();
        transfer.Transfer(m_Position, "m_Position");
        transfer.Transfer(m_Rotation, "m_Rotation");
        transfer.Transfer(m_Stamp, "m_Stamp");
        transfer.Transfer(m_Name, "m_Name");
    }
};

TestRecord* gRecords;
dynamic_array<uint8_t>* gStream;

void MakeRecords()
{
    gRecords = new TestRecord[kObjectCount];
    for (int i = 0; i < kObjectCount; ++i)
    {
        TestRecord& r = gRecords[i];
        r.m_Owner = PPtr<Object>(-2 * i);
        r.m_Count = i;
        r.m_Weight = float(i) * 0.5f;
        r.m_Enabled = (i & 1) != 0;
        r.m_Position = Vector3f(float(i), 1.0f, 2.0f);
        // The cast comes before the shift because a 32-bit int would overflow from i = 2048 on,
        // where 2048 << 20 is 2^31.
        r.m_Stamp = uint64_t(i) << 20;
        // Names of 6 and 20 characters are mixed, so the records differ in size: i = 3 gets
        // "object", i = 4 the longer one.
        r.m_Name = (i % 3) == 0 ? "object" : "a longer object name";
    }
}

void WriteAll(dynamic_array<uint8_t>& stream)
{
    MemoryCacheWriter sink(stream);
    StreamedWriter writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    for (int i = 0; i < kObjectCount; ++i)
        writer.Transfer(gRecords[i], "Base");
    // Ends the write after the last record; the stream is used only after this call.
    writer.GetCachedWriter().CompleteWriting();
}

void CountBytes(benchmark::State& state)
{
    // kIsRate divides the total by the elapsed time: 50 iterations over a 10,000,000-byte stream
    // count 500, which over 2 seconds gives 250 MB/s.
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(state.iterations() * gStream->size()) / 1e6, benchmark::Counter::kIsRate);
}

void SerializationMemcpy(benchmark::State& state)
{
    dynamic_array<uint8_t> copy;
    // Sized and filled before the loop, so the timed part holds only the copy.
    copy.resize_initialized(gStream->size(), 0);
    for (auto _ : state)
    {
        memcpy(copy.data(), gStream->data(), gStream->size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    CountBytes(state);
}

// Includes growing the output array, as every WriteObjectToBuffer does.
void StreamedWrite(benchmark::State& state)
{
    dynamic_array<uint8_t> stream;
    for (auto _ : state)
    {
        WriteAll(stream);
        benchmark::DoNotOptimize(stream.data());
    }
    CountBytes(state);
}

void StreamedRead(benchmark::State& state)
{
    // Allocated once and read over in each iteration, so constructing the records stays out of the
    // timing.
    TestRecord* records = new TestRecord[kObjectCount];
    for (auto _ : state)
    {
        MemoryCacheReader source(*gStream);
        StreamedReader reader(0);
        // Starts again at offset 0 in each iteration, with a fresh reader over the whole stream.
        reader.GetCachedReader().InitRead(source, 0, gStream->size());
        for (int i = 0; i < kObjectCount; ++i)
            reader.Transfer(records[i], "Base");
        benchmark::DoNotOptimize(reader.GetCachedReader().End());
    }
    delete[] records;
    CountBytes(state);
}

// Collects each run's time per iteration so the ratios can be printed.
void PrintRatios(const RatioReporter& reporter)
{
    // UseRealTime adds "/real_time" to the reported name, so the key needs it. If a filter left
    // the memcpy run out, there is nothing to divide by and no table is printed.
    const auto reference = reporter.Times().find("Memcpy/real_time");
    if (reference == reporter.Times().end())
        return;
    printf("\nTime per %d objects relative to memcpy of their bytes:\n", kObjectCount);
    for (const auto& [name, time] : reporter.Times())
        printf("  %-28s %8.1fx\n", name.c_str(), time / reference->second);
}
}

TARVO_BENCHMARK_PROGRAM(SerializationBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    benchmark::Initialize(&argc, argv);
    MakeRecords();
    gStream = new dynamic_array<uint8_t>();
    WriteAll(*gStream);
    printf("%d objects, %zu bytes of stream\n", kObjectCount, gStream->size());

    benchmark::RegisterBenchmark("Memcpy", SerializationMemcpy)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StreamedWrite", StreamedWrite)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StreamedRead", StreamedRead)->UseRealTime()->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    delete gStream;
    delete[] gRecords;
    return 0;
}
