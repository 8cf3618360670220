/*
 * Sends every Internal_ request of GameCenterPlatform to the native side, with no check of its own
 * for authentication, null or range. Each method keeps a function-local static ICall, named by the
 * class path and the script signature, and passes its arguments through unchanged and in order.
 * Requests such as loads and reports carry their callback along as a plain object, while queries
 * such as the user's name hand their answer straight back. Callers that need the signed-in check
 * have to make it before they get here.
 */
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Scripts/Engine/SocialPlatforms/GameCenterPlatform.h"

// The internal calls of GameCenterPlatform, bound by the native Game Center
// services.
namespace TarvoEngine::SocialPlatforms::GameCenter
{
// Adjacent string literals are joined at compile time, so the argument has to be a literal and not
// a variable: "Internal_UserID()" becomes
// "TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserID()".
#define TARVO_GAME_CENTER_CALL(signature) "TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::" signature

    void GameCenterPlatform::Internal_Authenticate()
    {
        // The static is constructed when control first passes here and reused afterwards. No
        // callback goes along: AuthenticateCallbackWrapper receives just a result and an error
        // text, so the caller's delegate has to be held on the script side.
        static ICall<void()> s_Call{ TARVO_GAME_CENTER_CALL("Internal_Authenticate()") };
        s_Call();
    }

    bool GameCenterPlatform::Internal_Authenticated()
    {
        static ICall<bool()> s_Call{ TARVO_GAME_CENTER_CALL("Internal_Authenticated()") };
        return s_Call();
    }

    Ref<String> GameCenterPlatform::Internal_UserName()
    {
        static ICall<Ref<String>()> s_Call{ TARVO_GAME_CENTER_CALL("Internal_UserName()") };
        return s_Call();
    }

    Ref<String> GameCenterPlatform::Internal_UserID()
    {
        static ICall<Ref<String>()> s_Call{ TARVO_GAME_CENTER_CALL("Internal_UserID()") };
        return s_Call();
    }

    bool GameCenterPlatform::Internal_Underage()
    {
        static ICall<bool()> s_Call{ TARVO_GAME_CENTER_CALL("Internal_Underage()") };
        return s_Call();
    }

    Ref<Texture2D> GameCenterPlatform::Internal_UserImage()
    {
        static ICall<Ref<Texture2D>()> s_Call{ TARVO_GAME_CENTER_CALL("Internal_UserImage()") };
        return s_Call();
    }

    void GameCenterPlatform::Internal_LoadFriends(const Ref<ScriptObject>& callback)
    {
        // The callback crosses as System.Object, so its delegate type is not checked at this call.
        // The caller must pass the type that the matching result method declares, here a
        // BoolCallback for TriggerFriendsCallbackWrapper.
        static ICall<void(Ref<ScriptObject>)> s_Call{ TARVO_GAME_CENTER_CALL("Internal_LoadFriends(System.Object)") };
        s_Call(callback);
    }

    void GameCenterPlatform::Internal_LoadAchievementDescriptions(const Ref<ScriptObject>& callback)
    {
        static ICall<void(Ref<ScriptObject>)> s_Call{ TARVO_GAME_CENTER_CALL("Internal_LoadAchievementDescriptions(System.Object)") };
        s_Call(callback);
    }

    void GameCenterPlatform::Internal_LoadAchievements(const Ref<ScriptObject>& callback)
    {
        static ICall<void(Ref<ScriptObject>)> s_Call{ TARVO_GAME_CENTER_CALL("Internal_LoadAchievements(System.Object)") };
        s_Call(callback);
    }

    void GameCenterPlatform::Internal_ReportProgress(const Ref<String>& id, double progress, const Ref<ScriptObject>& callback)
    {
        // The signature text and the template arguments state the same list twice: System.String,
        // System.Double, System.Object against Ref<String>, double, Ref<ScriptObject>. The C++
        // compiler does not compare the two, so a changed parameter must be changed in both.
        static ICall<void(Ref<String>, double, Ref<ScriptObject>)> s_Call{ TARVO_GAME_CENTER_CALL("Internal_ReportProgress(System.String,System.Double,System.Object)") };
        s_Call(id, progress, callback);
    }

    void GameCenterPlatform::Internal_ReportScore(int64_t score, const Ref<String>& leaderboardID, const Ref<ScriptObject>& callback)
    {
        static ICall<void(int64_t, Ref<String>, Ref<ScriptObject>)> s_Call{ TARVO_GAME_CENTER_CALL("Internal_ReportScore(System.Int64,System.String,System.Object)") };
        s_Call(score, leaderboardID, callback);
    }

    void GameCenterPlatform::Internal_LoadScores(const Ref<String>& leaderboardID, const Ref<ScriptObject>& callback)
    {
        // Loads by identifier alone. The load of a Leaderboard object, with range, filter and
        // scopes, goes through the method of the same name on GcLeaderboard.
        static ICall<void(Ref<String>, Ref<ScriptObject>)> s_Call{ TARVO_GAME_CENTER_CALL("Internal_LoadScores(System.String,System.Object)") };
        s_Call(leaderboardID, callback);
    }

    void GameCenterPlatform::Internal_ShowAchievementsUI()
    {
        static ICall<void()> s_Call{ TARVO_GAME_CENTER_CALL("Internal_ShowAchievementsUI()") };
        s_Call();
    }

    void GameCenterPlatform::Internal_ShowLeaderboardUI()
    {
        static ICall<void()> s_Call{ TARVO_GAME_CENTER_CALL("Internal_ShowLeaderboardUI()") };
        s_Call();
    }

    void GameCenterPlatform::Internal_LoadUsers(const Ref<Array<Ref<String>>>& userIDs, const Ref<ScriptObject>& callback)
    {
        // An array parameter is spelled with the script element type and brackets,
        // System.String[], not with the C++ Array type.
        static ICall<void(Ref<Array<Ref<String>>>, Ref<ScriptObject>)> s_Call{ TARVO_GAME_CENTER_CALL("Internal_LoadUsers(System.String[],System.Object)") };
        s_Call(userIDs, callback);
    }

    void GameCenterPlatform::Internal_ResetAllAchievements()
    {
        // The delegate given to ResetAllAchievements cannot travel with this request, and
        // TriggerResetAchievementCallback gets nothing but a bool.
        static ICall<void()> s_Call{ TARVO_GAME_CENTER_CALL("Internal_ResetAllAchievements()") };
        s_Call();
    }

    void GameCenterPlatform::Internal_ShowDefaultAchievementBanner(bool value)
    {
        static ICall<void(bool)> s_Call{ TARVO_GAME_CENTER_CALL("Internal_ShowDefaultAchievementBanner(System.Boolean)") };
        s_Call(value);
    }

    void GameCenterPlatform::Internal_ShowSpecificLeaderboardUI(const Ref<String>& leaderboardID, int32_t timeScope)
    {
        static ICall<void(Ref<String>, int32_t)> s_Call{ TARVO_GAME_CENTER_CALL("Internal_ShowSpecificLeaderboardUI(System.String,System.Int32)") };
        s_Call(leaderboardID, timeScope);
    }

#undef TARVO_GAME_CENTER_CALL
}
