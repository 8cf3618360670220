// The music across the load of the level from the title: the title loop
// plays until the level loads (the title's last page loads build index 1,
// here the level), the level's music player, which has no clip, silences
// it, and the level manager starts the level's loop from its beginning on
// the level's own source, which the level's end sounds play on as well.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Scripts/Game/GameTexts.h"
#include "Tests/Player/CaptureAnalysis.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "tools/DataBuilder/FrontEndMusic.h"
#include "tools/DataBuilder/GameLevelAudio.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameSoundSynthesis.h"

namespace MusicHandOverCases
{
// The first clock the test build reports the object's source playing at.
bool FirstPlayingClock(const std::string& output, const char* object, size_t& clock)
{
    for (const std::string& line : LinesStartingWith(output, std::string("audio source ") + object + " distance "))
    {
        double distance = 0.0;
        if (std::sscanf(line.c_str(), "%lf clock %zu", &distance, &clock) == 2)
            return true;
    }
    return false;
}

TEST(MusicHandOverProcess, TheLevelsLoadSilencesTheTitleLoopAndStartsTheLevelLoopFromItsBeginning)
{
    // Four taps through the title's pages; the level loads half a second
    // after the last.
    const int taps[] = { 40, 60, 80, 100 };
    constexpr int kLastFrame = 240;
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), GameBuild({ GameTexts::kTitleSceneName, kGameLevelSceneName })));
    std::string text;
    for (int frame : taps)
    {
        char line[128];
        std::snprintf(line, sizeof(line), "%d keys space\n%d touches 0 568 320\n%d keys\n%d touches\n", frame, frame, frame + 1, frame + 1);
        text += line;
    }
    const std::string script = bundle.DataFolder() + "/../title.txt";
    FILE* file = std::fopen(script.c_str(), "w");
    ASSERT_TRUE(file != nullptr);
    std::fputs(text.c_str(), file);
    std::fclose(file);
    const std::string wav = bundle.DataFolder() + "/../run.wav";
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kLastFrame, { "-input-script", script, "-capture-audio", wav });
    ASSERT_FALSE(run.timedOut) << run.output;
    ASSERT_EQ(0, run.exitStatus) << run.output;
    EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;

    size_t levelClock = 0;
    ASSERT_TRUE(FirstPlayingClock(run.output, kGameMusicName, levelClock)) << run.output;
    const StereoCapture capture = ReadStereoCapture(wav);
    constexpr size_t kWindow = 4096;
    const GameAudioClipDescription& loop = FrontEndTitleLoop();
    const GameAudioClipDescription& theme = *FindGameAudioClip(kGameThemeClipName);
    // In the middle of each note (half a second each): the title loop from
    // the capture's start up to the level's load; after it the level's loop
    // from its start, and no title loop under it.
    const size_t note = size_t(0.5 * kCaptureRate);
    for (size_t middle = note / 2; middle + kWindow < levelClock; middle += note)
        EXPECT_GT(ToneAmplitude(capture.left, middle - kWindow / 2, kWindow, GameSoundPitchAt(loop, middle / kCaptureRate)), 0.2) << "title loop at " << middle;
    int levelNotes = 0;
    for (size_t middle = levelClock + note / 2; middle + kWindow < capture.left.size(); middle += note, ++levelNotes)
    {
        const size_t begin = middle - kWindow / 2;
        EXPECT_GT(ToneAmplitude(capture.left, begin, kWindow, GameSoundPitchAt(theme, (middle - levelClock) / kCaptureRate)), 0.2) << "level loop at " << middle;
        EXPECT_LT(ToneAmplitude(capture.left, begin, kWindow, GameSoundPitchAt(loop, middle / kCaptureRate)), 0.02) << "title loop at " << middle;
    }
    EXPECT_GE(levelNotes, 2);
}
}
