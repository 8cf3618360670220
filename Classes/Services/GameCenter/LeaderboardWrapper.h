#pragma once
// Scores and leaderboards: reporting a score, the plain load of a
// leaderboard's single top all-time score, the load that fills a script
// GcLeaderboard (its scores, the local player's score, its size and title,
// then its queued completion), and the leaderboard view. A load's native
// record (NativeLeaderboard) lives in the script object's native-pointer
// field until the object is disposed.
#include <cstdint>
#include "Runtime/Mono/ScriptingObjects.h"

void ReportScore(int64_t value, const char* leaderboardID, ScriptingObjectPtr callback);
void LoadTopScore(const char* leaderboardID, ScriptingObjectPtr callback);
// The player filter is a script string array or null.
void LoadLeaderboardScores(ScriptingObjectPtr owner, const char* leaderboardID, int32_t firstRank, int32_t rankCount, ScriptingObjectPtr playerFilter,
    int32_t playerScope, int32_t timeScope, ScriptingObjectPtr callback);
bool IsLeaderboardLoading(ScriptingObjectPtr owner);
void DisposeLeaderboard(ScriptingObjectPtr owner);
// Without an identifier the view keeps its own time scope.
void ShowLeaderboardView(const char* leaderboardID, int32_t timeScope);

// Native records alive (tests).
int32_t GetNativeLeaderboardCount();
// Forgets the view (tests).
void ForgetLeaderboardView();
