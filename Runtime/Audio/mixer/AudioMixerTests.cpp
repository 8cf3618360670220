// The mixer asset and its runtime on the manual-step output: exposed
// overrides, snapshots, the decibel conversion and transition curves, mute
// and solo, the effects' units and bypass, suspension, and constants whose
// data cannot be used.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Audio/AudioManagerTestSupport.h"
#include "Runtime/Audio/mixer/AudioMixerTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace AudioMixerRuntime;
    constexpr float kInf = std::numeric_limits<float>::infinity();

    class AudioMixerTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Manager->AwakeAfterLoad(kDidLoadFromDisk);
            // Loaded: in the manager's list of mixers.
            m_Mixer->AwakeAfterLoad(kDidLoadFromDisk);
        }

        // The mixer with that constant, its runtime built.
        AudioMixerRuntimeState& Start(AudioMixerConstant* constant)
        {
            EXPECT_TRUE(m_Mixer->AdoptConstant(constant));
            EXPECT_TRUE(m_Mixer->EnsureRuntime());
            return *m_Mixer->GetRuntime();
        }

        ScopedAudioManager m_Manager;
        ScopedMixer m_Mixer;
    };

    TEST(AudioMixerMath, DecibelsAndTransitionCurves)
    {
        EXPECT_EQ(0.0f, DecibelsToGain(-80.0f));
        EXPECT_EQ(0.0f, DecibelsToGain(-120.0f));
        EXPECT_EQ(1.0f, DecibelsToGain(0.0f));
        EXPECT_NEAR(0.5f, DecibelsToGain(-6.0206f), 0.01f);
        struct Case { uint32_t type; float expected; };
        // From 2 to 6 at a quarter of the way.
        const Case cases[] = { { 0, 3.0f }, { 1, 2.0f + 4.0f * 0.15625f }, { 2, 2.25f }, { 3, 4.0f }, { 4, 6.0f }, { 5, 2.0f }, { 6, 0.0f } };
        for (const Case& c : cases)
        {
            EXPECT_FLOAT_EQ(c.expected, TransitionValue(c.type, 0.25f, 2.0f, 6.0f)) << c.type;
            EXPECT_EQ(6.0f, TransitionValue(c.type, 0.25f, 6.0f, 6.0f)) << "equal ends give the target, " << c.type;
        }
    }

    TEST_F(AudioMixerTest, OverridesHoldUntilClearedAndUnknownNamesWarn)
    {
        AudioMixerConstant* constant = MakeMixerConstant({ -1, 0 });
        ExposeMixerValue(*constant, "MusicVolume", constant->groups[1].volumeIndex);
        // The same hash again: the first entry wins.
        ExposeMixerValue(*constant, "MusicVolume", constant->groups[0].volumeIndex);
        constant->snapshots.push_back(constant->snapshots[0]);
        constant->snapshots[1].nameHash = MixerNameHash("Quiet");
        constant->snapshots[1].values[constant->groups[1].volumeIndex] = -20.0f;
        constant->snapshotGUIDs.push_back(::GUID{ { 8, 8, 8, 8 } });
        AudioMixerRuntimeState& state = Start(constant);
        const uint32_t music = constant->groups[1].volumeIndex;

        for (bool clear : { false, true })
        {
            LogCapture log;
            EXPECT_FALSE(clear ? m_Mixer->ClearFloat("Nothing") : m_Mixer->SetFloat("Nothing", 1.0f));
            EXPECT_TRUE(log.ExpectMessage("Exposed name does not exist: Nothing", kLogTypeWarning));
        }
        EXPECT_TRUE(m_Mixer->SetFloat("MusicVolume", -80.0f));
        m_Mixer->Update(0.0f);
        EXPECT_EQ(-80.0f, state.currentValues[music]);
        EXPECT_EQ(0.0f, state.currentValues[constant->groups[0].volumeIndex]) << "the first exposed entry of the hash";
        EXPECT_EQ(0.0f, state.vuFaders[1].targetGain);
        StartTransition(state, 1, 0.0f);
        m_Mixer->Update(0.0f);
        EXPECT_EQ(-80.0f, state.currentValues[music]) << "across the transition";
        EXPECT_TRUE(m_Mixer->ClearFloat("MusicVolume"));
        m_Mixer->Update(0.0f);
        EXPECT_EQ(-20.0f, state.currentValues[music]) << "the snapshot again";
        EXPECT_TRUE(m_Mixer->SetFloat("MusicVolume", -kInf));
        m_Mixer->Update(0.0f);
        EXPECT_EQ(-20.0f, state.currentValues[music]) << "minus infinity is no override";
    }

    TEST_F(AudioMixerTest, SnapshotsByNameAndTheStartIndexClamps)
    {
        AudioMixerConstant* constant = MakeMixerConstant({ -1 });
        ScopedMixer lone;
        AudioMixerSnapshot* unknown = static_cast<AudioMixerSnapshot*>(Object::Produce(&TypeRecords::AudioMixerSnapshot, 0, kMemBaseObject, kCreateObjectDefault));
        unknown->SetName("Elsewhere");
        Start(constant);
        {
            LogCapture log(LogCapture::kAllowErrors);
            EXPECT_EQ(0, m_Mixer->FindSnapshotIndex(unknown));
            EXPECT_TRUE(log.ExpectMessage("Snapshot name does not exist: Elsewhere", kLogTypeError));
        }
        DestroySingleObject(unknown);
        AudioMixerConstant* again = MakeMixerConstant({ -1 });
        AudioMixerRuntimeState* past = Create(*again, *m_Manager->GetKitSystem(), m_Manager->GetEffectRegistry(), 7, false);
        EXPECT_EQ(0, past->targetSnapshot) << "clamped to the last of one";
        Destroy(past, m_Manager->GetKitSystem());
        DeleteWithLabel(again, kMemAudio);
    }

    TEST_F(AudioMixerTest, AMutedParentMutesItsGroupsAndASoloLeavesOnlyItsBranch)
    {
        struct Case { bool mute[4]; bool solo[4]; bool muted[4]; };
        // Master, 1 under master, 2 under 1, 3 under master.
        const Case cases[] = {
            { { false, true, false, false }, {}, { false, true, true, false } },
            { {}, { false, true, false, false }, { true, false, false, true } },
            { { false, false, false, true }, { false, false, false, true }, { true, true, true, false } },
        };
        for (const Case& c : cases)
        {
            ScopedMixer mixer;
            AudioMixerConstant* constant = MakeMixerConstant({ -1, 0, 1, 0 });
            for (int i = 0; i < 4; ++i)
            {
                constant->groups[size_t(i)].mute = c.mute[i];
                constant->groups[size_t(i)].solo = c.solo[i];
            }
            ASSERT_TRUE(mixer->AdoptConstant(constant));
            ASSERT_TRUE(mixer->EnsureRuntime());
            const AudioMixerRuntimeState& state = *mixer->GetRuntime();
            for (int i = 0; i < 4; ++i)
            {
                EXPECT_EQ(c.muted[i], state.muted[size_t(i)] != 0) << i;
                AudioKit::ChannelGroup* expected = c.muted[i] ? state.muteGroup : state.channelGroups[size_t(i)];
                EXPECT_EQ(expected, mixer->GetGroupChannelGroup(constant->groupGUIDs[size_t(i)])) << "a source into group " << i;
            }
        }
    }

    bool Bypassed(AudioKit::DSP* unit)
    {
        bool bypass = false;
        unit->getBypass(&bypass);
        return bypass;
    }

    TEST_F(AudioMixerTest, ASilentWetLevelBypassesKitEffectsAndSendsButNeverTheMixersOwn)
    {
        AudioMixerConstant* constant = MakeMixerConstant({ -1 });
        constant->numSideChainBuffers = 1;
        const uint32_t receive = AddMixerEffect(*constant, kMixerEffectReceive, 0, -80.0f);
        const uint32_t duck = AddMixerEffect(*constant, kMixerEffectDuckVolume, 0, -80.0f);
        const uint32_t kit = AddMixerEffect(*constant, 1, 0, -80.0f);
        const uint32_t send = AddMixerEffect(*constant, kMixerEffectSend, 0, -80.0f);
        const uint32_t attenuation = AddMixerEffect(*constant, kMixerEffectAttenuation, 0, -80.0f);
        const uint32_t loose = AddMixerEffect(*constant, kMixerEffectSend, 0, 0.0f);
        constant->effects[send].sendTargetEffectIndex = receive;
        constant->numSideChainBuffers = 2;
        LogCapture log;
        const AudioMixerRuntimeState& state = Start(constant);
        EXPECT_TRUE(Bypassed(state.effects[kit].unit));
        EXPECT_TRUE(Bypassed(state.effects[send].unit));
        for (uint32_t own : { receive, duck, attenuation })
        {
            ASSERT_NE(nullptr, state.effects[own].unit) << own;
            EXPECT_FALSE(Bypassed(state.effects[own].unit)) << own;
        }
        EXPECT_EQ(nullptr, state.effects[loose].unit) << "a send without a target is left out, without a message";
        EXPECT_EQ(0u, (state.vuFaders[0].flags & kFaderApplyGain)) << "the attenuation effect applies the volume";
        EXPECT_NE(0u, (state.attenuationFaders[0].flags & kFaderApplyGain));
    }

    TEST_F(AudioMixerTest, AnUnknownPluginLogsOnceAndAOneGroupMixerHasItsFader)
    {
        AudioMixerConstant* constant = MakeMixerConstant({ -1 });
        AppendMixerBufferName(constant->pluginEffectNameBuffer, "No Such Plugin");
        const uint32_t plugin = AddMixerEffect(*constant, kMixerFirstPluginEffect, 0, 0.0f);
        LogCapture log(LogCapture::kAllowErrors);
        const AudioMixerRuntimeState& state = Start(constant);
        EXPECT_TRUE(log.ExpectMessage("Audio effect No Such Plugin could not be found. Check that the project contains the correct native audio plugin libraries and "
                                      "that the importer settings are set up correctly.",
            kLogTypeError));
        EXPECT_EQ(1u, log.GetMessages().size());
        EXPECT_EQ(nullptr, state.effects[plugin].unit);
        ASSERT_EQ(1u, state.channelGroups.size());
        char name[32] = {};
        state.channelGroups[0]->getName(name, sizeof(name));
        EXPECT_STREQ("Master", name);
        state.muteGroup->getName(name, sizeof(name));
        EXPECT_STREQ("MuteGroup", name);
        ASSERT_NE(nullptr, state.vuUnits[0]);
        EXPECT_EQ(kFaderApplyGain | kFaderMetering, state.vuFaders[0].flags & (kFaderApplyGain | kFaderMetering));
        m_Manager.Mix(2);
    }

    TEST_F(AudioMixerTest, AnIdleMixerSuspendsAtOnceAndWakesForASource)
    {
        AudioMixerRuntimeState& state = Start(MakeMixerConstant({ -1 }));
        EXPECT_TRUE(IsSuspended(state));
        m_Mixer->ResumeProcessing();
        EXPECT_FALSE(IsSuspended(state));
        EXPECT_EQ(48000, state.vuFaders[0].countdown) << "one second before it may suspend again";
        m_Mixer->Update(0.0f);
        EXPECT_FALSE(IsSuspended(state));
        // A second of silent blocks runs the countdown down.
        m_Manager.Mix(48000 / 1024 + 2);
        m_Mixer->Update(0.0f);
        EXPECT_TRUE(IsSuspended(state));
    }

    TEST_F(AudioMixerTest, AKitRestartDropsTheGraphAndTheNextUseBuildsItAgain)
    {
        Start(MakeMixerConstant({ -1, 0 }));
        m_Manager->RestartAudioKit();
        EXPECT_EQ(nullptr, m_Mixer->GetRuntime());
        m_Mixer->Update(0.0f);
        ASSERT_NE(nullptr, m_Mixer->GetRuntime());
        m_Manager.Mix(2);
    }

    TEST_F(AudioMixerTest, ConstantsThatCannotBeUsedAreDroppedNamingTheField)
    {
        struct Case { const char* field; void (*spoil)(AudioMixerConstant&); };
        const Case cases[] = {
            { "groups.parentConstantIndex (cycle)", [](AudioMixerConstant& c) { c.groups[1].parentConstantIndex = 2; c.groups[2].parentConstantIndex = 1; } },
            { "groups.parentConstantIndex (group 0 must be the only root)", [](AudioMixerConstant& c) { c.groups[2].parentConstantIndex = -1; } },
            { "groups.parentConstantIndex", [](AudioMixerConstant& c) { c.groups[1].parentConstantIndex = 9; } },
            { "groups.volumeIndex or pitchIndex", [](AudioMixerConstant& c) { c.groups[1].volumeIndex = 99; } },
            { "snapshots (none)", [](AudioMixerConstant& c) { c.snapshots.clear(); c.snapshotGUIDs.clear(); } },
            { "snapshots.values", [](AudioMixerConstant& c) { c.snapshots.push_back(SnapshotConstant{}); c.snapshotGUIDs.push_back(::GUID{}); } },
            { "effects.groupConstantIndex", [](AudioMixerConstant& c) { c.effects[0].groupConstantIndex = 3; } },
            { "effects.sendTargetEffectIndex or prevEffectIndex", [](AudioMixerConstant& c) { c.effects[0].prevEffectIndex = 5; } },
            { "effects.parameterIndices", [](AudioMixerConstant& c) { c.effects[0].parameterIndices.push_back(1000); } },
            { "numSideChainBuffers", [](AudioMixerConstant& c) { c.effects[0].type = kMixerEffectReceive; } },
            { "numSideChainBuffers", [](AudioMixerConstant& c) { c.numSideChainBuffers = 65536; } },
            { "exposedParameterIndices", [](AudioMixerConstant& c) { ExposeMixerValue(c, "Far", 77); } },
            { "snapshots.transitionIndices", [](AudioMixerConstant& c) { c.snapshots[0].transitionTypes.push_back(0); c.snapshots[0].transitionIndices.push_back(50); } },
        };
        for (const Case& c : cases)
        {
            ScopedMixer mixer;
            mixer->SetName("Broken");
            AudioMixerConstant* constant = MakeMixerConstant({ -1, 0, 1 });
            AddMixerEffect(*constant, 1, 0, 0.0f);
            c.spoil(*constant);
            LogCapture log(LogCapture::kAllowErrors);
            EXPECT_FALSE(mixer->AdoptConstant(constant)) << c.field;
            EXPECT_TRUE(log.ExpectMessage(std::string("The audio mixer 'Broken' has unusable data (") + c.field + "); it stays silent.", kLogTypeError)) << c.field;
            EXPECT_FALSE(mixer->SetFloat("Any", 0.0f));
            EXPECT_TRUE(log.ExpectMessage("Mixer is not initialized", kLogTypeError)) << c.field;
        }
    }
}
