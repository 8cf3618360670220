/*
 * Runs score reports, loads and the leaderboard view against a simulated framework whose state the
 * fixture fills. Each test starts an operation, drives completions and queued results forward,
 * then compares two texts: what reached the scripts, and the journal of framework calls. The
 * table-driven tests switch the framework generation to cover both the newer calls and their older
 * replacements.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Classes/Services/GameCenter/LeaderboardWrapper.h"
#include "Classes/Services/GameCenter/GameCenterTestSupport.h"
#include "Platform/GameKit/GKLeaderboard.h"

namespace GameCenterTests
{
    // Supplies one leaderboard of thirty scores and one known player, so that an expected delivery
    // can be worked out from the rank alone.
    class GameCenterLeaderboards : public GameCenterWithKit
    {
    protected:
        void SetUp() override
        {
            // The base fixture goes first, because the world filled below belongs to its setup.
            GameCenterWithKit::SetUp();
            GKLeaderboardState board;
            board.identifier = "laps";
            board.title = "Laps";
            for (int32_t rank = 1; rank <= 30; ++rank)
            {
                GKScore score;
                score.leaderboardID = "laps";
                // Rank 1 needs more than 32 bits; the others follow from their rank, so rank 12
                // has 1000 - 12 = 988.
                score.value = rank == 1 ? 5000000000LL : 1000 - rank;
                score.playerID = ("G:" + std::to_string(rank)).c_str();
                score.rank = rank;
                board.scores.push_back(score);
            }
            board.hasLocalPlayerScore = true;
            // Index 11 is rank 12, player G:12 with 988. The same player is the only one a lookup
            // can find, which is why G:12 works as a filter and G:404 fails.
            board.localPlayerScore = board.scores[11];
            GetGameKitWorld().leaderboards = { board };
            GKPlayer player;
            player.playerID = "G:12";
            GetGameKitWorld().players = { player };
        }
        void TearDown() override
        {
            // The view is a global of the wrapper; one left over would make the next
            // ShowLeaderboardView return without showing anything.
            ForgetLeaderboardView();
            GameCenterWithKit::TearDown();
        }

        ScriptingObjectPtr NewCallback() { return ToScriptingObject(New<Callback>().GetObject()); }

        // Runs until the queue and the framework are empty; the frames'
        // deliveries joined.
        std::string Settle()
        {
            std::string joined;
            // Several rounds are needed, since a player lookup that completes starts a score load.
            // The limit of six makes a completion that never arrives fail the comparison instead
            // of hanging the test.
            for (int32_t i = 0; i < 6 && (GetPendingGameKitCompletionCount() != 0 || GetQueuedGameCenterResultCount() != 0); ++i)
            {
                const std::string frame = CompleteAndDispatch();
                // The separator goes only between two frames that both delivered something, so
                // silent frames leave no trace in the expected texts.
                joined += (joined.empty() || frame.empty() ? "" : "; ") + frame;
            }
            return joined;
        }
    };

    TEST_F(GameCenterLeaderboards, ScoresAbove32BitsAreSentAndLoadedBackUnchanged)
    {
        // Cut to 32 bits this would come back as 5000000000 - 4294967296 = 705032704, so both
        // directions have to carry 64 bits.
        ReportScore(5000000000LL, "laps", NewCallback());
        EXPECT_EQ("score sent callback 1", Settle());
        LoadTopScore("laps", NewCallback());
        EXPECT_EQ("scores 5000000000 laps G:1 rank 1", Settle());
        // The range 1 1 and time 2 in the journal are the fixed settings of the plain load; the
        // caller passes neither.
        EXPECT_EQ((std::vector<std::string>{ "GKScore reportScores:withCompletionHandler: laps 5000000000",
                      "GKLeaderboard init laps time 2 players 0 range 1 1 loadScoresWithCompletionHandler:" }),
            TakeJournal());

        // Covers both failures at once: a report the framework refuses, and a leaderboard it does
        // not know.
        GetGameKitWorld().reportError = "offline";
        ReportScore(7, "laps", NewCallback());
        LoadTopScore("nowhere", NewCallback());
        // The report was started first but comes second, because its result waits in the queue
        // while the scores are delivered directly. The failed load shows as a list without
        // entries.
        EXPECT_EQ("scores; score sent callback 0", Settle());
    }

    // Checks the order scores, local score, size, title, completion, and which framework calls
    // each kind of filter leads to.
    TEST_F(GameCenterLeaderboards, ALoadFillsItsOwnerThenCompletes)
    {
        const struct
        {
            // The filter is passed only when nullFilter is false, so an empty list there tests an
            // empty script array. That case expects the same journal as the null filter.
            std::vector<const char*> filter;
            bool nullFilter;
            GameKitGeneration generation;
            bool localScore;
            const char* title;
            std::vector<std::string> journal;
            // Null skips the comparison of the full text; the checks on the local score and on the
            // closing sequence still apply.
            const char* deliveries;
        } cases[] = {
            { {}, true, kGameKitNewer, true, "Laps", { "GKLeaderboard init laps time 1 players 0 range 11 10 loadScoresWithCompletionHandler:" },
                "board scores G:11 989 rank 11 G:12 988 rank 12 G:13 987 rank 13 G:14 986 rank 14 G:15 985 rank 15 G:16 984 rank 16 G:17 983 rank "
                "17 G:18 982 rank 18 G:19 981 rank 19 G:20 980 rank 20; board local score 988; board max range 30; board title \"Laps\"; "
                "leaderboard callback 1" },
            { {}, false, kGameKitNewer, false, nullptr, { "GKLeaderboard init laps time 1 players 0 range 11 10 loadScoresWithCompletionHandler:" },
                nullptr },
            { { "G:12" }, false, kGameKitNewer, false, nullptr,
                { "GKPlayer loadPlayersForIdentifiers: G:12",
                    "GKLeaderboard initWithPlayers: G:12 laps time 1 players 0 range 11 10 loadScoresWithCompletionHandler:" },
                "board scores G:12 988 rank 12; board max range 30; board title \"\"; leaderboard callback 1" },
            { { "G:12" }, false, kGameKitOlder, false, "Laps",
                { "GKLeaderboard initWithPlayerIDs: G:12 laps time 1 players 0 range 11 10 loadScoresWithCompletionHandler:" }, nullptr },
            // A lookup that fails falls back to the whole leaderboard.
            { { "G:404" }, false, kGameKitNewer, true, "Laps",
                { "GKPlayer loadPlayersForIdentifiers: G:404",
                    "GKLeaderboard init laps time 1 players 0 range 11 10 loadScoresWithCompletionHandler:" },
                nullptr },
        };
        for (const auto& c : cases)
        {
            SetGameKitGeneration(c.generation);
            // The world is changed in place, so each case must set both the local score and the
            // title, or it would inherit those of the case before.
            GetGameKitWorld().leaderboards[0].hasLocalPlayerScore = c.localScore;
            GetGameKitWorld().leaderboards[0].title = c.title;
            Ref<Board> board = New<Board>();
            Ref<Array<Ref<String>>> filter = Array<Ref<String>>::New(int64_t(c.filter.size()));
            for (size_t i = 0; i < c.filter.size(); ++i)
                filter->Set(int64_t(i), String::NewFromUTF8(c.filter[i]));
            // Rank 11 with a count of 10 gives G:11 to G:20. Player scope 0 and time scope 1 are
            // the values the journal shows as players 0 and time 1.
            LoadLeaderboardScores(ToScriptingObject(board.GetObject()), "laps", 11, 10, c.nullFilter ? nullptr : ToScriptingObject(filter.GetObject()),
                0, 1, NewCallback());
            const std::string deliveries = Settle();
            if (c.deliveries != nullptr)
            {
                EXPECT_EQ(c.deliveries, deliveries) << c.journal.back();
            }
            // Without a local score no call of its own, but the rest.
            EXPECT_EQ(c.localScore, deliveries.find("board local score") != std::string::npos) << deliveries;
            // The size stays 30 even when the filter leaves one score, and a null title arrives as
            // an empty one.
            EXPECT_NE(std::string::npos, deliveries.find(std::string("board max range 30; board title \"") + (c.title != nullptr ? c.title : "") +
                                             "\"; leaderboard callback 1"))
                << deliveries;
            EXPECT_EQ(c.journal, TakeJournal());
            // Frees the native record of this case; the next one starts with a new board.
            DisposeLeaderboard(ToScriptingObject(board.GetObject()));
        }
    }

    TEST_F(GameCenterLeaderboards, LoadingFollowsTheLoadAndDisposingFreesOnce)
    {
        Ref<Board> board = New<Board>();
        ScriptingObjectPtr owner = ToScriptingObject(board.GetObject());
        // Nothing has been loaded, so the owner's field holds no record.
        EXPECT_FALSE(IsLeaderboardLoading(owner));
        const int32_t before = GetNativeLeaderboardCount();
        // Makes the framework hold its answer back for one run, which gives the test a moment when
        // the load is still under way.
        GetGameKitWorld().answerLaterRuns = 1;
        LoadLeaderboardScores(owner, "laps", 1, 5, nullptr, 0, 2, NewCallback());
        EXPECT_EQ(before + 1, GetNativeLeaderboardCount());
        EXPECT_TRUE(IsLeaderboardLoading(owner));
        RunGameKitCompletions();
        // The first run only used up the delay; the answer arrives within Settle.
        EXPECT_TRUE(IsLeaderboardLoading(owner));
        Settle();
        EXPECT_FALSE(IsLeaderboardLoading(owner));
        DisposeLeaderboard(owner);
        // The second call finds the field zero. Freeing again would bring the count below its
        // starting value.
        DisposeLeaderboard(owner);
        EXPECT_EQ(before, GetNativeLeaderboardCount());
        // Disposal has cleared the record, so the query reports no load instead of reading freed
        // memory.
        EXPECT_FALSE(IsLeaderboardLoading(owner));
    }

    TEST_F(GameCenterLeaderboards, TheViewTakesTheGivenTimeScopeOnlyWithAnIdentifier)
    {
        const struct
        {
            const char* id;
            GameKitGeneration generation;
            const char* journal;
        } cases[] = {
            { nullptr, kGameKitNewer, "GKGameCenterViewController shown state 0 leaderboard none time 0" },
            { "laps", kGameKitNewer, "GKGameCenterViewController shown state 0 leaderboard laps time 1" },
            { "laps", kGameKitOlder, "GKGameCenterViewController shown state 0 leaderboard laps time 1" },
        };
        // A later case can show its view only if the earlier one was finished and cleared, so the
        // loop also checks that the view can be reopened.
        for (const auto& c : cases)
        {
            SetGameKitGeneration(c.generation);
            // Removes the focus entries of the preceding case, so the comparison below sees one
            // pair.
            Focus().clear();
            ShowLeaderboardView(c.id, 1);
            EXPECT_NE(nullptr, Root().GetPresentedViewController());
            // Lets the view finish, which dismisses it and brings the focus back.
            CompleteAndDispatch();
            // The scope passed is 1 in every case; time 0 in the first shows that it was ignored
            // without an identifier.
            EXPECT_EQ((std::vector<std::string>{ c.journal }), TakeJournal());
            EXPECT_EQ((std::vector<std::string>{ "no focus", "focus" }), Focus());
            Root().ForgetPresentations();
        }
    }
}
