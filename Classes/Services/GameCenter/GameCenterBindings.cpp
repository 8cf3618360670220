/*
 * Connects the script layer's internal calls to the native Game Center functions.
 * RegisterGameCenterBindings pairs each full script method name with a small adapter, which
 * converts the arguments, forwards the call and converts what comes back. The adapters keep no
 * state of their own: those that ask about the local player fetch the shared state anew on each
 * call. Answers that take time go to the callback object passed along or to a result method, not
 * through the return value.
 */
#include "Classes/Services/GameCenter/GameCenterBindings.h"

#include "Classes/Services/GameCenter/AchievementWrapper.h"
#include "Classes/Services/GameCenter/GameCenterAuthentication.h"
#include "Classes/Services/GameCenter/LeaderboardWrapper.h"
#include "Classes/Services/GameCenter/PlayerWrapper.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
    ScriptObject* StringOf(const core::string& text) { return ToScriptObject(Scripting::NewStringWithLength(text.c_str(), text.size())); }

    // Returns before the outcome is known unless it can be answered at once, so a script that asks
    // Authenticated right afterwards may still get false.
    void Authenticate() { AuthenticateLocalPlayer(GetGameCenterState()); }
    bool Authenticated() { return IsLocalPlayerAuthenticated(GetGameCenterState()); }
    ScriptObject* UserName() { return StringOf(GetLocalPlayerAlias(GetGameCenterState())); }
    ScriptObject* UserID() { return StringOf(GetLocalPlayerID(GetGameCenterState())); }
    bool Underage() { return IsLocalPlayerUnderage(GetGameCenterState()); }
    // Signed in, repeated calls give the same image object; signed out, each call makes a new
    // placeholder, so polling this allocates every time.
    ScriptObject* UserImage() { return ToScriptObject(GetLocalPlayerImage(GetGameCenterState())); }

    // A script string's text; null for a null string.
    struct Utf8
    {
        // Null is remembered apart from the text, since an empty value alone could not tell a null
        // string from an empty one. The conversion runs only for a real string.
        explicit Utf8(ScriptObject* text) : isNull(text == nullptr), value(text != nullptr ? Scripting::StringToUTF8(ToScriptingObject(text)) : core::string()) {}
        // The pointer belongs to value and ends with this object. The adapters call this on a
        // temporary in an argument list, which lives until the forwarded call has returned, so a
        // callee that needs the text later has to copy it.
        const char* Get() const { return isNull ? nullptr : value.c_str(); }
        bool isNull;
        core::string value;
    };

    void Friends(ScriptObject* callback) { LoadFriends(ToScriptingObject(callback)); }
    void Descriptions(ScriptObject* callback) { LoadAchievementDescriptions(ToScriptingObject(callback)); }
    void Achievements(ScriptObject* callback) { LoadAchievements(ToScriptingObject(callback)); }
    void Progress(ScriptObject* id, double progress, ScriptObject* callback)
    {
        ReportAchievementProgress(Utf8(id).Get(), progress, ToScriptingObject(callback));
    }
    void Score(int64_t score, ScriptObject* id, ScriptObject* callback) { ReportScore(score, Utf8(id).Get(), ToScriptingObject(callback)); }
    void TopScore(ScriptObject* id, ScriptObject* callback) { LoadTopScore(Utf8(id).Get(), ToScriptingObject(callback)); }
    void AchievementsView() { ShowAchievementsView(); }
    // The view without a particular leaderboard: the same function as LeaderboardView uses, with a
    // null id and a fixed time scope in place of the script's values.
    void LeaderboardsView() { ShowLeaderboardView(nullptr, 2); }
    // Unlike a single id, the ids are passed on as a script object, so reading them is left to
    // LoadUsers.
    void Users(ScriptObject* ids, ScriptObject* callback) { LoadUsers(ToScriptingObject(ids), ToScriptingObject(callback)); }
    void Reset() { ResetAllAchievements(); }
    void Banner(bool show) { ShowDefaultAchievementBanner(show); }
    void LeaderboardView(ScriptObject* id, int32_t timeScope) { ShowLeaderboardView(Utf8(id).Get(), timeScope); }
    // Only the id is converted to text. The filter stays a script object, and from and count go on
    // as given, so any rule about the range is up to LoadLeaderboardScores.
    void BoardScores(ScriptObject* self, ScriptObject* id, int32_t from, int32_t count, ScriptObject* filter, int32_t playerScope, int32_t timeScope,
        ScriptObject* callback)
    {
        LoadLeaderboardScores(
            ToScriptingObject(self), Utf8(id).Get(), from, count, ToScriptingObject(filter), playerScope, timeScope, ToScriptingObject(callback));
    }
    // An instance method of the script class: the leaderboard object itself comes first and tells
    // one leaderboard from another.
    bool BoardLoading(ScriptObject* self) { return IsLeaderboardLoading(ToScriptingObject(self)); }
    void BoardDispose(ScriptObject* self) { DisposeLeaderboard(ToScriptingObject(self)); }
}

void RegisterGameCenterBindings()
{
    // Script class, two colons, method: the calls are bound by this text, so renaming a class or
    // method on the script side needs the same change here.
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticate", &Authenticate);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticated", &Authenticated);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserName", &UserName);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserID", &UserID);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Underage", &Underage);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserImage", &UserImage);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadFriends", &Friends);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievementDescriptions", &Descriptions);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievements", &Achievements);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportProgress", &Progress);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportScore", &Score);
    // Not the leaderboard's method of the same name: this one takes an id and a callback and ends
    // in LoadTopScore, while GcLeaderboard's goes to BoardScores with a range, a filter and
    // scopes.
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadScores", &TopScore);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowAchievementsUI", &AchievementsView);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowLeaderboardUI", &LeaderboardsView);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadUsers", &Users);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ResetAllAchievements", &Reset);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowDefaultAchievementBanner", &Banner);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowSpecificLeaderboardUI", &LeaderboardView);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores", &BoardScores);
    // Loading and Dispose have no Internal_ prefix, unlike the other names, and have to stay
    // spelled that way to match.
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading", &BoardLoading);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose", &BoardDispose);
}
