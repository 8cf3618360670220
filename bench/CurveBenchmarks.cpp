// Half-float conversion, random numbers, curve and gradient evaluation, each
// beside a reference over the same inputs: the F16C instructions (skipped on
// CPUs without them), std::mt19937, uncached curve evaluation and four single
// gradient evaluations. Pairs run next to each other; compare their items per
// second.
#include <benchmark/benchmark.h>

#include <cpuid.h>
#include <immintrin.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Math/Half.h"
#include "Runtime/Core/Math/Random.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
// Prepares fixed inputs once, outside the timed loops, and runs each implementation and its
// reference over the same data. The input tables are function-local statics shared by the
// benchmarks that read them, while curves, gradients, generators and output buffers are local to a
// run. Results go through DoNotOptimize so the work is not removed as dead code. Each benchmark
// reports items processed, which keeps rates comparable even where one call yields four results
// and another yields one.
constexpr size_t kFloatCount = 1 << 20;
constexpr size_t kSweepCount = 4096;

// Magnitudes from 2^-26 to 2^17: denormal and tiny results, normal halves
// and overflow, both signs.
const std::vector<float>& HalfInputs()
{
    // Built on the first call and kept for the whole process. The constant seed gives all three
    // conversion benchmarks the same values.
    static const std::vector<float> inputs = [] {
        Rand rand(1);
        std::vector<float> v(kFloatCount);
        // Scaling by a random power of two spreads the inputs over many exponents; a plain uniform
        // range would hold almost only large magnitudes.
        for (float& f : v)
            f = std::ldexp(rand.RangeFloat(-1.0f, 1.0f), rand.RangeInt(-25, 18));
        return v;
    }();
    return inputs;
}

// The converter is a template argument rather than a runtime pointer, so the compiler can inline
// it into the loop when its definition is visible.
template<uint16_t (*Convert)(float)>
void ConvertAll(benchmark::State& state)
{
    const std::vector<float>& in = HalfInputs();
    std::vector<uint16_t> out(in.size());
    for (auto _ : state)
    {
        for (size_t i = 0; i < in.size(); ++i)
            out[i] = Convert(in[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void BM_HalfFromFloat(benchmark::State& state) { ConvertAll<half::FromFloat>(state); }
void BM_HalfConversionFloatToHalf(benchmark::State& state) { ConvertAll<HalfConversion::FloatToHalf>(state); }

// The target attribute enables F16C for this function alone, so the rest of the program still runs
// on CPUs without it. Call it only after the CPU check in BM_F16CReference.
__attribute__((target("f16c"))) void ConvertWithF16C(const float* in, uint16_t* out, size_t count)
{
    // Converts four floats per step and stores the low 64 bits, which are four halves. Up to three
    // trailing elements would be left unconverted, but 1 << 20 is a multiple of four, so the whole
    // input is covered.
    for (size_t i = 0; i + 4 <= count; i += 4)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_cvtps_ph(_mm_loadu_ps(in + i), _MM_FROUND_TO_NEAREST_INT));
}

void BM_F16CReference(benchmark::State& state)
{
    // cpuid directly: not every compiler's __builtin_cpu_supports knows F16C.
    unsigned eax, ebx, ecx, edx;
    // Leaf 1 reports F16C in ecx. The registers are read only if __get_cpuid succeeds, because on
    // failure they are not filled in.
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || (ecx & bit_F16C) == 0)
    {
        // SkipWithError does not leave the function by itself, so the return is needed to keep the
        // F16C instructions from being reached.
        state.SkipWithError("this CPU has no F16C instructions");
        return;
    }
    const std::vector<float>& in = HalfInputs();
    std::vector<uint16_t> out(in.size());
    for (auto _ : state)
    {
        ConvertWithF16C(in.data(), out.data(), in.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

// Times one draw per iteration. The generator is taken by reference, so its state advances through
// the whole run instead of restarting from a copy.
template<class Generator>
void Draw(benchmark::State& state, Generator& generator)
{
    uint32_t sum = 0;
    for (auto _ : state)
    {
        sum += static_cast<uint32_t>(generator());
        // Making the running sum observable in each iteration stops the compiler from dropping or
        // batching draws.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RandGet(benchmark::State& state)
{
    Rand rand(5489);
    // Adapts Get to the call operator that Draw expects and captures by reference, so the draws
    // advance this Rand.
    auto draw = [&rand] { return rand.Get(); };
    Draw(state, draw);
}

void BM_Mt19937Reference(benchmark::State& state)
{
    std::mt19937 generator(5489);
    Draw(state, generator);
}

// Twelve keys sit at times 0 to 5.5 in steps of 0.5. Key 3, for example, is at time 1.5 with value
// 21 % 5 = 1 and both slopes 0 - 1 = -1.
AnimationCurve MakeBenchmarkCurve()
{
    AnimationCurve curve;
    for (int i = 0; i < 12; ++i)
    {
        Keyframe key(static_cast<float>(i) * 0.5f, static_cast<float>((i * 7) % 5));
        key.inSlope = key.outSlope = static_cast<float>(i % 3) - 1.0f;
        curve.AddKey(key);
    }
    // Repeat on both sides makes times outside 0 to 5.5 wrap into the keys, so the sweep exercises
    // wrapping as well as interpolation.
    curve.SetPreInfinity(kCurveWrapRepeat);
    curve.SetPostInfinity(kCurveWrapRepeat);
    return curve;
}

// Times advancing in small steps, as an animation or particle lifetime does,
// across and beyond the keys.
const std::vector<float>& CurveTimes()
{
    // The sweep runs from -2 to about 10.285 (-2 + 4095 * 0.003), so it starts before the first
    // key and ends well past the last.
    static const std::vector<float> times = [] {
        std::vector<float> v(kSweepCount);
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = -2.0f + static_cast<float>(i) * 0.003f;
        return v;
    }();
    return times;
}

void BM_CurveEvaluateCached(benchmark::State& state)
{
    // A curve local to this run, so nothing cached by an earlier run carries over. Segments are
    // 0.5 wide and steps 0.003, so roughly 166 successive times fall in the same segment, the
    // pattern a segment cache benefits from.
    AnimationCurve curve = MakeBenchmarkCurve();
    const std::vector<float>& times = CurveTimes();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (float t : times)
            sum += curve.Evaluate(t);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * times.size()));
}

void BM_CurveEvaluateWithoutCacheReference(benchmark::State& state)
{
    const AnimationCurve curve = MakeBenchmarkCurve();
    const std::vector<float>& times = CurveTimes();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (float t : times)
            sum += curve.EvaluateWithoutCache(t);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * times.size()));
}

// Key i sits at time i / 7, which puts key 7 at time 1. Key 3 has red 3/7, green 4/7, blue 1 and,
// from the separate alpha keys, alpha 0.
Gradient MakeBenchmarkGradient()
{
    Gradient::ColorKey colors[Gradient::kMaxKeys];
    Gradient::AlphaKey alphas[Gradient::kMaxKeys];
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
    {
        colors[i] = { ColorRGBAf(i / 7.0f, 1.0f - i / 7.0f, (i % 2) * 1.0f, 1.0f), i / 7.0f };
        alphas[i] = { (i % 3) / 2.0f, i / 7.0f };
    }
    Gradient gradient;
    gradient.SetColorKeys(colors, Gradient::kMaxKeys);
    gradient.SetAlphaKeys(alphas, Gradient::kMaxKeys);
    return gradient;
}

// Particle ages in random order: the four lanes need unrelated segments.
const std::vector<float>& GradientTimes()
{
    // The fixed seed gives both gradient benchmarks the same sequence of times.
    static const std::vector<float> times = [] {
        Rand rand(3);
        std::vector<float> v(kSweepCount);
        for (float& t : v)
            t = rand.GetFloat();
        return v;
    }();
    return times;
}

void BM_GradientEvaluate4(benchmark::State& state)
{
    const Gradient gradient = MakeBenchmarkGradient();
    const std::vector<float>& times = GradientTimes();
    std::vector<ColorRGBAf> out(times.size());
    for (auto _ : state)
    {
        // Each call reads four times and writes four colours starting at i, so the table size must
        // be a multiple of four. With 4096 entries the last call covers 4092 to 4095.
        for (size_t i = 0; i < times.size(); i += 4)
            gradient.Evaluate4(&times[i], &out[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * times.size()));
}

void BM_GradientFourSingleEvaluationsReference(benchmark::State& state)
{
    const Gradient gradient = MakeBenchmarkGradient();
    const std::vector<float>& times = GradientTimes();
    std::vector<ColorRGBAf> out(times.size());
    for (auto _ : state)
    {
        for (size_t i = 0; i < times.size(); ++i)
        {
            // Repeats one time in all four lanes and keeps only lane 0, so this loop makes four
            // times as many Evaluate4 calls as BM_GradientEvaluate4 for the same number of
            // results.
            const float single[4] = { times[i], times[i], times[i], times[i] };
            ColorRGBAf colors[4];
            gradient.Evaluate4(single, colors);
            out[i] = colors[0];
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * times.size()));
}
}

TARVO_BENCHMARK_PROGRAM(CurveBenchmarks)
{
    // Inside a function, BENCHMARK registers when control reaches it, so these lines must come
    // before RunRegisteredBenchmarks. Their order keeps each benchmark next to its reference.
    BENCHMARK(BM_HalfFromFloat);
    BENCHMARK(BM_HalfConversionFloatToHalf);
    BENCHMARK(BM_F16CReference);
    BENCHMARK(BM_RandGet);
    BENCHMARK(BM_Mt19937Reference);
    BENCHMARK(BM_CurveEvaluateCached);
    BENCHMARK(BM_CurveEvaluateWithoutCacheReference);
    BENCHMARK(BM_GradientEvaluate4);
    BENCHMARK(BM_GradientFourSingleEvaluationsReference);
    return RunRegisteredBenchmarks(argc, argv);
}
