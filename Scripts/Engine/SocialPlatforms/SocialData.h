/*
 * Carries social-platform state between the engine and scripts as plain objects whose accessors
 * read or assign one field with no checks. LocalUser extends UserProfile with sign-in state and a
 * friends array, and Leaderboard ties together a Range, an array of Score objects and the local
 * user's own Score. Strings, images, arrays and scores are held by reference, so an object passed
 * to a setter is shared with the caller, while Range and DateTime are values and are copied. The
 * field initialisers hold only until a Ctor runs, and several Ctor defaults differ from them.
 */
#pragma once
// "TarvoEngine.SocialPlatforms": the plain data the social platform hands
// to scripts (a player, the local player, an achievement and its
// description, a score, a leaderboard and a rank range), with fixed
// defaults (SocialPlatformTexts.h) and a text form each. Time scope 2 is
// all time, user scope 0 everyone.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/System/DateTime.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Rendering/Texture.h"

class ScriptRegistration;

namespace TarvoEngine::SocialPlatforms
{
    // The script-side namespace given to the class macros below; it is a separate string from the
    // C++ namespace and has to be kept equal to it by hand.
    constexpr const char* kSocialPlatformsNamespace = "TarvoEngine.SocialPlatforms";

    // The image can be replaced through SetImage but has no getter here, so C++ code reads m_Image
    // directly.
    class UserProfile : public ScriptObject
    {
        TARVO_CLASS_NAMED(UserProfile, ScriptObject, "UserProfile", kSocialPlatformsNamespace, kEngineImage)
    public:
        // The default name and id, no friend, state 3, a new 32 x 32 image.
        void Ctor();
        void Ctor(const Ref<String>& name, const Ref<String>& id, bool isFriend, int32_t state, const Ref<Texture2D>& image);

        Ref<String> get_userName() { return m_UserName; }
        Ref<String> get_id() { return m_ID; }
        bool get_isFriend() { return m_IsFriend; }
        int32_t get_state() { return m_State; }
        void SetUserName(const Ref<String>& name) { m_UserName = name; }
        // Giving "0" here makes a user look not yet filled in, because the platform compares the
        // local user's id with kDefaultUserID.
        void SetUserID(const Ref<String>& id) { m_ID = id; }
        void SetImage(const Ref<Texture2D>& image) { m_Image = image; }
        Ref<String> ToString();

        Ref<String> m_UserName;
        Ref<String> m_ID;
        bool m_IsFriend = false;
        // Not range-checked anywhere in this class. The 0 is replaced by 3 when the constructor
        // without arguments runs.
        int32_t m_State = 0;
        Ref<Texture2D> m_Image;
    };

    // The three setters are independent: marking the user authenticated neither loads friends nor
    // changes the name and id in the base part.
    class LocalUser : public UserProfile
    {
        TARVO_CLASS_NAMED(LocalUser, UserProfile, "LocalUser", kSocialPlatformsNamespace, kEngineImage)
    public:
        // No friends, not authenticated, not underage.
        void Ctor() { m_Friends = Array<Ref<UserProfile>>::New(0); }

        bool get_authenticated() { return m_Authenticated; }
        // Replaces the whole array and does not copy it, so later writes by the caller to its
        // elements show up here.
        void SetFriends(const Ref<Array<Ref<UserProfile>>>& friends) { m_Friends = friends; }
        void SetAuthenticated(bool value) { m_Authenticated = value; }
        void SetUnderage(bool value) { m_Underage = value; }

        // An empty array after Ctor, not null, so its length can be read at once; that holds until
        // SetFriends is given a null.
        Ref<Array<Ref<UserProfile>>> m_Friends;
        bool m_Authenticated = false;
        bool m_Underage = false;
    };

    // Progress and completion are separate facts here. Id and percentage have setters, while
    // completed, hidden and the report date come from the constructor or a direct write to the
    // field.
    class Achievement : public ScriptObject
    {
        TARVO_CLASS_NAMED(Achievement, ScriptObject, "Achievement", kSocialPlatformsNamespace, kEngineImage)
    public:
        // The default id at 0 percent.
        void Ctor();
        // Neither completed nor hidden, reported at the minimum date.
        void Ctor(const Ref<String>& id, double percentCompleted);
        void Ctor(const Ref<String>& id, double percentCompleted, bool completed, bool hidden, DateTime lastReportedDate);

        Ref<String> get_id() { return m_ID; }
        void set_id(const Ref<String>& id) { m_ID = id; }
        double get_percentCompleted() { return m_PercentCompleted; }
        // Takes any double without clamping it to 0..100 and leaves m_Completed alone: after
        // set_percentCompleted(100.0) on a new achievement, get_completed() is still false.
        void set_percentCompleted(double value) { m_PercentCompleted = value; }
        bool get_completed() { return m_Completed; }
        bool get_hidden() { return m_Hidden; }
        DateTime get_lastReportedDate() { return m_LastReportedDate; }
        Ref<String> ToString();

        Ref<String> m_ID;
        double m_PercentCompleted = 0.0;
        bool m_Completed = false;
        bool m_Hidden = false;
        // A default DateTime has 0 ticks, which prints as 0001-01-01 00:00:00 and so reads as
        // "never reported".
        DateTime m_LastReportedDate;
    };

    // Holds the texts for both outcomes and does not choose between them; the caller picks one
    // from the player's Achievement. The hidden flag is likewise just reported: the title and
    // texts are returned whatever it says.
    class AchievementDescription : public ScriptObject
    {
        TARVO_CLASS_NAMED(AchievementDescription, ScriptObject, "AchievementDescription", kSocialPlatformsNamespace, kEngineImage)
    public:
        // Title, texts, flag and points have no setters, so they are settled here; the id and
        // image can be replaced later. A null image is accepted, and SetImage can supply one
        // afterwards.
        void Ctor(const Ref<String>& id, const Ref<String>& title, const Ref<Texture2D>& image, const Ref<String>& achievedDescription,
            const Ref<String>& unachievedDescription, bool hidden, int32_t points);

        Ref<String> get_id() { return m_ID; }
        void set_id(const Ref<String>& id) { m_ID = id; }
        Ref<String> get_title() { return m_Title; }
        Ref<String> get_achievedDescription() { return m_AchievedDescription; }
        Ref<String> get_unachievedDescription() { return m_UnachievedDescription; }
        bool get_hidden() { return m_Hidden; }
        int32_t get_points() { return m_Points; }
        void SetImage(const Ref<Texture2D>& image) { m_Image = image; }
        Ref<String> ToString();

        Ref<String> m_ID;
        Ref<String> m_Title;
        Ref<Texture2D> m_Image;
        Ref<String> m_AchievedDescription;
        Ref<String> m_UnachievedDescription;
        bool m_Hidden = false;
        int32_t m_Points = 0;
    };

    // The number and its display text are stored side by side, and nothing keeps them in step.
    class Score : public ScriptObject
    {
        TARVO_CLASS_NAMED(Score, ScriptObject, "Score", kSocialPlatformsNamespace, kEngineImage)
    public:
        // The default user and text, dated now (local time), rank -1.
        void Ctor(const Ref<String>& leaderboardID, int64_t value);
        void Ctor(const Ref<String>& leaderboardID, int64_t value, const Ref<String>& userID, DateTime date, const Ref<String>& formattedValue,
            int32_t rank);

        Ref<String> get_leaderboardID() { return m_LeaderboardID; }
        void set_leaderboardID(const Ref<String>& id) { m_LeaderboardID = id; }
        int64_t get_value() { return m_Value; }
        // Leaves m_FormattedValue as it was: a score made with the text "4.3 G" still carries that
        // text after set_value(9).
        void set_value(int64_t value) { m_Value = value; }
        Ref<String> ToString();

        Ref<String> m_LeaderboardID;
        int64_t m_Value = 0;
        Ref<String> m_UserID;
        DateTime m_Date;
        Ref<String> m_FormattedValue;
        // A score made by the short constructor has rank -1, so test for that value, not for 0, to
        // find a score without a rank.
        int32_t m_Rank = 0;
    };

    // Ranks from `from`, `count` of them.
    struct Range
    {
        TARVO_STRUCT_NAMED(Range, "Range", kSocialPlatformsNamespace, kEngineImage)
        Range() = default;
        // Forwards to Ctor, so both ways of making a range assign the fields in one place.
        Range(int32_t fromValue, int32_t valueCount) { Ctor(fromValue, valueCount); }
        // Accepts any pair, zero and negative counts included.
        void Ctor(int32_t fromValue, int32_t valueCount)
        {
            from = fromValue;
            count = valueCount;
        }

        int32_t from = 0;
        // A length, not the last rank: from 11 with count 10 covers ranks 11 to 20.
        int32_t count = 0;
    };

    // Describes a query (id, scopes, range, user filter) together with its results (scores, local
    // score, title). Changing the query part leaves the results already stored untouched.
    class Leaderboard : public ScriptObject
    {
        TARVO_CLASS_NAMED(Leaderboard, ScriptObject, "Leaderboard", kSocialPlatformsNamespace, kEngineImage)
    public:
        // The default text as id and title, ranks 1 to 10 of all time for
        // everyone, a local score of 0, no scores, no filter.
        void Ctor();

        void SetLocalUserScore(const Ref<Score>& score) { m_LocalUserScore = score; }
        // Stored next to m_Range and not applied to it: a maximum of 5 leaves a range of 1 + 10 as
        // it is.
        void SetMaxRange(uint32_t maxRange) { m_MaxRange = maxRange; }
        void SetScores(const Ref<Array<Ref<Score>>>& scores) { m_Scores = scores; }
        void SetTitle(const Ref<String>& title) { m_Title = title; }
        // Returns the array itself, so writing to its elements changes this leaderboard's filter.
        // It is empty, not null, on a new leaderboard.
        Ref<Array<Ref<String>>> GetUserFilter() { return m_UserIDs; }
        Ref<String> get_id() { return m_ID; }
        void set_id(const Ref<String>& id) { m_ID = id; }
        int32_t get_userScope() { return m_UserScope; }
        void set_userScope(int32_t scope) { m_UserScope = scope; }
        // Returns a copy, so changing from or count on the result has no effect on the leaderboard
        // until it is passed to set_range.
        Range get_range() { return m_Range; }
        void set_range(Range range) { m_Range = range; }
        int32_t get_timeScope() { return m_TimeScope; }
        void set_timeScope(int32_t scope) { m_TimeScope = scope; }
        Ref<String> ToString();

        Ref<String> m_ID;
        int32_t m_UserScope = 0;
        Range m_Range;
        int32_t m_TimeScope = 0;
        // Has no accessor here; it appears in the text form as the loading entry.
        bool m_Loading = false;
        Ref<Score> m_LocalUserScore;
        uint32_t m_MaxRange = 0;
        Ref<Array<Ref<Score>>> m_Scores;
        Ref<String> m_Title;
        Ref<Array<Ref<String>>> m_UserIDs;
    };
}

// The classes into "TarvoEngine.dll".
void RegisterSocialDataScriptClasses(ScriptRegistration& r);
