/*
 * Builds, prints and registers the script-side social objects: profiles, achievements, their
 * descriptions, scores and leaderboards. Where a class has several constructors, the shorter ones
 * fill in defaults and pass on to the longest, which alone stores the fields. The ToString methods
 * hand the fields to format texts from SocialPlatformTexts, so the argument order here and the
 * placeholders there have to be changed together. The registration at the end exposes constructors
 * and methods by name to scripts.
 */
#include "Scripts/Engine/SocialPlatforms/SocialData.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/SocialPlatforms/SocialPlatformTexts.h"

namespace TarvoEngine::SocialPlatforms
{
    namespace
    {
        // The state of a profile made without one.
        constexpr int32_t kUnknownState = 3;
        constexpr int32_t kUserImageSize = 32;
        // Below any real position, so a score that was never ranked can be told from a ranked one.
        constexpr int32_t kNoRank = -1;
        constexpr int32_t kAllTime = 2;
        // A count: with a start of 1, a new leaderboard covers entries 1 to 10.
        constexpr int32_t kFirstRanks = 10;

        Ref<String> Text(const char* text) { return String::NewFromUTF8(text); }

        // Splits the date into six numbers, from year down to second, and leaves the layout to
        // kDateFormat. Achievement and Score both print through it, so their dates look alike.
        Ref<String> DateText(const DateTime& date)
        {
            return Strings::Format(Text(Texts::kDateFormat), date.get_Year(), date.get_Month(), date.get_Day(), date.get_Hour(), date.get_Minute(),
                date.get_Second());
        }
    }

    void UserProfile::Ctor()
    {
        // Makes a new 32 by 32 texture for each default profile, so two of them do not share a
        // picture.
        Ctor(Text(Texts::kDefaultUserName), Text(Texts::kDefaultUserID), false, kUnknownState, New<Texture2D>(kUserImageSize, kUserImageSize));
    }

    void UserProfile::Ctor(const Ref<String>& name, const Ref<String>& id, bool isFriend, int32_t state, const Ref<Texture2D>& image)
    {
        m_UserName = name;
        m_ID = id;
        m_IsFriend = isFriend;
        m_State = state;
        m_Image = image;
    }

    // The id comes before the name here, the reverse of the constructor's order.
    Ref<String> UserProfile::ToString() { return Strings::Format(Text(Texts::kUserProfileFormat), m_ID, m_UserName, m_IsFriend, m_State); }

    // First of a chain: the default id and 0.0 go to the two-argument form, which adds false,
    // false and a default DateTime and calls the five-argument form.
    void Achievement::Ctor() { Ctor(Text(Texts::kDefaultAchievementID), 0.0); }

    void Achievement::Ctor(const Ref<String>& id, double percentCompleted) { Ctor(id, percentCompleted, false, false, DateTime()); }

    // The other two forms end here, so a new field set in this body is set for all of them.
    void Achievement::Ctor(const Ref<String>& id, double percentCompleted, bool completed, bool hidden, DateTime lastReportedDate)
    {
        m_ID = id;
        m_PercentCompleted = percentCompleted;
        m_Completed = completed;
        m_Hidden = hidden;
        m_LastReportedDate = lastReportedDate;
    }

    Ref<String> Achievement::ToString()
    {
        // The date goes in as finished text, while the other fields are left to the format.
        return Strings::Format(Text(Texts::kAchievementFormat), m_ID, m_PercentCompleted, m_Completed, m_Hidden, DateText(m_LastReportedDate));
    }

    // The one constructor of this class: nothing is defaulted, so the caller supplies every value.
    void AchievementDescription::Ctor(const Ref<String>& id, const Ref<String>& title, const Ref<Texture2D>& image,
        const Ref<String>& achievedDescription, const Ref<String>& unachievedDescription, bool hidden, int32_t points)
    {
        m_ID = id;
        m_Title = title;
        m_Image = image;
        m_AchievedDescription = achievedDescription;
        m_UnachievedDescription = unachievedDescription;
        m_Hidden = hidden;
        m_Points = points;
    }

    Ref<String> AchievementDescription::ToString()
    {
        // Points come before the hidden flag, though the constructor takes them the other way
        // round. The image is not printed.
        return Strings::Format(Text(Texts::kAchievementDescriptionFormat), m_ID, m_Title, m_AchievedDescription, m_UnachievedDescription, m_Points,
            m_Hidden);
    }

    void Score::Ctor(const Ref<String>& leaderboardID, int64_t value)
    {
        // The date is the moment of construction, so scores made one after another can differ in
        // it. User id and formatted text get defaults, and the rank is -1 until a real one is
        // known.
        Ctor(leaderboardID, value, Text(Texts::kDefaultUserID), DateTime::get_Now(), Text(Texts::kDefaultFormattedScore), kNoRank);
    }

    // Conversions that have a real date and rank need this form; the shorter one would stamp the
    // current time.
    void Score::Ctor(const Ref<String>& leaderboardID, int64_t value, const Ref<String>& userID, DateTime date, const Ref<String>& formattedValue,
        int32_t rank)
    {
        m_LeaderboardID = leaderboardID;
        m_Value = value;
        m_UserID = userID;
        m_Date = date;
        m_FormattedValue = formattedValue;
        m_Rank = rank;
    }

    // The rank is printed first, so a score without one shows -1 there.
    Ref<String> Score::ToString() { return Strings::Format(Text(Texts::kScoreFormat), m_Rank, m_Value, m_LeaderboardID, m_UserID, DateText(m_Date)); }

    // The id, the title and the local score's leaderboard id all begin with the same default text.
    void Leaderboard::Ctor()
    {
        m_ID = Text(Texts::kDefaultLeaderboard);
        m_Range = Range(1, kFirstRanks);
        m_UserScope = 0;
        m_TimeScope = kAllTime;
        // Built with the two-argument form, so the local score starts with value 0, rank -1 and
        // the creation time as its date.
        m_LocalUserScore = New<Score>(Text(Texts::kDefaultLeaderboard), int64_t(0));
        // Empty arrays rather than null, here and for the user ids below: ToString reads both
        // lengths without a check, so a new leaderboard can be printed at once.
        m_Scores = Array<Ref<Score>>::New(0);
        m_Title = Text(Texts::kDefaultLeaderboard);
        m_UserIDs = Array<Ref<String>>::New(0);
    }

    Ref<String> Leaderboard::ToString()
    {
        // Scores and user ids appear as counts, not contents, and the range as its start and its
        // count.
        return Strings::Format(Text(Texts::kLeaderboardFormat), m_ID, m_Title, m_Loading, m_Range.from, m_Range.count, m_MaxRange, m_Scores->GetLength(),
            m_UserScope, m_TimeScope, m_UserIDs->GetLength());
    }
}

void RegisterSocialDataScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine::SocialPlatforms;
    using TarvoEngine::Texture2D;
    // Taking the address of an overloaded Ctor is ambiguous, so each static_cast picks one by its
    // full parameter list. Both share the name ".ctor", the .NET name for an instance constructor,
    // and differ by parameters alone. A changed signature must be changed in the cast too.
    r.Class<UserProfile>(kSocialPlatformsNamespace, "UserProfile")
        .Method<static_cast<void (UserProfile::*)()>(&UserProfile::Ctor)>(".ctor")
        .Method<static_cast<void (UserProfile::*)(const Ref<String>&, const Ref<String>&, bool, int32_t, const Ref<Texture2D>&)>(&UserProfile::Ctor)>(
            ".ctor")
        .TARVO_METHOD(UserProfile, get_userName)
        .TARVO_METHOD(UserProfile, get_id)
        .TARVO_METHOD(UserProfile, get_isFriend)
        .TARVO_METHOD(UserProfile, get_state)
        .TARVO_METHOD(UserProfile, SetUserName)
        .TARVO_METHOD(UserProfile, SetUserID)
        .TARVO_METHOD(UserProfile, SetImage)
        .TARVO_METHOD(UserProfile, ToString);
    // A single constructor, so its address needs no cast; a second overload would require one.
    r.Class<LocalUser>(kSocialPlatformsNamespace, "LocalUser")
        .Method<&LocalUser::Ctor>(".ctor")
        .TARVO_METHOD(LocalUser, get_authenticated)
        .TARVO_METHOD(LocalUser, SetFriends)
        .TARVO_METHOD(LocalUser, SetAuthenticated)
        .TARVO_METHOD(LocalUser, SetUnderage);
    using AchievementAll = void (Achievement::*)(const Ref<String>&, double, bool, bool, DateTime);
    // All three constructors are listed; the longest goes through the alias above to keep the cast
    // readable.
    r.Class<Achievement>(kSocialPlatformsNamespace, "Achievement")
        .Method<static_cast<void (Achievement::*)()>(&Achievement::Ctor)>(".ctor")
        .Method<static_cast<void (Achievement::*)(const Ref<String>&, double)>(&Achievement::Ctor)>(".ctor")
        .Method<static_cast<AchievementAll>(&Achievement::Ctor)>(".ctor")
        .TARVO_METHOD(Achievement, get_id)
        .TARVO_METHOD(Achievement, set_id)
        .TARVO_METHOD(Achievement, get_percentCompleted)
        .TARVO_METHOD(Achievement, set_percentCompleted)
        .TARVO_METHOD(Achievement, get_completed)
        .TARVO_METHOD(Achievement, get_hidden)
        .TARVO_METHOD(Achievement, get_lastReportedDate)
        .TARVO_METHOD(Achievement, ToString);
    r.Class<AchievementDescription>(kSocialPlatformsNamespace, "AchievementDescription")
        .Method<&AchievementDescription::Ctor>(".ctor")
        .TARVO_METHOD(AchievementDescription, get_id)
        .TARVO_METHOD(AchievementDescription, set_id)
        .TARVO_METHOD(AchievementDescription, get_title)
        .TARVO_METHOD(AchievementDescription, get_achievedDescription)
        .TARVO_METHOD(AchievementDescription, get_unachievedDescription)
        .TARVO_METHOD(AchievementDescription, get_hidden)
        .TARVO_METHOD(AchievementDescription, get_points)
        .TARVO_METHOD(AchievementDescription, SetImage)
        .TARVO_METHOD(AchievementDescription, ToString);
    using ScoreAll = void (Score::*)(const Ref<String>&, int64_t, const Ref<String>&, DateTime, const Ref<String>&, int32_t);
    // Score's date, rank, user id and formatted text have no accessors listed here, so scripts are
    // given just the leaderboard id and the value by method.
    r.Class<Score>(kSocialPlatformsNamespace, "Score")
        .Method<static_cast<void (Score::*)(const Ref<String>&, int64_t)>(&Score::Ctor)>(".ctor")
        .Method<static_cast<ScoreAll>(&Score::Ctor)>(".ctor")
        .TARVO_METHOD(Score, get_leaderboardID)
        .TARVO_METHOD(Score, set_leaderboardID)
        .TARVO_METHOD(Score, get_value)
        .TARVO_METHOD(Score, set_value)
        .TARVO_METHOD(Score, ToString);
    // The one type here registered with its fields, which scripts reach directly instead of
    // through get and set methods.
    r.Class<Range>(kSocialPlatformsNamespace, "Range")
        .TARVO_FIELD(Range, from, kFieldPublic)
        .TARVO_FIELD(Range, count, kFieldPublic)
        .Method<&Range::Ctor>(".ctor");
    r.Class<Leaderboard>(kSocialPlatformsNamespace, "Leaderboard")
        .Method<&Leaderboard::Ctor>(".ctor")
        .TARVO_METHOD(Leaderboard, SetLocalUserScore)
        .TARVO_METHOD(Leaderboard, SetMaxRange)
        .TARVO_METHOD(Leaderboard, SetScores)
        .TARVO_METHOD(Leaderboard, SetTitle)
        .TARVO_METHOD(Leaderboard, GetUserFilter)
        .TARVO_METHOD(Leaderboard, get_id)
        .TARVO_METHOD(Leaderboard, set_id)
        .TARVO_METHOD(Leaderboard, get_userScope)
        .TARVO_METHOD(Leaderboard, set_userScope)
        .TARVO_METHOD(Leaderboard, get_range)
        .TARVO_METHOD(Leaderboard, set_range)
        .TARVO_METHOD(Leaderboard, get_timeScope)
        .TARVO_METHOD(Leaderboard, set_timeScope)
        .TARVO_METHOD(Leaderboard, ToString);
}
