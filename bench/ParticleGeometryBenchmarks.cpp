// The billboard geometry: GenerateParticleQuads for 10,000 view-aligned
// particles in the standard layout (position, normal, colour, texture
// coordinates) beside a memcpy of the same 10,000 × 4 × 36 vertex bytes.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/ParticleSystem/Geometry/GenerateParticleQuads.h"
#include "Runtime/ParticleSystem/Rendering/ParticleGeometryJobSetup.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
// Times turning particle arrays into billboard vertices against copying the same number of bytes.
// BillboardGeometry fills a storage with seeded random particles, sets up a geometry job by hand
// and writes into one reused buffer, while VertexMemcpy copies between two buffers of that size.
// Both report bytes processed, so their throughputs can be compared directly, and the program ends
// by printing the ratio of their times.
constexpr size_t kGeometryParticles = 10000;
// Four vertices per particle; at 36 bytes each this comes to 1,440,000 bytes per iteration.
constexpr size_t kGeometryBytes = kGeometryParticles * 4 * kStandardParticleVertexSize;

void BillboardGeometry(benchmark::State& state)
{
    ParticleStorage* storage = ParticleStorage::Create();
    storage->Resize(kGeometryParticles);
    // A fixed seed, so every run builds the same particles.
    Rand rand(5);
    std::vector<uint32_t> colors(kGeometryParticles);
    std::vector<float> sizes(kGeometryParticles);
    for (size_t i = 0; i < kGeometryParticles; ++i)
    {
        storage->positionX[i] = rand.GetFloat() * 10.0f;
        storage->positionY[i] = rand.GetFloat() * 10.0f;
        // With the identity view matrix set below, this is also the depth in view space: between
        // -6 and -5, well away from the camera's plane.
        storage->positionZ[i] = -5.0f - rand.GetFloat();
        storage->rotationZ[i] = rand.GetFloat() * 6.0f;
        colors[i] = rand.Get();
        sizes[i] = 0.1f + rand.GetFloat();
    }
    // The braces zero every field that is not assigned below.
    ParticleGeometryJob job = {};
    job.viewMatrix = job.cameraToWorld = job.simulationToWorld = job.simulationToView = job.systemRotation = Matrix4x4f::identity;
    job.simulatesInWorld = true;
    job.depthRow[2] = 1.0f;
    job.maxSizeConst = -1.0f;
    job.emitterScale = Vector3f(1, 1, 1);
    job.settings.renderMode = ParticleSystemRenderMode::Billboard;
    job.settings.normalDirection = 1.0f;
    job.settings.vertexStride = kStandardParticleVertexSize;
    SetParticleSheetConstants(ParticleSheetSettings{}, false, job);
    // Takes nothing but the job, so the matrices and settings it can draw on have to be in place
    // first.
    SetParticleNormalConstants(job);
    // Holds bare pointers into colors and sizes, so both vectors must outlive the loop and must
    // not be resized. One size array serves all three axes, giving each particle equal extents.
    const ParticleRenderArrays arrays{ colors.data(), sizes.data(), sizes.data(), sizes.data(), nullptr, nullptr };
    // Allocated and zeroed once, which keeps allocation and the first touch of its memory out of
    // the timing.
    std::vector<uint8_t> vertices(kGeometryBytes);
    for (auto _ : state)
    {
        GenerateParticleQuads(vertices.data(), job, *storage, arrays);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kGeometryBytes));
    ParticleStorage::Release(storage);
}

void VertexMemcpy(benchmark::State& state)
{
    // Both vectors are written here before the loop, so the copy runs on memory that has already
    // been touched.
    std::vector<uint8_t> source(kGeometryBytes, 1), vertices(kGeometryBytes);
    for (auto _ : state)
    {
        std::memcpy(vertices.data(), source.data(), kGeometryBytes);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kGeometryBytes));
}
}

TARVO_BENCHMARK_PROGRAM(ParticleGeometryBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ParticleGeometry/Billboards/10000", BillboardGeometry)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ParticleGeometry/VertexMemcpy/10000", VertexMemcpy)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    // The names must repeat the registered ones exactly.
    PrintTimeRatio(reporter, "ParticleGeometry/Billboards/10000", "ParticleGeometry/VertexMemcpy/10000");
    benchmark::Shutdown();
    return 0;
}
