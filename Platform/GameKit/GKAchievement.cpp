/*
 * Plays the achievement calls against the shared GameKitWorld: loads build their answers from it,
 * while reports and resets change it at once. Completions are not called here but handed to a
 * queue, so the world has already changed when a report's completion runs. The two report
 * functions belong to different framework generations and share SendAchievement, which makes their
 * effect on the world the same.
 */
#include "Platform/GameKit/GKAchievement.h"

#include "Platform/GameKit/GameKitFramework.h"

namespace
{
    const char kNoImage[] = "The image could not be loaded.";

    // A null text in the world means the call succeeds, so it becomes a null error.
    const GKError* AchievementErrorOf(const char* text) { return text != nullptr ? GameKitError(text) : nullptr; }

    // Journals the sent achievement and keeps it in the world.
    void SendAchievement(const char* form, const GKAchievement& achievement)
    {
        WriteGameKitJournal(core::string("GKAchievement ") + form + " " + achievement.identifier + " " + GameKitNumber(achievement.percentComplete) +
            " banner " + (achievement.showsCompletionBanner ? "1" : "0"));
        GameKitWorld& world = GetGameKitWorld();
        for (GKAchievementState& state : world.achievements)
        {
            // The sent percentage replaces the kept one even when it is lower: 60 followed by 40
            // leaves 40.
            if (state.identifier == achievement.identifier)
            {
                state.percentComplete = achievement.percentComplete;
                return;
            }
        }
        // An achievement the world did not know is added with the default hidden flag and report
        // date, as a report does not carry those over.
        GKAchievementState state;
        state.identifier = achievement.identifier;
        state.percentComplete = achievement.percentComplete;
        world.achievements.push_back(state);
    }
}

GKAchievementRef GKAchievementInitWithIdentifier(const core::string& identifier)
{
    GKAchievementRef achievement = std::make_shared<GKAchievement>();
    achievement->identifier = identifier;
    return achievement;
}

void GKAchievementLoadAchievements(GKAchievementsCompletion completion)
{
    WriteGameKitJournal("GKAchievement loadAchievementsWithCompletionHandler:");
    const GameKitWorld& world = GetGameKitWorld();
    GKAchievementList achievements;
    // Each load makes new objects, so a caller's changes to them reach the world only through a
    // report.
    for (const GKAchievementState& state : world.achievements)
    {
        GKAchievementRef achievement = GKAchievementInitWithIdentifier(state.identifier);
        achievement->percentComplete = state.percentComplete;
        achievement->hidden = state.hidden;
        achievement->lastReportedDate = state.lastReportedDate;
        achievements.push_back(achievement);
    }
    const GKError* error = AchievementErrorOf(world.achievementsError);
    QueueGameKitAnswer(completion, achievements, error, world.answerLaterRuns);
}

bool GKAchievementRespondsToReportAchievements() { return GetGameKitGeneration() == kGameKitNewer; }

void GKAchievementReportAchievements(const GKAchievementList& achievements, GKErrorCompletion completion)
{
    // In the wrong generation nothing is sent and the completion is not queued.
    if (!GameKitAnswersNewer("reportAchievements:withCompletionHandler:"))
        return;
    // Every reference must be non-null, as it is dereferenced. An empty list sends nothing but
    // still gets its answer.
    for (const GKAchievementRef& achievement : achievements)
        SendAchievement("reportAchievements:withCompletionHandler:", *achievement);
    QueueGameKitReportAnswer(completion);
}

void GKAchievementReportWithCompletion(const GKAchievementRef& achievement, GKErrorCompletion completion)
{
    if (!GameKitAnswersOlder("reportAchievementWithCompletionHandler:"))
        return;
    SendAchievement("reportAchievementWithCompletionHandler:", *achievement);
    QueueGameKitReportAnswer(completion);
}

void GKAchievementResetAchievements(GKErrorCompletion completion)
{
    WriteGameKitJournal("GKAchievement resetAchievementsWithCompletionHandler:");
    // Entries stay in the list with their hidden flag and report date; only the progress is
    // cleared.
    for (GKAchievementState& state : GetGameKitWorld().achievements)
        state.percentComplete = 0.0;
    QueueGameKitReportAnswer(completion);
}

void GKAchievementDescriptionLoadDescriptions(GKDescriptionsCompletion completion)
{
    WriteGameKitJournal("GKAchievementDescription loadAchievementDescriptionsWithCompletionHandler:");
    const GameKitWorld& world = GetGameKitWorld();
    // A copy taken now, so the list handed to the queue is the one from the time of the call.
    const std::vector<GKAchievementDescriptionState> descriptions = world.descriptions;
    const GKError* error = AchievementErrorOf(world.descriptionsError);
    QueueGameKitAnswer(completion, descriptions, error, world.answerLaterRuns);
}

void GKAchievementDescriptionLoadImage(const GKAchievementDescriptionState& description, GKImageCompletion completion)
{
    // Failure and delay come from the description itself, so images of one list can answer
    // differently and at different times.
    const GKError* error = description.imageFails ? GameKitError(kNoImage) : nullptr;
    const GKImage image = description.image;
    QueueGameKitAnswer(completion, image, error, description.imageLaterRuns);
}
