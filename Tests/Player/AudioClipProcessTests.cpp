// The game's audio clips in the player: preloaded with the level, their
// kit sounds made on the loading thread and handed to the sound manager on
// the main thread; streamed and non-preloaded clips without a sound until
// they are played. Clips whose data is bad log an error naming them. A clip
// script code makes sounds what its reader fills.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "Platform/AudioKit/AudioKitOggFixture.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/CaptureAnalysis.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/ScriptedTestLevel.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/FrontEndMusic.h"
#include "tools/DataBuilder/GameLevelAudio.h"
#include "tools/DataBuilder/GameLevelData.h"

namespace
{
    // Each clip's state after that frame from the "audio clip NAME state N
    // frame F" lines.
    std::map<std::string, int> ClipStates(const std::string& output, int frame = 1)
    {
        std::map<std::string, int> states;
        const std::string frameText = " frame " + std::to_string(frame);
        for (const std::string& line : LinesStartingWith(output, "audio clip "))
        {
            const size_t at = line.rfind(" state ");
            if (at != std::string::npos && line.size() > frameText.size() && line.compare(line.size() - frameText.size(), frameText.size(), frameText) == 0)
                states[line.substr(0, at)] = std::atoi(line.c_str() + at + 7);
        }
        return states;
    }

    TEST(AudioClipProcess, TheGameLevelsClipsLoadWithItExceptTheStreamedAndTheNotPreloadedOne)
    {
        PlayerBundle bundle;
        ASSERT_TRUE(BuildGameLevelData(core::string(bundle.DataFolder().c_str())));
        const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 10);
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(0, run.exitStatus) << run.output;
        EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
        // The level's clips and the build's shared title loop, streamed and
        // not playing in the level.
        const std::map<std::string, int> states = ClipStates(run.output);
        ASSERT_EQ(kGameAudioClipCount + 1, states.size()) << run.output;
        EXPECT_EQ(SoundHandle::kLoadStateNone, states.at(kFrontEndTitleLoopName));
        // The audio update of the frames after finishes what loads in the
        // background.
        const std::map<std::string, int> later = ClipStates(run.output, 10);
        ASSERT_EQ(kGameAudioClipCount + 1, later.size()) << run.output;
        for (size_t i = 0; i < kGameAudioClipCount; ++i)
        {
            const GameAudioClipDescription& clip = kGameAudioClips[i];
            const int state = states.at(clip.name);
            // The music source plays the streamed theme from its awake.
            if (std::strcmp(clip.name, kGameThemeClipName) == 0)
                EXPECT_EQ(SoundHandle::kLoadStateLoaded, state) << clip.name;
            else if (!clip.preload || clip.loadType == kSampleClipStreaming)
                EXPECT_EQ(SoundHandle::kLoadStateNone, state) << clip.name;
            else if (clip.background)
            {
                EXPECT_TRUE(state == SoundHandle::kLoadStateLoadingContainer || state == SoundHandle::kLoadStateLoaded) << clip.name << " " << state;
                EXPECT_EQ(SoundHandle::kLoadStateLoaded, later.at(clip.name)) << clip.name;
            }
            else
                EXPECT_EQ(SoundHandle::kLoadStateLoaded, state) << clip.name;
        }
    }

    TEST(AudioClipProcess, AClipPlayedOnAChannelSoundsInTheCapturedMix)
    {
        PlayerBundle bundle;
        ASSERT_TRUE(BuildGameLevelData(core::string(bundle.DataFolder().c_str())));
        const std::string file = bundle.DataFolder() + "/../run.wav";
        // The pickup's tones, 0.1 s each at a quarter of full scale.
        const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 30, { "-capture-audio", file, "-play-audio-clip", "Pickup" });
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(0, run.exitStatus) << run.output;
        EXPECT_EQ(std::vector<std::string>{ "playing" }, LinesStartingWith(run.output, "audio clip Pickup channel ")) << run.output;
        // Mono, panned at constant power from where the listener hears it,
        // beside the tones of the level's own sources.
        const double peak = LoudestStereoTone(ReadStereoCapture(file), FindGameAudioClip(kGamePickupClipName)->notes[0]);
        EXPECT_NEAR(0.25, peak, 0.03);
    }

    TEST(AudioClipProcess, AFinishedDownloadBecomesAClipThatSoundsInTheCapturedMix)
    {
        struct Case
        {
            const char* fileName;
            const char* expected;
        };
        const Case cases[] = {
            { "tone.ogg", "length 0.500 channel playing" },
            // The type cannot be told from the name: no clip, the error.
            { "tone.bin", "none" },
        };
        // 0.5 s of a 440 Hz sine at a quarter of full scale.
        std::vector<float> samples(24000);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.25f * std::sin(2.0f * 3.14159265f * 440.0f * float(i) / 48000.0f);
        const std::vector<unsigned char> ogg = AudioKit::MakeOggVorbis(1, 48000, samples);
        ASSERT_FALSE(ogg.empty());
        for (const Case& c : cases)
        {
            PlayerBundle bundle;
            ASSERT_TRUE(BuildGameLevelData(core::string(bundle.DataFolder().c_str())));
            const std::string download = bundle.DataFolder() + "/../" + c.fileName;
            FILE* file = std::fopen(download.c_str(), "wb");
            ASSERT_NE(nullptr, file);
            std::fwrite(ogg.data(), 1, ogg.size(), file);
            std::fclose(file);
            const std::string capture = bundle.DataFolder() + "/../run.wav";
            const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 30, { "-capture-audio", capture, "-play-download-clip", download });
            ASSERT_FALSE(run.timedOut) << run.output;
            EXPECT_EQ(0, run.exitStatus) << run.output;
            EXPECT_EQ(std::vector<std::string>{ c.expected }, LinesStartingWith(run.output, "audio download clip ")) << run.output;
            const double peak = LoudestStereoTone(ReadStereoCapture(capture), 440.0);
            if (std::string(c.expected) == "none")
            {
                // What the level's other tones leak into the measure.
                EXPECT_LT(peak, 0.02);
                EXPECT_NE(std::string::npos, run.output.find("Unable to determine the audio type from the URL (" + download + ") . Please specify the type.")) << run.output;
            }
            else
            {
                EXPECT_NEAR(0.25, peak, 0.03) << run.output;
            }
        }
    }

    TEST(AudioClipProcess, AClipMadeByScriptCodeSoundsWhatItsReaderFills)
    {
        PlayerBundle bundle;
        ASSERT_TRUE(BuildGameLevelData(core::string(bundle.DataFolder().c_str())));
        const std::string capture = bundle.DataFolder() + "/../run.wav";
        // Apart from the pitches of the level's clips.
        const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 30, { "-capture-audio", capture, "-play-user-clip", "330" });
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(0, run.exitStatus) << run.output;
        EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
        EXPECT_EQ(std::vector<std::string>{ "length 0.500 playing yes" }, LinesStartingWith(run.output, "audio user clip ")) << run.output;
        EXPECT_NEAR(0.25, LoudestStereoTone(ReadStereoCapture(capture), 330.0), 0.03) << run.output;

        const ChildProcessResult refused = bundle.Run(TARVO_PLAYER_TEST_BUILD, 30, { "-play-user-clip", "loud" });
        EXPECT_NE(0, refused.exitStatus);
        EXPECT_NE(std::string::npos, refused.output.find("-play-user-clip: a frequency between 0 and 24000 Hz is needed")) << refused.output;
    }

    TEST(AudioClipProcess, AClipWhoseDataIsBadLogsAnErrorNamingItAndThePlayerRunsOn)
    {
        struct BadClip
        {
            const char* name;
            const char* path;
            uint64_t offset;
            const char* expected;
        };
        const BadClip cases[] = {
            { "Outside", "../outside.resource", 0, "The audio clip 'Outside' names sound data outside its files: \"../outside.resource\"" },
            { "Rooted", "/etc/hosts", 0, "The audio clip 'Rooted' names sound data outside its files: \"/etc/hosts\"" },
            { "Past The End", kGameAudioResourceFileName, 1u << 30, "The audio clip 'Past The End' has no sound: its data in \"sharedassets0.resource\"" },
        };
        ScriptedLevel level = MakeScriptedTestLevel(0);
        std::shared_ptr<SampleObjects> objects = std::make_shared<SampleObjects>();
        const dynamic_array<uint8_t> bank = SynthesiseGameAudioClip(kGameAudioClips[4]);
        SampleDataFile resource;
        resource.name = kGameAudioResourceFileName;
        resource.bytes.resize_uninitialized(bank.size());
        std::copy(bank.begin(), bank.end(), resource.bytes.begin());
        level.resourceFiles.push_back(resource);
        for (const BadClip& bad : cases)
        {
            AudioClip* clip = objects->Make<AudioClip>(TypeRecords::AudioClip);
            ASSERT_NE(nullptr, clip);
            clip->SetName(bad.name);
            clip->m_Resource.m_Source = bad.path;
            clip->m_Resource.m_Offset = bad.offset;
            clip->m_Resource.m_Size = bank.size();
            level.preloadedAssets.push_back(clip);
        }
        // The clip claims 3 s of MPEG audio where its bank holds 0.3 s: its loop end
        // is refused, and it plays to its real end.
        AudioClip* longer = objects->Make<AudioClip>(TypeRecords::AudioClip);
        longer->SetName("Longer");
        longer->m_Resource.m_Source = kGameAudioResourceFileName;
        longer->m_Resource.m_Size = bank.size();
        longer->m_CompressionFormat = kSampleClipCompressionMPEG;
        longer->m_Frequency = 22050;
        longer->m_Length = 3.0f;
        level.preloadedAssets.push_back(longer);
        PlayerBundle bundle;
        ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), level));
        const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 3);
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(0, run.exitStatus) << run.output;
        const std::vector<std::string> errors = LinesStartingWith(run.output, "logged error: ");
        for (const BadClip& bad : cases)
        {
            bool found = false;
            for (const std::string& error : errors)
                found = found || error.find(bad.expected) != std::string::npos;
            EXPECT_TRUE(found) << bad.name << "\n" << run.output;
        }
        const std::map<std::string, int> states = ClipStates(run.output);
        EXPECT_EQ(SoundHandle::kLoadStateNone, states.at("Outside"));
        EXPECT_EQ(SoundHandle::kLoadStateNone, states.at("Past The End"));
        EXPECT_EQ(SoundHandle::kLoadStateLoaded, states.at("Longer"));
        bool loopRefused = false;
        for (const std::string& error : errors)
            loopRefused = loopRefused || error.find("setLoopPoints") != std::string::npos;
        EXPECT_TRUE(loopRefused) << run.output;
    }
}
