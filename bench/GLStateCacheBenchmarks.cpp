// A scripted frame of binds and enables through the GL function table with
// the state cache on beside the same frame with it off, on a table whose
// entry points do nothing but count. Prints the time ratio and the GL calls
// each made.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/GLNoOpTable.h"
#include "bench/Support/BenchmarkRatios.h"

namespace
{
// 200 draws' worth of state: three programs, four texture units, two
// buffers, two vertex arrays, blending toggled and culling.
void ScriptedFrame(GLFunctionTable& table)
{
    for (uint32_t draw = 0; draw < 200; ++draw)
    {
        table.UseProgram(1 + draw % 3, false);
        for (int32_t unit = 0; unit < 4; ++unit)
            table.BindTextureToUnit(unit, 10 + (draw / 8 + static_cast<uint32_t>(unit)) % 6, GL_TEXTURE_2D);
        table.BindElementArray(20 + draw % 2);
        table.BindVertexArray(GLContextObject{ 30 + draw % 2, table.GetCurrentContext() });
        if (draw % 16 < 8)
            table.Enable(0);
        else
            table.Disable(0);
        table.SetCullMode(draw % 32 < 16 ? 2 : 0);
    }
}

template<bool CacheOn>
void Frame(benchmark::State& state)
{
    GLFunctionTable table;
    FillNoOpGL(table);
    table.SetCurrentContext(1);
    if (CacheOn)
        table.Reset(GLContextDefaults{ { 0, 1 }, { 0, 1 } });
    g_NoOpGLCalls = 0;
    for (auto _ : state)
        ScriptedFrame(table);
    state.counters["GLCallsPerFrame"] = static_cast<double>(g_NoOpGLCalls) / static_cast<double>(state.iterations());
}
}

TARVO_BENCHMARK_PROGRAM(GLStateCacheBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    GetGraphicsCaps().gles.useVertexArrayObjects = true;
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("FrameCacheOn", Frame<true>);
    benchmark::RegisterBenchmark("FrameCacheOff", Frame<false>);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ratio = 0;
    printf("\nRatio of time (lower is faster):\n");
    if (reporter.Ratio("FrameCacheOn", "FrameCacheOff", ratio))
        printf("  %-20s / %-20s %8.2f\n", "FrameCacheOn", "FrameCacheOff", ratio);
    benchmark::Shutdown();
    return 0;
}
