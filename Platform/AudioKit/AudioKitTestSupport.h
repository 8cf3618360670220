#pragma once
// Test helpers for the audio kit: a system on the manual-step output (or
// another output) released with the scope, and units made from
// descriptions that generate a sine or a constant, double their input, and
// count their read calls.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/AudioKitWavFixture.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"

namespace AudioKit
{
    // What a test unit's callbacks read and write; the unit's user data.
    struct TestUnitState
    {
        float value = 0.0f; // the constant, or the sine's amplitude
        double frequency = 0.0; // 0: a constant
        double phase = 0.0;
        int sampleRate = 48000;
        uint64_t frame = 0;
        std::atomic<int> reads{ 0 };
    };

    // The sample a sine unit writes at a frame, as the test computes it too.
    inline float SineSample(const TestUnitState& state, uint64_t frame)
    {
        return float(state.value * std::sin(2.0 * M_PI * state.frequency * double(frame) / double(state.sampleRate) + state.phase));
    }

    inline Result GenerateRead(DSPState* dspState, float*, float* out, unsigned int length, int, int outChannels)
    {
        void* userData = nullptr;
        dspState->instance->getUserData(&userData);
        TestUnitState& state = *static_cast<TestUnitState*>(userData);
        for (unsigned int i = 0; i < length; ++i)
        {
            const float sample = state.frequency == 0.0 ? state.value : SineSample(state, state.frame + i);
            for (int c = 0; c < outChannels; ++c)
                out[size_t(i) * outChannels + c] = sample;
        }
        state.frame += length;
        state.reads.fetch_add(1);
        return OK;
    }

    inline Result DoubleRead(DSPState* dspState, float* in, float* out, unsigned int length, int inChannels, int)
    {
        for (size_t i = 0; i < size_t(length) * inChannels; ++i)
            out[i] = 2.0f * in[i];
        void* userData = nullptr;
        dspState->instance->getUserData(&userData);
        if (userData != nullptr)
            static_cast<TestUnitState*>(userData)->reads.fetch_add(1);
        return OK;
    }

    inline DSPDescription TestDescription(const char* name, DSPReadCallback read, TestUnitState* state)
    {
        DSPDescription description{};
        std::snprintf(description.name, sizeof(description.name), "%s", name);
        description.read = read;
        description.userData = state;
        return description;
    }

    // A sample's decoded frames and its wave format.
    struct SoundTestAccess
    {
        static std::vector<float> Frames(const Sound& sound)
        {
            const size_t count = size_t(sound.m_Format.lengthPCM) * sound.m_Format.channels;
            return std::vector<float>(sound.m_Data, sound.m_Data + count);
        }
        static const CodecWaveFormat& Format(const Sound& sound) { return sound.m_Format; }
    };

    // A system made, set up and started in the constructor, released in the
    // destructor.
    class ScopedSystem
    {
    public:
        // virtualVoices is init's channel count; realVoices (0: the default)
        // the software channels.
        explicit ScopedSystem(OutputType output = OUTPUTTYPE_MANUALSTEP, SpeakerMode mode = SPEAKERMODE_STEREO, int bufferCount = 0, int virtualVoices = 32, int realVoices = 0)
        {
            EXPECT_EQ(OK, System_Create(&m_System));
            EXPECT_EQ(OK, m_System->setOutput(output));
            EXPECT_EQ(OK, m_System->setSpeakerMode(mode));
            EXPECT_EQ(OK, m_System->setDSPBufferSize(0, bufferCount));
            if (realVoices != 0)
            {
                EXPECT_EQ(OK, m_System->setSoftwareChannels(realVoices));
            }
            m_InitResult = m_System->init(virtualVoices, 0, nullptr);
        }
        ~ScopedSystem() { m_System->release(); }
        ScopedSystem(const ScopedSystem&) = delete;
        ScopedSystem& operator=(const ScopedSystem&) = delete;

        System* operator->() const { return m_System; }
        System& Get() const { return *m_System; }
        Result InitResult() const { return m_InitResult; }

        ChannelGroup* Master() const
        {
            ChannelGroup* master = nullptr;
            EXPECT_EQ(OK, m_System->getMasterChannelGroup(&master));
            return master;
        }
        static DSP* Head(ChannelGroup* group)
        {
            DSP* head = nullptr;
            EXPECT_EQ(OK, group->getDSPHead(&head));
            return head;
        }
        DSP* MakeUnit(const char* name, DSPReadCallback read, TestUnitState* state) const
        {
            const DSPDescription description = TestDescription(name, read, state);
            DSP* unit = nullptr;
            EXPECT_EQ(OK, m_System->createDSP(&description, &unit));
            return unit;
        }
        // `blocks` blocks of the manual-step output.
        std::vector<float> Mix(int blocks) const
        {
            unsigned int length = 0;
            m_System->getDSPBufferSize(&length, nullptr);
            int channels = 0;
            m_System->getSoftwareFormat(nullptr, nullptr, &channels, nullptr, nullptr, nullptr);
            std::vector<float> out(size_t(blocks) * length * channels);
            EXPECT_EQ(OK, m_System->MixBlocks(blocks, out.data()));
            return out;
        }

    private:
        System* m_System = nullptr;
        Result m_InitResult = ERR_UNINITIALIZED;
    };

    // playSound, retried while the sound answers ERR_NOTREADY (a stream
    // whose ring the stream thread is still filling), for at most 10 s.
    inline Result PlayWhenReady(ScopedSystem& system, Sound* sound, bool paused, Channel** channel)
    {
        Result result = ERR_NOTREADY;
        for (int attempt = 0; attempt < 10000 && result == ERR_NOTREADY; ++attempt)
        {
            result = system->playSound(CHANNEL_FREE, sound, paused, channel);
            if (result == ERR_NOTREADY)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return result;
    }

    // A mono channel's gain on either side at pan 0 (equal power).
    constexpr float kCentreGain = 0.70710677f;

    // The left samples of interleaved stereo.
    inline std::vector<float> LeftChannel(const std::vector<float>& stereo)
    {
        std::vector<float> left;
        for (size_t i = 0; i < stereo.size(); i += 2)
            left.push_back(stereo[i]);
        return left;
    }

    inline uint64_t DSPClock(ScopedSystem& system)
    {
        unsigned int hi = 0;
        unsigned int lo = 0;
        EXPECT_EQ(OK, system->getDSPClock(&hi, &lo));
        return uint64_t(hi) << 32 | lo;
    }
}
