#pragma once
// The level entry menu's panel, on a canvas of its own, placed by the
// layout (FrontEndLayout.h): the menu's at its left, the scene kit demo's
// across the top of the screen. It opens and closes itself through its own
// panel invoker, with a title, a continue button (its label "Continue" for
// a level left unfinished, "Play again" once it was finished), a hint or
// new-game and level buttons by the same state, and back and close
// buttons; the menu component fills it from the stored last level and won
// flag when the scene starts. The scene needs an event system. Tools and
// tests only.
#include "tools/DataBuilder/FrontEndLayout.h"
#include "tools/DataBuilder/ScriptedData.h"

extern const char kKitEntryTitleName[];
extern const char kKitEntryContinueName[];
extern const char kKitEntryCloseName[];
extern const char kKitEntryFinishedName[];
extern const char kKitEntryUnfinishedName[];
// The two pairs of texts the menu shows: title, then continue button.
extern const char kKitEntryFinishedTitle[];
extern const char kKitEntryUnfinishedTitle[];

// After the scene's fill is set: the menu's fill runs after it.
void AddLevelEntryPanel(ScriptedLevel& scene, const FrontEndLayoutRect& layout);
