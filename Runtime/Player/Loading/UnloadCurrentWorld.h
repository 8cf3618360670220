#pragma once
#include <cstdint>
// Destroys the current world before a single or first-scene activation:
// every scene GameObject except the ones kept across loads (hide flag 4) and
// the ones of asset files, roots first with their hierarchies, then what is
// left; then the loaded scenes are dropped. Logs the time it took.
// The hide flag of objects kept across world unloads.
const uint32_t kKeptAcrossWorldUnloadHideFlag = 4;

void UnloadCurrentWorld();
