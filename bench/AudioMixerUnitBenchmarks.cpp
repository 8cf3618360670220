// The mixer's group fader ("VUFader") with its gain ramp, metering and
// silence detection over one 1024-frame 8-channel block, beside a loop that
// only multiplies the same buffer by a fixed gain. Both print their
// real-time factor (seconds of audio per second of work).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Audio/mixer/InternalUnits.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
constexpr unsigned int kFaderFrames = 1024;
constexpr int kFaderChannels = 8;
constexpr size_t kFaderSamples = size_t(kFaderFrames) * kFaderChannels;
constexpr double kFaderBlockSeconds = double(kFaderFrames) / 48000.0;

std::vector<float> FaderInput()
{
    std::vector<float> block(kFaderSamples);
    for (size_t i = 0; i < kFaderSamples; ++i)
        block[i] = float(std::sin(0.003 * double(i)));
    return block;
}

void SetFaderRealTimeFactor(benchmark::State& state)
{
    state.counters["realtime_factor"] = benchmark::Counter(double(state.iterations()) * kFaderBlockSeconds, benchmark::Counter::kIsRate);
}

void BM_VUFaderBlock(benchmark::State& state)
{
    const std::vector<float> in = FaderInput();
    std::vector<float> out(kFaderSamples);
    FaderState fader{};
    InitializeFaderState(fader, 48000.0f);
    fader.flags = kFaderApplyGain | kFaderMetering | kFaderSilenceDetection;
    fader.countdown = 1 << 30;
    bool up = false;
    for (auto _ : state)
    {
        // A new target every block, so every block ramps.
        fader.targetGain = up ? 0.8f : 0.6f;
        up = !up;
        ProcessFader(fader, in.data(), out.data(), kFaderFrames, kFaderChannels);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetFaderRealTimeFactor(state);
}

void BM_GainOnlyReference(benchmark::State& state)
{
    const std::vector<float> in = FaderInput();
    std::vector<float> out(kFaderSamples);
    float gain = 0.7f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(gain);
        for (size_t i = 0; i < kFaderSamples; ++i)
            out[i] = in[i] * gain;
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetFaderRealTimeFactor(state);
}
}

TARVO_BENCHMARK_PROGRAM(AudioMixerUnitBenchmarks)
{
    BENCHMARK(BM_VUFaderBlock);
    BENCHMARK(BM_GainOnlyReference);
    return RunRegisteredBenchmarks(argc, argv);
}
