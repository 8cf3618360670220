#pragma once
// "TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform": the script
// face of Game Center. Its operations refuse, with one log line, most
// requests while the local user is not authenticated; the rest reach the
// native side through internal calls, whose answers come back as calls of
// the static result methods below, by name (the native side's callback
// delivery). The last friend, user and description arrays are kept and
// handed as they are to later callbacks. GcLeaderboard bridges a
// Leaderboard to its native load.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Scripts/Engine/SocialPlatforms/GameCenterRecords.h"
#include "Scripts/Engine/SocialPlatforms/SocialData.h"

class ScriptRegistration;

namespace TarvoEngine::SocialPlatforms::GameCenter
{
    using BoolCallback = Action<bool>;
    using AuthenticateCallback = Action<bool, Ref<String>>;
    using ProfilesCallback = Action<Ref<Array<Ref<UserProfile>>>>;
    using DescriptionsCallback = Action<Ref<Array<Ref<AchievementDescription>>>>;
    using AchievementsCallback = Action<Ref<Array<Ref<Achievement>>>>;
    using ScoresCallback = Action<Ref<Array<Ref<Score>>>>;

    // One leaderboard load: the Leaderboard it fills and the native record.
    class GcLeaderboard : public ScriptObject
    {
        TARVO_CLASS_NAMED(GcLeaderboard, ScriptObject, "GcLeaderboard", kGameCenterNamespace, kEngineImage)
    public:
        void Ctor(const Ref<Leaderboard>& board) { m_GenericLeaderboard = board; }
        // Dispose, then the base finalizer, also when Dispose throws.
        void Finalize() override;

        bool Contains(const Ref<Leaderboard>& board) { return m_GenericLeaderboard.GetObject() == board.GetObject(); }
        // What the native load hands back; nothing without a leaderboard.
        void SetScores(const Ref<Array<GcScoreData>>& scores);
        void SetLocalScore(GcScoreData score);
        void SetMaxRange(uint32_t maxRange);
        void SetTitle(const Ref<String>& title);

        void Internal_LoadScores(const Ref<String>& leaderboardID, int32_t from, int32_t count, const Ref<Array<Ref<String>>>& playerFilter,
            int32_t playerScope, int32_t timeScope, const Ref<ScriptObject>& callback);
        bool Loading();
        void Dispose();

        intptr_t m_NativeRecord = 0;
        Ref<Leaderboard> m_GenericLeaderboard;
    };

    class GameCenterPlatform : public ScriptObject
    {
        TARVO_CLASS_NAMED(GameCenterPlatform, ScriptObject, "GameCenterPlatform", kGameCenterNamespace, kEngineImage)
    public:
        static void StaticCtor();

        // Made on first access; refreshed while it carries the default id
        // and the player is authenticated.
        Ref<LocalUser> get_localUser();
        // The bool only.
        void Authenticate(const Ref<LocalUser>& user, const Ref<BoolCallback>& callback);
        void Authenticate(const Ref<LocalUser>& user, const Ref<AuthenticateCallback>& callback);
        void LoadFriends(const Ref<LocalUser>& user, const Ref<BoolCallback>& callback);
        void LoadUsers(const Ref<Array<Ref<String>>>& userIDs, const Ref<ProfilesCallback>& callback);
        void LoadAchievementDescriptions(const Ref<DescriptionsCallback>& callback);
        void LoadAchievements(const Ref<AchievementsCallback>& callback);
        void ReportProgress(const Ref<String>& id, double progress, const Ref<BoolCallback>& callback);
        void ReportScore(int64_t score, const Ref<String>& leaderboardID, const Ref<BoolCallback>& callback);
        void LoadScores(const Ref<String>& leaderboardID, const Ref<ScoresCallback>& callback);
        void LoadScores(const Ref<Leaderboard>& board, const Ref<BoolCallback>& callback);
        // The oldest load of the leaderboard; false without one.
        bool GetLoading(const Ref<Leaderboard>& board);
        void ShowAchievementsUI();
        void ShowLeaderboardUI();
        Ref<Leaderboard> CreateLeaderboard() { return New<Leaderboard>(); }
        Ref<Achievement> CreateAchievement() { return New<Achievement>(); }

        // Without the authentication check.
        static void ResetAllAchievements(const Ref<BoolCallback>& callback);
        static void ShowDefaultAchievementCompletionBanner(bool value);
        static void ShowLeaderboardUI(const Ref<String>& leaderboardID, int32_t timeScope);

        // The result methods the native side calls by name.
        static void AuthenticateCallbackWrapper(int32_t result, const Ref<String>& error);
        static void PopulateLocalUser();
        static void ClearFriends(int32_t size);
        static void ClearUsers(int32_t size);
        static void ClearAchievementDescriptions(int32_t size);
        static void SetFriends(GcUserProfileData data, int32_t index);
        static void SetUser(GcUserProfileData data, int32_t index);
        static void SetFriendImage(const Ref<Texture2D>& texture, int32_t index);
        static void SetUserImage(const Ref<Texture2D>& texture, int32_t index);
        // An index outside the descriptions raises IndexOutOfRangeException.
        static void SetAchievementDescription(GcAchievementDescriptionData data, int32_t index);
        static void SetAchievementDescriptionImage(const Ref<Texture2D>& texture, int32_t index);
        static void TriggerFriendsCallbackWrapper(const Ref<BoolCallback>& callback, int32_t result);
        static void TriggerUsersCallbackWrapper(const Ref<ProfilesCallback>& callback);
        static void TriggerAchievementDescriptionCallback(const Ref<DescriptionsCallback>& callback);
        static void AchievementCallbackWrapper(const Ref<AchievementsCallback>& callback, const Ref<Array<GcAchievementData>>& achievements);
        static void ScoreLoaderCallbackWrapper(const Ref<ScoresCallback>& callback, const Ref<Array<GcScoreData>>& scores);
        static void ProgressCallbackWrapper(const Ref<BoolCallback>& callback, bool result);
        static void ScoreCallbackWrapper(const Ref<BoolCallback>& callback, bool result);
        static void LeaderboardCallbackWrapper(const Ref<BoolCallback>& callback, bool result);
        static void TriggerResetAchievementCallback(bool result);
        static void SafeSetUserImage(const Ref<Array<Ref<UserProfile>>>& array, const Ref<Texture2D>& texture, int32_t index);

        // The record conversions.
        static Ref<UserProfile> ToUserProfile(const GcUserProfileData& data);
        static Ref<Achievement> ToAchievement(const GcAchievementData& data);
        static Ref<AchievementDescription> ToAchievementDescription(const GcAchievementDescriptionData& data);
        static Ref<Score> ToScore(const GcScoreData& data);

        // The internal calls.
        static void Internal_Authenticate();
        static bool Internal_Authenticated();
        static Ref<String> Internal_UserName();
        static Ref<String> Internal_UserID();
        static bool Internal_Underage();
        static Ref<Texture2D> Internal_UserImage();
        static void Internal_LoadFriends(const Ref<ScriptObject>& callback);
        static void Internal_LoadAchievementDescriptions(const Ref<ScriptObject>& callback);
        static void Internal_LoadAchievements(const Ref<ScriptObject>& callback);
        static void Internal_ReportProgress(const Ref<String>& id, double progress, const Ref<ScriptObject>& callback);
        static void Internal_ReportScore(int64_t score, const Ref<String>& leaderboardID, const Ref<ScriptObject>& callback);
        static void Internal_LoadScores(const Ref<String>& leaderboardID, const Ref<ScriptObject>& callback);
        static void Internal_ShowAchievementsUI();
        static void Internal_ShowLeaderboardUI();
        static void Internal_LoadUsers(const Ref<Array<Ref<String>>>& userIDs, const Ref<ScriptObject>& callback);
        static void Internal_ResetAllAchievements();
        static void Internal_ShowDefaultAchievementBanner(bool value);
        static void Internal_ShowSpecificLeaderboardUI(const Ref<String>& leaderboardID, int32_t timeScope);

    private:
        // True when the local user is authenticated; otherwise one log line.
        bool VerifyAuthentication();
    };
}

// The classes into "TarvoEngine.dll".
void RegisterGameCenterPlatformScriptClasses(ScriptRegistration& r);
