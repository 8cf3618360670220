// Game Center in a whole player run: a script behaviour walks the social
// platform through sign-in, friends, achievements, scores and leaderboards,
// without the game-service framework (the default) and with the test
// build's sample world ("-game-kit sample"); each answer is written with
// its frame, and each request that reached the framework with the frame
// the framework ran it.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/PlayerLog.h"
#include "tools/DataBuilder/ScriptedData.h"

namespace
{
// The behaviour's answers and focus changes, without its other messages.
std::vector<std::string> Answers(const std::string& output)
{
    std::vector<std::string> answers;
    for (const std::string& line : LinesStartingWith(output, "Social GameCenterNotes."))
    {
        const std::string message = line.substr(0, line.find(' '));
        if (message != "Awake" && message != "OnEnable" && message != "FixedUpdate" && message != "Update" && message != "LateUpdate" &&
            message != "OnApplicationQuit" && message != "OnDisable" && message != "OnDestroy")
            answers.push_back(line);
    }
    return answers;
}

ScriptedLevel MakeGameCenterLevel()
{
    ScriptedLevel level;
    level.objects = { { "Social", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) } };
    level.behaviours = { { "Social", "PlayerTests.GameCenterNotes", true } };
    return level;
}

TEST(GameCenterProcess, WithoutTheFrameworkSignInFailsAtOnceAndRequestsAnswerEmpty)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), MakeGameCenterLevel()));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 4, {});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus) << run.output;
    EXPECT_EQ((std::vector<std::string>{
                  // The answer comes before the call returns.
                  "Authenticated False GameCenter is not supported user / image 76x76 frame 1",
                  "Returned frame 1",
                  "Achievements 0 frame 1",
                  "OnApplicationFocus True frame 2",
              }),
        Answers(run.output));
    EXPECT_TRUE(LinesStartingWith(run.output, "game kit ").empty());
    EXPECT_EQ(MissingEngineScriptEntries(), LoggedErrors(run.output));
}

TEST(GameCenterProcess, TheSampleWorldAnswersEveryRequestInTurn)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), MakeGameCenterLevel()));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 60, { "-game-kit", "sample" });
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus) << run.output;
    // The sign-in view is up from frame 1 to 6; success waits for the
    // photo; the friends' photos arrive over three frames; 40 percent is
    // refused at the cached 50; the leaderboard view takes the focus from
    // frame 15 and closes itself.
    EXPECT_EQ((std::vector<std::string>{
                  "Returned frame 1",
                  "Achievements 0 frame 1",
                  "OnApplicationFocus False frame 1",
                  "OnApplicationFocus True frame 2",
                  "OnApplicationFocus True frame 6",
                  "Authenticated True null user Ada/G:1 image 4x4 frame 6",
                  "Friends True Lin/G:2 friend 4x4 Kai/G:3 friend 4x4 Bo/G:4 friend 4x4 frame 10",
                  "Achievements 1 lap 50 frame 11",
                  "Progress 40 False frame 11",
                  "Progress 60 True frame 12",
                  "ScoreSent True frame 13",
                  "TopScore 1 5000000000 rank 1 frame 14",
                  "Leaderboard True scores 10 first rank 11 local 12 max 30 title Laps frame 15",
                  "OnApplicationFocus False frame 15",
                  "OnApplicationFocus True frame 18",
              }),
        Answers(run.output));
    // Signed out, nothing reached the framework; 40 percent never left.
    EXPECT_EQ((std::vector<std::string>{
                  "GKLocalPlayer setAuthenticateHandler: frame 1",
                  "GKLocalPlayer loadFriendPlayersWithCompletionHandler: frame 7",
                  "GKAchievement loadAchievementsWithCompletionHandler: frame 11",
                  "GKAchievement reportAchievements:withCompletionHandler: lap 60 banner 0 frame 12",
                  "GKScore reportScores:withCompletionHandler: laps 5000000000 frame 13",
                  "GKLeaderboard init laps time 2 players 0 range 1 1 loadScoresWithCompletionHandler: frame 14",
                  "GKLeaderboard init laps time 2 players 0 range 11 10 loadScoresWithCompletionHandler: frame 15",
                  "GKGameCenterViewController shown state 0 leaderboard none time 0 frame 16",
              }),
        LinesStartingWith(run.output, "game kit "));
    EXPECT_EQ(MissingEngineScriptEntries(), LoggedErrors(run.output));
}
}
