/*
 * Runs the achievement calls against a simulated GameKit and compares two records: the text of the
 * script callbacks, returned by CompleteAndDispatch, and the journal of framework calls. Answers
 * arrive only when a test runs a turn, so the tests also fix which turn a callback belongs to. The
 * cache lives on between calls, which makes the order of reports within a test part of what is
 * checked.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Classes/Services/GameCenter/AchievementWrapper.h"
#include "Classes/Services/GameCenter/GameCenterTestSupport.h"

namespace GameCenterTests
{
    class GameCenterAchievements : public GameCenterWithKit
    {
    protected:
        void SetUp() override
        {
            // The kit is set up before the wrapper's state is dropped, and TearDown goes the other
            // way round, so ForgetAchievements runs while the kit is there.
            GameCenterWithKit::SetUp();
            ForgetAchievements();
        }
        void TearDown() override
        {
            ForgetAchievements();
            GameCenterWithKit::TearDown();
        }

        static GKAchievementState Achieved(const char* id, double percent)
        {
            GKAchievementState state;
            state.identifier = id;
            state.percentComplete = percent;
            return state;
        }

        ScriptingObjectPtr NewCallback() { return ToScriptingObject(New<Callback>().GetObject()); }

        // Reports the progress and runs until its answer.
        std::string Report(const char* id, double progress)
        {
            ReportAchievementProgress(id, progress, NewCallback());
            std::string answer;
            // An answer can take several turns, since a report without a cache first waits for the
            // load. The limit of four makes a missing answer come back as an empty string instead
            // of looping for ever.
            for (int32_t i = 0; i < 4 && answer.empty(); ++i)
                answer = CompleteAndDispatch();
            return answer;
        }
    };

    TEST_F(GameCenterAchievements, OnlyARaiseOfAnUnfinishedAchievementIsSent)
    {
        GetGameKitWorld().achievements = { Achieved("lap", 50.0), Achieved("race", 100.0) };
        LoadAchievements(NewCallback());
        EXPECT_EQ("achievements callback lap 50 done 0 race 100 done 1", CompleteAndDispatch());
        // Drops the load's entry, so that the first case finds just its own calls in the journal.
        ClearGameKitJournal();
        const struct
        {
            const char* id;
            double progress;
            const char* answer;
            // What the journal must hold after the report; an empty list means the report never
            // reached the framework.
            std::vector<std::string> sent;
        } cases[] = {
            { "lap", 40.0, "progress callback 0", {} },
            { "lap", 50.0, "progress callback 0", {} },
            { "lap", 60.0, "progress callback 1", { "GKAchievement reportAchievements:withCompletionHandler: lap 60 banner 0" } },
            { "race", 120.0, "progress callback 0", {} },
            // A new one is sent and kept: a lower report then stays home.
            { "drift", 10.0, "progress callback 1", { "GKAchievement reportAchievements:withCompletionHandler: drift 10 banner 0" } },
            { "drift", 5.0, "progress callback 0", {} },
        };
        // The cases build on each other: drift at 5 is refused only because the case before it
        // cached 10, and lap is left at 60 for the checks after the loop.
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.answer, Report(c.id, c.progress)) << c.id << " " << c.progress;
            EXPECT_EQ(c.sent, TakeJournal()) << c.id << " " << c.progress;
        }

        // A reset keeps the cache; the banner switch reaches the next send.
        ResetAllAchievements();
        EXPECT_EQ("reset 1", CompleteAndDispatch());
        // The cache still has lap at 60, so 10 is refused and leaves no entry in the journal
        // checked below.
        EXPECT_EQ("progress callback 0", Report("lap", 10.0));
        ShowDefaultAchievementBanner(true);
        // This generation takes the branch that reports a single achievement, as the second
        // journal entry shows.
        SetGameKitGeneration(kGameKitOlder);
        EXPECT_EQ("progress callback 1", Report("lap", 70.0));
        EXPECT_EQ((std::vector<std::string>{ "GKAchievement resetAchievementsWithCompletionHandler:",
                      "GKAchievement reportAchievementWithCompletionHandler: lap 70 banner 1" }),
            TakeJournal());
    }

    TEST_F(GameCenterAchievements, AFirstReportLoadsTheCacheAndFailuresAnswerEmpty)
    {
        GetGameKitWorld().achievements = { Achieved("lap", 50.0) };
        // The first report finds no cache, loads lap at 50 and then refuses 30, so the journal
        // holds the load and no send.
        EXPECT_EQ("progress callback 0", Report("lap", 30.0));
        EXPECT_EQ((std::vector<std::string>{ "GKAchievement loadAchievementsWithCompletionHandler:" }), TakeJournal());

        // A failed load hands an empty array and keeps the cache.
        GetGameKitWorld().achievementsError = "offline";
        GetGameKitWorld().reportError = "offline";
        LoadAchievements(NewCallback());
        EXPECT_EQ("achievements callback", CompleteAndDispatch());
        // Judged against the cached 50. Had the failed load dropped the cache, this report would
        // have started another load.
        EXPECT_EQ("progress callback 0", Report("lap", 40.0));
        // A failed send still answers 0, and the cache keeps the raise.
        EXPECT_EQ("progress callback 0", Report("lap", 80.0));
        GetGameKitWorld().reportError = nullptr;
        // Sending works again, so this 0 comes from the progress rule: 80 is not above the cached
        // 80.
        EXPECT_EQ("progress callback 0", Report("lap", 80.0));
    }

    TEST_F(GameCenterAchievements, DescriptionImagesFollowTheRecordsAsTheyArrive)
    {
        std::vector<GKAchievementDescriptionState> descriptions(3);
        // Extra turns before each image arrives: the third comes first, then the first, and the
        // second last, so arrival order differs from index order.
        const int32_t laterRuns[] = { 1, 2, 0 };
        for (int32_t i = 0; i < 3; ++i)
        {
            descriptions[i].identifier = ("d" + std::to_string(i)).c_str();
            descriptions[i].title = ("T" + std::to_string(i)).c_str();
            descriptions[i].hidden = i == 1;
            descriptions[i].maximumPoints = 10 * i;
            descriptions[i].image.width = 8;
            descriptions[i].image.height = 4;
            descriptions[i].imageLaterRuns = laterRuns[i];
        }
        // The failing image is also the last to arrive, so the callback depends on a failure being
        // counted.
        descriptions[1].imageFails = true;
        GetGameKitWorld().descriptions = descriptions;
        LoadAchievementDescriptions(NewCallback());
        EXPECT_EQ("clear descriptions 3; description d0 T0 hidden 0 points 0 at 0; description d1 T1 hidden 1 points 10 at 1; "
                  "description d2 T2 hidden 0 points 20 at 2",
            CompleteAndDispatch());
        // A failed image is not handed over but still counts.
        EXPECT_EQ((std::vector<std::string>{ "description image 8x4 at 2", "description image 8x4 at 0", "descriptions done callback" }),
            std::vector<std::string>({ CompleteAndDispatch(), CompleteAndDispatch(), CompleteAndDispatch() }));

        GetGameKitWorld().descriptions.clear();
        LoadAchievementDescriptions(NewCallback());
        // With no images to wait for, the clear and the callback show up in the same turn.
        EXPECT_EQ("clear descriptions 0; descriptions done callback", CompleteAndDispatch());

        GetGameKitWorld().descriptionsError = "offline";
        LoadAchievementDescriptions(NewCallback());
        // A failed load queues both calls, and they come out one per turn. Braces evaluate their
        // elements from left to right, so the vector lists the turns in order.
        EXPECT_EQ((std::vector<std::string>{ "clear descriptions 0", "descriptions done callback" }),
            std::vector<std::string>({ CompleteAndDispatch(), CompleteAndDispatch() }));
    }

    TEST_F(GameCenterAchievements, TheViewShowsAchievementsAndGivesTheFocusBack)
    {
        ShowAchievementsView();
        EXPECT_NE(nullptr, Root().GetPresentedViewController());
        EXPECT_EQ((std::vector<std::string>{ "no focus" }), Focus());
        // This turn finishes the view, which runs the delegate and the dismissal that returns the
        // focus.
        CompleteAndDispatch();
        EXPECT_EQ((std::vector<std::string>{ "no focus", "focus" }), Focus());
        // State 1 is the value of kAchievementsViewState.
        EXPECT_EQ((std::vector<std::string>{ "GKGameCenterViewController shown state 1 leaderboard none time 0" }), TakeJournal());

        // Without the class nothing reaches the framework.
        RemoveGameKitClass(kGKAchievementClass);
        RemoveGameKitClass(kGKGameCenterViewControllerClass);
        ForgetGameCenterState();
        ResetAllAchievements();
        // The missing class is noticed before any handle is taken, so this callback gets no
        // answer.
        ReportAchievementProgress("lap", 10.0, NewCallback());
        ShowAchievementsView();
        EXPECT_TRUE(TakeJournal().empty());
        // Shows that no request is waiting either, which an empty journal alone would not prove.
        EXPECT_EQ(0u, GetPendingGameKitCompletionCount());
    }
}
