// An animation graph in the real player loop of the test build: two
// compiled clips bound as one animation set, their clip playables under a
// mixer, evaluated each frame by the animation output's target.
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
struct PoseLine
{
    float a, b, weight, y;
    int frame;
};

TEST(AnimationPlayableProcess, TheMixerBlendsBothClipsCurvesAtItsWeightsEveryFrame)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), ScriptedLevel()));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 6, {"-animation-playable-probe"});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus);

    std::vector<PoseLine> poses;
    for (const std::string& line : LinesStartingWith(run.output, "animation pose "))
    {
        PoseLine p{};
        ASSERT_EQ(5, sscanf(line.c_str(), "a %f b %f weight %f y %f frame %d", &p.a, &p.b, &p.weight, &p.y, &p.frame)) << line;
        poses.push_back(p);
    }
    // Frames 1 to 4 evaluate; the graph is gone in frame 5.
    ASSERT_EQ(4u, poses.size()) << run.output;
    float previous = -1.0f;
    for (const PoseLine& p : poses)
    {
        SCOPED_TRACE(p.frame);
        EXPECT_FLOAT_EQ(p.a, p.b);
        EXPECT_GT(p.a, previous);
        previous = p.a;
        const float t = std::fmod(p.a, 1.0f);
        // 0.25 of clip A, 0.5 of clip B and 0.25 of the defaults (0).
        EXPECT_NEAR(0.25f * (1.0f + 2.0f * t) + 0.5f * (10.0f - 4.0f * t), p.weight, 1e-4f);
        EXPECT_NEAR(0.25f * t + 0.5f * (2.0f - 2.0f * t), p.y, 1e-4f);
    }
    EXPECT_EQ(MissingEngineScriptEntries(), LoggedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
