/*
 * Runs the sound manager, its handles and its channels against a started kit that opens a real WAV
 * file on disk. Background loads and deferred plays move forward through the manager's Update, so
 * the tests that need them call it in a loop with a one-millisecond sleep and a deadline, which
 * turns a load that never ends into a failed check instead of a hang. Results are read from two
 * sides: the instance's own parameters and pending flags, and the values the kit channel reports.
 * The last test needs no kit and checks the tagged user-data records alone.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>
#include "Platform/AudioKit/AudioKitWavFixture.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/Sound.h"
#include "Runtime/Audio/AudioManagerTestSupport.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // A started kit (of that many virtual voices) with its sound manager
    // and a mono 16-bit WAV file of `frames` frames at 48 kHz on disk.
    class SoundFixture
    {
    public:
        // The defaults give a tenth of a second of sound, 4800 frames at 48 kHz, and enough voices
        // that only a test asking for fewer can run out.
        explicit SoundFixture(size_t frames = 4800, int32_t virtualVoices = 512)
        {
            // Set before AwakeAfterLoad, so that the kit starts with this number of voices.
            manager->m_VirtualVoiceCount = virtualVoices;
            manager->AwakeAfterLoad(kDidLoadFromDisk);
            // A mono 16-bit frame takes two bytes, so 4800 frames need 9600.
            std::vector<unsigned char> data(frames * 2);
            // WAV samples are little-endian, so writing only the odd bytes makes each sample
            // 0x2000, or 8192: a constant quarter of full scale.
            for (size_t i = 0; i < data.size(); i += 2)
                data[i + 1] = 0x20;
            const std::vector<unsigned char> wav = AudioKit::MakeWav(AudioKit::WavLayout(), data);
            resource.m_Source = (folder / "tone.wav").c_str();
            FILE* file = std::fopen(resource.m_Source.c_str(), "wb");
            std::fwrite(wav.data(), 1, wav.size(), file);
            // Closing flushes the buffered bytes, so the whole file is on disk before a test asks
            // for a handle.
            std::fclose(file);
            resource.m_Size = wav.size();
        }
        SoundManager& Sounds() const { return *manager->GetSoundManager(); }
        SoundHandle Get(AudioKit::Mode mode, uint32_t flags = SoundHandle::kHandleShareable, bool unique = false)
        {
            // Resource, sub-sound index and clip are the same for each request, which leaves mode,
            // flags and unique to decide whether two requests share an instance.
            return Sounds().GetHandle(resource, -1, mode, flags, nullptr, unique);
        }
        // Updates until the handle's sound loaded, failed or went, at most 2 s.
        void UpdateUntilLoaded(const SoundHandle& handle)
        {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            // IsNull is asked first because an update can dispose the sound during the wait and
            // leave the handle empty, with no load state to read.
            while (!handle.IsNull() && handle.GetLoadState() != SoundHandle::kLoadStateLoaded && handle.GetLoadState() != SoundHandle::kLoadStateFailed
                && std::chrono::steady_clock::now() < end)
            {
                Sounds().Update();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // Runs even if the loop never did, so a caller gets at least one update after the
            // state it waited for.
            Sounds().Update();
        }

        ScopedAudioManager manager;
        TemporaryFolder folder;
        StreamedResource resource;
    };

    // Without MODE_NONBLOCKING the load is over when GetHandle returns, so tests using this mode
    // can play at once.
    constexpr AudioKit::Mode kSample = AudioKit::MODE_LOOP_OFF | AudioKit::MODE_2D | AudioKit::MODE_SOFTWARE | AudioKit::MODE_CREATESAMPLE;
    // The same sound opened in the background: its handle comes back still loading, which gives a
    // test time to act before the load ends.
    constexpr AudioKit::Mode kBackground = kSample | AudioKit::MODE_NONBLOCKING;

    // Asks the kit's channel and not the instance, so it shows what was really sent. The channel
    // must already have a kit channel. The start value of -1 matches no volume expected here, so a
    // read that writes nothing fails the comparison.
    float KitVolume(const SoundChannel& channel)
    {
        float volume = -1.0f;
        channel.GetInstance()->GetKitChannel()->getVolume(&volume);
        return volume;
    }

    // Sharing is checked by comparing handles, then the lifetime by watching the loaded and
    // disposed counts as the handles go one by one.
    TEST(SoundManager, ALoadedSoundIsSharedByItsResourceIndexAndModeAndFreedAfterItsLastHandle)
    {
        SoundFixture fixture;
        SoundHandle first = fixture.Get(kSample);
        ASSERT_EQ(SoundHandle::kLoadStateLoaded, first.GetLoadState());
        EXPECT_EQ(first, fixture.Get(kSample));
        EXPECT_FALSE(first == fixture.Get(kSample | AudioKit::MODE_LOOP_NORMAL)) << "another mode";
        SoundHandle alone = fixture.Get(kSample | AudioKit::MODE_LOOP_NORMAL, 0);
        EXPECT_FALSE(alone == fixture.Get(kSample | AudioKit::MODE_LOOP_NORMAL, 0)) << "an instance not shareable is never handed out again";
        EXPECT_FALSE(first == fixture.Get(kSample, SoundHandle::kHandleShareable, true)) << "unique";
        // The temporary handles above ended with their statements. This update clears out their
        // sounds, so the count taken next is a steady baseline.
        fixture.Sounds().Update();
        const size_t loaded = fixture.Sounds().GetLoadedCount();
        SoundHandle second = first;
        first.Release();
        EXPECT_EQ(loaded, fixture.Sounds().GetLoadedCount()) << "a handle is left";
        second.Release();
        // Dropping the last handle only queues the sound for disposal; the next update frees it.
        EXPECT_EQ(1u, fixture.Sounds().GetDisposedCount());
        fixture.Sounds().Update();
        EXPECT_EQ(0u, fixture.Sounds().GetDisposedCount());
        // The other sound is still held by its own handle, so the count falls by exactly one.
        EXPECT_EQ(loaded - 1, fixture.Sounds().GetLoadedCount());
    }

    // A sound without handles stays in the loading list until its load ends and passes through
    // disposal only then.
    TEST(SoundManager, DroppingTheLastHandleOfALoadingSoundFreesItOnlyOnceItLoaded)
    {
        SoundFixture fixture;
        SoundHandle handle = fixture.Get(kBackground);
        ASSERT_EQ(SoundHandle::kLoadStateLoadingContainer, handle.GetLoadState());
        // With two handles the first release must change nothing, and the second is the one that
        // drops the last reference.
        SoundHandle watch = handle;
        handle.Release();
        watch.Release();
        EXPECT_EQ(0u, fixture.Sounds().GetDisposedCount()) << "still loading";
        EXPECT_EQ(1u, fixture.Sounds().GetLoadingCount());
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // Both counts are summed because the sound leaves the loading list before it is freed;
        // waiting for the loading count alone could stop while it is still queued for disposal.
        while (fixture.Sounds().GetLoadingCount() + fixture.Sounds().GetDisposedCount() != 0 && std::chrono::steady_clock::now() < end)
        {
            fixture.Sounds().Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(0u, fixture.Sounds().GetLoadingCount());
        EXPECT_EQ(0u, fixture.Sounds().GetDisposedCount());
        EXPECT_EQ(0u, fixture.Sounds().GetLoadedCount());
    }

    // A channel made before its sound has loaded stores each setting with a pending flag. Once the
    // kit channel exists, the stored values are sent and the flags cleared.
    TEST(SoundChannel, ParametersSetWhileTheSoundLoadsReachTheKitChannelOnceItLoaded)
    {
        SoundFixture fixture;
        SoundHandle handle = fixture.Get(kBackground);
        SoundChannel channel = handle.CreateChannel(true);
        ASSERT_FALSE(channel.IsNull());
        // Both start as the opposite of the expected answer, so a call that returns OK without
        // writing its result is caught.
        bool playing = true;
        bool isVirtual = false;
        EXPECT_EQ(AudioKit::OK, channel->isPlaying(&playing));
        EXPECT_EQ(AudioKit::OK, channel->isVirtual(&isVirtual));
        // With no kit channel yet, the instance answers for itself: not playing, and virtual.
        EXPECT_FALSE(playing);
        EXPECT_TRUE(isVirtual);
        const AudioKit::Vector3 position{ 1.0f, 2.0f, 3.0f };
        EXPECT_EQ(AudioKit::OK, channel->setPan(-0.5f));
        EXPECT_EQ(AudioKit::OK, channel->set3DAttributes(&position, nullptr));
        // The negative minimum is stored as given. The test of a live channel below shows it
        // reaching the kit as 0.
        EXPECT_EQ(AudioKit::OK, channel->set3DMinMaxDistance(-1.0f, 5.0f));
        EXPECT_EQ(-1.0f, channel->GetParameters().minDistance) << "a waiting channel keeps the raw value";
        EXPECT_NE(0, channel->GetParameters().flagsB & SoundChannelInstance::kB_AnyPending);
        // Writing the field sends nothing by itself; UpdateVolume works out the volume and passes
        // it on or leaves it pending.
        channel->m_Volume = 0.8f;
        channel->UpdateVolume();
        fixture.UpdateUntilLoaded(handle);
        ASSERT_NE(nullptr, channel->GetKitChannel());
        AudioKit::Channel* kit = channel->GetKitChannel();
        float pan = 0.0f;
        AudioKit::Vector3 kitPosition{};
        bool paused = false;
        kit->getPan(&pan);
        kit->get3DAttributes(&kitPosition, nullptr);
        kit->getPaused(&paused);
        EXPECT_EQ(-0.5f, pan);
        EXPECT_EQ(3.0f, kitPosition.z);
        EXPECT_FLOAT_EQ(0.8f, KitVolume(channel));
        // The pause asked for in CreateChannel must survive the wait as well, or the sound would
        // start by itself after loading.
        EXPECT_TRUE(paused);
        // Both flag sets must be empty, or a later update would send old values again.
        EXPECT_EQ(0, channel->GetParameters().flagsA);
        EXPECT_EQ(0, channel->GetParameters().flagsB);
    }

    // With the kit channel already there, setters go straight through and leave nothing pending.
    TEST(SoundChannel, ALiveChannelSendsAtOnceTheComposedVolumeAndTheFixedDistances)
    {
        SoundFixture fixture;
        SoundHandle handle = fixture.Get(kSample);
        SoundChannel channel = handle.CreateChannel(true);
        ASSERT_NE(nullptr, channel->GetKitChannel());
        EXPECT_EQ(AudioKit::OK, channel->set3DMinMaxDistance(-1.0f, 5.0f));
        // Starts at -2 so that neither the raw -1 nor the corrected 0 can be mistaken for a value
        // never written.
        float minimum = -2.0f;
        float maximum = -2.0f;
        channel->GetKitChannel()->get3DMinMaxDistance(&minimum, &maximum);
        EXPECT_EQ(0.0f, minimum);
        EXPECT_EQ(5.0f, maximum);
        // The one-shot scale multiplies the channel volume when m_OneShot is set: 0.8 * 0.5 = 0.4.
        channel->m_Volume = 0.8f;
        channel->m_OneShotVolumeScale = 0.5f;
        channel->m_OneShot = true;
        channel->UpdateVolume();
        EXPECT_FLOAT_EQ(0.4f, KitVolume(channel));
        EXPECT_EQ(0, channel->GetParameters().flagsB & SoundChannelInstance::kB_AnyPending);
    }

    // No update runs between the stop and the checks: the instance has to end within Stop itself,
    // for the copied handle too.
    TEST(SoundChannel, AStoppedKitChannelEndsItsInstanceAndEveryHandleReadsNull)
    {
        SoundFixture fixture;
        SoundHandle handle = fixture.Get(kSample);
        SoundChannel channel = handle.CreateChannel(false);
        SoundChannel copy = channel;
        ASSERT_FALSE(channel.IsNull());
        const size_t live = fixture.Sounds().GetChannelCount();
        channel->Stop();
        EXPECT_TRUE(channel.IsNull());
        EXPECT_TRUE(copy.IsNull());
        EXPECT_EQ(live - 1, fixture.Sounds().GetChannelCount());
    }

    // Differs from a live channel, whose Stop ends it at once. Here the stop is only remembered,
    // and the channels go together with their sound after the load.
    TEST(SoundChannel, ChannelsStoppedBeforeTheirSoundLoadedNeverStartAndTheSoundIsDisposed)
    {
        SoundFixture fixture;
        SoundHandle handle = fixture.Get(kBackground);
        SoundChannel a = handle.CreateChannel(false);
        SoundChannel b = handle.CreateChannel(false);
        a->Stop();
        b->Stop();
        EXPECT_FALSE(a.IsNull()) << "a waiting channel lives until its sound goes";
        fixture.UpdateUntilLoaded(handle);
        fixture.Sounds().Update();
        // The test still holds this handle, so it is the stopped channels and not a last release
        // that lead to the disposal.
        EXPECT_TRUE(handle.IsNull()) << "disposed: the handles read empty";
        EXPECT_TRUE(a.IsNull());
        EXPECT_TRUE(b.IsNull());
        EXPECT_EQ(0u, fixture.Sounds().GetDisposedCount());
    }

    TEST(SoundChannel, PlayingADisposedSoundLogsAndGivesAnEmptyChannel)
    {
        SoundFixture fixture;
        SoundHandle handle = fixture.Get(kSample);
        SoundHandle::Instance* instance = handle.GetInstance();
        SoundHandle keep = handle;
        // Disposes directly while two handles still refer to the sound, the case in which a play
        // can reach a disposed sound.
        fixture.Sounds().DisposeSound(instance);
        // Created after the disposal, so the message found can only come from the play.
        LogCapture log;
        EXPECT_TRUE(keep.CreateChannel(false).IsNull());
        EXPECT_TRUE(log.ExpectMessage("Error: Trying to play disposed sound!\n", kLogTypeError));
    }

    TEST(SoundChannel, APlayPastTheLastVirtualVoiceWarnsAndGivesAnEmptyChannel)
    {
        // One virtual voice in all, which the first channel takes and keeps, so the second play
        // has none left.
        SoundFixture fixture(4800, 1);
        SoundHandle handle = fixture.Get(kSample);
        SoundChannel first = handle.CreateChannel(false);
        ASSERT_FALSE(first.IsNull());
        LogCapture log;
        EXPECT_TRUE(handle.CreateChannel(false).IsNull());
        EXPECT_TRUE(log.ExpectMessage("Ran out of virtual channels. Sound will not be played.", kLogTypeWarning));
        EXPECT_FALSE(first.IsNull()) << "the playing channel keeps playing";
    }

    // A playing stream is not shared by a second play: another instance of the same sound is
    // opened for it and linked to the first.
    TEST(SoundChannel, AStreamPlayedWhileItPlaysOpensASiblingInstanceAndTheHandleMovesToIt)
    {
        SoundFixture fixture;
        const AudioKit::Mode stream = (kSample & ~AudioKit::MODE_CREATESAMPLE) | AudioKit::MODE_CREATESTREAM;
        SoundHandle handle = fixture.Get(stream, SoundHandle::kHandlePlaysAlone);
        // Kept as a raw pointer because the second play moves the handle to the new instance.
        SoundHandle::Instance* first = handle.GetInstance();
        SoundChannel one = handle.CreateChannel(false);
        ASSERT_FALSE(one.IsNull());
        SoundChannel two = handle.CreateChannel(false);
        ASSERT_FALSE(two.IsNull());
        SoundHandle::Instance* second = handle.GetInstance();
        EXPECT_NE(first, second);
        // The siblings form a ring, so with two instances each one points to the other.
        EXPECT_EQ(second, first->m_NextSibling);
        EXPECT_EQ(first, second->m_NextSibling);
        EXPECT_EQ(second, two->GetSound().GetInstance());
    }

    TEST(SoundChannel, APositionTheKitIsNotReadyForStaysPendingAndTheUpdatesSendIt)
    {
        // A full second of sound, so that the positions sought below, 1000 to 1199, lie well
        // inside it.
        SoundFixture fixture(48000);
        const AudioKit::Mode stream = (kSample & ~AudioKit::MODE_CREATESAMPLE) | AudioKit::MODE_CREATESTREAM;
        SoundHandle handle = fixture.Get(stream, SoundHandle::kHandlePlaysAlone);
        SoundChannel channel = handle.CreateChannel(false);
        ASSERT_FALSE(channel.IsNull());
        // A stream not yet buffered defers its play to the updates.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (channel->GetKitChannel() == nullptr && std::chrono::steady_clock::now() < end)
        {
            fixture.Sounds().Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_NE(nullptr, channel->GetKitChannel());
        // The stream seeks on its thread: a seek right after another is not
        // ready yet.
        bool pending = false;
        // Whether a seek comes too early depends on the timing of the stream's thread, so up to
        // 200 are sent and the loop ends at the first one left pending.
        for (unsigned int i = 0; i < 200 && !pending; ++i)
        {
            // The call returns OK even if the kit is not ready; only the flag tells that the
            // position still has to be sent.
            EXPECT_EQ(AudioKit::OK, channel->SetPositionPCM(1000 + i));
            pending = (channel->GetParameters().flagsB & SoundChannelInstance::kB_PositionPCM) != 0;
        }
        ASSERT_TRUE(pending);
        // Extends the first deadline by two seconds, so a slow start of the stream does not use up
        // the time for the seek.
        while ((channel->GetParameters().flagsB & SoundChannelInstance::kB_PositionPCM) != 0 && std::chrono::steady_clock::now() < end + std::chrono::seconds(2))
        {
            // The mixer takes a seek once its frames are in.
            fixture.manager.Mix(1);
            fixture.Sounds().Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(0, channel->GetParameters().flagsB & SoundChannelInstance::kB_PositionPCM) << "an update sent it once the kit was ready";
    }

    // The refusal has two parts: an error naming the function, and no change to the stored
    // parameters.
    TEST(SoundChannel, CallsFromAnotherThreadAreRefusedWithTheirSignature)
    {
        SoundFixture fixture;
        SoundHandle handle = fixture.Get(kSample);
        SoundChannel channel = handle.CreateChannel(true);
        SoundChannelInstance* instance = channel.GetInstance();
        LogCapture log;
        // Joined at once, so the log and the parameters are read only after the call has ended.
        // The thread gets the raw instance and does not touch the handle.
        std::thread([instance] { instance->setPan(0.75f); }).join();
        EXPECT_TRUE(log.ExpectMessage("Function AudioKit::Result SoundChannelInstance::setPan(float) may only be called from main thread!", kLogTypeError));
        // Still the initial pan: the thread check comes before the value is stored.
        EXPECT_EQ(0.0f, instance->GetParameters().pan);
    }

    TEST(SoundUserData, TagsAreTheCRCOfTheKindNamesAndCallbacksTakeOnlyTheirKind)
    {
        EXPECT_NE(SoundUserDataGeneric::GetUserDataTag(kSoundUserDataSoundInstance), SoundUserDataGeneric::GetUserDataTag(kSoundUserDataChannelInstance));
        // Only the address matters here; it stands for an owning object and is never read through.
        int owner = 0;
        const SoundUserDataGeneric record = SoundUserDataGeneric::Make(kSoundUserDataSoundInstance, &owner);
        EXPECT_EQ(&owner, SoundUserDataGeneric::GetOwner(&record, kSoundUserDataSoundInstance));
        // A record with a valid owner still gives null under the wrong kind, so a callback cannot
        // cast the pointer to the wrong type.
        EXPECT_EQ(nullptr, SoundUserDataGeneric::GetOwner(&record, kSoundUserDataChannelInstance));
        EXPECT_EQ(nullptr, SoundUserDataGeneric::GetOwner(nullptr, kSoundUserDataSoundInstance));
    }
}
