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
#include "Tests/Player/CaptureAnalysis.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/GameLevelRoute.h"
#include "Tests/Player/PlayerBundle.h"
#include "tools/DataBuilder/GameLevelAudio.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace
{
constexpr size_t kBlock = 1024;
// The route reaches the goal well before this.
constexpr int kRouteFrames = 422;

// A source's line of the probe: "audio source NAME distance D clock C
// frame F clip CLIP".
struct PlayingLine
{
    std::string source;
    size_t clock = 0;
    int frame = 0;
    std::string clip;
};

std::vector<PlayingLine> PlayingLines(const std::string& output)
{
    std::vector<PlayingLine> lines;
    for (const std::string& line : LinesStartingWith(output, "audio source "))
    {
        const size_t distance = line.find(" distance ");
        const size_t clip = line.find(" clip ");
        PlayingLine parsed;
        double ignored = 0.0;
        if (distance == std::string::npos || clip == std::string::npos ||
            std::sscanf(line.c_str() + distance, " distance %lf clock %zu frame %d", &ignored, &parsed.clock, &parsed.frame) != 3)
            continue;
        parsed.source = line.substr(0, distance);
        parsed.clip = line.substr(clip + 6);
        lines.push_back(parsed);
    }
    return lines;
}

// The lines at which a source starts playing its clip: the first of each
// run of consecutive frames.
std::vector<PlayingLine> Onsets(const std::vector<PlayingLine>& lines)
{
    std::map<std::string, int> previous;
    std::vector<PlayingLine> onsets;
    for (const PlayingLine& line : lines)
    {
        const auto found = previous.find(line.source + "/" + line.clip);
        if (found == previous.end() || found->second + 1 != line.frame)
            onsets.push_back(line);
        previous[line.source + "/" + line.clip] = line.frame;
    }
    return onsets;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// The frequency near the expected one (within 5 %) where the tone over the
// window is strongest.
double StrongestPitch(const StereoCapture& capture, size_t begin, size_t length, double expected)
{
    double best = 0.0;
    double bestAmplitude = -1.0;
    for (double f = expected * 0.95; f <= expected * 1.05; f += 0.5)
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

    // Each sound starts in the block after the frame that starts it: its
    // pitch is there over the first block (the hit's low pitch needs a
    // longer window to stand apart from the theme's).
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
            EXPECT_GT(StereoToneAmplitude(capture, onset.clock, start.window, pitch), 0.1) << "frame " << onset.frame;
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
    const double theme = FindGameAudioClip(kGameThemeClipName)->notes[0];
    EXPECT_GT(StereoToneAmplitude(capture, complete->clock, 2 * kBlock, pickup.notes[0]), 0.2);
    EXPECT_LT(StereoToneAmplitude(capture, complete->clock + kBlock, 3 * kBlock, theme), 0.02);
}
}
