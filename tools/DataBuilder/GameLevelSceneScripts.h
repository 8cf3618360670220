#pragma once
// The effects' scene scripts in the game level: a lockable gate (the
// hit-reactor tag; any of the player's weapons or a touch breaks it, showing
// the impact explosion) standing in the floor's top-left corner, off the
// runs' way; the level's unlock table of kGameUnlockCount entries on the
// level manager; a hidden marker sprite under the spawn point; and in the
// enemies' death explosion a ring of eight spark sprites from the effects
// pool. Tools and tests only.
#include <cstdint>
#include "Runtime/Core/Math/Vector3.h"
#include "tools/DataBuilder/ScriptedData.h"

extern const char kGameSideGateName[];
extern const char kGameSpawnMarkerName[];
extern const char kGameSparkRingName[];
// The pooled spark the ring is made of, and how long a copy shows.
extern const char kGameRingSparkName[];
constexpr float kGameRingSparkLife = 0.4f;
constexpr int32_t kGameUnlockCount = 8;
extern const Vector3f kGameSideGatePosition;

// After the explosions, the spawn point and the level manager are added.
void AddGameLevelSceneScripts(ScriptedLevel& level);
