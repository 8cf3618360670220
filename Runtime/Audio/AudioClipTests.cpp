/*
 * Checks a clip's settings, its sound's loading and unloading, and its serialization, on clips
 * made and reset at run time by ScopedClip. The mode test only sets fields and compares the kit
 * mode and handle flags worked out from them. The loading tests wake the audio manager first, then
 * write a WAV file to a temporary folder or name a path that must be refused. The manager is
 * declared before the clip, so the clip is destroyed while the manager still exists. The last test
 * needs no manager: it writes a filled clip, reads it back and compares the fields and their
 * order.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include "Platform/AudioKit/AudioKitWavFixture.h"
#include "Platform/AudioKit/Sound.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioClipTestSupport.h"
#include "Runtime/Audio/AudioManagerTestSupport.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Player/SettingsTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    TEST(AudioClip, TheModeFollowsTheLoadTypeChannelsLengthAndCompressionFormat)
    {
        ScopedAudioManager manager;
        struct Case
        {
            int32_t channels;
            int32_t loadType;
            float length;
            int32_t format;
            bool tracker;
            bool background;
            AudioKit::Mode mode;
            uint32_t flags;
            const char* what;
        };
        // The first two rows differ only in length: 0.3 s gives a sample and 3 s a stream, and the
        // handle flags go from 0 to 2. Rows three and four do the same for the compression format,
        // 1 against 0. The modes are compared whole, so an extra bit fails a row as well as a
        // missing one.
        const Case cases[] = {
            { 2, 2, 0.3f, 1, false, false, 0x52 | 0x200, 0, "a short stereo stream is a compressed sample" },
            { 2, 2, 3.0f, 1, false, false, 0x52 | 0x80, 2, "a long stereo stream streams" },
            { 6, 1, 3.0f, 1, false, false, 0x52 | 0x80, 2, "six channels compressed in memory stream" },
            { 6, 1, 3.0f, 0, false, false, 0x52 | 0x200, 0, "six channels of PCM stay compressed" },
            { 1, 0, 1.0f, 5, false, false, 0x32 | 0x100, 0, "format 5 decodes in hardware" },
            { 1, 0, 1.0f, 6, false, true, 0x52 | 0x100 | 0x10000, 0, "format 6 in software, in the background" },
            { 1, 1, 1.0f, 0, true, false, 0x52 | 0x200 | 0x4000, 2, "a tracker clip in memory plays alone" },
        };
        for (const Case& c : cases)
        {
            // A new clip for each row keeps one row's settings from reaching the next.
            ScopedClip clip;
            clip->m_Channels = c.channels;
            clip->m_LoadType = c.loadType;
            clip->m_Length = c.length;
            clip->m_CompressionFormat = c.format;
            clip->m_IsTrackerFormat = c.tracker;
            clip->m_LoadInBackground = c.background;
            EXPECT_EQ(c.mode, clip->CalculateMode()) << c.what;
            EXPECT_EQ(c.flags, clip->CalculateHandleFlags()) << c.what;
        }
        // The two settings conflict: the background flag is dropped from the mode, and asking for
        // the mode logs an error. The capture starts only now, so the rows above cannot supply the
        // message.
        ScopedClip tracker;
        tracker->m_IsTrackerFormat = true;
        tracker->m_LoadInBackground = true;
        LogCapture log;
        EXPECT_EQ(0u, tracker->CalculateMode() & AudioKit::MODE_NONBLOCKING);
        EXPECT_TRUE(log.ExpectMessage("At present background loading of tracked music files is not supported and will therefore block the system. Consider changing the load type of the AudioClip such that it is loaded when the scene is initialized.", kLogTypeError));
    }

    TEST(AudioClip, AnMPEGClipLoopsFromItsPrimingSamplesToItsLength)
    {
        ScopedAudioManager manager;
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        TemporaryFolder folder;
        const std::string path = folder / "long.wav";
        // 96000 frames are 2 s at 48 kHz, more than the loop end of 90312 checked below, so that
        // end lies inside the sound.
        WriteMonoWav(path, 96000);
        ScopedClip clip;
        // The file is plain WAV; it is this field that has the clip treated as MPEG.
        clip->m_CompressionFormat = kSampleClipCompressionMPEG;
        clip->m_Length = 2.0f;
        clip->m_Frequency = 44100;
        SoundHandle::Instance* instance = nullptr;
        // The kit sound is made directly and handed over afterwards, the two steps that a load
        // split between threads also takes.
        ASSERT_EQ(AudioKit::OK, SoundManager::CreateKitSound(manager->GetKitSystem(), &instance, path.c_str(), 0x52 | 0x100, clip.clip, 0, 0, nullptr));
        StreamedResource resource;
        resource.m_Source = path.c_str();
        SoundHandle handle = manager->GetSoundManager()->IntegrateKitSound(instance, resource, 0, -1, SoundHandle::kLoadStateLoadingContainer);
        ASSERT_EQ(SoundHandle::kLoadStateLoaded, handle.GetLoadState());
        unsigned int start = 0;
        unsigned int end = 0;
        ASSERT_EQ(AudioKit::OK, handle.GetInstance()->m_Sound->getLoopPoints(&start, AudioKit::TIMEUNIT_PCM, &end, AudioKit::TIMEUNIT_PCM));
        EXPECT_EQ(2112u, start);
        // The end is the start plus the clip's length in frames: 2112 + 2.0 * 44100 = 90312. The
        // rate is the clip's 44100, not the file's 48000, which would give 98112.
        EXPECT_EQ(90312u, end);
    }

    TEST(AudioClip, UnloadingAClipWhoseSoundStillLoadsWarnsOnceAndUnloadsIt)
    {
        ScopedAudioManager manager;
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        TemporaryFolder folder;
        const std::string path = folder / "tone.wav";
        const size_t size = WriteMonoWav(path, 48000);
        ScopedClip clip;
        clip->m_Resource.m_Source = path.c_str();
        clip->m_Resource.m_Size = size;
        // Set before the mode is worked out, so that the load runs in the background and can still
        // be under way when the clip is unloaded.
        clip->m_LoadInBackground = true;
        SoundManager& sounds = *manager->GetSoundManager();
        clip->m_Sound = sounds.GetHandle(clip->m_Resource, 0, clip->CalculateMode(), clip->CalculateHandleFlags(), clip.clip, false);
        // Stops the test if the load is not under way, as the warning below would then have no
        // cause.
        ASSERT_EQ(SoundHandle::kLoadStateLoadingContainer, clip->GetLoadState());
        LogCapture log;
        // Unloading in the middle of a load counts as success; the log only gets a warning.
        EXPECT_TRUE(clip->UnloadAudioData());
        EXPECT_TRUE(log.ExpectMessage("Dynamically unloading a sound that hasn't finished loading yet. If you see this message a lot, some scripts may be doing too many dynamic load/unload operations which will negatively affect performance.", kLogTypeWarning));
        EXPECT_EQ(1u, log.GetMessages().size()) << "warned once";
        EXPECT_EQ(SoundHandle::kLoadStateNone, clip->GetLoadState());
        // The counts are unsigned, so a sum of zero means that the sound is left in none of the
        // three states.
        EXPECT_EQ(0u, sounds.GetLoadingCount() + sounds.GetLoadedCount() + sounds.GetDisposedCount()) << "the sound was freed once it loaded";
    }

    TEST(AudioClip, AResourcePathThatLeavesTheDataFolderGivesNoSoundAndAnErrorNamingClipAndPath)
    {
        ScopedAudioManager manager;
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        // One path is absolute and one starts by going up. The third goes into a folder, back out
        // and then one further up, so a look at the first part alone would not catch it.
        for (const char* path : { "/etc/sound.resource", "../outside.resource", "a/../../b.resource" })
        {
            ScopedClip clip;
            clip->SetName("Theme");
            clip->m_Resource.m_Source = path;
            clip->m_Resource.m_Size = 100;
            const std::string message = std::string("The audio clip 'Theme' names sound data outside its files: \"") + path + "\"";
            LogCapture log;
            // Loaded through the loading thread, then on the main thread.
            clip->AwakeAfterLoadThreaded();
            clip->AwakeAfterLoad(kDidLoadFromDisk);
            EXPECT_TRUE(log.ExpectMessage(message, kLogTypeError)) << path;
            // Awakened again in the default mode, with no loading thread before it, the clip must
            // refuse the path in the same way.
            clip->AwakeAfterLoad(kDefaultAwakeFromLoad);
            EXPECT_TRUE(log.ExpectMessage(message, kLogTypeError)) << path;
            EXPECT_TRUE(clip->m_Sound.IsNull()) << path;
            // The loading thread must not leave an instance behind for the main thread to take
            // over.
            EXPECT_FALSE(clip->HasPendingInstance()) << path;
        }
    }

    TEST(AudioClip, EverySerializationKindKeepsEveryField)
    {
        ScopedClip source;
        source->SetName("Hit");
        source->m_LoadType = 1;
        source->m_Channels = 2;
        source->m_Frequency = 22050;
        source->m_BitsPerSample = 16;
        // 1.25 has an exact float value, so the test can ask for equality after reading.
        source->m_Length = 1.25f;
        source->m_IsTrackerFormat = true;
        source->m_SubsoundIndex = 3;
        source->m_PreloadAudioData = false;
        source->m_LoadInBackground = true;
        source->m_Legacy3D = true;
        source->m_Resource.m_Source = "sharedassets0.resource";
        source->m_Resource.m_Offset = 4096;
        source->m_Resource.m_Size = 777;
        source->m_CompressionFormat = 2;
        // Each read gets a newly reset clip, so a field that is not read shows its reset value and
        // not one left from an earlier kind. The clip lives only during the call, and the body
        // must not keep a reference to it.
        const std::function<void(const std::function<void(AudioClip&)>&)> fresh = [](const auto& body) {
            ScopedClip target;
            body(*target.clip);
        };
        ExpectEveryKindReads<AudioClip>(*source.clip, fresh, [](AudioClip& read) {
            EXPECT_STREQ("Hit", read.GetName());
            EXPECT_EQ(1, read.m_LoadType);
            EXPECT_EQ(2, read.m_Channels);
            EXPECT_EQ(22050, read.m_Frequency);
            EXPECT_EQ(16, read.m_BitsPerSample);
            EXPECT_EQ(1.25f, read.m_Length);
            EXPECT_TRUE(read.m_IsTrackerFormat);
            EXPECT_EQ(3, read.m_SubsoundIndex);
            EXPECT_FALSE(read.m_PreloadAudioData);
            EXPECT_TRUE(read.m_LoadInBackground);
            EXPECT_TRUE(read.m_Legacy3D);
            EXPECT_STREQ("sharedassets0.resource", read.m_Resource.m_Source.c_str());
            EXPECT_EQ(4096u, read.m_Resource.m_Offset);
            EXPECT_EQ(777u, read.m_Resource.m_Size);
            EXPECT_EQ(2, read.m_CompressionFormat);
        });
        TypeTree tree;
        GenerateTypeTree(*source.clip, tree, 0);
        // The order is part of the stored layout, so moving a field in the serialize function
        // fails here even if every value still reads back.
        const std::vector<std::string> order = { "m_Name", "m_LoadType", "m_Channels", "m_Frequency", "m_BitsPerSample", "m_Length", "m_IsTrackerFormat",
            "m_SubsoundIndex", "m_PreloadAudioData", "m_LoadInBackground", "m_Legacy3D", "m_Resource", "m_CompressionFormat" };
        EXPECT_EQ(order, TypeTreeChildNames(tree.Root()));
    }
}
