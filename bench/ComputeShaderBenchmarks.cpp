// ComputeShader::SetValueParam setting every value of a 16-value constant
// buffer beside a memcpy of the same bytes at the same offsets. The ratio is
// printed after the runs.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "Runtime/Shaders/Compute/ComputeShader.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"

namespace
{
// Builds a compute shader with one 256-byte constant buffer, then times sixteen SetValueParam
// calls per iteration against sixteen memcpy calls into a plain block. Both loops write a
// four-float value at the same sixteen offsets, so the ratio shows what the parameter lookup and
// bookkeeping cost over the bare copy. The entry point registers both under the names it later
// pairs for the ratio.
enum { kBenchValueCount = 16, kBenchValueSize = 16 };

ComputeShaderPlatform MakeBenchPlatform()
{
    ComputeShaderPlatform platform{ kGfxRendererNull, 0, {}, {} };
    ComputeShaderConstantBuffer buffer{ 1, kBenchValueCount * kBenchValueSize, {} };
    // Parameter i gets name 100 + i and byte offset i * 16: i = 3 gives name 103 at offset 48, and
    // the last one ends exactly at byte 256.
    for (int32_t i = 0; i < kBenchValueCount; ++i)
        buffer.params.push_back(ComputeShaderParam{ 100 + i, i * kBenchValueSize, 0, 1, 4 });
    platform.constantBuffers.push_back(buffer);
    platform.kernels.push_back(ComputeShaderKernel());
    return platform;
}

void SetValueParams(benchmark::State& state)
{
    ComputeShader& shader = *static_cast<ComputeShader*>(Object::Produce(&TypeRecords::ComputeShader, 0, kMemBaseObject, kCreateObjectDefault));
    // The variant has to be added before SelectPlatform, which can only choose among those
    // present.
    shader.AddPlatformVariant(MakeBenchPlatform());
    shader.SelectPlatform();
    float value[4] = { 1, 2, 3, 4 };
    for (auto _ : state)
    {
        for (int32_t i = 0; i < kBenchValueCount; ++i)
            shader.SetValueParam(100 + i, kBenchValueSize, value);
        // Changes the bytes between iterations, so successive passes do not store identical data.
        value[0] += 1.0f;
    }
    benchmark::DoNotOptimize(shader.GetValues());
    DestroySingleObject(&shader);
}

void MemcpyValues(benchmark::State& state)
{
    std::vector<uint8_t> block(kBenchValueCount * kBenchValueSize);
    const std::vector<int32_t> offsets = [] {
        std::vector<int32_t> list;
        for (int32_t i = 0; i < kBenchValueCount; ++i)
            list.push_back(i * kBenchValueSize);
        return list;
    }();
    float value[4] = { 1, 2, 3, 4 };
    for (auto _ : state)
    {
        for (int32_t i = 0; i < kBenchValueCount; ++i)
        {
            memcpy(block.data() + offsets[i], value, kBenchValueSize);
            // A compiler barrier after each copy keeps the sixteen copies from being merged into
            // one block copy.
            benchmark::ClobberMemory();
        }
        value[0] += 1.0f;
    }
    benchmark::DoNotOptimize(block.data());
}
}

TARVO_BENCHMARK_PROGRAM(ComputeShaderBenchmarks)
{
    StartObjectModelBenchmark(argc, argv, nullptr, &RegisterComputeShaderClass);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ComputeSetValueParams", SetValueParams);
    benchmark::RegisterBenchmark("MemcpyValues", MemcpyValues);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* const pairs[][2] = { { "ComputeSetValueParams", "MemcpyValues" } };
    reporter.PrintPairs("Ratio of time (lower is faster):", pairs);
    benchmark::Shutdown();
    return 0;
}
