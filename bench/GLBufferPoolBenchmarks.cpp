// The GL buffer pool's acquire/release cycles over mixed sizes beside raw
// buffer creation and deletion of the same sizes, on a headless llvmpipe
// context; vertex-declaration cache hits from one and eight threads beside
// an ordered map read under a mutex. Prints time ratios.
#include <benchmark/benchmark.h>
#include <GLES3/gl32.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include "Platform/Host/HostGLContext.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/DataBufferPoolGLES.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"
#include "Runtime/GfxDevice/opengles/VertexDeclarationGLES.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"

namespace
{
// Runs two comparisons: pooled buffers against freshly generated ones over the same eight sizes,
// and vertex declaration lookups against a mutex-guarded map. The entry point makes a GL context
// current, fills the function table and seeds the cache and the map with the same 16 layouts. It
// hands these to the lookup bodies through file-level pointers to its own locals, so the
// benchmarks must run before it returns.
const size_t kSizes[] = { 64, 256, 1024, 4096, 96, 16384, 512, 2048 };
GLFunctionTable* s_Table = nullptr;

// One frame: eight buffers of mixed sizes made, filled, used and given back.
void PoolCycles(benchmark::State& state)
{
    DataBufferPoolGLES& pool = DataBufferPoolGLES::Get();
    // As large as the biggest entry of kSizes, so no upload reads past its end.
    static uint8_t data[16384];
    DataBufferGLES* buffers[8];
    for (auto _ : state)
    {
        for (int i = 0; i < 8; ++i)
        {
            buffers[i] = pool.Acquire(kSizes[i], kDataBufferDynamicVertex, false);
            buffers[i]->Upload(0, kSizes[i], data);
            buffers[i]->MarkUsed();
        }
        // All eight buffers are held at once before the first goes back, so no Acquire can be
        // served by a buffer released in the same frame.
        for (DataBufferGLES* buffer : buffers)
            buffer->Release();
        pool.AdvanceFrame();
    }
}

void RawBufferChurn(benchmark::State& state)
{
    static uint8_t data[16384];
    GLuint names[8];
    for (auto _ : state)
    {
        glGenBuffers(8, names);
        for (int i = 0; i < 8; ++i)
        {
            glBindBuffer(GL_ARRAY_BUFFER, names[i]);
            // The names are new in each iteration, so this call has to allocate storage as well as
            // fill it.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kSizes[i]), data, GL_DYNAMIC_DRAW);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glDeleteBuffers(8, names);
    }
}

VertexChannelLayout LayoutNumber(int i)
{
    VertexChannelLayout layout;
    // Channels not set below stay zero, so the same i always gives the same layout, and lookups
    // can match the seeded entries.
    memset(&layout, 0, sizeof(layout));
    layout.channels[0] = { 0, 0, 0, 3 };
    // The last field cycles through 1 to 4, which alone would give only four layouts; the offset
    // in channel 7 tells all 16 apart. For i = 6 the field is 3 and the offset 6.
    layout.channels[1] = { 0, 12, 0, static_cast<uint8_t>(1 + i % 4) };
    layout.channels[7].offset = static_cast<uint8_t>(i);
    return layout;
}

VertexDeclarationCacheGLES* s_Cache = nullptr;
std::map<VertexChannelLayout, VertexDeclaration*, VertexLayoutLess>* s_Reference = nullptr;
std::mutex s_ReferenceMutex;

void CacheHits(benchmark::State& state)
{
    // Each thread counts for itself, and the mask wraps the count to the 16 seeded layouts: 17
    // looks up layout 1.
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(s_Cache->GetVertexDeclaration(LayoutNumber(i++ & 15)));
}

void LockedMapHits(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state)
    {
        std::lock_guard<std::mutex> lock(s_ReferenceMutex);
        // The result of find is used without a test against end(), which holds only because all 16
        // layouts were put in the map beforehand. The key is built while the lock is held.
        benchmark::DoNotOptimize(s_Reference->find(LayoutNumber(i++ & 15))->second);
    }
}
}

TARVO_BENCHMARK_PROGRAM(GLBufferPoolBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    HostGLContext* context = HostGLContext::Create(3);
    if (context == nullptr || !context->MakeCurrent())
    {
        fprintf(stderr, "no GL context\n");
        return 1;
    }
    GLFunctionTable table;
    int32_t level = 4;
    table.Init(level);
    s_Table = &table;

    VertexDeclarationCacheGLES cache;
    std::map<VertexChannelLayout, VertexDeclaration*, VertexLayoutLess> reference;
    // The map stores the cache's own pointers, so both lookups return the same declaration for a
    // layout.
    for (int i = 0; i < 16; ++i)
        reference[LayoutNumber(i)] = cache.GetVertexDeclaration(LayoutNumber(i));
    // Runs after the last insertion and before any benchmark thread reads the cache.
    cache.MergePending();
    s_Cache = &cache;
    s_Reference = &reference;

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("PoolCycles", PoolCycles);
    benchmark::RegisterBenchmark("RawBufferChurn", RawBufferChurn);
    benchmark::RegisterBenchmark("DeclarationHits", CacheHits)->Threads(1);
    benchmark::RegisterBenchmark("LockedMapHits", LockedMapHits)->Threads(1);
    benchmark::RegisterBenchmark("DeclarationHits", CacheHits)->Threads(8);
    benchmark::RegisterBenchmark("LockedMapHits", LockedMapHits)->Threads(8);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    // Setting a thread count adds "/threads:N" to the reported name; the first pair sets none and
    // so has no suffix.
    const char* pairs[][2] = { { "PoolCycles", "RawBufferChurn" },
        { "DeclarationHits/threads:1", "LockedMapHits/threads:1" },
        { "DeclarationHits/threads:8", "LockedMapHits/threads:8" } };
    for (const auto& pair : pairs)
    {
        double ratio = 0;
        if (reporter.Ratio(pair[0], pair[1], ratio))
            printf("  %-26s / %-26s %8.2f\n", pair[0], pair[1], ratio);
    }
    benchmark::Shutdown();
    // The cache and the pool are emptied before the context goes, since GL objects can only be
    // deleted while their context exists.
    cache.Clear();
    DataBufferPoolGLES::Destroy();
    HostGLContext::Destroy(context);
    return 0;
}
