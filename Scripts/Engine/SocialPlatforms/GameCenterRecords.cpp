/*
 * Makes the four Game Center records known to the script runtime by name, with their fields listed
 * in the order the header declares them. The records are registered as data alone, without
 * constructors or methods.
 */
#include "Scripts/Engine/SocialPlatforms/GameCenterRecords.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

// A field added to a record in the header needs its line here too, at the same position. The class
// names repeat those given to TARVO_STRUCT_NAMED, so a rename touches both places.
void RegisterGameCenterRecordScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine::SocialPlatforms::GameCenter;
    r.Class<GcUserProfileData>(kGameCenterNamespace, "GcUserProfileData")
        .TARVO_FIELD(GcUserProfileData, userName, kFieldPublic)
        .TARVO_FIELD(GcUserProfileData, userID, kFieldPublic)
        .TARVO_FIELD(GcUserProfileData, isFriend, kFieldPublic)
        .TARVO_FIELD(GcUserProfileData, image, kFieldPublic);
    r.Class<GcAchievementDescriptionData>(kGameCenterNamespace, "GcAchievementDescriptionData")
        .TARVO_FIELD(GcAchievementDescriptionData, m_Identifier, kFieldPublic)
        .TARVO_FIELD(GcAchievementDescriptionData, m_Title, kFieldPublic)
        .TARVO_FIELD(GcAchievementDescriptionData, m_Image, kFieldPublic)
        .TARVO_FIELD(GcAchievementDescriptionData, m_AchievedDescription, kFieldPublic)
        .TARVO_FIELD(GcAchievementDescriptionData, m_UnachievedDescription, kFieldPublic)
        .TARVO_FIELD(GcAchievementDescriptionData, m_Hidden, kFieldPublic)
        .TARVO_FIELD(GcAchievementDescriptionData, m_Points, kFieldPublic);
    // The completion and hidden flags and the date are registered as the 32-bit integers they are;
    // ToAchievement produces the script-side object.
    r.Class<GcAchievementData>(kGameCenterNamespace, "GcAchievementData")
        .TARVO_FIELD(GcAchievementData, m_Identifier, kFieldPublic)
        .TARVO_FIELD(GcAchievementData, m_PercentCompleted, kFieldPublic)
        .TARVO_FIELD(GcAchievementData, m_Completed, kFieldPublic)
        .TARVO_FIELD(GcAchievementData, m_Hidden, kFieldPublic)
        .TARVO_FIELD(GcAchievementData, m_LastReportedDate, kFieldPublic);
    // Here m_Value is the 64-bit field, while the date and the rank are 32-bit.
    r.Class<GcScoreData>(kGameCenterNamespace, "GcScoreData")
        .TARVO_FIELD(GcScoreData, m_LeaderboardID, kFieldPublic)
        .TARVO_FIELD(GcScoreData, m_Value, kFieldPublic)
        .TARVO_FIELD(GcScoreData, m_Date, kFieldPublic)
        .TARVO_FIELD(GcScoreData, m_FormattedValue, kFieldPublic)
        .TARVO_FIELD(GcScoreData, m_PlayerID, kFieldPublic)
        .TARVO_FIELD(GcScoreData, m_Rank, kFieldPublic);
}
