/*
 * Runs a chain of social platform requests in which a callback writes the answer it got and then
 * issues the next request. Start opens the chain, and the platform and board fields carry the
 * state from one callback to the next. The chain ends early when authentication fails, or when the
 * user is not authenticated as the achievements arrive. In the other steps a false result is
 * written down and the chain goes on.
 */
#include "Tests/PlayerTestBuild/GameCenterNotes.h"

#include "Platform/ScriptRuntime/Exceptions/ShadowStack.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Scripts/Engine/Rendering/Texture.h"

namespace PlayerTests
{
namespace
{
    using namespace TarvoEngine::SocialPlatforms;
    using namespace TarvoEngine::SocialPlatforms::GameCenter;

    // A null string is written as "null", which keeps it apart from an empty one in the log.
    std::string Utf8(const Ref<String>& text) { return text == nullptr ? std::string("null") : std::string(ScriptStringToUTF8(text).c_str()); }

    Ref<String> Text(const char* text) { return String::NewFromUTF8(text); }
}

void GameCenterNotes::Start()
{
    TARVO_SCRIPT_FRAME();
    // Held in a field because the callbacks go on using it after Start has returned.
    platform = New<GameCenterPlatform>();
    platform->Authenticate(platform->get_localUser(), AuthenticateCallback::Bind<&GameCenterNotes::OnAuthenticated>(RefTo(this)));
    // Its place in the log before or after "Authenticated" shows whether the callback ran inside
    // the call or later.
    Write("Returned");
    // This request does not wait for the sign-in. If that succeeds later, OnFriends asks again, so
    // OnAchievements can run twice.
    if (!platform->get_localUser()->get_authenticated())
        platform->LoadAchievements(AchievementsCallback::Bind<&GameCenterNotes::OnAchievements>(RefTo(this)));
}

void GameCenterNotes::OnAuthenticated(bool success, Ref<String> error)
{
    TARVO_SCRIPT_FRAME();
    Ref<LocalUser> user = platform->get_localUser();
    const Ref<TarvoEngine::Texture2D> image = user->m_Image;
    // Success with a null error and a 64 by 64 image reads "True null user NAME/ID image 64x64";
    // without an image the last word is "none".
    Write("Authenticated", std::string(success ? "True " : "False ") + Utf8(error) + " user " + Utf8(user->get_userName()) + "/" +
        Utf8(user->get_id()) + " image " + (image == nullptr ? "none" : std::to_string(image->get_width()) + "x" + std::to_string(image->get_height())));
    if (success)
        platform->LoadFriends(user, BoolCallback::Bind<&GameCenterNotes::OnFriends>(RefTo(this)));
}

void GameCenterNotes::OnFriends(bool success)
{
    TARVO_SCRIPT_FRAME();
    std::string friends;
    const Ref<Array<Ref<UserProfile>>> list = platform->get_localUser()->m_Friends;
    // The null test is part of the loop condition, so a missing list adds no entries, just like an
    // empty one.
    for (int64_t i = 0; list != nullptr && i < list->GetLength(); ++i)
    {
        const Ref<UserProfile> profile = (*list)[i];
        const Ref<TarvoEngine::Texture2D> image = profile->m_Image;
        friends += " " + Utf8(profile->get_userName()) + "/" + Utf8(profile->get_id()) + (profile->get_isFriend() ? " friend " : " ") +
            (image == nullptr ? "none" : std::to_string(image->get_width()) + "x" + std::to_string(image->get_height()));
    }
    Write("Friends", std::string(success ? "True" : "False") + friends);
    // Requested whatever success was, so a failed friend list does not end the chain.
    platform->LoadAchievements(AchievementsCallback::Bind<&GameCenterNotes::OnAchievements>(RefTo(this)));
}

void GameCenterNotes::OnAchievements(Ref<Array<Ref<Achievement>>> achievements)
{
    TARVO_SCRIPT_FRAME();
    std::string list;
    // The percentage is cut to a whole number, so 99.9 is written as 99.
    for (int64_t i = 0; achievements != nullptr && i < achievements->GetLength(); ++i)
        list += " " + Utf8((*achievements)[i]->get_id()) + " " + std::to_string(int((*achievements)[i]->get_percentCompleted()));
    // A null array is written as -1 and an empty one as 0.
    Write("Achievements", std::to_string(achievements == nullptr ? -1 : achievements->GetLength()) + list);
    // The signed-out request made in Start arrives here as well, and this test ends the chain for
    // it.
    if (platform->get_localUser()->get_authenticated())
        platform->ReportProgress(Text("lap"), 40.0, BoolCallback::Bind<&GameCenterNotes::OnFirstProgress>(RefTo(this)));
}

void GameCenterNotes::OnFirstProgress(bool sent)
{
    TARVO_SCRIPT_FRAME();
    Write("Progress", std::string("40 ") + (sent ? "True" : "False"));
    // Sent from the first report's callback, so 60 goes out after 40 has been answered, whether
    // that answer was true or false.
    platform->ReportProgress(Text("lap"), 60.0, BoolCallback::Bind<&GameCenterNotes::OnSecondProgress>(RefTo(this)));
}

void GameCenterNotes::OnSecondProgress(bool sent)
{
    TARVO_SCRIPT_FRAME();
    Write("Progress", std::string("60 ") + (sent ? "True" : "False"));
    // The value does not fit in 32 bits: cut to that width it would come back as 705032704, which
    // the "TopScore" line would show.
    platform->ReportScore(5000000000LL, Text("laps"), BoolCallback::Bind<&GameCenterNotes::OnScoreSent>(RefTo(this)));
}

void GameCenterNotes::OnScoreSent(bool sent)
{
    TARVO_SCRIPT_FRAME();
    Write("ScoreSent", sent ? "True" : "False");
    platform->LoadScores(Text("laps"), ScoresCallback::Bind<&GameCenterNotes::OnTopScore>(RefTo(this)));
}

void GameCenterNotes::OnTopScore(Ref<Array<Ref<Score>>> scores)
{
    TARVO_SCRIPT_FRAME();
    std::string list;
    for (int64_t i = 0; scores != nullptr && i < scores->GetLength(); ++i)
        list += " " + std::to_string((*scores)[i]->get_value()) + " rank " + std::to_string((*scores)[i]->m_Rank);
    Write("TopScore", std::to_string(scores == nullptr ? -1 : scores->GetLength()) + list);
    // The callback receives a flag and no scores, so the board is kept in a field for
    // OnLeaderboard to read the result from.
    board = platform->CreateLeaderboard();
    board->set_id(Text("laps"));
    // The arguments are a first rank and a count: 11 and 10 cover ranks 11 to 20.
    board->set_range(Range(11, 10));
    platform->LoadScores(board, BoolCallback::Bind<&GameCenterNotes::OnLeaderboard>(RefTo(this)));
}

void GameCenterNotes::OnLeaderboard(bool loaded)
{
    TARVO_SCRIPT_FRAME();
    const Ref<Array<Ref<Score>>> scores = board->m_Scores;
    // With -1 for null and 0 for empty, the count > 0 test below covers both before the first
    // score is read.
    const int64_t count = scores == nullptr ? -1 : scores->GetLength();
    Write("Leaderboard", std::string(loaded ? "True" : "False") + " scores " + std::to_string(count) + " first rank " +
        (count > 0 ? std::to_string((*scores)[0]->m_Rank) : "none") + " local " +
        (board->m_LocalUserScore == nullptr ? "none" : std::to_string(board->m_LocalUserScore->m_Rank)) + " max " + std::to_string(board->m_MaxRange) +
        " title " + Utf8(board->m_Title));
    platform->ShowLeaderboardUI();
}

void RegisterGameCenterNotes(ScriptRegistration& r)
{
    r.Class<GameCenterNotes>(kNamespace, "GameCenterNotes")
        .TARVO_METHOD(GameCenterNotes, Start)
        .TARVO_METHOD(GameCenterNotes, OnApplicationFocus)
        .TARVO_METHOD(GameCenterNotes, OnAuthenticated)
        .TARVO_METHOD(GameCenterNotes, OnFriends)
        .TARVO_METHOD(GameCenterNotes, OnAchievements)
        .TARVO_METHOD(GameCenterNotes, OnFirstProgress)
        .TARVO_METHOD(GameCenterNotes, OnSecondProgress)
        .TARVO_METHOD(GameCenterNotes, OnScoreSent)
        .TARVO_METHOD(GameCenterNotes, OnTopScore)
        .TARVO_METHOD(GameCenterNotes, OnLeaderboard)
        .TARVO_FIELD(GameCenterNotes, platform, kFieldPrivate | kFieldNotSerialized)
        .TARVO_FIELD(GameCenterNotes, board, kFieldPrivate | kFieldNotSerialized);
}
}
