#pragma once
// What the stand-in's requests answer: a scripted world of players, photos,
// achievements, descriptions and leaderboards, the errors each kind of
// request fails with, and how many completion runs each answer waits. Every
// request that reaches the framework writes one line to its journal, named
// after the call it used, so what was sent, and by which generation's form,
// can be read back. A call the current generation lacks is journaled as
// "unrecognized selector <name>" and does nothing, as on a device.
#include <cstdint>
#include <functional>
#include <vector>
#include "Platform/GameKit/GKLocalPlayer.h"
#include "Platform/GameKit/GameKitFramework.h"
#include "Runtime/Core/Strings/CoreString.h"

struct GKPlayer
{
    core::string alias;
    core::string playerID;
    // What the older generation tells of a loaded player.
    bool isFriend = false;
    GKImage photo;
    bool photoFails = false;
    // Completion runs the photo waits.
    int32_t photoLaterRuns = 0;
};
typedef std::vector<GKPlayer> GKPlayerList;

struct GKAchievementState
{
    core::string identifier;
    double percentComplete = 0.0;
    bool hidden = false;
    // Seconds since 2001-01-01 00:00 UTC.
    double lastReportedDate = 0.0;
};

struct GKAchievementDescriptionState
{
    core::string identifier;
    core::string title;
    core::string achievedDescription;
    core::string unachievedDescription;
    bool hidden = false;
    int32_t maximumPoints = 0;
    GKImage image;
    bool imageFails = false;
    int32_t imageLaterRuns = 0;
};

struct GKScoreState
{
    core::string leaderboardID;
    int64_t value = 0;
    double date = 0.0;
    core::string formattedValue;
    core::string playerID;
    int32_t rank = 0;
};

struct GKLeaderboardState
{
    core::string identifier;
    // Null for a leaderboard without a title.
    const char* title = nullptr;
    // By rank, from 1.
    std::vector<GKScoreState> scores;
    bool hasLocalPlayerScore = false;
    GKScoreState localPlayerScore;
};

struct GameKitWorld
{
    GKPlayerList friends;
    // Everyone the framework knows by identifier (friends are not added).
    GKPlayerList players;
    std::vector<GKAchievementState> achievements;
    std::vector<GKAchievementDescriptionState> descriptions;
    std::vector<GKLeaderboardState> leaderboards;
    // The failures, null for none.
    const char* friendsError = nullptr;
    const char* achievementsError = nullptr;
    const char* descriptionsError = nullptr;
    const char* reportError = nullptr;
    const char* scoresError = nullptr;
    // Completion runs every list answer waits, and a shown view stays open.
    int32_t answerLaterRuns = 0;
    int32_t viewLaterRuns = 0;
};

GameKitWorld& GetGameKitWorld();
// An empty world, an empty journal, the local player reset (tests).
void ResetGameKit();

// The journal: one line per request that reached the framework.
void WriteGameKitJournal(const core::string& line);
const std::vector<core::string>& GetGameKitJournal();
void ClearGameKitJournal();
// True when the current generation has the newer form; otherwise journals
// the call as unrecognized.
bool GameKitAnswersNewer(const char* selector);
// True when the current generation has the older form; otherwise journals
// the call as unrecognized.
bool GameKitAnswersOlder(const char* selector);

// A send's answer: the world's report error, or none, after the world's
// answer runs.
typedef std::function<void(const GKError* error)> GKErrorCompletion;
void QueueGameKitReportAnswer(GKErrorCompletion completion);

// Queues the completion's call with the answer, or with the error and no
// answer, after the runs given.
template<class Completion, class Answer>
void QueueGameKitAnswer(Completion completion, Answer answer, const GKError* error, int32_t laterRuns)
{
    QueueGameKitBlock([completion, answer, error] { completion(error != nullptr ? nullptr : &answer, error); }, laterRuns);
}

// A failure's error, kept for the life of the process; null for no text.
const GKError* GameKitError(const char* text);
// "<number>" with %g, for journal lines.
core::string GameKitNumber(double value);
