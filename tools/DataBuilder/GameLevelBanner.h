#pragma once
// The HUD's message banner swells once when the level is complete: an
// animator over the builder's own swell clips on the banner, started by a
// level-complete trigger beside it. Tools and tests only.
#include "tools/DataBuilder/ScriptedData.h"

// After the HUD's labels are added.
void AddGameLevelBanner(ScriptedLevel& level);
