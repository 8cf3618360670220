#pragma once
// The level's touch controls: an orthographic touch camera on the UI layer,
// drawn after the main camera over a depth-only clear, carrying the touch
// hub, with a left stick for moving, a right stick for aiming and a fire
// button.
#include "tools/DataBuilder/ScriptedData.h"

void AddGameTouchRig(ScriptedLevel& level);
bool FillGameTouchRig(const ScriptedLevelContents& contents);
