// A streamed clip of 200 curves with 60 keys each over 10 seconds, played
// forward at 60 samples a second for the whole 10 seconds through
// SampleClipValues (the key stream read frame by frame as time crosses it),
// beside a per-curve binary search over the same keys evaluating the same
// cubic segments (what sampling costs without the stream).
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <vector>
#include "Runtime/Animation/Clips/Evaluation/ClipSampling.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"

namespace
{
// One set of cubic keys is stored in two forms: a flat stream of 32-bit words ordered by time for
// the sampler, and a key vector per curve for the binary search. Both benchmarks walk the same 600
// sample times over it and keep their results in the shared static data. The sampler also carries
// its memory from one sample to the next, while the search starts afresh for each curve and
// sample.
const uint32_t kClipBenchCurves = 200;
const uint32_t kClipBenchKeys = 60;
const float kClipBenchLength = 10.0f;
const uint32_t kClipBenchSamples = 600;

// One segment of a curve, in force from its time until the next key. With u the time since the
// key, the value is a*u^3 + b*u^2 + c*u + d, so d is the value at the key itself.
struct ClipBenchCurveKey
{
    float time;
    float a, b, c, d;
};

uint32_t ClipBenchWord(float value)
{
    uint32_t word;
    // Copies the bits unchanged, since the stream holds floats and integers alike as 32-bit words;
    // a cast to an integer would convert the value instead.
    memcpy(&word, &value, sizeof(word));
    return word;
}

// The stream, the same keys per curve for the search, and the buffers.
struct ClipBenchData
{
    ClipBenchData()
    {
        keys.resize(kClipBenchCurves);
        for (uint32_t k = 0; k < kClipBenchKeys; ++k)
        {
            // Keys lie 10 / 60 = 1/6 second apart, ten samples to a segment. The last is at 9.833,
            // and its segment also covers the final sample at 599 / 60 = 9.983.
            const float time = kClipBenchLength * float(k) / float(kClipBenchKeys);
            // A frame is its time, its number of curve keys and then five words per key, here 2 +
            // 200 * 5 = 1002 words. Sixty frames and the two closing words make 60122.
            stream.push_back(ClipBenchWord(time));
            stream.push_back(kClipBenchCurves);
            for (uint32_t curve = 0; curve < kClipBenchCurves; ++curve)
            {
                const ClipBenchCurveKey key{ time, 0.01f * float(curve), -0.5f, float(k), float(curve) };
                keys[curve].push_back(key);
                stream.insert(stream.end(), { curve, ClipBenchWord(key.a), ClipBenchWord(key.b), ClipBenchWord(key.c), ClipBenchWord(key.d) });
            }
        }
        // The closing frame past every sample.
        stream.push_back(ClipBenchWord(1e9f));
        // A count of zero, so no key words follow the closing time.
        stream.push_back(0);
        clip.m_StreamedClip.curveCount = kClipBenchCurves;
        // Size and address are taken only once the stream is complete, as a further push could
        // move its storage.
        clip.m_StreamedClip.dataSize = uint32_t(stream.size());
        clip.m_StreamedClip.data.Reset(stream.data());
        memory = motus::CreateStreamedClipMemory(clip, kClipBenchCurves, allocator);
        buffer = motus::CreateClipValueBuffer(clip, allocator);
        searched.resize(kClipBenchCurves);
    }

    motus::memory::MotusAllocator allocator{ kMemAnimation };
    std::vector<uint32_t> stream;
    std::vector<std::vector<ClipBenchCurveKey> > keys;
    motus::Clip clip;
    motus::ClipSamplingMemory* memory;
    motus::ClipValueBuffer* buffer;
    std::vector<float> searched;
};

ClipBenchData& ClipBench()
{
    static ClipBenchData data;
    return data;
}

float ClipBenchSampleTime(uint32_t i)
{
    return float(i) / 60.0f;
}

void StreamedClipForward(benchmark::State& state)
{
    ClipBenchData& data = ClipBench();
    for (auto _ : state)
    {
        // The memory is not recreated between iterations, so from the second one on the first
        // sample steps back from 9.983 to 0 before time runs forward again.
        for (uint32_t i = 0; i < kClipBenchSamples; ++i)
            motus::SampleClipValues(data.clip, ClipBenchSampleTime(i), *data.memory, *data.buffer);
        benchmark::DoNotOptimize(data.buffer->m_Values[kClipBenchCurves - 1]);
        benchmark::ClobberMemory();
    }
}

void SearchedKeysForward(benchmark::State& state)
{
    ClipBenchData& data = ClipBench();
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < kClipBenchSamples; ++i)
        {
            const float x = ClipBenchSampleTime(i);
            for (uint32_t curve = 0; curve < kClipBenchCurves; ++curve)
            {
                const std::vector<ClipBenchCurveKey>& curveKeys = data.keys[curve];
                // Finds the first key later than x, so the one before it is the last at or before
                // x, and a sample exactly on a key uses that key. For x = 0.25 the search stops at
                // key 2 (0.333) and key 1 (0.167) is used, with u = 0.083. The test for the
                // beginning covers a time before the first key, which these samples, starting at
                // 0, do not reach.
                auto after = std::upper_bound(curveKeys.begin(), curveKeys.end(), x,
                    [](float time, const ClipBenchCurveKey& key) { return time < key.time; });
                const ClipBenchCurveKey& key = after == curveKeys.begin() ? *after : *(after - 1);
                const float u = x - key.time;
                // The cubic with its powers nested, three multiplications and three additions.
                // Curve 50 at x = 0.25 has a = 0.5, b = -0.5, c = 1 and d = 50, which gives about
                // 50.08.
                data.searched[curve] = key.d + u * (key.c + u * (key.b + u * key.a));
            }
        }
        benchmark::DoNotOptimize(data.searched[kClipBenchCurves - 1]);
        benchmark::ClobberMemory();
    }
}
}

TARVO_BENCHMARK_PROGRAM(AnimatorClipBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("StreamedClipForward", StreamedClipForward);
    benchmark::RegisterBenchmark("SearchedKeysForward", SearchedKeysForward);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time to the reference (same keys):\n");
    PrintTimeRatio(reporter, "StreamedClipForward", "SearchedKeysForward");
    benchmark::Shutdown();
    return 0;
}
