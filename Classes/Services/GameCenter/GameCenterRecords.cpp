/*
 * Turns Game Kit's players, achievements, descriptions and scores into the plain records the
 * script layer reads. Each record starts from its defaults; texts pass through GameCenterString,
 * flags become 1 or 0, and dates pass through GameCenterDateSeconds. Scores are the special case:
 * their leaderboard and player are read through whichever accessor the score object answers, and
 * their 64-bit value is split in SetValue.
 */
#include "Classes/Services/GameCenter/GameCenterRecords.h"

#include <cmath>
#include "Classes/Services/GameCenter/GameCenterState.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
    // 1970-01-01 00:00 to 2001-01-01 00:00.
    constexpr double kReferenceDateSince1970 = 978307200.0;
}

// Splits through an unsigned copy, so the shift brings in zeros and the bit pattern survives for
// negative values too. 5000000000 gives 705032704 in the low half and 1 in the high half; -1 gives
// -1 in both.
void GcScoreData::SetValue(int64_t value)
{
    const uint64_t bits = static_cast<uint64_t>(value);
    m_Value[0] = static_cast<int32_t>(static_cast<uint32_t>(bits));
    m_Value[1] = static_cast<int32_t>(static_cast<uint32_t>(bits >> 32));
}

int32_t GameCenterDateSeconds(double secondsSinceReferenceDate)
{
    const double seconds = std::trunc(secondsSinceReferenceDate + kReferenceDateSince1970);
    // A negated comparison, so that NaN, which fails any ordered comparison, also ends here. Both
    // limits are tested before the cast because converting an out-of-range double to int32_t is
    // undefined.
    if (!(seconds > double(INT32_MIN)))
        return INT32_MIN;
    // Reached from 1169176447 seconds after the reference date onward.
    if (!(seconds < double(INT32_MAX)))
        return INT32_MAX;
    return static_cast<int32_t>(seconds);
}

core::string GameCenterErrorText(const GKError* error)
{
    return error != nullptr && error->localizedDescription != nullptr ? error->localizedDescription : "(null)";
}

ScriptingObjectPtr GameCenterString(const char* utf8) { return utf8 != nullptr ? Scripting::NewString(utf8) : nullptr; }

GcUserProfileData MakeUserProfileData(const GKPlayer& player, int32_t isFriend)
{
    GcUserProfileData data;
    data.userName = GameCenterString(player.alias.c_str());
    data.userID = GameCenterString(player.playerID.c_str());
    data.isFriend = isFriend;
    data.image = CreatePlaceholderUserImage();
    return data;
}

GcAchievementDescriptionData MakeAchievementDescriptionData(const GKAchievementDescriptionState& description)
{
    GcAchievementDescriptionData data;
    data.m_Identifier = GameCenterString(description.identifier.c_str());
    data.m_Title = GameCenterString(description.title.c_str());
    data.m_AchievedDescription = GameCenterString(description.achievedDescription.c_str());
    data.m_UnachievedDescription = GameCenterString(description.unachievedDescription.c_str());
    data.m_Hidden = description.hidden ? 1 : 0;
    data.m_Points = description.maximumPoints;
    return data;
}

GcAchievementData MakeAchievementData(const GKAchievement& achievement)
{
    GcAchievementData data;
    data.m_Identifier = GameCenterString(achievement.identifier.c_str());
    data.m_PercentCompleted = achievement.percentComplete;
    data.m_Completed = achievement.IsCompleted() ? 1 : 0;
    data.m_Hidden = achievement.hidden ? 1 : 0;
    data.m_LastReportedDate = GameCenterDateSeconds(achievement.lastReportedDate);
    return data;
}

GcScoreData MakeScoreData(const GKScore& score)
{
    GcScoreData data;
    data.m_LeaderboardID = GameCenterString(GKScoreRespondsToLeaderboardIdentifier() ? GKScoreLeaderboardIdentifier(score) : GKScoreCategory(score));
    data.SetValue(score.value);
    data.m_Date = GameCenterDateSeconds(score.date);
    data.m_FormattedValue = GameCenterString(score.formattedValue.c_str());
    data.m_PlayerID = GameCenterString(GKScoreRespondsToPlayer() ? GKScorePlayerPlayerID(score) : GKScorePlayerID(score));
    data.m_Rank = score.rank;
    return data;
}

ScriptingObjectPtr NewGameCenterRecordArray(int32_t entry, int32_t elementSize, int32_t length)
{
    // An entry without a class yields null instead of an array, so the result needs a check before
    // elements are written.
    const ScriptClass* klass = GetEngineScriptClasses().Class(static_cast<EngineScriptClassEntry>(entry));
    return klass != nullptr ? Scripting::NewArray(klass, elementSize, length) : nullptr;
}
