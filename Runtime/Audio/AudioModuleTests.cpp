/*
 * Drives the audio module through the IAudio seam as the player loop would, with test doubles on
 * either side of it. One scope helper publishes a module and later puts the previous seam back,
 * and a counting seam swapped in while the steps run shows which of them forwarded a call. Some
 * cases run without an audio manager, others with a scoped one that is woken by hand before use.
 * The seam, the loop's record, the world-running flag, the playback registry and the player's
 * pause are shared state, so a case puts back or withdraws what it changed.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>
#include "Platform/AudioKit/AudioKitWavFixture.h"
#include "Runtime/Audio/AudioClipType.h"
#include "Runtime/Audio/AudioHostInfo.h"
#include "Runtime/Audio/AudioManagerTestSupport.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/VideoPlaybackRegistry.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerLoopTestSupport.h"
#include "Runtime/PlayerRuntime/Startup/PlayerRunning.h"

namespace
{
    // Counts what the player-loop steps forward to the seam.
    class CountingAudio : public IAudio
    {
    public:
        void FixedUpdate() override { ++fixedUpdates; }
        void Update() override { ++updates; }
        void OnRenderStep() override { ++renderSteps; }

        int fixedUpdates = 0;
        int updates = 0;
        int renderSteps = 0;
    };

    // The module published for a case's scope, its steps in the loop's record.
    class ScopedAudioModule
    {
    public:
        // m_Loop is built before this body runs and destroyed after the destructor's body, so it
        // spans both the installing and the withdrawing of the steps.
        ScopedAudioModule() : m_Previous(GetIAudio())
        {
            SetIAudio(nullptr);
            AudioModuleInitialize();
        }
        ~ScopedAudioModule()
        {
            // Cleanup comes first because it leaves the seam null; restoring m_Previous before it
            // would lose the restored pointer.
            AudioModuleCleanup();
            SetIAudio(m_Previous);
        }
        IAudio& operator*() const { return *GetIAudio(); }
        IAudio* operator->() const { return GetIAudio(); }

    private:
        ScopedPlayerLoopState m_Loop;
        IAudio* m_Previous;
    };

    // Calls the three slots straight from the record, in the order fixed step, update, render
    // step. There is no null check, so a module has to be initialised at that point; after cleanup
    // a slot holds null.
    void RunAudioSteps()
    {
        const PlayerLoopCallbacks& loop = GetPlayerLoopCallbacks();
        for (PlayerLoopSlot slot : { kPlayerLoopAudioFixedUpdateSlot, kPlayerLoopAudioUpdateSlot, kPlayerLoopAudioModuleRenderStepSlot })
            loop.steps[slot]();
    }

    TEST(AudioModule, InitialisePublishesTheModuleWithItsStepsAndCleanupWithdrawsBoth)
    {
        ScopedPlayerLoopState loop;
        IAudio* previous = GetIAudio();
        SetIAudio(nullptr);
        AudioModuleInitialize();
        EXPECT_NE(nullptr, GetIAudio());
        const PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
        EXPECT_EQ(&PlayerLoopAudioFixedUpdate, callbacks.steps[kPlayerLoopAudioFixedUpdateSlot]);
        EXPECT_EQ(&PlayerLoopAudioUpdate, callbacks.steps[kPlayerLoopAudioUpdateSlot]);
        EXPECT_EQ(&PlayerLoopAudioModuleRenderStep, callbacks.steps[kPlayerLoopAudioModuleRenderStepSlot]);
        AudioModuleCleanup();
        EXPECT_EQ(nullptr, GetIAudio());
        EXPECT_EQ(nullptr, callbacks.steps[kPlayerLoopAudioUpdateSlot]);
        SetIAudio(previous);
    }

    TEST(AudioModule, EachStepRunsOnlyUnderItsGate)
    {
        struct Case
        {
            bool worldRunning;
            bool rendering;
            bool deviceUsable;
            int fixedUpdates;
            int renderSteps;
        };
        const Case cases[] = {
            { true, true, true, 1, 1 },
            // A stopped world still loads, streams and starts sounds.
            { false, true, true, 0, 1 },
            { true, false, true, 1, 0 },
            { true, true, false, 1, 0 },
        };
        ScopedAudioModule module;
        const bool running = g_GameWorldRunningThisFrame;
        for (const Case& c : cases)
        {
            TestFrameDevice device;
            device.usable = c.deviceUsable;
            // A fresh counter per row keeps the expected numbers per run. In the second row the
            // stopped world gives 0 fixed updates, while the update and the render step still
            // count 1 each.
            CountingAudio counting;
            IAudio* installed = GetIAudio();
            SetIAudio(&counting);
            g_GameWorldRunningThisFrame = c.worldRunning;
            SetRenderingThisFrame(c.rendering);
            RunAudioSteps();
            // The module goes back before counting leaves its scope, or the seam would point at a
            // dead local.
            SetIAudio(installed);
            EXPECT_EQ(c.fixedUpdates, counting.fixedUpdates) << c.worldRunning;
            EXPECT_EQ(1, counting.updates);
            EXPECT_EQ(c.renderSteps, counting.renderSteps) << c.rendering << c.deviceUsable;
        }
        g_GameWorldRunningThisFrame = running;
    }

    TEST(AudioModule, WithoutAnAudioManagerAudioIsDisabledAndEveryOperationAnswersEmpty)
    {
        ScopedAudioModule module;
        // A manager left in the slot would make the answers below mean something else, so a
        // failure here ends the case at once; the module's scope still unwinds.
        ASSERT_EQ(nullptr, GetAudioManagerPtr());
        EXPECT_TRUE(module->IsAudioDisabled());
        EXPECT_EQ(0, module->GetOutputDeviceCount());
        EXPECT_FALSE(module->SelectOutputDevice(nullptr));
        module->SetRequestedOutputDevice(nullptr);
        module->Update();
        module->FixedUpdate();
        module->SetPause(true);
        module->DeleteCustomFilter(nullptr);
        EXPECT_EQ(nullptr, module->GetOrCreateFilterDSP(nullptr));
        EXPECT_EQ(nullptr, module->GetFilterDSP(nullptr));
        // The video hooks walk an empty registry.
        module->NotifyQuit();
        module->OnRenderStep();
        module->PrepareForWorldUnload();
    }

    // Counts the hooks the module hands on.
    class CountingPlayback : public VideoPlaybackHooks
    {
    public:
        // Each hook appends its word, so one string compare checks which hooks ran, how often and
        // in what order.
        void OnShutdown() override { calls += "shutdown "; }
        void OnRenderStep() override { calls += "render "; }
        void OnSceneLoad() override { calls += "scene "; }
        void OnOperationA() override { calls += "a "; }
        void OnOperationB() override { calls += "b "; }
        std::string calls;
    };

    TEST(AudioModule, TheVideoHooksReachEveryRegisteredPlaybackUntilItLeaves)
    {
        ScopedAudioModule module;
        CountingPlayback first;
        CountingPlayback second;
        RegisterVideoPlayback(first);
        RegisterVideoPlayback(second);
        // A second registration of the same playback adds nothing: the expected string holds each
        // word once per call. One unregistration is then enough, as the last render reaches second
        // alone.
        RegisterVideoPlayback(first);
        module->NotifyQuit();
        module->OnRenderStep();
        module->PrepareForWorldUnload();
        module->ForwardVideoOperationA();
        module->ForwardVideoOperationB();
        UnregisterVideoPlayback(first);
        module->OnRenderStep();
        UnregisterVideoPlayback(second);
        EXPECT_EQ("shutdown render scene a b ", first.calls);
        EXPECT_EQ("shutdown render scene a b render ", second.calls);
    }

    TEST(AudioModule, TheUpdateRunsTheManagerAndFinishesSoundsLoadingInTheBackground)
    {
        ScopedAudioModule module;
        ScopedAudioManager manager;
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        ASSERT_FALSE(module->IsAudioDisabled());
        EXPECT_EQ(1, module->GetOutputDeviceCount());
        TemporaryFolder folder;
        StreamedResource resource;
        resource.m_Source = (folder / "tone.wav").c_str();
        const std::vector<unsigned char> wav = AudioKit::MakeWav(AudioKit::WavLayout(), std::vector<unsigned char>(9600, 0x10));
        FILE* file = std::fopen(resource.m_Source.c_str(), "wb");
        std::fwrite(wav.data(), 1, wav.size(), file);
        // Closing flushes the buffered bytes, so the whole file is written before the handle is
        // asked for.
        std::fclose(file);
        // The size is that of the whole WAV file, header included, not the 9600 bytes of sample
        // data.
        resource.m_Size = wav.size();
        // The nonblocking flag lets GetHandle come back before the sound is ready, which is why
        // the state is polled below rather than expected at once.
        const AudioKit::Mode mode = AudioKit::MODE_LOOP_OFF | AudioKit::MODE_2D | AudioKit::MODE_SOFTWARE | AudioKit::MODE_CREATESAMPLE | AudioKit::MODE_NONBLOCKING;
        SoundHandle handle = manager->GetSoundManager()->GetHandle(resource, -1, mode, SoundHandle::kHandleShareable, nullptr, false);
        ASSERT_FALSE(handle.IsNull());
        // The wait is bounded: a load that never finishes fails the expectation after about two
        // seconds and doesn't hang the run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (handle.GetLoadState() != SoundHandle::kLoadStateLoaded && std::chrono::steady_clock::now() < end)
        {
            module->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(SoundHandle::kLoadStateLoaded, handle.GetLoadState());
        EXPECT_NE(0u, GetAudioHostInfo().flags.load() & kAudioHostUpdated);
    }

    TEST(AudioModule, ThePlayersPauseAndTheListenerPauseReachTheManager)
    {
        ScopedAudioModule module;
        ScopedAudioManager manager;
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        ScopedGlobalManager<BuildSettings> settings(kBuildSettingsSlot, &TypeRecords::BuildSettings);
        TestScreenManager screen;
        SetPlayerPause(1, false);
        EXPECT_TRUE(manager->IsPaused(true));
        SetPlayerPause(0, false);
        EXPECT_FALSE(manager->IsPaused(true));
        // The player's pause is lifted by now, so IsPaused(false) reports the listener's pause,
        // which IsPaused(true) leaves out.
        module->SetListenerPause(true);
        EXPECT_TRUE(manager->IsPaused(false));
        EXPECT_FALSE(manager->IsPaused(true));
        module->SetListenerPause(false);
        StorePlayerPauseState(0);
    }

    TEST(AudioClipType, TheExtensionOfTheLastSegmentNamesTheTypeInAnyCase)
    {
        struct Case
        {
            const char* name;
            AudioKit::SoundType type;
            bool playable;
        };
        // The text after the last dot of the last path segment has to match whole, with case
        // ignored. So a.mp3?x=1 yields mp3?x=1 and oggx is not ogg, both unknown, and the dot in
        // folder.ogg/clip belongs to an earlier segment. The MPEG rows show that a known type need
        // not be playable.
        const Case cases[] = {
            { "http://127.0.0.1/music/MUSIC.OGG", AudioKit::SOUND_TYPE_OGGVORBIS, true },
            { "http://127.0.0.1/a.mp3?x=1", AudioKit::SOUND_TYPE_UNKNOWN, false },
            { "http://127.0.0.1/a.mp3", AudioKit::SOUND_TYPE_MPEG, false },
            { "a.Mp2", AudioKit::SOUND_TYPE_MPEG, false },
            { "clip.wav", AudioKit::SOUND_TYPE_WAV, true },
            { "song.xm", AudioKit::SOUND_TYPE_XM, true },
            { "song.it", AudioKit::SOUND_TYPE_IT, true },
            { "song.mod", AudioKit::SOUND_TYPE_MOD, true },
            { "song.s3m", AudioKit::SOUND_TYPE_S3M, true },
            { "folder.ogg/clip", AudioKit::SOUND_TYPE_UNKNOWN, false },
            { "clip.oggx", AudioKit::SOUND_TYPE_UNKNOWN, false },
            { "", AudioKit::SOUND_TYPE_UNKNOWN, false },
        };
        AudioModule module;
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.type, AudioTypeFromName(c.name)) << c.name;
            EXPECT_EQ(c.playable, module.CanPlayAudioTypeOf(c.name)) << c.name;
        }
        EXPECT_EQ(AudioKit::SOUND_TYPE_UNKNOWN, AudioTypeFromName(nullptr));
    }
}
