// Playable graphs in the real player loop of the test build: the phases in
// loop order with one call per distinct output callback, worker graphs
// evaluated before the callbacks, the commands applied in queueing order and
// a script-driven playable's messages.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/PlayerLog.h"
#include "tools/DataBuilder/ScriptedData.h"

namespace
{
constexpr int kDirectorFrames = 6;

// One frame's phase callbacks, with the prepare counts of W's and M's roots
// so far: one a frame each, M's stop and play of frame 2 included.
std::vector<std::string> Callbacks(int frame)
{
    const std::string f = " frame " + std::to_string(frame);
    const std::string n = std::to_string(frame);
    return {"phase 2 callback outputs 1 prepared " + n + f, "phase 3 callback outputs 2 prepared " + n + " " + n + f,
        "phase 5 callback outputs 1 prepared " + n + f, "phase 6 callback outputs 1 prepared " + n + f};
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& lines)
{
    to.insert(to.end(), lines.begin(), lines.end());
}

TEST(DirectorProcess, TheLoopRunsThePhasesCallbacksCommandsAndScriptMessagesInOrder)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), ScriptedLevel()));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kDirectorFrames, {"-director-probe"});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus);

    std::vector<std::string> expected = {"W root state 1 frame 1", "W child state 1 frame 1",
        "M root state 1 frame 1", "S OnGraphStart", "S OnPlayStateChanged 1", "S PrepareFrame weight 1.00"};
    Append(expected, Callbacks(1));
    // Stop then play of one frame, in that order, before phase 2 evaluates.
    Append(expected, {"M root state 0 frame 2", "M root state 1 frame 2", "S PrepareFrame weight 1.00"});
    Append(expected, Callbacks(2));
    // Play, stop and destroy queued in one frame.
    Append(expected, {"C root state 1 frame 3", "C root state 0 frame 3", "C root destroyed frame 3",
        "S PrepareFrame weight 1.00"});
    Append(expected, Callbacks(3));
    Append(expected, {"W root state 0 frame 4", "W child state 0 frame 4", "W root destroyed frame 4",
        "W child destroyed frame 4", "M root state 0 frame 4", "M root destroyed frame 4",
        "S OnPlayStateChanged 0", "S OnGraphStop", "S OnDestroy"});
    EXPECT_EQ(expected, LinesStartingWith(run.output, "director "));
    EXPECT_EQ(MissingEngineScriptEntries(), LoggedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
