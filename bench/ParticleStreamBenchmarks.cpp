// The particle stream records: WriteParticleStreamRecords for 10,000
// particles and eight streams (sizes, rotation, velocity, speed, age, two
// random streams, custom data) beside a memcpy of the same record bytes.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
// The count also appears as text in the registered benchmark names and in the ratio call, which
// must change with it.
constexpr size_t kStreamParticles = 10000;
// Position and colour come first, followed by the eight streams being measured. StreamEnd closes
// the list, so a new stream goes before it.
const uint8_t kEightStreams[kMaxVertexStreams + 1] = { StreamPosition, StreamColor, StreamSize3, StreamRotation3, StreamVelocity, StreamSpeed,
    StreamAgeFraction, StreamSeedRandom2, StreamAgeRandom2, StreamCustomA4, StreamEnd };

// The caller owns the returned storage and must hand it to ParticleStorage::Release.
ParticleStorage* MakeStreamParticles()
{
    ParticleStorage* storage = ParticleStorage::Create();
    // Rotation and custom data are switched on before Resize, so that their columns are there to
    // be sized and the loop can write them by index.
    storage->Set3DRotation(true);
    storage->EnableCustomData(0);
    storage->Resize(kStreamParticles);
    Rand rand(11);
    for (size_t i = 0; i < kStreamParticles; ++i)
    {
        storage->velocityX[i] = rand.GetFloat();
        storage->velocityY[i] = rand.GetFloat();
        storage->rotationZ[i] = rand.GetFloat();
        storage->agePercent[i] = rand.GetFloat() * 100.0f;
        storage->randomSeed[i] = rand.Get();
        storage->customData[0][0][i] = rand.GetFloat();
    }
    return storage;
}

void WriteRecords(benchmark::State& state)
{
    ParticleStorage* storage = MakeStreamParticles();
    std::vector<float> sizes(kStreamParticles, 0.5f);
    // One array of sizes serves all three axes. Only its pointer is passed, so the vector has to
    // live as long as the loop.
    const ParticleStreamRenderInputs render{ sizes.data(), sizes.data(), sizes.data(), nullptr, 1.0f };
    const uint32_t stride = GetParticleStreamRecordStride(kEightStreams);
    // RecordCopy gets its buffer size from the same two calls, which keeps the byte counts of the
    // two benchmarks equal.
    std::vector<uint8_t> records(ParticleStreamRecordBytes(stride, kStreamParticles));
    // Declared outside the loop, so every call is handed the same table and its construction is
    // not timed.
    StreamSlotTable slots;
    for (auto _ : state)
    {
        WriteParticleStreamRecords(kEightStreams, records.data(), stride, true, render, *storage, slots);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(records.size()));
    ParticleStorage::Release(storage);
}

void RecordCopy(benchmark::State& state)
{
    const uint32_t stride = GetParticleStreamRecordStride(kEightStreams);
    // The source holds only zeros, which is enough here: the time of a memcpy depends on the
    // number of bytes and not on their values.
    std::vector<uint8_t> source(ParticleStreamRecordBytes(stride, kStreamParticles));
    std::vector<uint8_t> records(source.size());
    for (auto _ : state)
    {
        std::memcpy(records.data(), source.data(), records.size());
        benchmark::DoNotOptimize(records.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(records.size()));
}
}

TARVO_BENCHMARK_PROGRAM(ParticleStreamBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ParticleStreams/WriteRecords/10000", WriteRecords)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ParticleStreams/RecordCopy/10000", RecordCopy)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    // The first time is divided by the second, so 3 would mean that writing the records takes
    // three times as long as copying them.
    PrintTimeRatio(reporter, "ParticleStreams/WriteRecords/10000", "ParticleStreams/RecordCopy/10000");
    benchmark::Shutdown();
    return 0;
}
