/*
 * Runs the same sequence of Game Center calls against the newer and the older framework generation
 * and checks two things for each. The deliveries, collected over several rounds of completions and
 * dispatch, must contain the expected script results. The framework's journal must match the
 * expected list exactly, order included, which shows the form each call took. Everything kept
 * between calls is reset at the start of each case, so the second does not see the first one's
 * results.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Classes/Services/GameCenter/AchievementWrapper.h"
#include "Classes/Services/GameCenter/GameCenterAuthentication.h"
#include "Classes/Services/GameCenter/GameCenterTestSupport.h"
#include "Classes/Services/GameCenter/LeaderboardWrapper.h"
#include "Classes/Services/GameCenter/PlayerWrapper.h"
#include "Platform/GameKit/GKLeaderboard.h"

namespace GameCenterTests
{
    // Fills the framework's world with one player, who is both a friend and found by identifier,
    // and one leaderboard holding that player's score.
    class GameKitAdapters : public GameCenterWithKit
    {
    protected:
        void SetUp() override
        {
            GameCenterWithKit::SetUp();
            // The achievements are kept outside the fixture, so they are dropped before the test
            // as well as after it.
            ForgetAchievements();
            GKPlayer player;
            player.alias = "Lin";
            player.playerID = "G:2";
            GetGameKitWorld().friends = { player };
            GetGameKitWorld().players = { player };
            GKLeaderboardState board;
            board.identifier = "laps";
            GKScore score;
            score.leaderboardID = "laps";
            // Too large for 32 bits, so the test fails if either half of the value is lost on the
            // way to the script side.
            score.value = 5000000000LL;
            score.playerID = "G:2";
            score.rank = 1;
            board.scores = { score };
            GetGameKitWorld().leaderboards = { board };
        }
        void TearDown() override
        {
            ForgetAchievements();
            ForgetLeaderboardView();
            GameCenterWithKit::TearDown();
        }
    };

    // Every call that exists in two generations picks the form the
    // framework answers: a wrong pick is journaled as unrecognized, does
    // nothing and leaves what it reads unread.
    TEST_F(GameKitAdapters, EveryTwoFormCallPicksTheGenerationsForm)
    {
        // The order differs as well as the names. The newer filtered load needs player objects, so
        // the lookup of G:2 comes before its leaderboard; the older one takes identifiers
        // directly, and its lookup comes later.
        const struct
        {
            GameKitGeneration generation;
            std::vector<std::string> journal;
        } cases[] = {
            { kGameKitNewer,
                { "GKLocalPlayer setAuthenticateHandler:", "GKLocalPlayer loadFriendPlayersWithCompletionHandler:",
                    "GKAchievement loadAchievementsWithCompletionHandler:", "GKScore reportScores:withCompletionHandler: laps 5000000000",
                    "GKLeaderboard init laps time 2 players 0 range 1 1 loadScoresWithCompletionHandler:", "GKPlayer loadPlayersForIdentifiers: G:2",
                    "GKGameCenterViewController shown state 0 leaderboard laps time 1",
                    "GKAchievement reportAchievements:withCompletionHandler: lap 10 banner 0",
                    "GKLeaderboard initWithPlayers: G:2 laps time 0 players 1 range 1 5 loadScoresWithCompletionHandler:" } },
            { kGameKitOlder,
                { "GKLocalPlayer authenticateWithCompletionHandler:", "GKLocalPlayer loadFriendsWithCompletionHandler:",
                    "GKAchievement loadAchievementsWithCompletionHandler:", "GKScore reportScoreWithCompletionHandler: laps 5000000000",
                    "GKLeaderboard init laps time 2 players 0 range 1 1 loadScoresWithCompletionHandler:",
                    "GKLeaderboard initWithPlayerIDs: G:2 laps time 0 players 1 range 1 5 loadScoresWithCompletionHandler:",
                    "GKGameCenterViewController shown state 0 leaderboard laps time 1", "GKPlayer loadPlayersForIdentifiers: G:2",
                    "GKAchievement reportAchievementWithCompletionHandler: lap 10 banner 0" } },
        };
        for (const auto& c : cases)
        {
            // Switches the generation before any call is made. The local player is reset too, so
            // that authentication starts over in the second case.
            SetGameKitGeneration(c.generation);
            ForgetAchievements();
            GetGameKitWorld().achievements.clear();
            GKLocalPlayer::LocalPlayer().Reset();
            AuthenticateLocalPlayer(GetGameCenterState());
            LoadFriends(ToScriptingObject(New<Callback>().GetObject()));
            // Reporting first loads the known achievements. That is why the journal has the load
            // in this place and the report of lap only at the end, after completions have run.
            ReportAchievementProgress("lap", 10.0, ToScriptingObject(New<Callback>().GetObject()));
            ReportScore(5000000000LL, "laps", ToScriptingObject(New<Callback>().GetObject()));
            LoadTopScore("laps", ToScriptingObject(New<Callback>().GetObject()));
            Ref<Board> board = New<Board>();
            Ref<Array<Ref<String>>> filter = Array<Ref<String>>::New(1);
            filter->Set(0, String::NewFromUTF8("G:2"));
            // The 1 and 5 after the leaderboard's name appear in the journal as "range 1 5".
            LoadLeaderboardScores(ToScriptingObject(board.GetObject()), "laps", 1, 5, ToScriptingObject(filter.GetObject()), 1, 0,
                ToScriptingObject(New<Callback>().GetObject()));
            ShowLeaderboardView("laps", 1);
            std::string deliveries;
            // Several rounds are needed because some requests start only when an earlier one
            // completes, such as the newer filtered load after its player lookup. The deliveries
            // are searched for their content, so the round in which each arrives does not matter.
            for (int32_t i = 0; i < 8; ++i)
                deliveries += CompleteAndDispatch() + "; ";
            // The score's leaderboard and player read back by the same pick.
            EXPECT_NE(std::string::npos, deliveries.find("scores 5000000000 laps G:2 rank 1")) << deliveries;
            EXPECT_NE(std::string::npos, deliveries.find("authenticate 1 null")) << deliveries;
            EXPECT_NE(std::string::npos, deliveries.find("friend Lin G:2 1 at 0")) << deliveries;
            EXPECT_NE(std::string::npos, deliveries.find("board scores G:2 5000000000 rank 1")) << deliveries;
            // Taking the journal also empties it, so the next case starts with no lines from this
            // one.
            EXPECT_EQ(c.journal, TakeJournal()) << c.generation;
            DisposeLeaderboard(ToScriptingObject(board.GetObject()));
            // Root is shared by both cases and would otherwise still hold the view presented in
            // this one.
            Root().ForgetPresentations();
        }
    }
}
