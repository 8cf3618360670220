#pragma once
// The records in which Game Center results reach the script layer: filled
// in native memory (passed by reference) or as elements of script arrays,
// in the script side's field order, each field naturally aligned. Strings
// are script strings from UTF-8, null where Game Kit gave nil.
#include <cstdint>
#include "Platform/GameKit/GKLeaderboard.h"
#include "Runtime/Mono/ScriptingObjects.h"

// One player.
struct GcUserProfileData
{
    ScriptingObjectPtr userName = nullptr;
    ScriptingObjectPtr userID = nullptr;
    // 1 for a friend of the local player.
    int32_t isFriend = 0;
    // A Texture2D: a placeholder until the photo follows.
    ScriptingObjectPtr image = nullptr;
};

// One achievement description.
struct GcAchievementDescriptionData
{
    ScriptingObjectPtr m_Identifier = nullptr;
    ScriptingObjectPtr m_Title = nullptr;
    // Null when handed over; the image follows in a call of its own.
    ScriptingObjectPtr m_Image = nullptr;
    ScriptingObjectPtr m_AchievedDescription = nullptr;
    ScriptingObjectPtr m_UnachievedDescription = nullptr;
    int32_t m_Hidden = 0;
    int32_t m_Points = 0;
};

// One achievement of the local player.
struct GcAchievementData
{
    ScriptingObjectPtr m_Identifier = nullptr;
    double m_PercentCompleted = 0.0;
    int32_t m_Completed = 0;
    int32_t m_Hidden = 0;
    // Seconds since 1970-01-01 00:00 (GameCenterDateSeconds).
    int32_t m_LastReportedDate = 0;
};

// One score. The 64-bit value is written as two 32-bit halves, low first,
// where the script side reads one 64-bit field.
struct GcScoreData
{
    ScriptingObjectPtr m_LeaderboardID = nullptr;
    int32_t m_Value[2] = {};
    int32_t m_Date = 0;
    ScriptingObjectPtr m_FormattedValue = nullptr;
    ScriptingObjectPtr m_PlayerID = nullptr;
    int32_t m_Rank = 0;

    void SetValue(int64_t value);
};

// A date (seconds since 2001-01-01 00:00 UTC) as whole seconds since
// 1970-01-01 00:00, truncated toward zero; beyond the 32-bit range it stops
// at its ends.
int32_t GameCenterDateSeconds(double secondsSinceReferenceDate);

// An error's text for the log: "(null)" without an error or a text.
core::string GameCenterErrorText(const GKError* error);
// A script string of the text; null for null.
ScriptingObjectPtr GameCenterString(const char* utf8);
// The records filled from the framework's objects (the score's leaderboard
// and player by the generation's reading); a player's image is a new
// placeholder, a description's none.
GcUserProfileData MakeUserProfileData(const GKPlayer& player, int32_t isFriend);
GcAchievementDescriptionData MakeAchievementDescriptionData(const GKAchievementDescriptionState& description);
GcAchievementData MakeAchievementData(const GKAchievement& achievement);
GcScoreData MakeScoreData(const GKScore& score);
// A script array of the records' class (an engine registry entry).
ScriptingObjectPtr NewGameCenterRecordArray(int32_t entry, int32_t elementSize, int32_t length);
