// An Animator in the real player loop of the test build: a graph's clip
// playable feeds it a sprite curve and a position curve through an
// animation output; the director runs its stages and it writes both to its
// child's renderer and transform every frame. Two movers apply a clip's
// root motion, one through its transform, one through its body; a third
// records five frames of its motion and replays them backwards.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/PlayerLog.h"
#include "tools/DataBuilder/ScriptedData.h"

namespace
{
struct AnimatorLine
{
    int frame, bound, sprite;
    float y, time;
};

TEST(AnimatorProcess, TheDirectorRunsTheAnimatorsStagesAndItWritesTheSpriteAndPositionOfItsChild)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), ScriptedLevel()));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 18, {"-animator-probe"});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus);

    std::vector<AnimatorLine> lines;
    for (const std::string& text : LinesStartingWith(run.output, "animator frame "))
    {
        AnimatorLine l{};
        ASSERT_EQ(5, sscanf(text.c_str(), "%d bound %d sprite %d y %f time %f", &l.frame, &l.bound, &l.sprite, &l.y, &l.time)) << text;
        lines.push_back(l);
    }
    ASSERT_EQ(4u, lines.size()) << run.output;
    bool sawBoth[2] = {};
    for (const AnimatorLine& l : lines)
    {
        SCOPED_TRACE(l.frame);
        EXPECT_EQ(1, l.bound);
        // The pose of the clip time the process stage evaluated.
        const float t = std::fmod(l.time, 1.0f);
        EXPECT_EQ(t >= 0.5f ? 1 : 0, l.sprite);
        EXPECT_NEAR(t, l.y, 1e-3f);
        if (l.sprite >= 0)
            sawBoth[l.sprite] = true;
    }
    EXPECT_TRUE(sawBoth[0] && sawBoth[1]);

    // Root motion: the lone mover's transform takes each frame's move; the
    // body takes its mover's as a velocity of the clip's 2 a second and
    // carries the object itself.
    std::vector<std::vector<float>> moves;
    for (const std::string& text : LinesStartingWith(run.output, "animator move "))
    {
        int frame = 0;
        float plain = 0.0f, body = 0.0f, velocity = 0.0f;
        ASSERT_EQ(4, sscanf(text.c_str(), "%d plain %f body %f velocity %f", &frame, &plain, &body, &velocity)) << text;
        moves.push_back({ plain, body, velocity });
    }
    ASSERT_EQ(4u, moves.size()) << run.output;
    for (size_t i = 1; i < moves.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_GT(moves[i][0], moves[i - 1][0]) << "the lone mover moves every frame";
        EXPECT_GT(moves[i][1], moves[i - 1][1]) << "the body carries its mover";
        EXPECT_NEAR(2.0f, moves[i][2], 1e-3f);
    }

    // The recording mover: five frames of its own root motion recorded,
    // then replayed backwards: each replayed frame puts it back on one of
    // the recorded places, never ahead, until it holds at the first.
    std::vector<float> recorded, replayed, playback;
    for (const std::string& text : LinesStartingWith(run.output, "animator recorded "))
    {
        int frame = 0;
        float x = 0.0f, time = 0.0f;
        ASSERT_EQ(3, sscanf(text.c_str(), "%d x %f playback %f", &frame, &x, &time)) << text;
        (frame <= 6 ? recorded : replayed).push_back(x);
        if (frame > 6)
            playback.push_back(time);
    }
    ASSERT_EQ(5u, recorded.size()) << run.output;
    ASSERT_EQ(10u, replayed.size()) << run.output;
    for (size_t i = 1; i < recorded.size(); ++i)
        EXPECT_GT(recorded[i], recorded[i - 1]) << "recording, the mover moves on: " << i;
    for (size_t i = 0; i < replayed.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_LE(replayed[i], i == 0 ? recorded.back() : replayed[i - 1]);
        bool onARecordedPlace = false;
        for (float x : recorded)
            onARecordedPlace = onARecordedPlace || std::fabs(x - replayed[i]) < 1e-4f;
        EXPECT_TRUE(onARecordedPlace) << replayed[i];
    }
    EXPECT_LT(replayed.front(), recorded.back());
    EXPECT_NEAR(recorded.front(), replayed.back(), 1e-4f);
    EXPECT_EQ(0.0f, playback.back());

    EXPECT_EQ(1u, LinesStartingWith(run.output, "animator output target null").size()) << run.output;
    EXPECT_EQ(MissingEngineScriptEntries(), LoggedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
