/*
 * Runs the audio manager against a kit system and checks its settings, startup, clock, schedule,
 * notifications, driver choice and script buffers. A test makes a ScopedAudioManager, changes
 * fields where it needs to, and then calls AwakeAfterLoad, which starts the kit with those fields.
 * With the manual-step output the kit mixes when Mix asks for it, so clocks and samples can be
 * compared with exact numbers. The notification tests share two static variables and the global
 * callback lists, so they set the counter to 0 and unregister their handler.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioHostInfo.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioManagerTestSupport.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/SettingsTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    AudioKit::SpeakerMode KitSpeakerMode(const AudioManager& manager)
    {
        AudioKit::SpeakerMode mode = AudioKit::SpeakerMode(0);
        EXPECT_EQ(AudioKit::OK, manager.GetKitSystem()->getSpeakerMode(&mode));
        return mode;
    }

    TEST(AudioManagerSettings, LoadedValuesAreClampedAndEveryKindReadsTheSameManager)
    {
        struct Case
        {
            std::function<void(AudioManager&)> set;
            std::function<bool(const AudioManager&)> repaired;
            const char* what;
        };
        // A number past a limit moves to that limit: 10000 virtual voices become 4095 and a buffer
        // of -4 becomes 0. The not-a-number volume has its own case because NaN compares false
        // with both limits, so a plain pair of comparisons would let it through; it has to end as
        // 0.
        const Case cases[] = {
            { [](AudioManager& m) { m.m_VirtualVoiceCount = 10000; }, [](const AudioManager& m) { return m.m_VirtualVoiceCount == 4095; }, "virtual voices" },
            { [](AudioManager& m) { m.m_RealVoiceCount = 0; }, [](const AudioManager& m) { return m.m_RealVoiceCount == 1; }, "real voices" },
            { [](AudioManager& m) { m.m_Volume = 2.0f; }, [](const AudioManager& m) { return m.m_Volume == 1.0f; }, "volume" },
            { [](AudioManager& m) { m.m_RolloffScale = -1.0f; }, [](const AudioManager& m) { return m.m_RolloffScale == 0.0f; }, "roll-off" },
            { [](AudioManager& m) { m.m_DopplerFactor = 11.0f; }, [](const AudioManager& m) { return m.m_DopplerFactor == 10.0f; }, "doppler" },
            { [](AudioManager& m) { m.m_DefaultSpeakerMode = 9; }, [](const AudioManager& m) { return m.m_DefaultSpeakerMode == 7; }, "speaker mode" },
            { [](AudioManager& m) { m.m_SampleRate = 200000; }, [](const AudioManager& m) { return m.m_SampleRate == 96000; }, "sample rate" },
            { [](AudioManager& m) { m.m_DSPBufferSize = -4; }, [](const AudioManager& m) { return m.m_DSPBufferSize == 0; }, "buffer" },
            { [](AudioManager& m) { m.m_Volume = std::nanf(""); }, [](const AudioManager& m) { return m.m_Volume == 0.0f; }, "volume not a number" },
        };
        for (const Case& c : cases)
        {
            ScopedAudioManager manager;
            c.set(*manager);
            manager->CheckConsistency();
            EXPECT_TRUE(c.repaired(*manager)) << c.what;
        }

        // The values lie inside the limits checked above, so a repair on loading leaves them
        // alone. The numbers differ from one another, so two fields read in swapped order would
        // show.
        ScopedAudioManager source;
        source->m_Volume = 0.5f;
        source->m_RolloffScale = 2.0f;
        source->m_DopplerFactor = 3.0f;
        source->m_DefaultSpeakerMode = 5;
        source->m_SampleRate = 44100;
        source->m_DSPBufferSize = 512;
        source->m_VirtualVoiceCount = 100;
        source->m_RealVoiceCount = 16;
        source->m_SpatializerPlugin = "Spatial";
        source->m_DisableAudio = true;
        source->m_VirtualizeEffects = false;
        // The target lives only while body runs, so one way of reading cannot see values left by
        // another.
        const std::function<void(const std::function<void(AudioManager&)>&)> fresh = [](const auto& body) {
            ScopedAudioManager target;
            body(*target);
        };
        ExpectEveryKindReads<AudioManager>(*source, fresh, [](AudioManager& read) {
            EXPECT_EQ(0.5f, read.m_Volume);
            EXPECT_EQ(2.0f, read.m_RolloffScale);
            EXPECT_EQ(3.0f, read.m_DopplerFactor);
            EXPECT_EQ(5, read.m_DefaultSpeakerMode);
            EXPECT_EQ(44100, read.m_SampleRate);
            EXPECT_EQ(512, read.m_DSPBufferSize);
            EXPECT_EQ(100, read.m_VirtualVoiceCount);
            EXPECT_EQ(16, read.m_RealVoiceCount);
            EXPECT_STREQ("Spatial", read.m_SpatializerPlugin.c_str());
            EXPECT_TRUE(read.m_DisableAudio);
            EXPECT_FALSE(read.m_VirtualizeEffects);
        });
        TypeTree tree;
        GenerateTypeTree(*source, tree, 0);
        // Names and sequence are both compared. Three entries are not the field's own name, such
        // as "Rolloff Scale" for m_RolloffScale, so renaming a field must not change what is
        // serialised.
        const std::vector<std::string> order = { "m_Volume", "Rolloff Scale", "Doppler Factor", "Default Speaker Mode", "m_SampleRate",
            "m_DSPBufferSize", "m_VirtualVoiceCount", "m_RealVoiceCount", "m_SpatializerPlugin", "m_DisableAudio", "m_VirtualizeEffects" };
        EXPECT_EQ(order, TypeTreeChildNames(tree.Root()));
    }

    TEST(AudioManagerStartup, DisabledAudioMakesNothingAndEveryUpdateIsANoOp)
    {
        ScopedAudioManager manager;
        manager->m_DisableAudio = true;
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        EXPECT_EQ(nullptr, manager->GetKitSystem());
        // An explicit start is refused too, so the calls below run without a kit system and have
        // to cope with that; the clock and the driver count then read 0.
        EXPECT_FALSE(manager->StartAudioKit());
        manager->Update();
        manager->SetApplicationPaused(true);
        EXPECT_EQ(0u, manager->GetDSPClock());
        EXPECT_EQ(0, manager->GetDriverCount());
    }

    TEST(AudioManagerStartup, TheKitStartsWithTheSettingsItCanHonour)
    {
        struct Case
        {
            AudioKit::OutputType output;
            int32_t speakerMode;
            int32_t sampleRate;
            AudioKit::SpeakerMode kitMode;
            int kitRate;
            const char* kitDriver;
        };
        // The manual-step output has one stereo driver; under SDL's dummy
        // driver there is none, so the kit mixes for no sound.
        const Case cases[] = {
            { AudioKit::OUTPUTTYPE_MANUALSTEP, 7, 0, AudioKit::SPEAKERMODE_STEREO_COMPATIBLE, 48000, "Manual step" },
            { AudioKit::OUTPUTTYPE_MANUALSTEP, 5, 44100, AudioKit::SPEAKERMODE_STEREO, 44100, "Manual step" },
            { AudioKit::OUTPUTTYPE_MANUALSTEP, 1, 4000, AudioKit::SPEAKERMODE_MONO, 48000, "Manual step" }, // a refused rate
            { AudioKit::OUTPUTTYPE_SDL, 2, 0, AudioKit::SPEAKERMODE_STEREO, 48000, "No sound" },
        };
        // Set before the loop makes a manager, because SDL reads the variable when it starts its
        // audio. The 1 replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const Case& c : cases)
        {
            LogCapture noErrors;
            ScopedAudioManager manager(c.output);
            manager->m_DefaultSpeakerMode = c.speakerMode;
            manager->m_SampleRate = c.sampleRate;
            manager->AwakeAfterLoad(kDidLoadFromDisk);
            ASSERT_NE(nullptr, manager->GetKitSystem()) << c.speakerMode;
            EXPECT_EQ(c.kitMode, KitSpeakerMode(*manager)) << c.speakerMode;
            int rate = 0;
            manager->GetKitSystem()->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
            EXPECT_EQ(c.kitRate, rate) << c.sampleRate;
            unsigned int length = 0;
            manager->GetKitSystem()->getDSPBufferSize(&length, nullptr);
            EXPECT_EQ(1024u, length);
            // Zeroed, so a call that fails leaves an empty string to compare and not undefined
            // bytes.
            char driver[64] = {};
            manager->GetKitSystem()->getDriverInfo(0, driver, sizeof(driver), nullptr);
            EXPECT_STREQ(c.kitDriver, driver);
            // The host must be told the rate the kit really runs at: in the third case that is
            // 48000, not the 4000 asked for.
            EXPECT_EQ(uint32_t(rate), GetAudioHostInfo().sampleRate.load());
            // The active configuration keeps the mode that was asked for: 7 stays 7 while the kit
            // reports SPEAKERMODE_STEREO_COMPATIBLE.
            EXPECT_EQ(c.speakerMode, manager->GetActiveConfiguration().speakerMode);
            // The four groups under the master, two of them under the others.
            int children = 0;
            manager->GetMasterGroup()->getNumGroups(&children);
            EXPECT_EQ(2, children);
        }
        unsetenv("SDL_AUDIODRIVER");
    }

    TEST(AudioManagerStartup, TheMasterUnitCountsEveryBlockIntoTheHostClockAndPassesItsInput)
    {
        ScopedAudioManager manager;
        manager->m_Volume = 0.5f;
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        ASSERT_NE(nullptr, manager->GetKitSystem());
        // A base to count from, so the test does not depend on the clock starting at 0.
        const uint64_t start = GetAudioHostInfo().dspClock.load();
        EXPECT_EQ(manager->GetDSPClock(), start);
        // A constant unit played into a group under the volume the manager
        // applied: the master passes what reaches it.
        AudioKit::DSPDescription description{};
        std::snprintf(description.name, sizeof(description.name), "One");
        description.read = [](AudioKit::DSPState*, float*, float* out, unsigned int length, int, int outChannels) {
            for (size_t i = 0; i < size_t(length) * outChannels; ++i)
                out[i] = 1.0f;
            return AudioKit::OK;
        };
        AudioKit::DSP* unit = nullptr;
        ASSERT_EQ(AudioKit::OK, manager->GetKitSystem()->createDSP(&description, &unit));
        AudioKit::Channel* channel = nullptr;
        // The true starts the channel paused, so it plays nothing until it is in its group and
        // setPaused lets it go.
        ASSERT_EQ(AudioKit::OK, manager->GetKitSystem()->playDSP(AudioKit::CHANNEL_FREE, unit, true, &channel));
        ASSERT_EQ(AudioKit::OK, channel->setChannelGroup(manager->GetChannelGroup_FX_UseVolume()));
        ASSERT_EQ(AudioKit::OK, channel->setPaused(false));
        // Three blocks of 1024 frames move the clock by 3072. The unit gives 1.0 and the volume is
        // 0.5, so a master unit that altered its input would give something other than 0.5.
        const std::vector<float> out = manager.Mix(3);
        EXPECT_EQ(start + 3 * 1024, GetAudioHostInfo().dspClock.load());
        for (float sample : out)
            ASSERT_EQ(0.5f, sample);
        // The test made the unit, so it gives it back while the manager's kit system still exists.
        EXPECT_EQ(AudioKit::OK, unit->release());
    }

    TEST(AudioManagerSchedule, AStartTickCountsFromNowForNegativeTimesAndIncludesThePausedTicksForPositiveOnes)
    {
        ScopedAudioManager manager;
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        // Mixed before the pause, so it must not count as paused time. Only the next two blocks
        // do: 2 * 1024 = 2048.
        manager.Mix(1);
        manager->SetApplicationPaused(true);
        manager.Mix(2);
        manager->SetApplicationPaused(false);
        ASSERT_EQ(2048u, manager->GetPausedTicks());
        struct Case
        {
            double time;
            uint64_t now;
            uint64_t tick;
        };
        // At 48000 ticks a second, -0.5 means half a second from now: 5000 + 24000 = 29000. A
        // positive 2.0 is a point on the clock, so now plays no part: 96000 + 2048 paused ticks =
        // 98048. Zero gives tick 0, with no paused ticks added.
        const Case cases[] = {
            { -0.5, 5000, 5000 + 24000 },
            { 2.0, 5000, 96000 + 2048 },
            { 0.0, 5000, 0 },
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.tick, manager->GetScheduledStartTick(c.time, c.now)) << c.time;
        // The application pause has ended, so a source counts as paused only once the listener is.
        // The argument says whether the source ignores the listener pause.
        EXPECT_TRUE(manager->IsPaused(false) == false);
        manager->SetListenerPaused(true);
        EXPECT_TRUE(manager->IsPaused(false));
        EXPECT_FALSE(manager->IsPaused(true)) << "a source that ignores the listener pause";
    }

    int s_Notifications = 0;
    // Points at a test's local manager and is used unchecked, so it must be set before the nested
    // handler is registered, and the handler must be gone before that manager is.
    AudioManager* s_Nesting = nullptr;

    void CountNotification()
    {
        ++s_Notifications;
    }

    // The restart raises the notification again from inside its own handler, so only the manager's
    // limit ends the recursion.
    void NestedNotification()
    {
        ++s_Notifications;
        // A handler that changes the configuration again.
        s_Nesting->RestartAudioKit();
    }

    TEST(AudioManagerNotifications, ANotificationNestedThreeDeepIsRefusedWithTheRecursionError)
    {
        ScopedAudioManager manager;
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        s_Nesting = &*manager;
        s_Notifications = 0;
        GetGlobalCallbacks().audioConfigurationChanged.Register(&NestedNotification);
        {
            LogCapture log(LogCapture::kAllowErrors);
            // This restart raises notification 1, whose handler restarts and raises notification
            // 2, whose handler restarts again. The third notification is refused and logged, so
            // the count stops at 2, and the kit system is still there afterwards.
            manager->RestartAudioKit();
            log.ExpectMessage("It appears that OnAudioConfigurationChanged is being called recursively and therefore the calls have been aborted after two recursions. Use the deviceWasChanged argument to only call AudioSettings.SetConfiguration in response to device changes.", kLogTypeError);
        }
        GetGlobalCallbacks().audioConfigurationChanged.Unregister(&NestedNotification);
        EXPECT_EQ(2, s_Notifications);
        EXPECT_NE(nullptr, manager->GetKitSystem());
    }

    TEST(AudioManagerDevices, DriversAreChosenByIdAndTheSystemCallbackAnswersItsTypes)
    {
        ScopedAudioManager manager;
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        AudioKit::System* system = manager->GetKitSystem();
        ASSERT_NE(nullptr, system);
        AudioKit::GUID zero{};
        EXPECT_TRUE(manager->SelectDriverById(&zero));
        EXPECT_TRUE(manager->SelectDriverById(nullptr));
        char name[64];
        AudioKit::GUID present{};
        ASSERT_EQ(AudioKit::OK, system->getDriverInfo(0, name, sizeof(name), &present));
        EXPECT_TRUE(manager->SelectDriverById(&present)) << "the current driver";
        AudioKit::GUID absent = present;
        // XOR with 0xFF changes the byte whatever its value, so this id cannot equal the one just
        // read from the driver.
        absent.bytes[0] ^= 0xFF;
        EXPECT_FALSE(manager->SelectDriverById(&absent));

        int marker = 0;
        // The same type with its two pointers swapped: a null third argument is refused, a null
        // fourth one is accepted.
        EXPECT_EQ(AudioKit::ERR_INVALID_PARAM, AudioManagerKitSystemCallback(system, AudioKit::SystemCallbackType(7), nullptr, &marker));
        EXPECT_EQ(AudioKit::OK, AudioManagerKitSystemCallback(system, AudioKit::SystemCallbackType(7), &marker, nullptr));
        // A device-list change the manager follows raises the notification
        // at the next update, with the device marked changed.
        EXPECT_EQ(AudioKit::OK, AudioManagerKitSystemCallback(system, AudioKit::SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED, nullptr, nullptr));
        s_Notifications = 0;
        GetGlobalCallbacks().audioConfigurationChanged.Register(&CountNotification);
        {
            LogCapture log(LogCapture::kAllowErrors);
            // Two updates but one notification: the first uses up the pending change, and the
            // second must not raise it again.
            manager->Update();
            manager->Update();
        }
        GetGlobalCallbacks().audioConfigurationChanged.Unregister(&CountNotification);
        EXPECT_EQ(1, s_Notifications);
    }
}

namespace
{
    float* Floats(ScriptingObjectPtr array)
    {
        return static_cast<float*>(Scripting::GetArrayElementPtr(array, 0, sizeof(float)));
    }

    TEST(AudioManagerScriptBuffers, ALengthThatDiffersGetsANewArrayHoldingTheCachedValuesItHasRoomFor)
    {
        ScopedAudioManager manager;
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        const ScriptingObjectPtr cached = manager->GetScriptBuffer(ScriptBufferCache::kSampleReader, 4096);
        ASSERT_NE(nullptr, cached);
        EXPECT_EQ(cached, manager->GetScriptBuffer(ScriptBufferCache::kSampleReader, 4096));
        // Element i holds i + 1, so a value tells which index it came from and cannot be mistaken
        // for the 0 of an unfilled element.
        for (int i = 0; i < 4096; ++i)
            Floats(cached)[i] = float(i + 1);
        const ScriptingObjectPtr shorter = manager->GetScriptBuffer(ScriptBufferCache::kSampleReader, 10);
        ASSERT_NE(cached, shorter);
        ASSERT_EQ(10, Scripting::GetArrayLength(shorter));
        EXPECT_EQ(10.0f, Floats(shorter)[9]);
        // The cache has 4096 values for 5000 places: index 4095 holds the last of them, 4096.0,
        // and index 4096 is 0.
        const ScriptingObjectPtr longer = manager->GetScriptBuffer(ScriptBufferCache::kSampleReader, 5000);
        ASSERT_EQ(5000, Scripting::GetArrayLength(longer));
        EXPECT_EQ(4096.0f, Floats(longer)[4095]);
        EXPECT_EQ(0.0f, Floats(longer)[4096]);
        EXPECT_EQ(cached, manager->GetScriptBuffer(ScriptBufferCache::kSampleReader, 4096)) << "the cache keeps its own";
        // The filter's: a DSP buffer of 1024 frames times the 8 input
        // channels the manager asks the kit for.
        EXPECT_EQ(8192, Scripting::GetArrayLength(manager->GetScriptBuffer(ScriptBufferCache::kFilter, 8192)));
        EXPECT_EQ(manager->GetScriptBuffer(ScriptBufferCache::kFilter, 8192), manager->GetScriptBuffer(ScriptBufferCache::kFilter, 8192));
        // The engine's callback list 1 refills the cache.
        GetGlobalCallbacks().slot1.Invoke();
        // Here cached is only an address to compare; its elements are not read after the refill.
        EXPECT_NE(cached, manager->GetScriptBuffer(ScriptBufferCache::kSampleReader, 4096));

        // With audio disabled the answer is null and not an empty array, so a caller has to check
        // for it.
        ScopedAudioManager disabled;
        disabled->m_DisableAudio = true;
        disabled->AwakeAfterLoad(kDidLoadFromDisk);
        EXPECT_EQ(nullptr, disabled->GetScriptBuffer(ScriptBufferCache::kSampleReader, 4096));
    }
}
