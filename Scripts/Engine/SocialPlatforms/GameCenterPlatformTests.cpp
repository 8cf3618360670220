/*
 * Puts plain functions in place of the native Game Center calls and drives GameCenterPlatform
 * against them. The functions read and write one shared Kit, which SetUp replaces before each
 * test, and the local user is then filled again from it. Requests are checked by the texts noted
 * in the Kit and by the captured log. Results are checked by calling the static result methods
 * directly, in the order a native answer would use: clear to a size, set by index, then trigger
 * the callback.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Scripts/Engine/SocialPlatforms/GameCenterPlatform.h"
#include "Scripts/Engine/SocialPlatforms/SocialPlatformTexts.h"
#include "Tests/Support/LogSink.h"

namespace
{
using namespace TarvoEngine::SocialPlatforms;
using namespace TarvoEngine::SocialPlatforms::GameCenter;

// The native side as these tests script it.
struct Kit
{
    // Both the authenticated answer and the user id depend on this flag. Changing it does not by
    // itself refill the local user; SignIn does that too.
    bool authenticated = false;
    // Requests in the order they arrived. Tests compare the whole list, so an extra or a missing
    // request fails as well.
    std::vector<std::string> calls;
    // The first object that started a leaderboard load, used for identity comparison alone.
    ScriptObject* firstLoad = nullptr;
};
// File-wide because the replacements are plain function pointers and cannot capture a fixture.
Kit s_Kit;

void Note(const std::string& call) { s_Kit.calls.push_back(call); }

// Answers from inside the request, so the caller's callback has already run when Authenticate
// returns. A real answer may come later.
void Authenticate() { GameCenterPlatform::AuthenticateCallbackWrapper(0, String::NewFromUTF8("GameCenter is not supported")); }
bool Authenticated() { return s_Kit.authenticated; }
ScriptObject* UserName() { return String::NewFromUTF8("Ada").GetObject(); }
ScriptObject* UserID() { return String::NewFromUTF8(s_Kit.authenticated ? "p1" : "").GetObject(); }
bool Underage() { return false; }
ScriptObject* UserImage() { return nullptr; }
void LoadAchievements(ScriptObject*) { Note("load achievements"); }
void ResetAll() { Note("reset"); }
void ShowSpecific(ScriptObject*, int32_t scope) { Note("show leaderboard " + std::to_string(scope)); }
// For an instance method the object itself comes first; the script arguments follow in the order
// of Internal_LoadScores.
void LoadLeaderboard(ScriptObject* self, ScriptObject*, int32_t from, int32_t count, ScriptObject* filter, int32_t, int32_t, ScriptObject*)
{
    // Later loads leave this alone, which is what lets Loading tell the oldest load from a newer
    // one.
    if (s_Kit.firstLoad == nullptr)
        s_Kit.firstLoad = self;
    Note("leaderboard " + std::to_string(from) + "+" + std::to_string(count) + (filter == nullptr ? " no filter" : " filter"));
}
// True for the first load and false for any other, so a platform that asked the newest load would
// get false.
bool Loading(ScriptObject* self) { return self == s_Kit.firstLoad; }

class GameCenterPlatformTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The names given here leave out the parameter list, which the ICall declarations include.
        const std::string prefix = "TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::";
        OverrideInternalCall((prefix + "Internal_Authenticate").c_str(), &Authenticate);
        OverrideInternalCall((prefix + "Internal_Authenticated").c_str(), &Authenticated);
        OverrideInternalCall((prefix + "Internal_UserName").c_str(), &UserName);
        OverrideInternalCall((prefix + "Internal_UserID").c_str(), &UserID);
        OverrideInternalCall((prefix + "Internal_Underage").c_str(), &Underage);
        OverrideInternalCall((prefix + "Internal_UserImage").c_str(), &UserImage);
        OverrideInternalCall((prefix + "Internal_LoadAchievements").c_str(), &LoadAchievements);
        OverrideInternalCall((prefix + "Internal_ResetAllAchievements").c_str(), &ResetAll);
        OverrideInternalCall((prefix + "Internal_ShowSpecificLeaderboardUI").c_str(), &ShowSpecific);
        // These two belong to GcLeaderboard, so the prefix above does not fit them.
        OverrideInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores", &LoadLeaderboard);
        OverrideInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading", &Loading);
        // Has to come before the local user is filled, since the replaced calls read the Kit. The
        // other way round, a test could start with the signed-in user of the one before it.
        s_Kit = Kit();
        // The local user as the kit reports it now.
        New<GameCenterPlatform>()->get_localUser();
        // The get_localUser call above makes the user if there is none yet; this call then
        // overwrites whatever an earlier test left in it.
        GameCenterPlatform::PopulateLocalUser();
    }

    void SignIn()
    {
        // The flag goes first because PopulateLocalUser reads it through the replaced calls;
        // reversed, it would copy the signed-out answers.
        s_Kit.authenticated = true;
        GameCenterPlatform::PopulateLocalUser();
    }
};

TEST_F(GameCenterPlatformTest, RequestsWhileSignedOutAreAnsweredAtOnceAndLoggedOnce)
{
    const Ref<GameCenterPlatform> platform = New<GameCenterPlatform>();
    // Capturing must begin before the request, or the refusal's line would be missed.
    LogCapture log;
    int32_t answers = 0;
    platform->LoadAchievements(AchievementsCallback::FromLambda([&](Ref<Array<Ref<Achievement>>> achievements) {
        answers += 1;
        // A refused load hands over an empty array, not null, so a callback may read the length
        // without a check.
        EXPECT_EQ(0, achievements->GetLength());
    }));
    EXPECT_EQ(1, answers);
    EXPECT_TRUE(log.ExpectMessage(GameCenterTexts::kNotAuthenticated, kLogTypeLog));
    EXPECT_EQ(1u, log.GetMessages().size());
    // The static requests reach the kit all the same.
    GameCenterPlatform::ShowLeaderboardUI(String::NewFromUTF8("laps"), 1);
    GameCenterPlatform::ResetAllAchievements(nullptr);
    // Also shows that the refused LoadAchievements stayed on the script side: had it gone through,
    // "load achievements" would stand first.
    EXPECT_EQ((std::vector<std::string>{ "show leaderboard 1", "reset" }), s_Kit.calls);

    // The one-argument form hears the bool only.
    std::vector<bool> results;
    platform->Authenticate(platform->get_localUser(), BoolCallback::FromLambda([&](bool result) { results.push_back(result); }));
    EXPECT_EQ(std::vector<bool>{ false }, results);
    EXPECT_FALSE(platform->get_localUser()->get_authenticated());
}

TEST_F(GameCenterPlatformTest, LeaderboardLoadsAreKeptAndTheOldestAnswersLoading)
{
    const Ref<GameCenterPlatform> platform = New<GameCenterPlatform>();
    SignIn();
    EXPECT_EQ("p1", std::string(platform->get_localUser()->get_id()->ToUTF8().c_str()));
    Ref<Leaderboard> board = platform->CreateLeaderboard();
    // The second number is a count, not an end: from 11 with 10 entries means 11 to 20, and the
    // Kit notes it as "11+10".
    board->set_range(Range(11, 10));
    platform->LoadScores(board, nullptr);
    // The same board again: both requests go out, neither replacing nor merging with the other.
    platform->LoadScores(board, nullptr);
    EXPECT_EQ((std::vector<std::string>{ "leaderboard 11+10 no filter", "leaderboard 11+10 no filter" }), s_Kit.calls);
    EXPECT_TRUE(platform->GetLoading(board));
    // A board that never started a load has no entry to ask, so the answer is false.
    EXPECT_FALSE(platform->GetLoading(platform->CreateLeaderboard()));
}

TEST_F(GameCenterPlatformTest, ResultMethodsFillTheLocalUserAndConvertRecords)
{
    const Ref<GameCenterPlatform> platform = New<GameCenterPlatform>();
    SignIn();
    // Friends reach the local user before the callback runs.
    GcUserProfileData data;
    data.userName = String::NewFromUTF8("Lin");
    data.userID = String::NewFromUTF8("p2");
    data.isFriend = 1;
    // Makes two slots, 0 and 1. Index 1 is filled below, index 5 lies outside, and slot 0 stays
    // unfilled.
    GameCenterPlatform::ClearFriends(2);
    GameCenterPlatform::SetFriends(data, 1);
    GameCenterPlatform::SetFriends(data, 5); // logged and dropped
    // No array has this length, so a callback that never ran cannot pass for an empty list.
    int32_t friendsSeen = -1;
    GameCenterPlatform::TriggerFriendsCallbackWrapper(BoolCallback::FromLambda([&, platform](bool result) {
        EXPECT_TRUE(result);
        friendsSeen = int32_t(platform->get_localUser()->m_Friends->GetLength());
    }),
        1);
    // The length comes from ClearFriends, not from the number of friends set, of which there is
    // one.
    EXPECT_EQ(2, friendsSeen);
    Ref<UserProfile> second = platform->get_localUser()->m_Friends->Get(1);
    EXPECT_TRUE(second->get_isFriend());
    // The record has no state field; 3 is the value SocialData.cpp calls kUnknownState.
    EXPECT_EQ(3, second->get_state());

    // A user load that ends without data (rejected identifiers: only the
    // completion comes) hands the users of the last load.
    GameCenterPlatform::ClearUsers(1);
    GameCenterPlatform::SetUser(data, 0);
    std::vector<const void*> handed;
    int64_t length = 0;
    const Ref<ProfilesCallback> users = ProfilesCallback::FromLambda([&](Ref<Array<Ref<UserProfile>>> profiles) {
        handed.push_back(profiles.GetObject());
        length = profiles->GetLength();
    });
    GameCenterPlatform::TriggerUsersCallbackWrapper(users);
    // Without a ClearUsers in between, so the second callback must get the very same array, not a
    // copy.
    GameCenterPlatform::TriggerUsersCallbackWrapper(users);
    // An assertion that stops the test, because the comparison below indexes both entries.
    ASSERT_EQ(2u, handed.size());
    EXPECT_EQ(1, length);
    EXPECT_EQ(handed[0], handed[1]);

    // A description outside the array raises; the native invocation logs it.
    GameCenterPlatform::ClearAchievementDescriptions(1);
    // One slot makes 0 the sole valid index. Unlike SetFriends, which drops a bad index, this
    // method raises.
    EXPECT_TRUE(Raises<IndexOutOfRangeException>([] { GameCenterPlatform::SetAchievementDescription(GcAchievementDescriptionData(), 1); }));

    // Scores: the 64-bit value whole, the date from 1970.
    Ref<Array<GcScoreData>> scores = Array<GcScoreData>::New(1);
    (*scores)[0].m_Value = (int64_t(1) << 32) + 5;
    (*scores)[0].m_Date = 86400;
    (*scores)[0].m_Rank = 4;
    int64_t value = 0;
    GameCenterPlatform::ScoreLoaderCallbackWrapper(ScoresCallback::FromLambda([&](Ref<Array<Ref<Score>>> converted) {
        value = converted->Get(0)->get_value();
        EXPECT_EQ(1970, converted->Get(0)->m_Date.get_Year());
        // 86400 seconds are 24 hours, so the date is 2 January 1970.
        EXPECT_EQ(2, converted->Get(0)->m_Date.get_Day());
        EXPECT_EQ(4, converted->Get(0)->m_Rank);
    }),
        scores);
    // 2 to the power of 32, plus 5. A value cut to 32 bits on the way would arrive as 5.
    EXPECT_EQ(4294967301, value);
}
}
