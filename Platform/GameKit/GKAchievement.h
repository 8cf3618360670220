#pragma once
// Achievements and their descriptions. Loading hands new achievement
// objects made from the world; reporting writes the sent achievement back
// into the world and journals what was sent; a reset sets every
// achievement of the world back to 0.
#include <functional>
#include <memory>
#include "Platform/GameKit/GKPlayer.h"

struct GKAchievement
{
    core::string identifier;
    double percentComplete = 0.0;
    bool hidden = false;
    double lastReportedDate = 0.0;
    bool showsCompletionBanner = false;

    bool IsCompleted() const { return percentComplete >= 100.0; }
};
typedef std::shared_ptr<GKAchievement> GKAchievementRef;
typedef std::vector<GKAchievementRef> GKAchievementList;

typedef std::function<void(const GKAchievementList* achievements, const GKError* error)> GKAchievementsCompletion;
typedef std::function<void(const std::vector<GKAchievementDescriptionState>* descriptions, const GKError* error)> GKDescriptionsCompletion;

GKAchievementRef GKAchievementInitWithIdentifier(const core::string& identifier);
void GKAchievementLoadAchievements(GKAchievementsCompletion completion);
// The class's report probe: the newer generation answers yes.
bool GKAchievementRespondsToReportAchievements();
void GKAchievementReportAchievements(const GKAchievementList& achievements, GKErrorCompletion completion);
void GKAchievementReportWithCompletion(const GKAchievementRef& achievement, GKErrorCompletion completion);
void GKAchievementResetAchievements(GKErrorCompletion completion);

void GKAchievementDescriptionLoadDescriptions(GKDescriptionsCompletion completion);
void GKAchievementDescriptionLoadImage(const GKAchievementDescriptionState& description, GKImageCompletion completion);
