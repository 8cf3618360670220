#pragma once
// The level entry menu in the scene kit demo: a panel across the top of the
// screen that opens and closes itself through its own panel invoker, with
// a title, a continue button (its label "Continue" for a level left
// unfinished, "Play again" once it was finished), a hint or new-game and
// level buttons by the same state, and back and close buttons; the menu
// component fills it from the stored last level and won flag when the
// scene starts. Tools and tests only.
#include "tools/DataBuilder/ScriptedData.h"

extern const char kKitEntryTitleName[];
extern const char kKitEntryContinueName[];
extern const char kKitEntryFinishedName[];
extern const char kKitEntryUnfinishedName[];
// The two pairs of texts the menu shows: title, then continue button.
extern const char kKitEntryFinishedTitle[];
extern const char kKitEntryUnfinishedTitle[];

// Before the scene's fill is set: the menu's fill runs after it.
void AddSceneKitEntryMenu(ScriptedLevel& scene);
