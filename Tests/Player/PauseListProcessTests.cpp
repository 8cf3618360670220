// The pause menu's results list in the shipped player's flow, driven by
// scripted touches while the game is paused: dragged down from its top it
// follows with resistance and springs back once released; flung upwards it
// glides on, slower each frame, until it stops; held at the bottom of its
// scrollbar's track, the bar pages the list towards its end. Its 2D value
// logger writes the positions it passes.
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelPauseList.h"
#include "tools/DataBuilder/GameLevelPauseMenu.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace PauseListProcessCases
{
constexpr const char* kScrollProbe = "PlayerTests.UiScrollProbe";

// Screen pixels, origin at the lower left: the pause button, Options, and
// the list's middle column (the page is centred, from x 388; the list
// hangs beside it from 108 to 378, 264 to 464).
constexpr float kPauseX = 52.0f, kPauseY = 524.0f;
constexpr float kOptionsX = 568.0f, kOptionsY = 220.0f;
constexpr float kListX = 243.0f;

constexpr int kPauseTap = 20;
constexpr int kOptionsTap = 27;
// Five frames down from near the list's top, then released.
constexpr int kPullStart = 33;
constexpr int kPullRelease = 38;
// Six frames up from its lower part, then released.
constexpr int kFlingStart = 70;
constexpr int kFlingRelease = 76;
// Held on the scrollbar's track near its bottom, then released.
constexpr int kBarPress = 185;
constexpr int kBarRelease = 191;
constexpr float kBarX = 370.0f, kBarY = 270.0f;
constexpr int kLastFrame = 200;

struct ScrollState
{
    int frame;
    float velocity, y;
    bool dragging;
};

std::vector<ScrollState> ScrollStates(const std::string& output)
{
    std::vector<ScrollState> states;
    for (const std::string& line : LinesStartingWith(output, "uiscroll "))
    {
        std::istringstream in(line);
        ScrollState state{};
        std::string name;
        int dragging = 0;
        if (in >> state.frame >> name >> state.velocity >> state.y >> dragging && name == kGamePauseListName)
        {
            state.dragging = dragging != 0;
            states.push_back(state);
        }
    }
    return states;
}

std::string Touch(int frame, float x, float y)
{
    std::ostringstream text;
    text << frame << " touches 0 " << x << " " << y << "\n";
    return text.str();
}

std::string InputScriptText()
{
    std::string text = Touch(kPauseTap, kPauseX, kPauseY) + std::to_string(kPauseTap + 1) + " touches\n";
    text += Touch(kOptionsTap, kOptionsX, kOptionsY) + std::to_string(kOptionsTap + 1) + " touches\n";
    for (int i = 0; i < kPullRelease - kPullStart; ++i)
        text += Touch(kPullStart + i, kListX, 440.0f - 20.0f * float(i));
    text += std::to_string(kPullRelease) + " touches\n";
    for (int i = 0; i < kFlingRelease - kFlingStart; ++i)
        text += Touch(kFlingStart + i, kListX, 290.0f + 8.0f * float(i));
    text += std::to_string(kFlingRelease) + " touches\n";
    for (int frame = kBarPress; frame < kBarRelease; ++frame)
        text += Touch(frame, kBarX, kBarY);
    text += std::to_string(kBarRelease) + " touches\n";
    return text;
}

TEST(PauseListProcess, PulledPastItsTopTheListSpringsBackAndFlungItGlidesSlowerEachFrameUntilItStops)
{
    PlayerBundle bundle;
    ScriptedBuild build = GameLevelBuild();
    GameBuildScene(build, kGameLevelSceneName).behaviours.push_back({ kGamePauseListName, kScrollProbe, true });
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), build));
    const std::string script = WriteInputFile(bundle.DataFolder() + "/../list.txt", InputScriptText().c_str());
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kLastFrame, { "-input-script", script });
    ASSERT_FALSE(run.timedOut) << run.output;
    ASSERT_EQ(0, run.exitStatus) << run.output;
    const std::vector<ScrollState> states = ScrollStates(run.output);
    ASSERT_FALSE(states.empty()) << run.output;

    // The pull: below the top while held, back at it before the fling.
    float deepest = 0;
    float beforeFling = -1;
    for (const ScrollState& s : states)
    {
        if (s.frame >= kPullStart && s.frame <= kPullRelease)
            deepest = std::min(deepest, s.y);
        if (s.frame > kPullRelease && s.frame < kFlingStart)
            beforeFling = s.y;
    }
    EXPECT_LT(deepest, -5.0f) << "the pull takes the content below its top";
    EXPECT_GT(deepest, -60.0f) << "with resistance: well short of the finger's 80 units";
    EXPECT_NEAR(0.0f, beforeFling, 0.5f) << "sprung back";

    // The fling: after the release the velocity only falls, to 0, while
    // the content moves on upwards.
    std::vector<float> glide;
    float released = 0, last = 0;
    for (const ScrollState& s : states)
    {
        if (s.frame == kFlingRelease)
            released = s.y;
        if (s.frame > kFlingRelease && s.frame < kBarPress && !s.dragging)
        {
            glide.push_back(s.velocity);
            last = s.y;
        }
    }
    ASSERT_GE(glide.size(), 3u) << run.output;
    EXPECT_GT(glide.front(), 0.0f);
    for (size_t i = 1; i < glide.size(); ++i)
        EXPECT_LT(glide[i], glide[i - 1]) << i;
    EXPECT_EQ(0.0f, glide.back()) << "it stops";
    EXPECT_GT(last, released) << "it glided on";

    // The bar: the list moves on towards its end, with no drag of its own.
    float paged = last;
    for (const ScrollState& s : states)
        if (s.frame >= kBarPress)
        {
            paged = s.y;
            EXPECT_FALSE(s.dragging) << s.frame;
        }
    EXPECT_GT(paged, last + 50.0f) << "the scrollbar scrolled the list";
    EXPECT_TRUE(HasLineStartingWith(run.output, "Vector2: (0, ")) << "the list's logger has its scroll positions";
    EXPECT_TRUE(OnlyToleratedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
