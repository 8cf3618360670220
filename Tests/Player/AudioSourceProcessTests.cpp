// The game level's sources in the player: the theme (2D, on a music object)
// sounds from the first frame, and the hum at the goal (3D, logarithmic
// roll-off from 1 unit) is as loud as 1 / distance from the listener on the
// camera, frame by frame of the captured mix. The mixer's music volume
// silences the theme alone.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/CaptureAnalysis.h"
#include "tools/DataBuilder/GameLevelAudio.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace
{
    double ClipPitch(const char* name) { return FindGameAudioClip(name)->notes[0]; }

    struct SourceLine
    {
        double distance;
        size_t clock;
        int frame;
    };

    std::vector<SourceLine> SourceLines(const std::string& output, const std::string& object)
    {
        std::vector<SourceLine> lines;
        for (const std::string& line : LinesStartingWith(output, "audio source " + object + " distance "))
        {
            SourceLine parsed{};
            if (std::sscanf(line.c_str(), "%lf clock %zu frame %d", &parsed.distance, &parsed.clock, &parsed.frame) == 3)
                lines.push_back(parsed);
        }
        return lines;
    }

    TEST(AudioSourceProcess, TheThemeSoundsFromTheFirstFrameAndTheGoalHumFallsOffWithDistance)
    {
        PlayerBundle bundle;
        ASSERT_TRUE(BuildGameLevelData(core::string(bundle.DataFolder().c_str())));
        const std::string file = bundle.DataFolder() + "/../run.wav";
        const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 90, { "-capture-audio", file });
        ASSERT_FALSE(run.timedOut) << run.output;
        ASSERT_EQ(0, run.exitStatus) << run.output;
        EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
        const StereoCapture capture = ReadStereoCapture(file);
        ASSERT_GT(capture.left.size(), size_t(kCaptureRate)) << run.output;

        // The theme plays from the first mixed block: its strongest pitch
        // near its tone over the first 4096 frames.
        const std::vector<SourceLine> music = SourceLines(run.output, kGameMusicName);
        ASSERT_FALSE(music.empty()) << run.output;
        EXPECT_EQ(0u, music.front().clock) << run.output;
        const double theme = ClipPitch(kGameThemeClipName);
        double peak = 0.0;
        double peakAmplitude = 0.0;
        for (double f = theme * 0.9; f <= theme * 1.1; f += 0.25)
        {
            const double amplitude = ToneAmplitude(capture.left, 0, 4096, f);
            if (amplitude > peakAmplitude)
            {
                peakAmplitude = amplitude;
                peak = f;
            }
        }
        EXPECT_NEAR(theme, peak, theme * 0.01);
        EXPECT_NEAR(0.25, peakAmplitude, 0.025) << "a stereo clip in 2D keeps its level";

        // The hum, mono in 3D, is panned at constant power: its level over
        // both sides is the clip's times min / distance.
        const std::vector<SourceLine> hum = SourceLines(run.output, kGameGoalName);
        ASSERT_GT(hum.size(), 10u) << run.output;
        const double humPitch = ClipPitch(kGameGoalHumClipName);
        size_t checked = 0;
        for (const SourceLine& line : hum)
        {
            // Windows of mixed audio that end at the frame's clock, once the
            // listener has been placed for a few blocks.
            constexpr size_t kWindow = 2048;
            if (line.clock < 4 * kWindow || line.clock > capture.left.size())
                continue;
            const size_t begin = line.clock - kWindow;
            const double expected = 0.25 * kGameGoalHumMinDistance / std::max(double(kGameGoalHumMinDistance), line.distance);
            EXPECT_NEAR(expected, StereoToneAmplitude(capture, begin, kWindow, humPitch), expected * 0.1) << "frame " << line.frame << " distance " << line.distance;
            ++checked;
        }
        EXPECT_GT(checked, 10u);
    }

    // The mixer's exposed music volume at -80 dB silences the music group
    // from the next audio update on, while the effects group's hum sounds on.
    TEST(AudioSourceProcess, TheExposedMusicVolumeAtMinus80SilencesTheThemeButNotTheHum)
    {
        PlayerBundle bundle;
        ASSERT_TRUE(BuildGameLevelData(core::string(bundle.DataFolder().c_str())));
        const std::string file = bundle.DataFolder() + "/../run.wav";
        const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 90, { "-capture-audio", file, "-mixer-set-float", "MusicVolume", "-80", "20" });
        ASSERT_FALSE(run.timedOut) << run.output;
        ASSERT_EQ(0, run.exitStatus) << run.output;
        EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
        const std::vector<std::string> set = LinesStartingWith(run.output, "audio mixer set MusicVolume -80 result yes clock ");
        ASSERT_EQ(1u, set.size()) << run.output;
        const size_t clock = size_t(std::strtoull(set[0].c_str(), nullptr, 10));
        const StereoCapture capture = ReadStereoCapture(file);
        constexpr size_t kWindow = 4096;
        ASSERT_GT(capture.left.size(), clock + 4 * kWindow) << run.output;
        const double theme = ClipPitch(kGameThemeClipName);
        const double hum = ClipPitch(kGameGoalHumClipName);
        EXPECT_NEAR(0.25, ToneAmplitude(capture.left, clock - kWindow, kWindow, theme), 0.03) << "the theme before";
        // A frame of audio later the update has applied it and the fader
        // has ramped down within a block.
        const size_t after = clock + 2 * kWindow;
        const double silent = std::pow(10.0, -90.0 / 20.0) * std::sqrt(2.0);
        EXPECT_LT(ToneAmplitude(capture.left, after, kWindow, theme), silent) << "the music group after";
        EXPECT_GT(StereoToneAmplitude(capture, after, kWindow, hum), 0.005) << "the effects group sounds on";
    }

    // Every shot the player fires starts its sound within a mixing block of
    // the frame the probe first sees its source playing.
    TEST(AudioSourceProcess, ThePlayersShotsSoundFromTheFrameTheyAreFired)
    {
        PlayerBundle bundle;
        ASSERT_TRUE(BuildGameLevelData(core::string(bundle.DataFolder().c_str())));
        const std::string file = bundle.DataFolder() + "/../run.wav";
        const std::string script = bundle.DataFolder() + "/../fire.txt";
        FILE* out = std::fopen(script.c_str(), "w");
        ASSERT_NE(nullptr, out);
        // Aim first (below the fire threshold), then fire right for a while.
        std::fputs("1 0 0 0.3 0 0\n40 0 0 1 0 0\n70 0 0 0.3 0 0\n", out);
        std::fclose(out);
        const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 90, { "-capture-audio", file, "-input-script", script });
        ASSERT_FALSE(run.timedOut) << run.output;
        ASSERT_EQ(0, run.exitStatus) << run.output;
        const StereoCapture capture = ReadStereoCapture(file);
        // The spawned player takes the game's player name.
        const std::vector<SourceLine> shots = SourceLines(run.output, GameTexts::kPlayerObjectName);
        ASSERT_FALSE(shots.empty()) << run.output;
        const double pitch = ClipPitch(kGamePlayerShotClipName);
        constexpr size_t kBlock = 1024;
        ASSERT_GT(shots.front().clock, 4 * kBlock);
        EXPECT_LT(StereoToneAmplitude(capture, shots.front().clock - 4 * kBlock, 2 * kBlock, pitch), 0.02) << "no shot before the first";
        int onsets = 0;
        int previousFrame = -2;
        for (const SourceLine& line : shots)
        {
            const bool onset = line.frame != previousFrame + 1;
            previousFrame = line.frame;
            if (!onset || line.clock + 2 * kBlock > capture.left.size())
                continue;
            EXPECT_GT(StereoToneAmplitude(capture, line.clock, kBlock, pitch), 0.1) << "frame " << line.frame;
            ++onsets;
        }
        EXPECT_GT(onsets, 0);
    }
}
