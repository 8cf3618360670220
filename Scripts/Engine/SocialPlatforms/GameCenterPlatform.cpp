/*
 * Connects the script-side social API to the native Game Center calls. Most requests check
 * authentication first and then go to an Internal_ method, while results come back through the
 * Set, Trigger and Wrapper methods, which turn Gc data structs into script objects and invoke the
 * callback. Friends, users and achievement descriptions arrive in steps through shared static
 * arrays: a Clear method sizes the array, Set methods fill its slots, and a Trigger method
 * delivers it. The callbacks for authentication and reset wait in static fields; the others travel
 * with the native call.
 */
#include "Scripts/Engine/SocialPlatforms/GameCenterPlatform.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/Helpers/ReleaseThenFinalize.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/SocialPlatforms/SocialPlatformTexts.h"

namespace TarvoEngine::SocialPlatforms::GameCenter
{
    namespace
    {
        // ToUserProfile gives this same state to each profile it converts; it is not read from the
        // native data.
        constexpr int32_t kProfileState = 3;

        // One slot for the whole class: Authenticate fills it, and AuthenticateCallbackWrapper
        // empties it before invoking the callback.
        StaticRef<AuthenticateCallback> s_PendingAuthenticate;
        // This array and the two below are handed to scripts by reference when their Trigger
        // method runs, so scripts see the same array objects that the Set methods write to.
        StaticRef<Array<Ref<AchievementDescription>>> s_Descriptions;
        StaticRef<Array<Ref<UserProfile>>> s_Friends;
        StaticRef<Array<Ref<UserProfile>>> s_Users;
        // Overwritten by each ResetAllAchievements, also with null, so a reset without a callback
        // does not answer to an earlier caller.
        StaticRef<BoolCallback> s_PendingReset;
        // Created by the first get_localUser and then kept, so scripts hold one object whose
        // contents PopulateLocalUser refreshes in place.
        StaticRef<LocalUser> s_LocalUser;
        // Holds the loads started by LoadScores for a board, which lets GetLoading find the native
        // load belonging to that board.
        StaticRef<List<Ref<GcLeaderboard>>> s_Leaderboards;

        Ref<String> Text(const char* text) { return String::NewFromUTF8(text); }

        void Log(const char* text) { Debug::Log(Text(text)); }

        // A date 1970-01-01 00:00 plus the seconds, of unspecified kind.
        DateTime DateFromSeconds(int32_t seconds) { return DateTime(DateTime::kUnixEpochTicks + int64_t(seconds) * DateTime::kTicksPerSecond); }

        // A new array of size empty slots unless it has that length already.
        template<class T>
        void ResizeTo(StaticRef<Array<Ref<T>>>& field, int32_t size)
        {
            // StaticCtor assigns these fields too. It has to run before the write below, or a
            // later run would replace the sized array with an empty one.
            EnsureClassInitialized<GameCenterPlatform>();
            if (field.Get() == nullptr || field.Get()->GetLength() != size)
                field = Array<Ref<T>>::New(size);
        }

        // Takes the array as a plain object to serve any element type, which is why the length
        // comes separately. An index equal to the length is outside: length 2 accepts 0 and 1. A
        // null array contains no index.
        bool IsInside(const Ref<ScriptObject>& array, int64_t length, int32_t index) { return !array.IsNull() && index >= 0 && index < length; }

        // Stores the converted profile at the index; outside it, logs.
        void StoreProfile(StaticRef<Array<Ref<UserProfile>>>& field, const GcUserProfileData& data, int32_t index)
        {
            // A missing array raises, while an index outside an existing array is only logged and
            // the profile dropped.
            EnsureClassInitialized<GameCenterPlatform>();
            Ref<Array<Ref<UserProfile>>> array = field.Get();
            if (array.IsNull())
                Raise(New<NullReferenceException>());
            if (!IsInside(array, array->GetLength(), index))
            {
                Debug::Log(Strings::Format(Text(GameCenterTexts::kUserIndexOutOfRange), index, int32_t(array->GetLength())));
                return;
            }
            array->Set(index, GameCenterPlatform::ToUserProfile(data));
        }

        template<class T>
        Ref<Array<Ref<T>>> EmptyArray()
        {
            // Refused requests pass this to their callback, so a script can loop over the result
            // without a null check.
            return Array<Ref<T>>::New(0);
        }

        // Callbacks are optional for the callers of this helper; with null the result is simply
        // dropped.
        void CallBool(const Ref<BoolCallback>& callback, bool result)
        {
            if (!callback.IsNull())
                callback->Invoke(result);
        }
    }

    void GcLeaderboard::Finalize() { ReleaseThenFinalize(*this, [this] { Dispose(); }); }

    // Without an attached leaderboard nothing is converted. With one, null scores count as zero
    // scores, so the board receives an empty array rather than null.
    void GcLeaderboard::SetScores(const Ref<Array<GcScoreData>>& scores)
    {
        if (m_GenericLeaderboard.IsNull())
            return;
        const int64_t count = scores.IsNull() ? 0 : scores->GetLength();
        Ref<Array<Ref<Score>>> converted = Array<Ref<Score>>::New(count);
        for (int64_t i = 0; i < count; ++i)
            converted->Set(i, GameCenterPlatform::ToScore((*scores)[i]));
        m_GenericLeaderboard->SetScores(converted);
    }

    // Like the two setters below, this has no effect when no leaderboard is attached.
    void GcLeaderboard::SetLocalScore(GcScoreData score)
    {
        if (!m_GenericLeaderboard.IsNull())
            m_GenericLeaderboard->SetLocalUserScore(GameCenterPlatform::ToScore(score));
    }

    void GcLeaderboard::SetMaxRange(uint32_t maxRange)
    {
        if (!m_GenericLeaderboard.IsNull())
            m_GenericLeaderboard->SetMaxRange(maxRange);
    }

    void GcLeaderboard::SetTitle(const Ref<String>& title)
    {
        if (!m_GenericLeaderboard.IsNull())
            m_GenericLeaderboard->SetTitle(title);
    }

    void GcLeaderboard::Internal_LoadScores(const Ref<String>& leaderboardID, int32_t from, int32_t count, const Ref<Array<Ref<String>>>& playerFilter,
        int32_t playerScope, int32_t timeScope, const Ref<ScriptObject>& callback)
    {
        // The signature text lists the script parameters alone; the instance goes in front of them
        // as an extra first argument. The same holds for Loading and Dispose.
        static ICall<void(Ref<GcLeaderboard>, Ref<String>, int32_t, int32_t, Ref<Array<Ref<String>>>, int32_t, int32_t, Ref<ScriptObject>)> s_Call{
            "TarvoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores(System.String,System.Int32,System.Int32,System.String[],"
            "System.Int32,System.Int32,System.Object)"
        };
        s_Call(this, leaderboardID, from, count, playerFilter, playerScope, timeScope, callback);
    }

    bool GcLeaderboard::Loading()
    {
        static ICall<bool(Ref<GcLeaderboard>)> s_Call{ "TarvoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading()" };
        return s_Call(this);
    }

    void GcLeaderboard::Dispose()
    {
        static ICall<void(Ref<GcLeaderboard>)> s_Call{ "TarvoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose()" };
        s_Call(this);
    }

    // Starts the arrays and the load list as empty objects, so code that reads them does not meet
    // null before the first result. The pending callbacks and the local user stay null until a
    // request sets them. Methods that touch these fields must make sure that this has run.
    void GameCenterPlatform::StaticCtor()
    {
        s_Descriptions = EmptyArray<AchievementDescription>();
        s_Friends = EmptyArray<UserProfile>();
        s_Users = EmptyArray<UserProfile>();
        s_Leaderboards = New<List<Ref<GcLeaderboard>>>();
    }

    // Returns the same user object each time, first as an unauthenticated placeholder if the
    // platform has no signed-in player.
    Ref<LocalUser> GameCenterPlatform::get_localUser()
    {
        EnsureClassInitialized<GameCenterPlatform>();
        if (s_LocalUser.Get() == nullptr)
            s_LocalUser = New<LocalUser>();
        // Fills the user only while it still carries the default ID. Once PopulateLocalUser has
        // stored a different one, later calls skip the native queries for name, image and the
        // rest.
        if (Internal_Authenticated() && Strings::Equals(s_LocalUser.Get()->get_id(), Text(Texts::kDefaultUserID)))
            PopulateLocalUser();
        return s_LocalUser.Get();
    }

    // Asks through get_localUser, which also initializes the class and creates the user. Code that
    // runs after a successful check can therefore rely on both.
    bool GameCenterPlatform::VerifyAuthentication()
    {
        if (get_localUser()->get_authenticated())
            return true;
        Log(GameCenterTexts::kNotAuthenticated);
        return false;
    }

    void GameCenterPlatform::Authenticate(const Ref<LocalUser>& user, const Ref<BoolCallback>& callback)
    {
        // Adapts the one-argument callback to the two-argument form by dropping the error text.
        // The wrapper itself is never null, so a null callback is caught later, in CallBool.
        Ref<AuthenticateCallback> forward = AuthenticateCallback::FromLambda([callback](bool result, Ref<String>) { CallBool(callback, result); });
        Authenticate(user, forward);
    }

    // The user argument is ignored; the platform's own player is the one that gets authenticated.
    void GameCenterPlatform::Authenticate(const Ref<LocalUser>&, const Ref<AuthenticateCallback>& callback)
    {
        EnsureClassInitialized<GameCenterPlatform>();
        // Stored before the native call, so the callback is in place even if the result arrives
        // before that call returns.
        s_PendingAuthenticate = callback;
        Internal_Authenticate();
    }

    void GameCenterPlatform::LoadFriends(const Ref<LocalUser>&, const Ref<BoolCallback>& callback)
    {
        // When refused, the callback gets false at once, before this method returns.
        // ReportProgress, ReportScore and LoadScores for a board do the same.
        if (!VerifyAuthentication())
            return CallBool(callback, false);
        Internal_LoadFriends(callback);
    }

    // A refusal still answers the callback, immediately and with an empty array. The loaders for
    // descriptions, achievements and scores by ID follow the same pattern.
    void GameCenterPlatform::LoadUsers(const Ref<Array<Ref<String>>>& userIDs, const Ref<ProfilesCallback>& callback)
    {
        if (VerifyAuthentication())
            Internal_LoadUsers(userIDs, callback);
        else if (!callback.IsNull())
            callback->Invoke(EmptyArray<UserProfile>());
    }

    void GameCenterPlatform::LoadAchievementDescriptions(const Ref<DescriptionsCallback>& callback)
    {
        if (VerifyAuthentication())
            Internal_LoadAchievementDescriptions(callback);
        else if (!callback.IsNull())
            callback->Invoke(EmptyArray<AchievementDescription>());
    }

    void GameCenterPlatform::LoadAchievements(const Ref<AchievementsCallback>& callback)
    {
        if (VerifyAuthentication())
            Internal_LoadAchievements(callback);
        else if (!callback.IsNull())
            callback->Invoke(EmptyArray<Achievement>());
    }

    void GameCenterPlatform::ReportProgress(const Ref<String>& id, double progress, const Ref<BoolCallback>& callback)
    {
        if (!VerifyAuthentication())
            return CallBool(callback, false);
        Internal_ReportProgress(id, progress, callback);
    }

    void GameCenterPlatform::ReportScore(int64_t score, const Ref<String>& leaderboardID, const Ref<BoolCallback>& callback)
    {
        if (!VerifyAuthentication())
            return CallBool(callback, false);
        Internal_ReportScore(score, leaderboardID, callback);
    }

    void GameCenterPlatform::LoadScores(const Ref<String>& leaderboardID, const Ref<ScoresCallback>& callback)
    {
        if (VerifyAuthentication())
            Internal_LoadScores(leaderboardID, callback);
        else if (!callback.IsNull())
            callback->Invoke(EmptyArray<Score>());
    }

    // Loads scores into an existing board, so the callback carries only success or failure. The
    // GcLeaderboard created here ties the native load to the board, and its setters write the
    // scores, range and title into it.
    void GameCenterPlatform::LoadScores(const Ref<Leaderboard>& board, const Ref<BoolCallback>& callback)
    {
        if (!VerifyAuthentication())
            return CallBool(callback, false);
        Ref<Leaderboard> leaderboard = Cast<Leaderboard>(board);
        Ref<GcLeaderboard> load = New<GcLeaderboard>(leaderboard);
        // The list is there because VerifyAuthentication has initialized the class. Adding the
        // load before starting it lets GetLoading find it from the outset.
        s_Leaderboards.Get()->Add(load);
        Ref<Array<Ref<String>>> filter = leaderboard->GetUserFilter();
        // An empty filter is sent as null; one with at least one player ID goes through unchanged.
        if (!filter.IsNull() && filter->GetLength() == 0)
            filter = nullptr;
        const Range range = leaderboard->get_range();
        load->Internal_LoadScores(leaderboard->get_id(), range.from, range.count, filter, leaderboard->get_userScope(), leaderboard->get_timeScope(),
            callback);
    }

    // Finds the load through Contains and asks the native side for its state. A board that was
    // never passed to LoadScores gives false, as does a player who is not authenticated.
    bool GameCenterPlatform::GetLoading(const Ref<Leaderboard>& board)
    {
        if (!VerifyAuthentication())
            return false;
        Ref<List<Ref<GcLeaderboard>>> loads = s_Leaderboards.Get();
        for (int32_t i = 0; i < loads->GetCount(); ++i)
        {
            if (loads->get_Item(i)->Contains(board))
                return loads->get_Item(i)->Loading();
        }
        return false;
    }

    // Without authentication no window opens and the caller learns of it only through the log line
    // from VerifyAuthentication.
    void GameCenterPlatform::ShowAchievementsUI()
    {
        if (VerifyAuthentication())
            Internal_ShowAchievementsUI();
    }

    void GameCenterPlatform::ShowLeaderboardUI()
    {
        if (VerifyAuthentication())
            Internal_ShowLeaderboardUI();
    }

    void GameCenterPlatform::ResetAllAchievements(const Ref<BoolCallback>& callback)
    {
        EnsureClassInitialized<GameCenterPlatform>();
        // Must precede the native call, since TriggerResetAchievementCallback reads the callback
        // from this field and does not receive it as an argument.
        s_PendingReset = callback;
        Internal_ResetAllAchievements();
    }

    void GameCenterPlatform::ShowDefaultAchievementCompletionBanner(bool value) { Internal_ShowDefaultAchievementBanner(value); }

    void GameCenterPlatform::ShowLeaderboardUI(const Ref<String>& leaderboardID, int32_t timeScope) { Internal_ShowSpecificLeaderboardUI(leaderboardID, timeScope); }

    void GameCenterPlatform::AuthenticateCallbackWrapper(int32_t result, const Ref<String>& error)
    {
        // The user is refreshed first, whatever the result, so the callback already sees the new
        // name, ID and authentication state. This happens even when no callback is waiting.
        PopulateLocalUser();
        Ref<AuthenticateCallback> pending = s_PendingAuthenticate.Get();
        if (pending.IsNull())
            return;
        // Emptied before the call: if the callback starts another Authenticate, the new callback
        // stored by it is not wiped out afterwards.
        s_PendingAuthenticate = nullptr;
        // Only 1 means success; 0 or 2, for example, reports false along with the error text.
        pending->Invoke(result == 1, error);
    }

    // Requires that get_localUser has created the user; without one it raises. The values are
    // written into the existing object, so references that scripts already hold show them too.
    void GameCenterPlatform::PopulateLocalUser()
    {
        EnsureClassInitialized<GameCenterPlatform>();
        Ref<LocalUser> user = s_LocalUser.Get();
        if (user.IsNull())
            Raise(New<NullReferenceException>());
        user->SetAuthenticated(Internal_Authenticated());
        user->SetUserName(Internal_UserName());
        user->SetUserID(Internal_UserID());
        user->SetUnderage(Internal_Underage());
        user->SetImage(Internal_UserImage());
    }

    // First step of each fill, since the Set methods do not grow an array: after ClearFriends(5),
    // SetFriends accepts indices 0 to 4.
    void GameCenterPlatform::ClearFriends(int32_t size) { ResizeTo(s_Friends, size); }
    void GameCenterPlatform::ClearUsers(int32_t size) { ResizeTo(s_Users, size); }
    void GameCenterPlatform::ClearAchievementDescriptions(int32_t size) { ResizeTo(s_Descriptions, size); }
    void GameCenterPlatform::SetFriends(GcUserProfileData data, int32_t index) { StoreProfile(s_Friends, data, index); }
    void GameCenterPlatform::SetUser(GcUserProfileData data, int32_t index) { StoreProfile(s_Users, data, index); }

    // Belongs after SetFriends for the same index, because the image is stored in the profile that
    // the slot holds.
    void GameCenterPlatform::SetFriendImage(const Ref<Texture2D>& texture, int32_t index)
    {
        EnsureClassInitialized<GameCenterPlatform>();
        SafeSetUserImage(s_Friends.Get(), texture, index);
    }

    void GameCenterPlatform::SetUserImage(const Ref<Texture2D>& texture, int32_t index)
    {
        EnsureClassInitialized<GameCenterPlatform>();
        SafeSetUserImage(s_Users.Get(), texture, index);
    }

    // Needs a preceding ClearAchievementDescriptions with a size above the index, as the
    // description goes straight into that slot.
    void GameCenterPlatform::SetAchievementDescription(GcAchievementDescriptionData data, int32_t index)
    {
        EnsureClassInitialized<GameCenterPlatform>();
        s_Descriptions.Get()->Set(index, ToAchievementDescription(data));
    }

    void GameCenterPlatform::SetAchievementDescriptionImage(const Ref<Texture2D>& texture, int32_t index)
    {
        EnsureClassInitialized<GameCenterPlatform>();
        Ref<Array<Ref<AchievementDescription>>> descriptions = s_Descriptions.Get();
        // Null counts as length 0, so a missing array ends in the same log message as an index
        // outside an existing one.
        const int64_t length = descriptions.IsNull() ? 0 : descriptions->GetLength();
        if (!IsInside(descriptions, length, index))
        {
            Debug::Log(Strings::Format(Text(GameCenterTexts::kImageIndexOutOfRange), index, int32_t(length)));
            return;
        }
        // The slot must already hold a description, so SetAchievementDescription comes first for
        // this index.
        descriptions->Get(index)->SetImage(texture);
    }

    // Attaches the friends to the local user before invoking the callback, so a script can read
    // them from the user inside it. The array is attached whatever the result says; the callback
    // gets true only for 1.
    void GameCenterPlatform::TriggerFriendsCallbackWrapper(const Ref<BoolCallback>& callback, int32_t result)
    {
        EnsureClassInitialized<GameCenterPlatform>();
        if (s_Friends.Get() != nullptr)
        {
            // With friends to attach, a local user is required, even when no callback was given.
            if (s_LocalUser.Get() == nullptr)
                Raise(New<NullReferenceException>());
            s_LocalUser.Get()->SetFriends(s_Friends.Get());
        }
        CallBool(callback, result == 1);
    }

    // Last step of loading users: delivers the array that ClearUsers sized and SetUser filled.
    void GameCenterPlatform::TriggerUsersCallbackWrapper(const Ref<ProfilesCallback>& callback)
    {
        EnsureClassInitialized<GameCenterPlatform>();
        if (!callback.IsNull())
            callback->Invoke(s_Users.Get());
    }

    void GameCenterPlatform::TriggerAchievementDescriptionCallback(const Ref<DescriptionsCallback>& callback)
    {
        EnsureClassInitialized<GameCenterPlatform>();
        Ref<Array<Ref<AchievementDescription>>> descriptions = s_Descriptions.Get();
        if (callback.IsNull() || descriptions.IsNull())
            return;
        // An empty list is logged but still delivered; only a null callback or a null array ends
        // the method without a call.
        if (descriptions->GetLength() == 0)
            Log(GameCenterTexts::kNoAchievementDescriptions);
        callback->Invoke(descriptions);
    }

    // The achievements come as one complete array, so no static field is involved and each call
    // builds a fresh result. Null input is treated like an empty array: it is logged, and the
    // callback receives zero entries.
    void GameCenterPlatform::AchievementCallbackWrapper(const Ref<AchievementsCallback>& callback, const Ref<Array<GcAchievementData>>& achievements)
    {
        if (callback.IsNull())
            return;
        const int64_t count = achievements.IsNull() ? 0 : achievements->GetLength();
        if (count == 0)
            Log(GameCenterTexts::kNoAchievements);
        Ref<Array<Ref<Achievement>>> converted = Array<Ref<Achievement>>::New(count);
        for (int64_t i = 0; i < count; ++i)
            converted->Set(i, ToAchievement((*achievements)[i]));
        callback->Invoke(converted);
    }

    // Converts like AchievementCallbackWrapper, but an empty or null result is passed on as an
    // empty array without a log line.
    void GameCenterPlatform::ScoreLoaderCallbackWrapper(const Ref<ScoresCallback>& callback, const Ref<Array<GcScoreData>>& scores)
    {
        if (callback.IsNull())
            return;
        const int64_t count = scores.IsNull() ? 0 : scores->GetLength();
        Ref<Array<Ref<Score>>> converted = Array<Ref<Score>>::New(count);
        for (int64_t i = 0; i < count; ++i)
            converted->Set(i, ToScore((*scores)[i]));
        callback->Invoke(converted);
    }

    // These three forward to CallBool, which makes a null callback harmless for progress, score
    // and leaderboard results alike.
    void GameCenterPlatform::ProgressCallbackWrapper(const Ref<BoolCallback>& callback, bool result) { CallBool(callback, result); }
    void GameCenterPlatform::ScoreCallbackWrapper(const Ref<BoolCallback>& callback, bool result) { CallBool(callback, result); }
    void GameCenterPlatform::LeaderboardCallbackWrapper(const Ref<BoolCallback>& callback, bool result) { CallBool(callback, result); }

    void GameCenterPlatform::TriggerResetAchievementCallback(bool result)
    {
        EnsureClassInitialized<GameCenterPlatform>();
        CallBool(s_PendingReset.Get(), result);
    }

    // Shared by friends and users. An index outside the array, or a null array, is logged and the
    // texture dropped; inside it, the slot must already hold a profile.
    void GameCenterPlatform::SafeSetUserImage(const Ref<Array<Ref<UserProfile>>>& array, const Ref<Texture2D>& texture, int32_t index)
    {
        const int64_t length = array.IsNull() ? 0 : array->GetLength();
        if (!IsInside(array, length, index))
        {
            Debug::Log(Strings::Format(Text(GameCenterTexts::kImageIndexOutOfRange), index, int32_t(length)));
            return;
        }
        array->Get(index)->SetImage(texture);
    }

    Ref<UserProfile> GameCenterPlatform::ToUserProfile(const GcUserProfileData& data)
    {
        // The friend flag is compared with 1, so any other number makes the profile a non-friend.
        return New<UserProfile>(data.userName, data.userID, data.isFriend == 1, kProfileState, data.image);
    }

    Ref<Achievement> GameCenterPlatform::ToAchievement(const GcAchievementData& data)
    {
        // Here any non-zero flag counts as true. The date arrives as 32-bit seconds: 0 gives
        // 1970-01-01 00:00 and 86400 gives midnight a day later. They are widened to 64 bits
        // before the conversion to ticks, which would soon overflow 32 bits.
        return New<Achievement>(data.m_Identifier, data.m_PercentCompleted, data.m_Completed != 0, data.m_Hidden != 0, DateFromSeconds(data.m_LastReportedDate));
    }

    Ref<AchievementDescription> GameCenterPlatform::ToAchievementDescription(const GcAchievementDescriptionData& data)
    {
        // The image may still be missing from the data at this point;
        // SetAchievementDescriptionImage can supply it later.
        return New<AchievementDescription>(data.m_Identifier, data.m_Title, data.m_Image, data.m_AchievedDescription, data.m_UnachievedDescription,
            data.m_Hidden != 0, data.m_Points);
    }

    // The one conversion for scores, used both for boards and for ScoreLoaderCallbackWrapper, so
    // both show the same date and rank for the same native data.
    Ref<Score> GameCenterPlatform::ToScore(const GcScoreData& data)
    {
        return New<Score>(data.m_LeaderboardID, data.m_Value, data.m_PlayerID, DateFromSeconds(data.m_Date), data.m_FormattedValue, data.m_Rank);
    }
}
