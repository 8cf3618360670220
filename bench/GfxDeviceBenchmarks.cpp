// The texture-id registry beside std::unordered_map under std::shared_mutex
// (lookups on 1 and 8 threads), and PrepareValues of a 16-parameter program
// from a 32-property sheet beside a memcpy of the same value bytes. Ratios
// are printed after the runs.
#include <benchmark/benchmark.h>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/TextureIdRegistry.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"

namespace
{
const uint32_t kTextureCount = 256;
int s_Objects[kTextureCount];

struct LockedTextureMap
{
    std::shared_mutex mutex;
    std::unordered_map<uint32_t, void*> map;
};

LockedTextureMap& ReferenceTextures()
{
    static LockedTextureMap textures;
    return textures;
}

void RegistryLookup(benchmark::State& state)
{
    uint32_t i = static_cast<uint32_t>(state.thread_index()) * 31u;
    for (auto _ : state)
        benchmark::DoNotOptimize(TextureIdMap::Query(11 + (i++ % kTextureCount)));
}

void StdMapLookup(benchmark::State& state)
{
    LockedTextureMap& textures = ReferenceTextures();
    uint32_t i = static_cast<uint32_t>(state.thread_index()) * 31u;
    for (auto _ : state)
    {
        std::shared_lock<std::shared_mutex> lock(textures.mutex);
        benchmark::DoNotOptimize(textures.map.find(11 + (i++ % kTextureCount))->second);
    }
}

// 16 parameters (8 scalars, 6 vectors, 2 matrices) present in a sheet of 32
// properties.
struct ProgramFixture
{
    ProgramFixture()
    {
        for (int i = 0; i < 32; ++i)
        {
            const std::string name = "_BenchValue" + std::to_string(i);
            const int32_t id = Varnith::MakeFastPropertyName(name.c_str());
            if (i < 16)
                sheet.SetFloat(id, static_cast<float>(i));
            else if (i < 28)
                sheet.SetVector(id, Vector4f(1, 2, 3, static_cast<float>(i)));
            else
                sheet.SetMatrix(id, Matrix4x4f());
            if (i < 8)
                params.AddValueParam(name.c_str(), 0, 0, GpuProgramParameters::kFloat, 1, -1);
            else if (i >= 16 && i < 22)
                params.AddValueParam(name.c_str(), 0, 0, GpuProgramParameters::kFloat, 4, -1);
            else if (i >= 28 && i < 30)
                params.AddMatrixParam(name.c_str(), 0, 0, GpuProgramParameters::kFloat, 4, 4, -1, 0);
        }
        params.FinalizeParameters();
    }

    ShaderPropertySheet sheet;
    GpuProgramParameters params;
};

ProgramFixture& Program()
{
    static ProgramFixture fixture;
    return fixture;
}

void PrepareProgramValues(benchmark::State& state)
{
    ProgramFixture& program = Program();
    dynamic_array<uint8_t> buffer;
    for (auto _ : state)
    {
        buffer.clear();
        PrepareValues(program.params, &program.sheet, nullptr, buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
}

void CopyValueBytes(benchmark::State& state)
{
    // The values PrepareValues writes: 8 floats, 6 vectors, 2 matrices.
    const size_t bytes = 8 * 4 + 6 * 16 + 2 * 64;
    std::vector<uint8_t> source(bytes, 1), destination(bytes);
    for (auto _ : state)
    {
        memcpy(destination.data(), source.data(), bytes);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
}

}

TARVO_BENCHMARK_PROGRAM(GfxDeviceBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    InitFastPropertyNames();
    TextureIdMap::Initialize();
    for (uint32_t i = 0; i < kTextureCount; ++i)
    {
        TextureIdMap::Update(11 + i, &s_Objects[i]);
        ReferenceTextures().map[11 + i] = &s_Objects[i];
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("RegistryLookup", RegistryLookup)->Threads(1)->Threads(8)->UseRealTime();
    benchmark::RegisterBenchmark("StdMapLookup", StdMapLookup)->Threads(1)->Threads(8)->UseRealTime();
    benchmark::RegisterBenchmark("PrepareValues", PrepareProgramValues);
    benchmark::RegisterBenchmark("CopyValueBytes", CopyValueBytes);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    printf("\nRatio of time (lower is faster):\n");
    for (const char* threads : { "/real_time/threads:1", "/real_time/threads:8" })
        PrintTimeRatio(reporter, std::string("RegistryLookup") + threads, std::string("StdMapLookup") + threads);
    PrintTimeRatio(reporter, "PrepareValues", "CopyValueBytes");
    benchmark::Shutdown();
    TextureIdMap::Uninitialize();
    CleanupFastPropertyNames();
    return 0;
}
