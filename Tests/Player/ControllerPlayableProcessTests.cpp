// An animator controller in its playable, run by the real player loop of
// the test build: the director prepares the playable each frame, whose
// state machine leaves Idle for Run once the Jump trigger is set and
// consumes the trigger.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/PlayerLog.h"
#include "tools/DataBuilder/ScriptedData.h"

namespace
{
struct ControllerLine
{
    std::string state;
    std::string next;
    int transition;
    int jump;
    int layers;
    int frame;
};

TEST(ControllerPlayableProcess, TheStateMachineLeavesIdleForRunOnTheTriggerAndConsumesIt)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), ScriptedLevel()));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 10, {"-controller-playable-probe"});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus);

    std::vector<ControllerLine> lines;
    for (const std::string& line : LinesStartingWith(run.output, "controller state "))
    {
        char state[32] = {};
        char next[32] = {};
        ControllerLine l{};
        ASSERT_EQ(6, sscanf(line.c_str(), "%31s next %31s transition %d jump %d layers %d frame %d", state, next, &l.transition, &l.jump, &l.layers, &l.frame))
            << line;
        l.state = state;
        l.next = next;
        lines.push_back(l);
    }
    ASSERT_EQ(8u, lines.size()) << run.output;
    bool transitioned = false;
    for (const ControllerLine& l : lines)
    {
        SCOPED_TRACE(l.frame);
        EXPECT_EQ(1, l.layers);
        if (l.frame < 3)
        {
            EXPECT_EQ("Idle", l.state);
            EXPECT_EQ(0, l.transition);
        }
        transitioned = transitioned || l.transition == 1 || l.state == "Run";
        if (l.transition == 1)
        {
            EXPECT_EQ("Run", l.next);
        }
    }
    EXPECT_EQ(1, lines[2].jump) << "set in frame 3";
    EXPECT_TRUE(transitioned);
    EXPECT_EQ(0, lines.back().jump) << "the transition consumed it";
    EXPECT_EQ("Run", lines.back().state);
    EXPECT_EQ(MissingEngineScriptEntries(), LoggedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
