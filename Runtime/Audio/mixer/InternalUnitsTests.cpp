/*
 * Checks the mixer's built-in units by running small blocks through their callbacks and comparing
 * samples and kept state with values worked out by hand. The fader tests drive a plain FaderState,
 * the duck tests go through a DuckUnit that owns its effect record, and the side-chain test wires
 * buffers up itself. Many cases depend on the state the previous block left behind, so the order
 * of blocks inside a test matters.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Audio/Effects/AudioEffectState.h"
#include "Runtime/Audio/mixer/InternalUnits.h"

namespace
{
    TEST(FaderTest, InitialisationAt48000HzSetsTheMeterTimeConstantsOnly)
    {
        FaderState state{};
        state.targetGain = 0.5f;
        InitializeFaderState(state, 48000.0f);
        // coef(0.99, 14400), 1 - coef(0.9, 81600) and 2^(-1.66/48000) through
        // the quick power pair.
        EXPECT_NEAR(0.000303889f, state.meanSquareCoefficient, 2e-7f);
        EXPECT_NEAR(0.99997318f, state.peakDecay, 1e-7f);
        EXPECT_NEAR(0.99997720f, state.holdDecay, 1e-7f);
        // The hold lasts two seconds' worth of samples: 2 * 48000 = 96000.
        EXPECT_EQ(96000, state.holdSamples);
        // The gain set before initialisation must survive it, since only the meter constants may
        // be written.
        EXPECT_EQ(0.5f, state.targetGain);
    }

    TEST(FaderTest, TheGainRampsToItsTargetInOneBlockAndATargetOfOneLeavesTheSignalAndTheGain)
    {
        FaderState state{};
        state.flags = kFaderApplyGain;
        const std::vector<float> ones(4 * 2, 1.0f);
        std::vector<float> out(ones.size());
        struct Block
        {
            float target;
            float frames[4];
            float currentAfter;
        };
        // The blocks share one state, so their order counts. The first starts at gain 0 and climbs
        // by 0.5 / 4 = 0.125 a frame, with frame 0 still at the old gain. The third passes the
        // signal at 1 yet keeps 0.5 as the current gain, so the last one steps by (0.9 - 0.5) / 4
        // = 0.1 from there.
        const Block blocks[] = {
            { 0.5f, { 0.0f, 0.125f, 0.25f, 0.375f }, 0.5f },
            { 0.5f, { 0.5f, 0.5f, 0.5f, 0.5f }, 0.5f },
            { 1.0005f, { 1.0f, 1.0f, 1.0f, 1.0f }, 0.5f }, // within 0.001 of 1
            { 0.9f, { 0.5f, 0.6f, 0.7f, 0.8f }, 0.9f }, // ramps from the gain kept
        };
        for (const Block& block : blocks)
        {
            state.targetGain = block.target;
            ProcessFader(state, ones.data(), out.data(), 4, 2);
            for (int frame = 0; frame < 4; ++frame)
            {
                EXPECT_NEAR(block.frames[frame], out[frame * 2], 1e-6f) << "target " << block.target << " frame " << frame;
                // The gain moves once a frame, not once a sample, so both channels of a frame must
                // match exactly.
                EXPECT_EQ(out[frame * 2], out[frame * 2 + 1]);
            }
            EXPECT_NEAR(block.currentAfter, state.currentGain, 1e-6f) << "target " << block.target;
        }
    }

    TEST(FaderTest, MetersCoverTheFirstEightChannelsAndSilenceDetectionAllOfThem)
    {
        constexpr int kChannels = 10;
        constexpr unsigned int kFrames = 64;
        FaderState state{};
        InitializeFaderState(state, 48000.0f);
        state.flags = kFaderMetering | kFaderSilenceDetection;
        state.countdown = 100;
        // Only channel 9 sounds, channel 0 a little.
        std::vector<float> block(size_t(kFrames) * kChannels, 0.0f);
        for (unsigned int frame = 0; frame < kFrames; ++frame)
        {
            block[frame * kChannels + 9] = 1.0f;
            block[frame * kChannels + 0] = 0.25f;
        }
        std::vector<float> out(block.size());
        ProcessFader(state, block.data(), out.data(), kFrames, kChannels);
        EXPECT_EQ(block, out) << "no gain flag: passed through";
        EXPECT_EQ(0.25f, state.meters[0].peak);
        EXPECT_EQ(0.25f, state.maxPeak) << "channel 9 is not metered";
        EXPECT_EQ(0.25f, state.maxPeakHold);
        EXPECT_GT(state.maxMeanSquare, 0.0f);
        // 0.0625 is 0.25 squared, the value the mean square approaches; after 64 frames of
        // smoothing it is still on its way up.
        EXPECT_LT(state.maxMeanSquare, 0.0625f);
        // The suspend level follows channel 9's frame peaks of 1.
        const float coefficient = state.meanSquareCoefficient;
        // A one-pole follower starting at 0 and fed 1 for n frames reaches 1 - (1 - c)^n. With c
        // near 0.000304 and n = 64 that is about 0.019.
        EXPECT_NEAR(1.0f - std::pow(1.0f - coefficient, float(kFrames)), state.suspendLevel, 1e-5f);
        // The countdown drops by the frames of the block: 100 - 64 = 36. The next block would take
        // it to -28, so it has to stop at 0, because a negative value marks a suspended group.
        EXPECT_EQ(36, state.countdown);
        ProcessFader(state, block.data(), out.data(), kFrames, kChannels);
        EXPECT_EQ(0, state.countdown) << "stops at 0";
        state.countdown = -1;
        ProcessFader(state, block.data(), out.data(), kFrames, kChannels);
        EXPECT_EQ(-1, state.countdown) << "a suspended group stays so";
    }

    TEST(FaderTest, APeakFallsByItsDecayAndItsHoldWaitsForTheHoldTime)
    {
        FaderState state{};
        InitializeFaderState(state, 48000.0f);
        state.flags = kFaderMetering;
        // Set after initialisation, which would otherwise put 96000 back, so that the hold runs
        // out within a few one-sample blocks.
        state.holdSamples = 2;
        const float loud[1] = { 1.0f };
        const float quiet[1] = { 0.0f };
        float out[1];
        ProcessFader(state, loud, out, 1, 1);
        EXPECT_EQ(1.0f, state.meters[0].peakHold);
        for (int i = 0; i < 2; ++i)
            ProcessFader(state, quiet, out, 1, 1);
        // The peak has no hold of its own: it decays from the first quiet sample, here twice.
        EXPECT_NEAR(std::pow(state.peakDecay, 2.0f), state.meters[0].peak, 1e-6f);
        EXPECT_EQ(1.0f, state.meters[0].peakHold) << "held for 2 samples, decaying from the third";
        ProcessFader(state, quiet, out, 1, 1);
        EXPECT_LT(state.meters[0].peakHold, 1.0f);
    }

    // A Duck Volume unit on one channel at 48000 Hz, detecting from its
    // input, its record made by its create callback.
    struct DuckUnit
    {
        AudioEffectState state{};
        DuckUnit(float knee, float attack, float release)
        {
            state.sampleRate = 48000;
            EXPECT_EQ(0, InternalUnitCallbacks::CreateDuckVolume(&state));
            // Index and value share a float array, so the index is cast back to int before the
            // call. Each parameter is set explicitly, leaving no result to depend on a default.
            const float values[][2] = { { kDuckThreshold, 0.0f }, { kDuckRatio, 2.0f }, { kDuckAttackTime, attack }, { kDuckReleaseTime, release },
                { kDuckMakeUpGain, 0.0f }, { kDuckKnee, knee }, { kDuckSideChainMix, 0.0f } };
            for (const auto& value : values)
                InternalUnitCallbacks::SetDuckVolumeParameter(&state, int(value[0]), value[1]);
        }
        ~DuckUnit() { InternalUnitCallbacks::ReleaseDuckVolume(&state); }
        DuckVolumeRecord& Record() { return *static_cast<DuckVolumeRecord*>(state.effectData); }
        // Runs a block of a single sample, so the record can be inspected after each step of the
        // envelope.
        float Process(float x)
        {
            float out = 0.0f;
            InternalUnitCallbacks::ProcessDuckVolume(&state, &x, &out, 1, 1, 1);
            return out;
        }
    };

    TEST(DuckVolumeTest, TheGainFollowsTheCurveWithOrWithoutAKnee)
    {
        struct Case
        {
            float knee;
            float input;
            float gain;
        };
        // Threshold 0 dB, ratio 2 (slope -0.25), no make-up gain, attack and
        // release 0: the level is the input's square.
        const Case cases[] = {
            { 0.0f, 0.99f, 1.0f }, // below the threshold: make-up gain
            { 0.0f, 1.01f, std::pow(1.01f * 1.01f, -0.25f) }, // above: the ratio's slope at once
            { 10.0f, 0.99f, std::pow(10.0f, -0.25f * 0.025f / 10.0f * std::pow(10.0f * std::log10(0.99f * 0.99f) + 10.0f, 2.0f)) },
            { 10.0f, 0.5f, std::pow(10.0f, -0.25f * 0.025f / 10.0f * std::pow(10.0f * std::log10(0.25f) + 10.0f, 2.0f)) },
            { 10.0f, 0.3f, 1.0f }, // under the knee (-10.5 dB)
        };
        for (const Case& c : cases)
        {
            DuckUnit unit(c.knee, 0.0f, 0.0f);
            const float out = unit.Process(c.input);
            EXPECT_NEAR(c.gain, unit.Record().gain, 2e-3f) << "knee " << c.knee << " input " << c.input;
            // The output must use the gain computed from this very sample, not the one before it.
            EXPECT_FLOAT_EQ(c.input * unit.Record().gain, out);
        }
    }

    TEST(DuckVolumeTest, AZeroAttackOrReleaseFollowsTheDetectorAtOnce)
    {
        struct Case
        {
            float attack;
            float release;
            bool attackAtOnce;
            bool releaseAtOnce;
        };
        // The flags are compared for equality, so a non-zero time must also be seen not to arrive
        // at once. The second case lags on the way up to 0.25 and then falls to nothing in one
        // sample.
        const Case cases[] = { { 0.0f, 0.0f, true, true }, { 0.1f, 0.0f, false, true }, { 0.0f, 0.3f, true, false } };
        for (const Case& c : cases)
        {
            DuckUnit unit(10.0f, c.attack, c.release);
            unit.Process(0.5f);
            const float attacked = unit.Record().envelope;
            EXPECT_EQ(c.attackAtOnce, std::fabs(attacked - 0.25f) < 1e-6f) << c.attack << " " << c.release;
            unit.Process(0.0f);
            EXPECT_EQ(c.releaseAtOnce, unit.Record().envelope < 1e-9f) << c.attack << " " << c.release;
        }
        DuckUnit unit(10.0f, 0.0f, 0.0f);
        unit.Process(0.5f);
        float meters[2];
        InternalUnitCallbacks::GetDuckVolumeBuffer(&unit.state, "", meters, 2);
        // The level is a squared amplitude, hence the factor 10, giving about -6.02 dB. The gain
        // is an amplitude and takes 20, giving about -0.2 dB.
        EXPECT_NEAR(10.0f * std::log10(0.25f), meters[0], 1e-4f);
        EXPECT_NEAR(20.0f * std::log10(unit.Record().gain), meters[1], 1e-4f);
    }

    TEST(SideChainUnitTest, ASendRampsItsLevelAcrossTheNextBlockAndAReceiveAddsItsBuffer)
    {
        std::vector<float> sideChain(4, 0.0f);
        // The wanted level is 1 and the current one 0, so the first block fades in from silence.
        SendLevels levels{ 1.0f, 0.0f };
        AudioEffectState send{};
        send.effectData = &levels;
        send.sideChainBuffer = sideChain.data();
        const float in[4] = { 2.0f, 2.0f, 2.0f, 2.0f };
        float out[4];
        struct Block
        {
            float wet;
            float sent[4];
        };
        // Two frames of two channels make four samples, and the level steps once a sample. From 0
        // to 1 the step is 0.25, so an input of 2 sends 0, 0.5, 1 and 1.5. The target itself is
        // reached only at the start of the next block.
        const Block blocks[] = {
            { 1.0f, { 0.0f, 0.5f, 1.0f, 1.5f } },
            { 1.0f, { 2.0f, 2.0f, 2.0f, 2.0f } },
            { 0.0f, { 2.0f, 1.5f, 1.0f, 0.5f } },
        };
        for (const Block& block : blocks)
        {
            levels.wetLevel = block.wet;
            // The send accumulates, so without this the expected values would include the earlier
            // blocks.
            std::fill(sideChain.begin(), sideChain.end(), 0.0f);
            InternalUnitCallbacks::ProcessSend(&send, const_cast<float*>(in), out, 2, 2, 2);
            for (int k = 0; k < 4; ++k)
            {
                EXPECT_FLOAT_EQ(block.sent[k], sideChain[k]) << "wet " << block.wet << " sample " << k;
                EXPECT_EQ(2.0f, out[k]);
            }
        }
        AudioEffectState receive{};
        std::vector<float> received = { 1.0f, -1.0f, 0.5f, 0.0f };
        receive.sideChainBuffer = received.data();
        InternalUnitCallbacks::ProcessReceive(&receive, const_cast<float*>(in), out, 2, 2, 2);
        // Sample by sample sums with the input of 2: 2 + 1, 2 - 1, 2 + 0.5 and 2 + 0.
        EXPECT_EQ((std::vector<float>{ 3.0f, 1.0f, 2.5f, 2.0f }), std::vector<float>(out, out + 4));
    }

    TEST(InternalUnitDefinitionTest, TheFiveDefinitionsAndDuckVolumesParameters)
    {
        struct Case
        {
            InternalUnit unit;
            const char* name;
            uint64_t flags;
            uint32_t parameters;
        };
        // The two units flagged as side-chain targets are the ones that read a side-chain buffer;
        // a send writes to one and has no flag.
        const Case cases[] = {
            { InternalUnit::DuckVolume, "Duck Volume", kAudioEffectIsSideChainTarget, 7 },
            { InternalUnit::Receive, "Receive", kAudioEffectIsSideChainTarget, 0 },
            { InternalUnit::Send, "Send", 0, 0 },
            { InternalUnit::EmbeddedFader, "EmbeddedFader", 0, 0 },
            { InternalUnit::VUFader, "VUFader", 0, 0 },
        };
        for (const Case& c : cases)
        {
            const AudioEffectDefinition& definition = GetInternalUnitDefinition(c.unit);
            EXPECT_STREQ(c.name, definition.name);
            EXPECT_EQ(136u, definition.structSize);
            EXPECT_EQ(64u, definition.parameterStructSize);
            EXPECT_EQ(c.flags, definition.flags) << c.name;
            EXPECT_EQ(c.parameters, definition.numParameters) << c.name;
            EXPECT_NE(nullptr, definition.process);
        }
        const AudioEffectParameterDefinition* parameters = GetInternalUnitDefinition(InternalUnit::DuckVolume).parameterDefinitions;
        // The parameter constants index this table directly, so the order of the table and that of
        // the constants have to change together.
        EXPECT_STREQ("Sidechain Mix", parameters[kDuckSideChainMix].name);
        EXPECT_EQ(100.0f, parameters[kDuckSideChainMix].displayScale);
        EXPECT_EQ(3.0f, parameters[kDuckAttackTime].displayExponent);
        EXPECT_EQ(-80.0f, parameters[kDuckMakeUpGain].min);
        EXPECT_EQ(40.0f, parameters[kDuckMakeUpGain].max);
    }
}
