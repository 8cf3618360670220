#pragma once
// The level's small hazards and boosts, off the runs' way: a spiked block
// in the floor's bottom-left corner that hurts the player on contact (the
// impact explosion shows, and the block goes), and a speed boost in the
// bottom-right corner, spinning, that makes the player one and a half
// times as fast for three seconds, and a spawner in the top-left corner
// that puts a copy of the boost beside itself some seconds into the
// level. Added after the
// explosions and before the visuals, which draw the boost. Tools and tests
// only.
#include "Runtime/Core/Math/Vector3.h"
#include "tools/DataBuilder/ScriptedData.h"

extern const char kGameSpikeHazardName[];
extern const char kGameSpeedBoostName[];
extern const Vector3f kGameSpikeHazardPosition;
extern const char kGameBoostSpawnerName[];
extern const Vector3f kGameSpeedBoostPosition;
extern const Vector3f kGameBoostSpawnerPosition;
constexpr float kGameSpeedBoostMultiplier = 1.5f;
constexpr float kGameSpeedBoostSeconds = 3.0f;
constexpr float kGameBoostSpawnSeconds = 4.0f;

void AddGameLevelHazards(ScriptedLevel& level);
