#pragma once
// The scene "TileEffectsDemo": the level's tile map (walls round it and
// down its middle) with the effect scripts that ask it about tiles. A
// marker on the floor that a blocked-tile check keeps; a drifter crawling
// along +x into the inner wall, which that check removes once it is inside;
// three gated spawners: on the floor (never spawns), in the left wall
// (spawns a spark in front of it every 2.5-6 s, each gone after 3 s and
// carried over a scene change until then) and in the right wall on a tile
// flagged 10 (never spawns). A hazard that two enemies pushed at it from
// either side reach within its cool-down of each other, costing the game's
// player, who stands on the floor, one health point. A camera shows the
// whole map.
// Tools and tests only; the game's script image is registered.
#include "Runtime/Core/Math/Vector3.h"
#include "tools/DataBuilder/ScriptedData.h"

extern const char kTileDemoSitterName[];
extern const char kTileDemoDrifterName[];
extern const char kTileDemoFreeSparkName[];
extern const char kTileDemoWallSparkName[];
extern const char kTileDemoQuietSparkName[];
extern const Vector3f kTileDemoSitterPosition;
extern const Vector3f kTileDemoDrifterPosition;
extern const Vector3f kTileDemoWallSpawnerPosition;
extern const char kTileDemoHazardName[];
extern const char kTileDemoPenaltyEffectName[];
extern const Vector3f kTileDemoPlayerPosition;
// The drifter's push along +x (it has a unit mass) against its drag: it
// crawls, about a quarter of a unit a second.
constexpr float kTileDemoDrifterThrust = 0.5f;
constexpr float kTileDemoDrifterDrag = 1.0f;

ScriptedLevel TileEffectsDemoScene();
