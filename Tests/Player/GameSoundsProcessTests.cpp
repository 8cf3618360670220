// The game's sounds along the level's route, in the captured mix: every
// shot of the player and the enemies, the player's hurt and the pooled hit
// effect start within a mixing block of the frame their source starts;
// the pickup's effect plays its three tones at their pitches; the level's
// end plays its clip on the music source in place of the theme.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include "Scripts/Game/GameTexts.h"
#include "Tests/Player/AudioSourceLines.h"
#include "Tests/Player/CaptureAnalysis.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/GameLevelRoute.h"
#include "Tests/Player/PlayerBundle.h"
#include "tools/DataBuilder/GameLevelAudio.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"
#include "tools/DataBuilder/GameLevelScene.h"
#include "tools/DataBuilder/GameSoundSynthesis.h"
#include "Tests/PlayerTestBuild/PlayerDeathProbe.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"

namespace
{
constexpr size_t kBlock = 1024;
// A frame's audio at 30 frames a second: the probe sees a source playing
// from the frame after the one that started it.
constexpr size_t kFrameFrames = 1600;
// The route reaches the goal well before this.
constexpr int kRouteFrames = 422;

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// The frequency near the expected one (within 2 %) where the tone over the
// window is strongest.
double StrongestPitch(const StereoCapture& capture, size_t begin, size_t length, double expected)
{
    double best = 0.0;
    double bestAmplitude = -1.0;
    for (double f = expected * 0.98; f <= expected * 1.02; f += 0.5)
    {
        const double amplitude = StereoToneAmplitude(capture, begin, length, f);
        if (amplitude > bestAmplitude)
            best = f, bestAmplitude = amplitude;
    }
    return best;
}

size_t NoteFrames(const GameAudioClipDescription& clip)
{
    return size_t(clip.seconds * kCaptureRate) / GameAudioClipNoteCount(clip);
}

// The tune's note over the captured window (it plays from clock 0).
double TuneAt(size_t begin, size_t length)
{
    return GameSoundPitchAt(*FindGameAudioClip(kGameThemeClipName), (double(begin) + double(length) / 2.0) / kCaptureRate);
}

bool WriteText(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    const bool written = std::fputs(text.c_str(), file) >= 0;
    return std::fclose(file) == 0 && written;
}

TEST(GameSoundsProcess, AlongTheRouteEveryShotHitPickupAndTheLevelsEndSound)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildGameLevelData(core::string(bundle.DataFolder().c_str())));
    const std::string file = bundle.DataFolder() + "/../route.wav";
    const std::string script = bundle.DataFolder() + "/../route.txt";
    ASSERT_TRUE(WriteText(script, GameLevelRoute::InputScript()));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kRouteFrames, { "-capture-audio", file, "-input-script", script });
    ASSERT_FALSE(run.timedOut) << run.output;
    ASSERT_EQ(0, run.exitStatus) << run.output;
    EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
    const StereoCapture capture = ReadStereoCapture(file);
    const std::vector<PlayingLine> lines = PlayingLines(run.output);
    const std::vector<PlayingLine> onsets = Onsets(lines);

    // Each sound starts from the frame that starts it: its first pitch is
    // there over a block from then (the hit's low pitch needs a longer
    // window to stand apart from the tune's bass).
    const struct
    {
        const char* source;
        const char* clip;
        size_t window;
    } starts[] = {
        { GameTexts::kPlayerObjectName, kGamePlayerShotClipName, kBlock },
        { kGameWalledEnemyMuzzleName, kGameEnemyShotClipName, kBlock },
        { kGameArmedEnemyMuzzleName, kGameEnemyShotClipName, kBlock },
        { kGamePlayerHitPointName, kGameHurtClipName, kBlock },
        { kGameHitEffectName, kGameHitClipName, 3 * kBlock },
    };
    for (const auto& start : starts)
    {
        SCOPED_TRACE(start.source);
        const double pitch = FindGameAudioClip(start.clip)->notes[0];
        int checked = 0;
        for (const PlayingLine& onset : onsets)
        {
            if (!StartsWith(onset.source, start.source) || onset.clip != start.clip || onset.clock + 4 * kBlock > capture.left.size())
                continue;
            EXPECT_GT(StereoToneNear(capture, onset.clock, kFrameFrames, start.window, pitch), 0.1) << "frame " << onset.frame;
            ++checked;
        }
        EXPECT_GT(checked, 0) << run.output;
    }

    // The pickup's effect: its three tones, each within 1 % of its pitch,
    // measured inside each note whichever frame of the first block it
    // starts at.
    const GameAudioClipDescription& pickup = *FindGameAudioClip(kGamePickupClipName);
    const size_t note = NoteFrames(pickup);
    const PlayingLine* effect = nullptr;
    for (const PlayingLine& line : lines)
        if (effect == nullptr && StartsWith(line.source, kGamePickupEffectName))
            effect = &line;
    ASSERT_NE(nullptr, effect) << run.output;
    ASSERT_EQ(3u, GameAudioClipNoteCount(pickup));
    ASSERT_GT(capture.left.size(), effect->clock + 3 * note);
    for (size_t i = 0; i < 3; ++i)
    {
        const double expected = pickup.notes[i];
        EXPECT_NEAR(expected, StrongestPitch(capture, effect->clock + i * note + kBlock, note - 2 * kBlock, expected), expected * 0.01) << "note " << i;
        EXPECT_GT(StereoToneAmplitude(capture, effect->clock + i * note + kBlock, note - 2 * kBlock, expected), 0.1) << "note " << i;
    }

    // The level's end: the music source plays the level-complete clip, and
    // the theme is gone.
    const PlayingLine* complete = nullptr;
    for (const PlayingLine& line : lines)
        if (complete == nullptr && line.source == kGameMusicName && line.clip == kGameLevelCompleteClipName)
            complete = &line;
    ASSERT_NE(nullptr, complete) << run.output;
    ASSERT_GT(capture.left.size(), complete->clock + note);
    EXPECT_GT(StereoToneAmplitude(capture, complete->clock, 2 * kBlock, pickup.notes[0]), 0.2);
    EXPECT_LT(StereoToneAmplitude(capture, complete->clock + kBlock, 3 * kBlock, TuneAt(complete->clock + kBlock, 3 * kBlock)), 0.02) << "the theme is gone";
}

// The player dies on the probe's cue: the game over plays its clip on the
// music source in place of the theme.
TEST(GameSoundsProcess, ThePlayersDeathPlaysTheGameOverClipOnTheMusicSource)
{
    constexpr int kDeathFrame = 60;
    ScriptedBuild build = GameLevelBuild();
    ScriptedLevel& level = GameBuildScene(build, kGameLevelSceneName);
    level.objects.push_back({ "DeathProbe", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.behaviours.push_back({ "DeathProbe", "PlayerTests.PlayerDeathProbe", true });
    const auto fill = level.fill;
    level.fill = [fill](const ScriptedLevelContents& contents) {
        if (!fill(contents))
            return false;
        ScriptFrameScope frame;
        Ref<PlayerTests::PlayerDeathProbe> probe = BehaviourOf<PlayerTests::PlayerDeathProbe>(contents, "DeathProbe", "PlayerTests.PlayerDeathProbe");
        if (probe != nullptr)
            probe->killFrame = kDeathFrame;
        return probe != nullptr;
    };
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), build));
    const std::string file = bundle.DataFolder() + "/../death.wav";
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kDeathFrame + 30, { "-capture-audio", file });
    ASSERT_FALSE(run.timedOut) << run.output;
    ASSERT_EQ(0, run.exitStatus) << run.output;
    ASSERT_EQ(std::vector<std::string>{ std::to_string(kDeathFrame) }, LinesStartingWith(run.output, "death ")) << run.output;
    const StereoCapture capture = ReadStereoCapture(file);
    const PlayingLine* over = nullptr;
    for (const PlayingLine& line : PlayingLines(run.output))
        if (over == nullptr && line.source == kGameMusicName && line.clip == kGameGameOverClipName)
            over = &line;
    ASSERT_NE(nullptr, over) << run.output;
    EXPECT_LE(over->frame - kDeathFrame, 1) << "seen playing in the frame of the death or the one after";
    ASSERT_GT(capture.left.size(), over->clock + 4 * kBlock);
    ASSERT_GT(over->clock, 4 * kBlock + 2 * kFrameFrames);
    // The theme is stereo: both sides at its level before.
    const size_t before = over->clock - 4 * kBlock - 2 * kFrameFrames;
    EXPECT_NEAR(0.25 * std::sqrt(2.0), StereoToneAmplitude(capture, before, 4 * kBlock, TuneAt(before, 4 * kBlock)), 0.04) << "the theme before";
    EXPECT_GT(StereoToneNear(capture, over->clock, 2 * kFrameFrames, kBlock, FindGameAudioClip(kGameGameOverClipName)->notes[0]), 0.1);
    EXPECT_LT(StereoToneAmplitude(capture, over->clock + kBlock, 3 * kBlock, TuneAt(over->clock + kBlock, 3 * kBlock)), 0.02) << "the theme is gone";
}
}
