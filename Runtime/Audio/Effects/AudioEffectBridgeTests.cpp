/*
 * Drives the effect bridge from registry look-up to mixed blocks, using in-process definitions in
 * place of a real plugin. Each test puts definitions in s_Reported, looks them up through the
 * registry, makes a unit whose effect data is a BridgeProbe, and checks what the probe's callbacks
 * recorded. The host clock is set by hand before a mix, so a test decides which blocks count as
 * consecutive. A probe must outlive its unit, because the callbacks write through the raw pointer.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Platform/AudioKit/AudioKitTestSupport.h"
#include "Runtime/Audio/AudioHostInfo.h"
#include "Runtime/Audio/Effects/AudioEffectRegistry.h"
#include "Runtime/Audio/Effects/AudioEffectState.h"
#include "Runtime/Audio/Effects/AudioEffectWrapper.h"
#include "Runtime/Plugins/StaticNativePluginTable.h"

namespace
{
    // What a test definition's callbacks saw; its units' effect data.
    struct BridgeProbe
    {
        int creates = 0;
        int processes = 0;
        // Starts at a value no test sends, so a process call that never ran or had no side chain
        // can't pass for a cleared buffer, which reads 0.
        float sideChainSeen = -1.0f;
        int parameterIndex = -1;
        float parameterValue = 0.0f;
        uint64_t tickSeen = 0;
        uint32_t flagsSeen = 0;
        int createResult = 0;
    };

    // Relies on the test having passed a BridgeProbe as the effect data, since the cast is
    // unchecked.
    BridgeProbe* ProbeOf(AudioEffectState* state)
    {
        return static_cast<BridgeProbe*>(state->effectData);
    }

    int ProbeCreate(AudioEffectState* state)
    {
        ++ProbeOf(state)->creates;
        return ProbeOf(state)->createResult;
    }

    int ProbeProcess(AudioEffectState* state, float*, float*, unsigned int, int, int)
    {
        BridgeProbe& probe = *ProbeOf(state);
        ++probe.processes;
        probe.tickSeen = state->currentDSPTick;
        probe.flagsSeen = state->flags;
        // Only a unit created with a side-chain buffer has one. The first sample is read here,
        // during the block, because the bridge may clear the buffer right after this returns.
        if (state->sideChainBuffer != nullptr)
            probe.sideChainSeen = state->sideChainBuffer[0];
        return 0;
    }

    int ProbeSetParameter(AudioEffectState* state, int index, float value)
    {
        ProbeOf(state)->parameterIndex = index;
        ProbeOf(state)->parameterValue = value;
        return 0;
    }

    AudioEffectParameterDefinition s_ProbeParameter = { "Level", "dB", "How loud", -80.0f, 10.0f, -3.0f, 1.0f, 1.0f, 0 };

    // Leaves release, reset, setPosition and the getters null, so releasing a unit also takes the
    // bridge's path for an absent callback. The record is reported by address and must stay alive
    // while it is in s_Reported.
    AudioEffectDefinition ProbeDefinition(const char* name, uint64_t flags = 0)
    {
        AudioEffectDefinition definition{};
        definition.structSize = kAudioEffectDefinitionSize;
        definition.parameterStructSize = kAudioEffectParameterDefinitionSize;
        definition.flags = flags;
        // Copies at most 31 characters; the zeroed record supplies the terminator.
        std::strncpy(definition.name, name, sizeof(definition.name) - 1);
        definition.create = ProbeCreate;
        definition.process = ProbeProcess;
        definition.setFloatParameter = ProbeSetParameter;
        definition.numParameters = 1;
        definition.parameterDefinitions = &s_ProbeParameter;
        return definition;
    }

    // One in-process plugin whose definitions the test changes between
    // refreshes.
    std::vector<AudioEffectDefinition*> s_Reported;

    // Hands out the vector's own storage, which holds only until s_Reported next changes; the
    // registry reads it within the refresh.
    int ReportDefinitions(AudioEffectDefinition*** definitions)
    {
        *definitions = s_Reported.data();
        return int(s_Reported.size());
    }

    class AudioEffectBridgeTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Saved = GetStaticNativePluginTable();
            // The table now points into this fixture, so the old one is kept and put back in
            // TearDown, before m_Plugin is destroyed.
            GetStaticNativePluginTable() = StaticNativePluginTable{ &m_Plugin, 1 };
            AudioHostInfo& host = GetAudioHostInfo();
            host.dspClock = 0;
            host.flags = kAudioHostUpdated | kAudioHostPaused;
            host.sampleRate = 48000;
            host.dspBufferLength = 1024;
        }
        void TearDown() override
        {
            // The registry holds raw entry pointers, so its entries are freed explicitly here.
            m_Registry.ReleaseAll();
            s_Reported.clear();
            GetStaticNativePluginTable() = m_Saved;
        }

        // Refreshes the registry as a side effect, so calling it is also how a change to
        // s_Reported takes effect. The returned entry lasts until a refresh finds its name no
        // longer reported.
        AudioEffectRegistryEntry* Registered(const char* name)
        {
            unsigned int count = 0;
            AudioEffectRegistryEntry** entries = GetRegisteredAudioEffects(m_Registry, false, &count);
            for (unsigned int i = 0; i < count; ++i)
                if (std::strcmp(entries[i]->GetDefinition()->name, name) == 0)
                    return entries[i];
            return nullptr;
        }

        AudioKit::ScopedSystem m_System;
        AudioEffectRegistry m_Registry;
        StaticNativePluginTable m_Saved;
        StaticNativePlugin m_Plugin{ "InProcess", ReportDefinitions };
    };

    TEST_F(AudioEffectBridgeTest, TheRegistryFollowsWhatPluginsReportAndUnitsOutliveTheirEntry)
    {
        AudioEffectDefinition first = ProbeDefinition("Probe");
        AudioEffectDefinition sameName = ProbeDefinition("Probe", kAudioEffectIsSpatializer);
        AudioEffectDefinition spatializer = ProbeDefinition("Spatial", kAudioEffectIsSpatializer);
        s_Reported = { &first, &sameName, &spatializer };
        unsigned int count = 0;
        EXPECT_EQ(nullptr, GetRegisteredAudioEffects(m_Registry, true, &count));
        EXPECT_EQ(0u, count) << "audio disabled";
        GetRegisteredAudioEffects(m_Registry, false, &count);
        EXPECT_EQ(2u, count) << "the second \"Probe\" counts as present";
        dynamic_array<AudioEffectRegistryEntry*> spatializers(kMemAudio);
        // Only "Spatial" qualifies: the "Probe" entry was made from first, which has no flags, and
        // sameName was ignored together with its spatializer flag.
        CollectSpatializerEffects(m_Registry, false, spatializers);
        ASSERT_EQ(1u, spatializers.size());
        EXPECT_STREQ("Spatial", spatializers[0]->GetDefinition()->name);

        BridgeProbe probe;
        AudioKit::DSP* unit = CreateAudioEffectUnit(*Registered("Probe"), m_System.Get(), &probe, nullptr, nullptr);
        ASSERT_NE(nullptr, unit);
        EXPECT_EQ(1, probe.creates);
        AudioKit::DSPParameterDesc parameter{};
        ASSERT_EQ(AudioKit::OK, unit->getParameterInfo(0, &parameter));
        EXPECT_STREQ("Level", parameter.name);
        EXPECT_STREQ("dB", parameter.label);
        EXPECT_STREQ("How loud", parameter.description);
        EXPECT_EQ(-3.0f, parameter.defaultValue);
        EXPECT_EQ(AudioKit::OK, unit->setParameter(0, 4.5f));
        EXPECT_EQ(0, probe.parameterIndex);
        EXPECT_EQ(4.5f, probe.parameterValue);

        // Registered refreshes with only "Spatial" reported, which releases the "Probe" entry;
        // from here the unit holds the remaining reference to that wrapper.
        s_Reported = { &spatializer };
        EXPECT_EQ(nullptr, Registered("Probe")) << "no plugin reports it now";
        ASSERT_EQ(AudioKit::OK, m_System.Master()->addDSP(unit, nullptr));
        GetAudioHostInfo().dspClock = 5000;
        m_System.Mix(2);
        EXPECT_EQ(2, probe.processes) << "the unit keeps its wrapper";
        EXPECT_EQ(5000u, probe.tickSeen);
        // Masked because the state's flags can hold bits that don't come from the host, such as
        // the side-chain target bit.
        EXPECT_EQ(uint32_t(kAudioHostUpdated | kAudioHostPaused), probe.flagsSeen & kAudioEffectStateHostFlags);
        EXPECT_EQ(AudioKit::OK, unit->release());
    }

    TEST_F(AudioEffectBridgeTest, AFailedCreateGivesNoUnitAndReturnsTheWrapperReference)
    {
        AudioEffectDefinition refusing = ProbeDefinition("Refusing", kAudioEffectIsSpatializer);
        s_Reported = { &refusing };
        AudioEffectRegistryEntry* entry = Registered("Refusing");
        ASSERT_NE(nullptr, entry);
        BridgeProbe probe;
        // Makes ProbeCreate fail after the bridge has already allocated spatializer data, so the
        // freeing of a half-made unit runs too.
        probe.createResult = 1;
        void* spatializerData = nullptr;
        EXPECT_EQ(nullptr, CreateAudioEffectUnit(*entry, m_System.Get(), &probe, nullptr, &spatializerData));
        EXPECT_EQ(1, probe.creates);
        EXPECT_EQ(nullptr, spatializerData);
        EXPECT_EQ(1, entry->GetWrapper()->GetReferenceCount()) << "only the entry's";

        probe.createResult = 0;
        AudioKit::DSP* unit = CreateAudioEffectUnit(*entry, m_System.Get(), &probe, nullptr, &spatializerData);
        ASSERT_NE(nullptr, unit);
        EXPECT_EQ(2, entry->GetWrapper()->GetReferenceCount());
        ASSERT_NE(nullptr, spatializerData);
        const AudioEffectSpatializerData& data = *static_cast<AudioEffectSpatializerData*>(spatializerData);
        for (int i = 0; i < 16; ++i)
        {
            // Both matrices start as identity: indices 0, 5, 10 and 15 form the diagonal and hold
            // 1.
            EXPECT_EQ(i % 5 == 0 ? 1.0f : 0.0f, data.listenerMatrix[i]);
            EXPECT_EQ(i % 5 == 0 ? 1.0f : 0.0f, data.sourceMatrix[i]);
        }
        EXPECT_EQ(AudioKit::OK, unit->release());
        EXPECT_EQ(1, entry->GetWrapper()->GetReferenceCount());
    }

    TEST_F(AudioEffectBridgeTest, ASideChainTargetClearsItsBufferAfterABlockThatFollowsItsLastElseBefore)
    {
        AudioEffectDefinition target = ProbeDefinition("Target", kAudioEffectIsSideChainTarget);
        s_Reported = { &target };
        // Room for 1024 frames of two channels. The bridge clears length times inChannels floats,
        // so the buffer must hold at least that many.
        std::vector<float> sideChain(1024 * 2, 0.0f);
        BridgeProbe probe;
        AudioKit::DSP* unit = CreateAudioEffectUnit(*Registered("Target"), m_System.Get(), &probe, sideChain.data(), nullptr);
        ASSERT_NE(nullptr, unit);
        ASSERT_EQ(AudioKit::OK, m_System.Master()->addDSP(unit, nullptr));
        struct Step
        {
            uint64_t clock;
            float sent;
            float seen;
        };
        // 1024-frame blocks: the unit last ran at clock 0, then at each step.
        const Step steps[] = {
            { 1024, 5.0f, 5.0f },
            { 2048, 7.0f, 7.0f },
            { 4096, 9.0f, 0.0f }, // a block skipped: what was sent is stale
            { 5120, 3.0f, 3.0f },
        };
        for (const Step& step : steps)
        {
            sideChain[0] = step.sent;
            GetAudioHostInfo().dspClock = step.clock;
            m_System.Mix(1);
            // At 2048 the gap since the last block is 1024, one block, so 7 gets through. At 4096
            // the gap is 2048, so the buffer is cleared before ProbeProcess reads it and 9 is seen
            // as 0. At 5120 the gap is 1024 again and 3 gets through.
            EXPECT_EQ(step.seen, probe.sideChainSeen) << "at " << step.clock;
            EXPECT_EQ(0.0f, sideChain[0]) << "at " << step.clock;
        }
        EXPECT_EQ(AudioKit::OK, unit->release());
    }
}
