// 1,000 scripted blend, depth, stencil and raster changes applied through
// the OpenGL ES device state's interned handles beside the same states issued
// in full, both on a table whose entry points do nothing but count. Prints
// the time ratio and the GL calls each made.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GlesDeviceState.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/GLNoOpTable.h"

namespace
{
// Replays one fixed sequence of state changes in two ways over a table of counting stubs and
// compares both time and GL calls. Both versions build the same script of state handles and walk
// it with the same loop; they differ only in the function object that receives each handle. One
// hands it back to the device state, which can skip what is already applied, while the other
// issues its calls from the handle's fields with no test of earlier state.
const int kChanges = 1000;

GfxBlendState Blend(uint8_t source, uint8_t destination, uint8_t mask)
{
    GfxBlendState blend = {};
    // Each target gets the same values, with the two factors given twice, once for colour and once
    // for alpha.
    for (GfxRenderTargetBlendState& target : blend.targets)
        target = GfxRenderTargetBlendState{ mask, source, destination, source, destination, 0, 0, 0 };
    return blend;
}

// The pointers come from a GlesDeviceState's Create calls, so a script belongs with that state and
// must not outlive it.
struct Script
{
    std::vector<const BlendStateGLES*> blends;
    std::vector<const DepthStateGLES*> depths;
    std::vector<const StencilStateGLES*> stencils;
    std::vector<const RasterStateGLES*> rasters;
};

// A frame's worth of states: opaque, alpha-blended, additive and masked
// blending; three depth tests; stencil off, writing and testing; three
// cull and bias settings.
Script MakeScript(GlesDeviceState& state)
{
    Script script;
    // The last entry repeats the factors of the second with mask 14, binary 1110, which writes
    // red, green and blue but not alpha.
    script.blends = { state.CreateBlendState(Blend(1, 0, 15)), state.CreateBlendState(Blend(5, 10, 15)), state.CreateBlendState(Blend(1, 1, 15)),
        state.CreateBlendState(Blend(5, 10, 14)) };
    script.depths = { state.CreateDepthState(GfxDepthState{ 1, 4 }), state.CreateDepthState(GfxDepthState{ 0, 4 }), state.CreateDepthState(GfxDepthState{ 0, 0 }) };
    script.stencils = { state.CreateStencilState(GfxStencilState{ 0, 255, 255, 0, 8, 0, 0, 0, 8, 0, 0, 0 }),
        state.CreateStencilState(GfxStencilState{ 1, 255, 255, 0, 8, 2, 0, 0, 8, 2, 0, 0 }),
        state.CreateStencilState(GfxStencilState{ 1, 255, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0 }) };
    script.rasters = { state.CreateRasterState(GfxRasterState{ 2, 0, 0.0f }), state.CreateRasterState(GfxRasterState{ 0, 0, 0.0f }),
        state.CreateRasterState(GfxRasterState{ 2, 1, 1.0f }) };
    return script;
}

// Change i picks its kind in turn and its state in slow rotation, so runs of
// changes repeat what is already applied, as draws of one material do.
template<class Apply>
void RunScript(const Script& script, Apply apply)
{
    for (int i = 0; i < kChanges; ++i)
    {
        // Each kind comes up three times in 12 changes, so a state is applied three times before
        // the next: changes 0, 4 and 8 use blends[0], and 12, 16 and 20 use blends[1]. In 1,000
        // changes each kind moves to another state 84 times, so 336 changes are new and the other
        // 664 repeat.
        const size_t pick = static_cast<size_t>(i / 12);
        switch (i % 4)
        {
            case 0: apply(script.blends[pick % script.blends.size()]); break;
            case 1: apply(script.depths[pick % script.depths.size()]); break;
            case 2: apply(script.stencils[pick % script.stencils.size()]); break;
            default: apply(script.rasters[pick % script.rasters.size()]); break;
        }
    }
}

// The pointer type of the handle selects the overload, so RunScript needs no knowledge of the
// kinds.
struct Interned
{
    GlesDeviceState& state;
    void operator()(const BlendStateGLES* blend) const { state.ApplyBlendState(blend, 1); }
    void operator()(const DepthStateGLES* depth) const { state.ApplyDepthState(depth); }
    void operator()(const StencilStateGLES* stencil) const { state.ApplyStencilState(stencil, 1); }
    void operator()(const RasterStateGLES* raster) const { state.ApplyRasterState(raster); }
};

// Every GL call of the state, whatever was applied before.
struct Unfiltered
{
    // The number of calls does not depend on what went before: five for a blend change, two for
    // depth, six for stencil, and three or four for raster.
    GLFunctionTable& gl;
    static GLboolean Bit(uint8_t mask, int bit) { return (mask >> bit) & 1u ? GL_TRUE : GL_FALSE; }
    void operator()(const BlendStateGLES* blend) const
    {
        // Only the first target is read, because the calls below set one blend state for all draw
        // buffers.
        const BlendStateGLES::Target& target = blend->targets[0];
        const uint8_t mask = blend->source.targets[0].writeMask;
        blend->blendingEnabled ? gl.glEnable(GL_BLEND) : gl.glDisable(GL_BLEND);
        // The mask keeps red in bit 3 down to alpha in bit 0, while GL takes red first, so the
        // bits are passed from high to low.
        gl.glColorMask(Bit(mask, 3), Bit(mask, 2), Bit(mask, 1), Bit(mask, 0));
        gl.glBlendFuncSeparate(target.sourceColor, target.destinationColor, target.sourceAlpha, target.destinationAlpha);
        gl.glBlendEquationSeparate(target.colorEquation, target.alphaEquation);
        gl.glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    }
    void operator()(const DepthStateGLES* depth) const
    {
        gl.glDepthFunc(depth->function);
        gl.glDepthMask(depth->source.write != 0 ? GL_TRUE : GL_FALSE);
    }
    void operator()(const StencilStateGLES* stencil) const
    {
        const GLFunctionTable::StencilState& s = stencil->gl;
        s.enabled ? gl.glEnable(GL_STENCIL_TEST) : gl.glDisable(GL_STENCIL_TEST);
        // The reference value is 1 on both faces, the same number Interned passes with its stencil
        // states.
        gl.glStencilFuncSeparate(GL_FRONT, s.frontFunction, 1, s.readMask);
        gl.glStencilOpSeparate(GL_FRONT, s.frontFail, s.frontDepthFail, s.frontPass);
        gl.glStencilFuncSeparate(GL_BACK, s.backFunction, 1, s.readMask);
        gl.glStencilOpSeparate(GL_BACK, s.backFail, s.backDepthFail, s.backPass);
        gl.glStencilMask(s.writeMask);
    }
    void operator()(const RasterStateGLES* raster) const
    {
        const GfxRasterState& r = raster->source;
        // Mode 0 turns culling off, 1 culls front faces and any other value culls back faces.
        if (r.cullMode == 0)
            gl.glDisable(GL_CULL_FACE);
        else
        {
            gl.glCullFace(r.cullMode == 1 ? GL_FRONT : GL_BACK);
            gl.glEnable(GL_CULL_FACE);
        }
        // GL takes the slope factor first and the constant units second, both as floats, hence the
        // cast.
        gl.glPolygonOffset(r.slopeDepthBias, static_cast<GLfloat>(r.depthBias));
        // Either bias alone is enough to turn the offset on; the || binds tighter than the ?:, so
        // the whole test picks the call.
        r.depthBias != 0 || r.slopeDepthBias != 0.0f ? gl.glEnable(GL_POLYGON_OFFSET_FILL) : gl.glDisable(GL_POLYGON_OFFSET_FILL);
    }
};

template<bool Filtered>
void Changes(benchmark::State& run)
{
    GLFunctionTable table;
    FillNoOpGL(table);
    table.SetCurrentContext(1);
    GlesDeviceState state;
    state.SetFunctionTable(&table);
    state.Reset(GLContextDefaults{ { 0, 1 }, { 0, 1 } });
    // Built after Reset and before the counter is cleared, so setup calls are not counted. It is
    // declared after the state and therefore destroyed before it.
    const Script script = MakeScript(state);
    g_NoOpGLCalls = 0;
    // The state is not reset between iterations. The script ends on pick 83, the last entry of
    // each list, so the next pass starts with a real change again.
    for (auto _ : run)
    {
        if constexpr (Filtered)
            RunScript(script, Interned{ state });
        else
            RunScript(script, Unfiltered{ table });
    }
    // The library may run this function several times with growing iteration counts; clearing the
    // counter at each start and dividing here gives calls per pass of the script.
    run.counters["GLCallsPerRun"] = static_cast<double>(g_NoOpGLCalls) / static_cast<double>(run.iterations());
}
}

TARVO_BENCHMARK_PROGRAM(GLRenderStateBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    GetGraphicsCaps().hasBlendMinMax = true;
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("InternedStateChanges", Changes<true>);
    benchmark::RegisterBenchmark("UnfilteredStateChanges", Changes<false>);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    PrintTimeRatio(reporter, "InternedStateChanges", "UnfilteredStateChanges");
    benchmark::Shutdown();
    return 0;
}
