// The script math value types beside the native math they mirror, in the
// same run: Vector3 arithmetic, Normalize and Quaternion * Vector3 on the
// script types against the native forms, and Quaternion.SlerpUnclamped
// through its internal call against a direct QuaternionSlerp. Ratios are
// printed at the end.
#include <benchmark/benchmark.h>
#include <vector>
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Scripting/Bindings/MathBindings.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"

namespace
{
// Runs each operation over arrays of this length, once on script types and once on native ones.
// All inputs come from NativeVectors and NativeRotations, and the script side converts them with
// FromNative, so both halves of a pair work on equal values. Inputs and outputs are built before
// the timed loop. After each pass the output pointer is handed to DoNotOptimize and memory is
// clobbered, so the compiler must really store the results. A change to one half's loop has to be
// made in the other too, or the ratio compares different work.
const size_t kScriptMathCount = 1024;

// The remainders 7, 5 and 11 share no factor, so a vector repeats only after 385 elements. Element
// 8 is (1.5, -2, 2). x stays between 0.5 and 6.5, so no vector has zero length and Normalize
// always has a direction to work with.
std::vector<Vector3f> NativeVectors()
{
    std::vector<Vector3f> vectors(kScriptMathCount);
    for (size_t i = 0; i < kScriptMathCount; ++i)
        vectors[i] = Vector3f(0.5f + static_cast<float>(i % 7), 1.0f - static_cast<float>(i % 5), 0.25f * static_cast<float>(i % 11));
    return vectors;
}

std::vector<TarvoEngine::Vector3> ScriptVectors()
{
    std::vector<TarvoEngine::Vector3> vectors;
    for (const Vector3f& v : NativeVectors())
        vectors.push_back(TarvoEngine::FromNative(v));
    return vectors;
}

// Element 4 starts as (0.1, 0.2, -0.2, 1), with length about 1.044, and is scaled to length 1.
// Unit length matters to NativeQuaternionTimesVector3, which uses the conjugate as the inverse.
// Any two of these rotations have a positive dot product, as no pair of components differs in
// sign, so the slerps stay on the short arc.
std::vector<Quaternionf> NativeRotations()
{
    std::vector<Quaternionf> rotations(kScriptMathCount);
    for (size_t i = 0; i < kScriptMathCount; ++i)
        rotations[i] = Normalize(Quaternionf(0.1f * static_cast<float>(i % 3), 0.2f, -0.05f * static_cast<float>(i % 9), 1.0f));
    return rotations;
}

void ScriptVector3Arithmetic(benchmark::State& state)
{
    const std::vector<TarvoEngine::Vector3> in = ScriptVectors();
    std::vector<TarvoEngine::Vector3> out(kScriptMathCount);
    for (auto _ : state)
    {
        // Starts at 1 because each step reads the element before it, so a pass makes 1,023 results
        // and out[0] keeps its initial value. For out[1], x is (1.5 + 0.5) * 0.5 - 1.5 / 3 = 0.5.
        for (size_t i = 1; i < kScriptMathCount; ++i)
            out[i] = (in[i] + in[i - 1]) * 0.5f - in[i] / 3.0f;
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void NativeVector3Arithmetic(benchmark::State& state)
{
    const std::vector<Vector3f> in = NativeVectors();
    std::vector<Vector3f> out(kScriptMathCount);
    for (auto _ : state)
    {
        // The same expression and the same range as the script loop, so both do equal arithmetic
        // per pass.
        for (size_t i = 1; i < kScriptMathCount; ++i)
            out[i] = (in[i] + in[i - 1]) * 0.5f - in[i] / 3.0f;
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void ScriptVector3Normalize(benchmark::State& state)
{
    const std::vector<TarvoEngine::Vector3> in = ScriptVectors();
    std::vector<TarvoEngine::Vector3> out(kScriptMathCount);
    for (auto _ : state)
    {
        // Each element stands alone here, so the loop covers all 1,024, unlike the arithmetic one.
        for (size_t i = 0; i < kScriptMathCount; ++i)
            out[i] = TarvoEngine::Vector3::Normalize(in[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void NativeVector3Normalize(benchmark::State& state)
{
    const std::vector<Vector3f> in = NativeVectors();
    std::vector<Vector3f> out(kScriptMathCount);
    for (auto _ : state)
    {
        for (size_t i = 0; i < kScriptMathCount; ++i)
            out[i] = Normalize(in[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void ScriptQuaternionTimesVector3(benchmark::State& state)
{
    const std::vector<TarvoEngine::Vector3> vectors = ScriptVectors();
    // Converted ahead of the loop, which leaves only the multiplication to be timed.
    std::vector<TarvoEngine::Quaternion> rotations;
    for (const Quaternionf& q : NativeRotations())
        rotations.push_back(TarvoEngine::FromNative(q));
    std::vector<TarvoEngine::Vector3> out(kScriptMathCount);
    for (auto _ : state)
    {
        for (size_t i = 0; i < kScriptMathCount; ++i)
            out[i] = rotations[i] * vectors[i];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

// The native form: the sandwich product q (v, 0) q*.
void NativeQuaternionTimesVector3(benchmark::State& state)
{
    const std::vector<Vector3f> vectors = NativeVectors();
    const std::vector<Quaternionf> rotations = NativeRotations();
    std::vector<Vector3f> out(kScriptMathCount);
    for (auto _ : state)
    {
        for (size_t i = 0; i < kScriptMathCount; ++i)
        {
            const Quaternionf& q = rotations[i];
            // The vector enters as a quaternion with w = 0. Because q has length 1, multiplying by
            // its conjugate on the right undoes its scale, and the rotated vector is left in x, y
            // and z.
            const Quaternionf p = q * Quaternionf(vectors[i].x, vectors[i].y, vectors[i].z, 0.0f) * Conjugate(q);
            out[i] = Vector3f(p.x, p.y, p.z);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void ScriptSlerpUnclamped(benchmark::State& state)
{
    std::vector<TarvoEngine::Quaternion> rotations;
    for (const Quaternionf& q : NativeRotations())
        rotations.push_back(TarvoEngine::FromNative(q));
    std::vector<TarvoEngine::Quaternion> out(kScriptMathCount);
    for (auto _ : state)
    {
        // Interpolates from each rotation to the next, 1,023 calls a pass, so the cost of crossing
        // into native code is paid per element and not once per array.
        for (size_t i = 1; i < kScriptMathCount; ++i)
            out[i] = TarvoEngine::Quaternion::SlerpUnclamped(rotations[i - 1], rotations[i], 0.3f);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void NativeSlerp(benchmark::State& state)
{
    const std::vector<Quaternionf> rotations = NativeRotations();
    std::vector<Quaternionf> out(kScriptMathCount);
    for (auto _ : state)
    {
        // Uses the same neighbours and the same 0.3 as the script loop, so the difference in time
        // comes from how the function is reached.
        for (size_t i = 1; i < kScriptMathCount; ++i)
            out[i] = QuaternionSlerp(rotations[i - 1], rotations[i], 0.3f);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
}

TARVO_BENCHMARK_PROGRAM(ScriptMathBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    ScriptRuntime::Initialize("Benchmarks");
    // Must come before the benchmarks run, as SlerpUnclamped goes through an internal call that
    // needs its binding.
    RegisterMathBindings();
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ScriptVector3Arithmetic", ScriptVector3Arithmetic);
    benchmark::RegisterBenchmark("NativeVector3Arithmetic", NativeVector3Arithmetic);
    benchmark::RegisterBenchmark("ScriptVector3Normalize", ScriptVector3Normalize);
    benchmark::RegisterBenchmark("NativeVector3Normalize", NativeVector3Normalize);
    benchmark::RegisterBenchmark("ScriptQuaternionTimesVector3", ScriptQuaternionTimesVector3);
    benchmark::RegisterBenchmark("NativeQuaternionTimesVector3", NativeQuaternionTimesVector3);
    benchmark::RegisterBenchmark("ScriptSlerpUnclamped", ScriptSlerpUnclamped);
    benchmark::RegisterBenchmark("NativeSlerp", NativeSlerp);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Script name first, native name second, spelled as registered above, so a ratio over 1 means
    // the script form is slower.
    static const char* const kPairs[][2] = {
        { "ScriptVector3Arithmetic", "NativeVector3Arithmetic" },
        { "ScriptVector3Normalize", "NativeVector3Normalize" },
        { "ScriptQuaternionTimesVector3", "NativeQuaternionTimesVector3" },
        { "ScriptSlerpUnclamped", "NativeSlerp" },
    };
    reporter.PrintPairs("Ratios (lower is faster):", kPairs);
    benchmark::Shutdown();
    return 0;
}
