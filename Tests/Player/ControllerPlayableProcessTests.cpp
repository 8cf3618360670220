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
#include "Tests/PlayerTestBuild/BehaviourProbe.h"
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

// A script's state machine behaviour on an Animator's controller, with the
// long form of OnStateEnter: it receives the controller's playable and
// reads and drives it (GetCurrentAnimatorStateInfo, GetFloat, GetParameter,
// SetTrigger, CrossFade), and the state's clip sends its event to a method
// taking the whole event. The game's RandomAnimatorFloat draws its
// parameter through the real Animator natives.
TEST(ControllerPlayableProcess, AStateBehaviourReceivesTheControllersPlayableAndDrivesIt)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), ScriptedLevel()));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 45, { "-behaviour-probe" });
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus);
    EXPECT_EQ(0u, LinesStartingWith(run.output, "behaviour probe could not").size()) << run.output;

    // Idle sets Go, Run cross-fades back once, Idle sets Go again, and Run
    // stays: each state is entered once per visit.
    std::vector<std::string> entered = LinesStartingWith(run.output, "behaviour enter ");
    ASSERT_EQ(4u, entered.size()) << run.output;
    // The game's RandomAnimatorFloat, listed on Idle before the probe, has
    // drawn "RandomSpeed" within its range on each entry into Idle; Run
    // keeps the last value.
    std::vector<float> random;
    for (std::string& line : entered)
    {
        const size_t at = line.rfind(" random ");
        ASSERT_NE(std::string::npos, at) << line;
        random.push_back(std::stof(line.substr(at + 8)));
        line.erase(at);
    }
    for (size_t i : { 0u, 2u })
    {
        EXPECT_GE(random[i], kBehaviourProbeRandomMin) << i;
        EXPECT_LE(random[i], kBehaviourProbeRandomMax) << i;
        EXPECT_EQ(random[i], random[i + 1]) << "Run draws nothing";
    }
    // "Speed" reads what the clips' curve drives it to, not its default 1.5.
    const std::string idle = "Idle layer 0 playable 1 current 1 speed 2.5 parameter Speed";
    EXPECT_EQ(idle, entered[0]);
    EXPECT_EQ(0u, entered[1].rfind("Run layer 0 playable 1 ", 0)) << entered[1];
    EXPECT_NE(std::string::npos, entered[1].find(" speed 2.5 parameter Speed")) << entered[1];
    EXPECT_EQ(idle, entered[2]);
    EXPECT_EQ(entered[1], entered[3]);
    // The clip's event (at 0.05 s) comes from the animator, at most once
    // per loop of its half-second clip in the probe's 40 frames (at 30 a
    // second) and once more in each of the four visits' first and last
    // frames. Idle, left by a transition of no duration in its second
    // frame, is at no weight then, yet its last step crosses the event,
    // which still fires: the state left passes its clip's events.
    const std::vector<std::string> events = LinesStartingWith(run.output, "behaviour event ");
    EXPECT_GE(events.size(), 2u);
    EXPECT_LE(events.size(), 11u);
    const std::string sender = "OnProbeEvent sentByAnimation 0 sentByAnimator 1 state ";
    for (const std::string& line : events)
        EXPECT_EQ(0u, line.rfind(sender, 0)) << line;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(sender + "Idle weight 0", events[0]);
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
