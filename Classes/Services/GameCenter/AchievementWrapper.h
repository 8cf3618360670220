#pragma once
// Achievements: the game's descriptions with their images, the local
// player's achievements, progress reports through a cache that refuses
// progress that would not raise an achievement, the reset, the switch for
// the framework's own completion banner, and the achievements view. The
// cache is made by the first successful load or report and replaced by
// every successful load; a reset leaves it.
#include "Runtime/Mono/ScriptingObjects.h"

void LoadAchievementDescriptions(ScriptingObjectPtr callback);
void LoadAchievements(ScriptingObjectPtr callback);
void ReportAchievementProgress(const char* identifier, double progress, ScriptingObjectPtr callback);
void ResetAllAchievements();
void ShowDefaultAchievementBanner(bool show);
void ShowAchievementsView();
// Forgets the cache, the banner switch and the view (tests).
void ForgetAchievements();
