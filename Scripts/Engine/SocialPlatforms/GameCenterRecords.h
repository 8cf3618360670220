/*
 * Four plain structs each carry one user, achievement description, achievement or score. The To...
 * conversions of GameCenterPlatform turn them into the SocialData classes.
 */
#pragma once
// "TarvoEngine.SocialPlatforms.GameCenter": the records in which Game
// Center results arrive from native code, by reference or as array
// elements; native code writes the same fields in the same order.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Rendering/Texture.h"

class ScriptRegistration;

namespace TarvoEngine::SocialPlatforms::GameCenter
{
    // Used by the struct declarations below and again at registration, so the two cannot drift
    // apart.
    constexpr const char* kGameCenterNamespace = "TarvoEngine.SocialPlatforms.GameCenter";

    struct GcUserProfileData
    {
        TARVO_STRUCT_NAMED(GcUserProfileData, "GcUserProfileData", kGameCenterNamespace, kEngineImage)
        Ref<String> userName;
        Ref<String> userID;
        // Flags in these records are 32-bit integers, not bool, whose size C++ leaves to the
        // implementation. A 1 here becomes a profile whose get_isFriend is true.
        int32_t isFriend = 0;
        Ref<Texture2D> image;
    };

    struct GcAchievementDescriptionData
    {
        TARVO_STRUCT_NAMED(GcAchievementDescriptionData, "GcAchievementDescriptionData", kGameCenterNamespace, kEngineImage)
        Ref<String> m_Identifier;
        Ref<String> m_Title;
        Ref<Texture2D> m_Image;
        Ref<String> m_AchievedDescription;
        Ref<String> m_UnachievedDescription;
        int32_t m_Hidden = 0;
        int32_t m_Points = 0;
    };

    struct GcAchievementData
    {
        TARVO_STRUCT_NAMED(GcAchievementData, "GcAchievementData", kGameCenterNamespace, kEngineImage)
        Ref<String> m_Identifier;
        double m_PercentCompleted = 0.0;
        int32_t m_Completed = 0;
        int32_t m_Hidden = 0;
        // Seconds since 1970-01-01 00:00.
        int32_t m_LastReportedDate = 0;
    };

    struct GcScoreData
    {
        TARVO_STRUCT_NAMED(GcScoreData, "GcScoreData", kGameCenterNamespace, kEngineImage)
        Ref<String> m_LeaderboardID;
        // Wide enough for scores beyond 32 bits, such as 4294967301.
        int64_t m_Value = 0;
        // Seconds since 1970-01-01 00:00.
        int32_t m_Date = 0;
        Ref<String> m_FormattedValue;
        Ref<String> m_PlayerID;
        // Starts at 0, whereas a Score made from just a leaderboard and a value starts at -1.
        int32_t m_Rank = 0;
    };
}

// The records into "TarvoEngine.dll".
void RegisterGameCenterRecordScriptClasses(ScriptRegistration& r);
