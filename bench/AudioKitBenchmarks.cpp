// The audio kit's graph beside the plain mix it stands for: one 1024-frame
// stereo block at 48 kHz of 64 generator units under a three-level group
// tree (2, 4 and 8 groups, each with a volume and one bypassed unit at its
// head), beside a loop that sums the same 64 precomputed buffers with the
// gains the tree gives into one buffer. Both print their real-time factor
// (seconds of audio per second of work).
// Then 32 channels of a PCM16 sample at frequency ratio 1.13, each in its own
// group, 3D with pan level 1 and a volume that changes every block (so every
// block ramps), beside a loop that resamples the same 32 sources by linear
// interpolation and sums them with fixed gains.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/AudioKitWavFixture.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
using namespace AudioKit;

constexpr unsigned int kFrames = 1024;
constexpr int kChannels = 2;
constexpr int kGenerators = 64;
constexpr size_t kBlockFloats = size_t(kFrames) * kChannels;
constexpr double kBlockSeconds = double(kFrames) / 48000.0;

// Each generator's block: a sine of its own frequency.
std::vector<std::vector<float>> MakeSources()
{
    std::vector<std::vector<float>> sources(kGenerators, std::vector<float>(kBlockFloats));
    for (int g = 0; g < kGenerators; ++g)
        for (unsigned int frame = 0; frame < kFrames; ++frame)
            for (int c = 0; c < kChannels; ++c)
                sources[g][frame * kChannels + c] = float(std::sin(0.01 * (g + 1) * frame));
    return sources;
}

// A generator copies its precomputed block: the same per-sample work the
// reference reads.
Result CopySource(DSPState* state, float*, float* out, unsigned int length, int, int outChannels)
{
    void* source = nullptr;
    state->instance->getUserData(&source);
    const float* samples = static_cast<const std::vector<float>*>(source)->data();
    for (size_t i = 0; i < size_t(length) * outChannels; ++i)
        out[i] = samples[i];
    return OK;
}

Result Halve(DSPState*, float* in, float* out, unsigned int length, int inChannels, int)
{
    for (size_t i = 0; i < size_t(length) * inChannels; ++i)
        out[i] = 0.5f * in[i];
    return OK;
}

void SetRealTimeFactor(benchmark::State& state)
{
    state.counters["realtime_factor"] = benchmark::Counter(double(state.iterations()) * kBlockSeconds, benchmark::Counter::kIsRate);
}

// Volume of a group at a level: every level halves it a little differently,
// so the gains do not cancel.
float LevelVolume(int level) { return 0.9f - 0.1f * float(level); }

void BM_AudioKitGraphBlock(benchmark::State& state)
{
    const std::vector<std::vector<float>> sources = MakeSources();
    System* system = nullptr;
    System_Create(&system);
    system->setOutput(OUTPUTTYPE_MANUALSTEP);
    system->init(32, 0, nullptr);
    ChannelGroup* master = nullptr;
    system->getMasterChannelGroup(&master);
    std::vector<ChannelGroup*> level = { master };
    for (int depth = 0; depth < 3; ++depth)
    {
        std::vector<ChannelGroup*> next;
        for (ChannelGroup* parent : level)
            for (int i = 0; i < 2; ++i)
            {
                ChannelGroup* group = nullptr;
                system->createChannelGroup("group", &group);
                parent->addGroup(group);
                group->setVolume(LevelVolume(depth));
                DSPDescription halve{};
                std::snprintf(halve.name, sizeof(halve.name), "%s", "bypassed");
                halve.read = Halve;
                DSP* bypassed = nullptr;
                system->createDSP(&halve, &bypassed);
                bypassed->setBypass(true);
                group->addDSP(bypassed, nullptr);
                next.push_back(group);
            }
        level = next;
    }
    for (int g = 0; g < kGenerators; ++g)
    {
        DSPDescription generator{};
        std::snprintf(generator.name, sizeof(generator.name), "%s", "generator");
        generator.read = CopySource;
        generator.userData = const_cast<std::vector<float>*>(&sources[g]);
        DSP* unit = nullptr;
        system->createDSP(&generator, &unit);
        ChannelGroup* group = level[size_t(g) % level.size()];
        DSP* fader = nullptr;
        // The fader is the last unit of the chain, below the bypassed one.
        DSP* head = nullptr;
        group->getDSPHead(&head);
        head->getInput(0, &fader, nullptr);
        fader->addInput(unit, nullptr);
    }
    std::vector<float> out(kBlockFloats);
    for (auto _ : state)
    {
        system->MixBlocks(1, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetRealTimeFactor(state);
    system->release();
}

void BM_PlainMixReference(benchmark::State& state)
{
    const std::vector<std::vector<float>> sources = MakeSources();
    const float gain = LevelVolume(0) * LevelVolume(1) * LevelVolume(2);
    std::vector<float> gains(kGenerators, gain);
    std::vector<float> out(kBlockFloats);
    for (auto _ : state)
    {
        for (size_t i = 0; i < kBlockFloats; ++i)
            out[i] = 0.0f;
        for (int g = 0; g < kGenerators; ++g)
        {
            const float* samples = sources[g].data();
            const float gainOf = gains[g];
            for (size_t i = 0; i < kBlockFloats; ++i)
                out[i] += samples[i] * gainOf;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetRealTimeFactor(state);
}
}

constexpr int kVoices = 32;
constexpr double kVoiceRatio = 1.13;
constexpr size_t kVoiceSourceFrames = 48000;

std::vector<int16_t> VoiceSamples(int voice)
{
    std::vector<int16_t> samples(kVoiceSourceFrames);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(12000.0 * std::sin(0.003 * (voice + 1) * double(i)));
    return samples;
}

float FixedRolloff(Channel*, float) { return 0.8f; }

void BM_AudioKitVoicesBlock(benchmark::State& state)
{
    System* system = nullptr;
    System_Create(&system);
    system->setOutput(OUTPUTTYPE_MANUALSTEP);
    system->init(64, 0, nullptr);
    system->set3DRolloffCallback(FixedRolloff);
    std::vector<Channel*> channels;
    for (int v = 0; v < kVoices; ++v)
    {
        const std::vector<unsigned char> wav = MakeWav({}, PCM16Bytes(VoiceSamples(v)));
        CreateSoundExInfo info = MemoryInfo(wav.size());
        Sound* sound = nullptr;
        system->createSound(reinterpret_cast<const char*>(wav.data()), MODE_OPENMEMORY | MODE_LOOP_NORMAL | MODE_3D, &info, &sound);
        ChannelGroup* group = nullptr;
        system->createChannelGroup("voice", &group);
        Channel* channel = nullptr;
        system->playSound(CHANNEL_FREE, sound, false, &channel);
        channel->setChannelGroup(group);
        channel->setFrequency(float(48000.0 * kVoiceRatio));
        channel->set3DPanLevel(1.0f);
        const Vector3 position{ float(v % 8) - 4.0f, 0.0f, 3.0f };
        channel->set3DAttributes(&position, nullptr);
        channels.push_back(channel);
    }
    system->update();
    std::vector<float> out(kBlockFloats);
    int block = 0;
    for (auto _ : state)
    {
        const float volume = (block++ & 1) != 0 ? 0.9f : 0.7f;
        for (Channel* channel : channels)
            channel->setVolume(volume);
        system->MixBlocks(1, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetRealTimeFactor(state);
    system->release();
}

void BM_PlainVoicesReference(benchmark::State& state)
{
    std::vector<std::vector<float>> sources;
    for (int v = 0; v < kVoices; ++v)
    {
        std::vector<float> source;
        for (int16_t sample : VoiceSamples(v))
            source.push_back(float(sample) / 32768.0f);
        sources.push_back(std::move(source));
    }
    std::vector<double> positions(kVoices, 0.0);
    std::vector<float> out(kBlockFloats);
    for (auto _ : state)
    {
        for (size_t i = 0; i < kBlockFloats; ++i)
            out[i] = 0.0f;
        for (int v = 0; v < kVoices; ++v)
        {
            const float* samples = sources[size_t(v)].data();
            const float left = 0.5f + 0.01f * float(v % 8);
            const float right = 1.0f - left;
            double position = positions[size_t(v)];
            for (unsigned int frame = 0; frame < kFrames; ++frame)
            {
                const size_t index = size_t(position);
                const float t = float(position - double(index));
                const float value = samples[index] + (samples[index + 1] - samples[index]) * t;
                out[frame * kChannels] += value * left;
                out[frame * kChannels + 1] += value * right;
                position += kVoiceRatio;
                if (position >= double(kVoiceSourceFrames - 1))
                    position -= double(kVoiceSourceFrames - 1);
            }
            positions[size_t(v)] = position;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetRealTimeFactor(state);
}

TARVO_BENCHMARK_PROGRAM(AudioKitBenchmarks)
{
    BENCHMARK(BM_AudioKitGraphBlock);
    BENCHMARK(BM_PlainMixReference);
    BENCHMARK(BM_AudioKitVoicesBlock);
    BENCHMARK(BM_PlainVoicesReference);
    return RunRegisteredBenchmarks(argc, argv);
}
