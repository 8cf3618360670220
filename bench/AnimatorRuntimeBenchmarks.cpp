// A weighted blend of value arrays: AccumulateValueArray of 4 inputs, then
// FinishValueArrayBlend, over 256 positions, 256 quaternions and 512 floats,
// beside a plain four-lane multiply-add of the same bytes (the physical work
// without masks, weights or hemisphere tests).
#include <benchmark/benchmark.h>
#include <cstdio>
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayBlend.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"

namespace
{
// One layout of 1024 entries describes four input arrays, an accumulator, its weights and two
// masks, and the constructor builds them in that dependency order. The blend benchmark clears the
// written mask, accumulates the inputs and finishes, in that order, on each iteration. The
// reference reads the inputs' storage directly as a run of four-lane vectors and adds into a
// buffer of its own. Only the time of the two is compared, not their results.
const int kAnimatorBlendInputs = 4;
const uint32_t kAnimatorBlendVectors = 256;
const uint32_t kAnimatorBlendFloats = 512;

// The layout, its inputs and the blend's records, made at first use.
struct AnimatorBlendData
{
    AnimatorBlendData()
    {
        const uint32_t count = 2 * kAnimatorBlendVectors + kAnimatorBlendFloats;
        // Created with one type throughout; the loops below then overwrite each entry. That has to
        // be done before the value arrays are created from this constant.
        constant = motus::CreateValueArrayConstant(motus::kFloatType, count, allocator);
        motus::ValueConstant* entries = constant->m_ValueArray.Get();
        for (uint32_t i = 0; i < kAnimatorBlendVectors; ++i)
        {
            // The first field is unique across the layout, 1 to 256 for positions, 257 to 512 for
            // quaternions and 513 to 1024 for floats, while the last restarts at 0 for each type
            // and indexes that type's own values.
            entries[i] = motus::ValueConstant{ i + 1, motus::kPositionType, i };
            entries[kAnimatorBlendVectors + i] = motus::ValueConstant{ kAnimatorBlendVectors + i + 1, motus::kQuaternionType, i };
        }
        for (uint32_t i = 0; i < kAnimatorBlendFloats; ++i)
            entries[2 * kAnimatorBlendVectors + i] = motus::ValueConstant{ 2 * kAnimatorBlendVectors + i + 1, motus::kFloatType, i };
        for (int k = 0; k < kAnimatorBlendInputs; ++k)
        {
            inputs[k] = motus::CreateValueArray(constant, allocator);
            for (uint32_t i = 0; i < kAnimatorBlendVectors; ++i)
            {
                inputs[k]->m_PositionValues.Get()[i] = motus::float4{ float(k), float(i), 1.0f, 0.0f };
                // Alternate hemispheres, so the sign test takes both ways.
                const float sign = (i + k) % 2 == 0 ? 1.0f : -1.0f;
                // The sign follows the parity of i + k, so neighbouring inputs disagree at each
                // index: quaternion 1 is negated in inputs 0 and 2 but not in 1 and 3.
                inputs[k]->m_QuaternionValues.Get()[i] = sign * motus::QuatNormalize(motus::float4{ 0.1f * k, 0.01f * i, 0.2f, 1.0f });
            }
            for (uint32_t i = 0; i < kAnimatorBlendFloats; ++i)
                inputs[k]->m_FloatValues.Get()[i] = float(i) * 0.5f + float(k);
            // The reference works on the same bytes: the vectors, then the
            // floats as vectors of four.
            referenceInputs[k] = inputs[k]->m_PositionValues.Get();
        }
        accumulator = motus::CreateValueArray(constant, allocator);
        weights = motus::CreateValueArrayWeight(constant, allocator);
        written = motus::CreateValueArrayMask(constant, allocator);
        all = motus::CreateValueArrayMask(constant, allocator);
        // Set throughout, so no value of an input is masked out of the blend.
        motus::SetValueArrayMask(*all, 1);
    }

    motus::memory::MotusAllocator allocator{ kMemAnimation };
    motus::ValueArrayConstant* constant;
    motus::ValueArray* inputs[kAnimatorBlendInputs];
    const motus::float4* referenceInputs[kAnimatorBlendInputs];
    // 256 positions, 256 quaternions and 512 / 4 = 128 vectors of floats, 640 in all. The float
    // count must stay a multiple of four for this to cover each float.
    motus::float4 referenceSum[2 * kAnimatorBlendVectors + kAnimatorBlendFloats / 4];
    motus::ValueArray* accumulator;
    motus::ValueArrayWeight* weights;
    motus::ValueArrayMask* written;
    motus::ValueArrayMask* all;
};

AnimatorBlendData& BlendData()
{
    static AnimatorBlendData data;
    return data;
}

void ValueArrayWeightedBlend(benchmark::State& state)
{
    AnimatorBlendData& data = BlendData();
    for (auto _ : state)
    {
        // The accumulator and the weights are not reset between iterations, so a fresh blend
        // depends on this mask saying that nothing has been written yet.
        motus::ClearValueArrayMask(*data.written);
        // Four weights of 0.25 add up to exactly 1.
        for (motus::ValueArray* input : data.inputs)
            motus::AccumulateValueArray(*data.accumulator, *data.weights, *data.written, *input, *data.all, 1.0f / kAnimatorBlendInputs);
        // Comes after the last input, since it works from the written mask and the weights that
        // the accumulation has gathered.
        motus::FinishValueArrayBlend(*data.accumulator, *data.written, *data.weights, nullptr);
        benchmark::DoNotOptimize(data.accumulator->m_QuaternionValues.Get()[0]);
        benchmark::ClobberMemory();
    }
}

void PlainMultiplyAdd(benchmark::State& state)
{
    AnimatorBlendData& data = BlendData();
    // Counted from the first position, so the loop runs on through the quaternions and floats.
    // This rests on the three groups lying back to back in that order in an input's storage.
    const uint32_t count = 2 * kAnimatorBlendVectors + kAnimatorBlendFloats / 4;
    for (auto _ : state)
    {
        // The sums are added to below, so they start from zero on each iteration, inside the
        // measured time.
        for (uint32_t i = 0; i < count; ++i)
            data.referenceSum[i] = motus::float4{ 0.0f, 0.0f, 0.0f, 0.0f };
        // Position i comes out as the mean of the inputs, { 1.5, i, 1, 0 }. Quaternions of
        // opposite sign partly cancel here, as no sign is tested, so that part of the sum stands
        // for work and not for a usable rotation.
        for (const motus::float4* input : data.referenceInputs)
            for (uint32_t i = 0; i < count; ++i)
                data.referenceSum[i] += (1.0f / kAnimatorBlendInputs) * input[i];
        benchmark::DoNotOptimize(data.referenceSum[0]);
        benchmark::ClobberMemory();
    }
}
}

TARVO_BENCHMARK_PROGRAM(AnimatorRuntimeBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ValueArrayWeightedBlend", ValueArrayWeightedBlend);
    benchmark::RegisterBenchmark("PlainMultiplyAdd", PlainMultiplyAdd);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time to the reference (same bytes):\n");
    // The measured name comes first and its reference second, both spelled as registered.
    PrintTimeRatio(reporter, "ValueArrayWeightedBlend", "PlainMultiplyAdd");
    benchmark::Shutdown();
    return 0;
}
