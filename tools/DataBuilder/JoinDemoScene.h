#pragma once
// The scene "JoinDemo": the controller join demo, where up to four players
// join by pressing an action button on a controller no player uses yet,
// each getting a cube; its labels show the count and the prompt. Tools and
// tests only.
#include "tools/DataBuilder/ScriptedData.h"

extern const char kJoinDemoCubeName[];

ScriptedLevel JoinDemoScene();
