#pragma once
// The one line the player writes when its run ends, for whoever watches a
// headless run: the frames run, the game time and the active level with
// its state. Main thread, before the engine's objects are cleaned up.
#include "Runtime/Core/Strings/CoreString.h"

// "Run ended after N frames, game time T s, level I \"NAME\" STATE" with
// STATE one of "not loaded", "loading", "loaded", "unloading"; "no level
// loaded" in place of the level without an active scene or when the active
// scene's files could not be read; 0 frames and 0 s before the time
// manager exists.
core::string DescribePlayerRun();
