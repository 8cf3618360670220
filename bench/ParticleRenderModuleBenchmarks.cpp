// The rendering stage of 100,000 particles: colour over lifetime through a
// blend gradient, size over lifetime through a three-key curve and the
// texture sheet, into the renderer's working buffers, beside a plain loop
// that evaluates the same gradient and curve one particle at a time with
// their key searches.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/ParticleSystem/Modules/ParticleRenderModules.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
// The benchmark names registered in the program below spell this count out as 100000, and the
// ratio finds its results by those names, so a new count needs new text in all those places.
constexpr size_t kRenderedParticles = 100000;

// White to orange, opaque to clear, over four colour keys.
void MakeRenderGradient(Gradient& gradient)
{
    // Key times run from 0 to 1 in ascending order. All four colour keys carry alpha 1; the fade
    // comes from the two alpha keys below.
    const Gradient::ColorKey colors[4] = { { ColorRGBAf(1, 1, 1, 1), 0.0f }, { ColorRGBAf(1, 0.8f, 0.4f, 1), 0.3f }, { ColorRGBAf(1, 0.5f, 0.1f, 1), 0.7f },
        { ColorRGBAf(0.6f, 0.2f, 0.0f, 1), 1.0f } };
    const Gradient::AlphaKey alphas[2] = { { 1.0f, 0.0f }, { 0.0f, 1.0f } };
    gradient.SetColorKeys(colors, 4);
    gradient.SetAlphaKeys(alphas, 2);
}

// Three keys give two segments, falling from 1.0 through 0.7 to 0.2. Both benchmarks fill their
// curve here, so they evaluate the same shape.
void MakeRenderCurve(AnimationCurve& curve)
{
    const Keyframe keys[3] = { Keyframe(0.0f, 1.0f), Keyframe(0.5f, 0.7f), Keyframe(1.0f, 0.2f) };
    curve.Assign(keys, keys + 3);
}

void RenderModules(benchmark::State& state)
{
    ParticleSystemModules* modules = ParticleSystemModules::Create();
    modules->color.SetEnabled(true);
    MakeRenderGradient(*modules->color.gradient.GetOrCreateMaxGradient());
    modules->size.SetEnabled(true);
    modules->size.curve.Reset(MinMaxCurve::ModeCurve, 1.0f);
    MakeRenderCurve(modules->size.curve.GetOrCreateMaxCurve());
    // Comes after the keys are assigned, because the forms are built from the curve; the flag
    // stores whether the build succeeded.
    modules->size.curve.twoSegmentFormsValid = modules->size.curve.BuildTwoSegmentForms() ? 1 : 0;
    modules->uv.SetEnabled(true);
    modules->uv.tilesX = modules->uv.tilesY = 2;
    ParticleStorage* particles = ParticleStorage::Create();
    // The length is set first, since the loop below writes the columns by index.
    particles->Resize(kRenderedParticles);
    Rand rand(9);
    for (size_t i = 0; i < kRenderedParticles; ++i)
    {
        // Age is held in percent of the lifetime: 50 means halfway, which PlainRender turns back
        // into 0.5 by multiplying by 0.01.
        particles->agePercent[i] = rand.GetFloat() * 100.0f;
        particles->randomSeed[i] = rand.Get();
        particles->color[i] = 0xFFFFFFFFu;
        particles->sizeX[i] = 0.5f;
    }
    std::vector<ColorRGBA32> colors(kRenderedParticles);
    std::vector<float> sizes(kRenderedParticles), sheet(kRenderedParticles);
    // The buffers hold raw pointers into the three vectors, so the vectors must not be resized
    // while the loop runs.
    ParticleRenderBuffers buffers;
    buffers.colors = colors.data();
    buffers.sizeX = sizes.data();
    buffers.sheetPositions = sheet.data();
    for (auto _ : state)
    {
        UpdateModulesForRendering(*modules, *particles, buffers);
        benchmark::DoNotOptimize(colors.data());
        benchmark::DoNotOptimize(sizes.data());
        benchmark::DoNotOptimize(sheet.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kRenderedParticles));
    ParticleStorage::Release(particles);
    ParticleSystemModules::Destroy(modules);
}

struct PlainRenderedParticle
{
    float agePercent;
    ColorRGBA32 color;
    float size;
};

void PlainRender(benchmark::State& state)
{
    Gradient gradient;
    MakeRenderGradient(gradient);
    AnimationCurve curve;
    MakeRenderCurve(curve);
    std::vector<PlainRenderedParticle> particles(kRenderedParticles);
    Rand rand(9);
    for (PlainRenderedParticle& p : particles)
        p = PlainRenderedParticle{ rand.GetFloat() * 100.0f, ColorRGBA32(255, 255, 255, 255), 0.5f };
    std::vector<ColorRGBA32> colors(kRenderedParticles);
    std::vector<float> sizes(kRenderedParticles), sheet(kRenderedParticles);
    for (auto _ : state)
    {
        for (size_t i = 0; i < kRenderedParticles; ++i)
        {
            const PlainRenderedParticle& p = particles[i];
            const float t = p.agePercent * 0.01f;
            // The gradient call takes four times at once. Working on one particle, the loop
            // repeats the same time in all four and reads only g[0].
            const float times[4] = { t, t, t, t };
            ColorRGBA32 g[4];
            gradient.EvaluateColor32x4(times, g);
            // Channels are reached by stepping from r, which relies on the four of them lying in
            // consecutive bytes.
            const uint8_t* c = &p.color.r;
            const uint8_t* m = &g[0].r;
            uint8_t* out = &colors[i].r;
            // Multiplies two 0 to 255 channels and rounds to the nearest: 200 * 150 = 30000, plus
            // 127 is 30127, divided by 255 gives 118 (exactly 117.6). White leaves the other
            // factor unchanged, and the largest product still yields 255, so the cast to a byte
            // loses nothing.
            for (int k = 0; k < 4; ++k)
                out[k] = uint8_t((uint32_t(c[k]) * uint32_t(m[k]) + 127u) / 255u);
            // A curve that dips below zero counts as zero, so the size cannot turn negative. At t
            // = 0.5 the curve sits on its middle key and the result is 0.5 * 0.7 = 0.35.
            sizes[i] = p.size * std::max(curve.Evaluate(t), 0.0f);
            // Scaling by 0.9999 keeps the end of life on the last part of the sheet: t = 1 gives
            // 0.9999, while an unscaled 1 would have fraction 0 and jump back to the start.
            const float a = 0.9999f * t;
            sheet[i] = a - std::floor(a);
        }
        benchmark::DoNotOptimize(colors.data());
        benchmark::DoNotOptimize(sizes.data());
        benchmark::DoNotOptimize(sheet.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kRenderedParticles));
}
}

TARVO_BENCHMARK_PROGRAM(ParticleRenderModuleBenchmarks)
{
    StartObjectModelBenchmark(argc, argv, nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ParticleRenderModules/RenderStage/100000", RenderModules)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ParticleRenderModules/PlainRender/100000", PlainRender)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    PrintTimeRatio(reporter, "ParticleRenderModules/RenderStage/100000", "ParticleRenderModules/PlainRender/100000");
    benchmark::Shutdown();
    return 0;
}
