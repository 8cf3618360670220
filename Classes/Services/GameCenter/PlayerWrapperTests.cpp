/*
 * Loads friend and user lists from a simulated GameKit and compares what the script callbacks
 * receive, as lines of text. A test fills the shared world with friends, players or an error,
 * picks a GameKit generation and calls LoadFriends or LoadUsers. It then runs completions and
 * frames in steps until both queues are empty. One line stands for one step, so the expected lists
 * fix the timing of records, photos and completions as well as their content.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Classes/Services/GameCenter/PlayerWrapper.h"
#include "Classes/Services/GameCenter/GameCenterTestSupport.h"

namespace GameCenterTests
{
    class GameCenterPlayers : public GameCenterWithKit
    {
    protected:
        // photoLaterRuns is how many extra steps the photo waits: with 0 it arrives in the step
        // after the records, with 2 it arrives two steps later than that.
        static GKPlayer Player(const char* alias, const char* id, int32_t photoLaterRuns = 0)
        {
            GKPlayer player;
            player.alias = alias;
            player.playerID = id;
            // Width and height differ so that swapping them would show in the "40x30" of the image
            // lines.
            player.photo.width = 40;
            player.photo.height = 30;
            player.photoLaterRuns = photoLaterRuns;
            return player;
        }

        ScriptingObjectPtr NewCallback() { return ToScriptingObject(New<Callback>().GetObject()); }

        ScriptingObjectPtr Identifiers(const std::vector<const char*>& ids)
        {
            Ref<Array<Ref<String>>> array = Array<Ref<String>>::New(int64_t(ids.size()));
            for (size_t i = 0; i < ids.size(); ++i)
                array->Set(int64_t(i), String::NewFromUTF8(ids[i]));
            return ToScriptingObject(array.GetObject());
        }

        // Completion runs and frames until nothing is left, one line each.
        std::vector<std::string> Steps()
        {
            std::vector<std::string> lines;
            // The limit of 10 steps stops a load that never drains, so it fails the comparison
            // instead of hanging. A step that delivers nothing still adds an empty line.
            for (int32_t i = 0; i < 10 && (GetPendingGameKitCompletionCount() != 0 || GetQueuedGameCenterResultCount() != 0); ++i)
                lines.push_back(CompleteAndDispatch());
            return lines;
        }

        // Every step's deliveries on one line.
        std::string Joined()
        {
            std::string joined;
            // Empty steps add neither text nor a separator, so the result keeps the order of
            // deliveries but not their timing.
            for (const std::string& step : Steps())
                joined += (joined.empty() || step.empty() ? "" : "; ") + step;
            return joined;
        }
    };

    TEST_F(GameCenterPlayers, FriendsComeAsRecordsThenPhotosAsTheyArriveThenTheCompletion)
    {
        // The delays 2, 0 and 1 differ from the list order: photos arrive for Lin, Kai and then
        // Ada, while each image line still carries the player's list index 1, 2 or 0.
        GetGameKitWorld().friends = { Player("Ada", "G:1", 2), Player("Lin", "G:2", 0), Player("Kai", "G:3", 1) };
        // The older generation looks its friends up again by identifier, so the same players must
        // be found there too.
        GetGameKitWorld().players = GetGameKitWorld().friends;
        for (GameKitGeneration generation : { kGameKitNewer, kGameKitOlder })
        {
            SetGameKitGeneration(generation);
            LoadFriends(NewCallback());
            // The older generation needs one more completion before its records. Its empty first
            // line is dropped below, so both generations can be held to the same four steps.
            std::vector<std::string> steps = Steps();
            // The older generation first names the friends.
            if (generation == kGameKitOlder && !steps.empty() && steps[0].empty())
                steps.erase(steps.begin());
            // A record reads alias, identifier, friend flag and index. The completion shares the
            // step of the last photo, not of the last record.
            EXPECT_EQ((std::vector<std::string>{
                          "clear friends 3; friend Ada G:1 1 at 0; friend Lin G:2 1 at 1; friend Kai G:3 1 at 2",
                          "friend image 40x30 at 1",
                          "friend image 40x30 at 2",
                          "friend image 40x30 at 0; friends done callback 1",
                      }),
                steps)
                << generation;
        }
        // The older generation names the friends, then loads them.
        EXPECT_EQ((std::vector<std::string>{ "GKLocalPlayer loadFriendPlayersWithCompletionHandler:", "GKLocalPlayer loadFriendsWithCompletionHandler:",
                      "GKPlayer loadPlayersForIdentifiers: G:1 G:2 G:3" }),
            TakeJournal());
    }

    TEST_F(GameCenterPlayers, EmptyOrFailedListsCompleteWithoutRecords)
    {
        const struct
        {
            GameKitGeneration generation;
            const char* friendsError;
            std::vector<std::string> steps;
        } cases[] = {
            { kGameKitNewer, nullptr, { "clear friends 0; friends done callback 1" } },
            { kGameKitNewer, "offline", { "clear friends 0; friends done callback 1" } },
            // The older generation has no identifiers: only the completion.
            { kGameKitOlder, "offline", { "friends done callback 1" } },
        };
        for (const auto& c : cases)
        {
            SetGameKitGeneration(c.generation);
            // The error is set anew for every case, since the world is shared and would otherwise
            // carry it into the next one.
            GetGameKitWorld().friendsError = c.friendsError;
            LoadFriends(NewCallback());
            EXPECT_EQ(c.steps, Steps()) << c.generation << " " << (c.friendsError != nullptr);
        }

        // Users: no identifiers complete at once, reaching nothing; unknown
        // ones only complete.
        ClearGameKitJournal();
        // An empty array and a null one behave alike: the completion is queued without a GameKit
        // call, so no completion is pending and the journal stays empty.
        LoadUsers(Identifiers({}), NewCallback());
        LoadUsers(nullptr, NewCallback());
        EXPECT_EQ(0u, GetPendingGameKitCompletionCount());
        // Two requests need two frames, as one queued completion is delivered per frame.
        EXPECT_EQ((std::vector<std::string>{ "users done callback", "users done callback" }), Frames(2));
        EXPECT_TRUE(TakeJournal().empty());
        LoadUsers(Identifiers({ "G:404" }), NewCallback());
        EXPECT_EQ((std::vector<std::string>{ "users done callback" }), Steps());
    }

    TEST_F(GameCenterPlayers, UsersAreFriendsByExactIdentifierOrByWhatTheOlderGenerationTells)
    {
        // The identifier ends in a space, so a comparison that trims or matches prefixes would
        // take this player for the friend "G:2".
        GKPlayer near = Player("Near", "G:2 ");
        near.isFriend = true;
        GetGameKitWorld().players = { Player("Ada", "G:1"), Player("Lin", "G:2"), near };
        GetGameKitWorld().friends = { Player("Lin", "G:2") };
        // Near has isFriend set but is not in the friends list under the exact identifier, so the
        // newer generation reports 0.
        LoadUsers(Identifiers({ "G:1", "G:2", "G:2 " }), NewCallback());
        EXPECT_EQ("clear users 3; user Ada G:1 0 at 0; user Lin G:2 1 at 1; user Near G:2  0 at 2; user image 40x30 at 0; user image 40x30 at 1; "
                  "user image 40x30 at 2; users done callback",
            Joined());

        // For the same player the older generation reports 1, because here the player's own
        // isFriend decides.
        SetGameKitGeneration(kGameKitOlder);
        LoadUsers(Identifiers({ "G:2 " }), NewCallback());
        EXPECT_EQ("clear users 1; user Near G:2  1 at 0; user image 40x30 at 0; users done callback", Joined());
    }

    TEST_F(GameCenterPlayers, OverlappingRequestsEachCompleteOnceAfterTheirOwnPhotos)
    {
        // Two lists of two: a shared count would reach two at the second
        // photo of either and fire the users' completion before Kai's photo.
        GetGameKitWorld().friends = { Player("Ada", "G:1", 0), Player("Bo", "G:4", 3) };
        // The friends' records come in step 1 and the users' in step 2. Bo's delay of 3 and Kai's
        // of 2 therefore both end in step 5, which makes the two lists finish together and their
        // completions queue up.
        GetGameKitWorld().players = { Player("Lin", "G:2", 1), Player("Kai", "G:3", 2) };
        LoadFriends(NewCallback());
        LoadUsers(Identifiers({ "G:2", "G:3" }), NewCallback());
        EXPECT_EQ((std::vector<std::string>{
                      "clear friends 2; friend Ada G:1 1 at 0; friend Bo G:4 1 at 1",
                      "friend image 40x30 at 0; clear users 2; user Lin G:2 0 at 0; user Kai G:3 0 at 1",
                      "",
                      "user image 40x30 at 0",
                      // One queued completion per frame.
                      "friend image 40x30 at 1; user image 40x30 at 1; friends done callback 1",
                      "users done callback",
                  }),
            Steps());
    }
}
