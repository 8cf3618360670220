#pragma once
// The game's first level and its follow-up scene, as scripted levels.
//
// The level is played in the x/y plane, the camera looking along +z. Its
// tile map (GameLevelMap.h) sits with its top-left corner at (0, 20): cell
// (row, column) is centred at (column + 0.5, 19.5 - row), the floor runs
// from (1, 1) to (39, 19) inside the outer wall, and the inner wall fills
// x 20..21 but for its gap at y 9..11. Left of the inner wall, along y 10,
// the player enters at the spawn point and walks right over the weapon
// power-up (a trigger); below that spot wait the unarmed enemy, the item
// pickup and the goal, in that order going down. Right of the wall stand
// the walled-in armed enemy, whose straight line to the player's half
// crosses the wall so that its path leads through the gap, and the timed
// pool spawner, which brings one armed enemy from the effects pool once
// the unarmed enemy has raised its alarm. The positions below are the
// objects' world positions.
//
// GameLevel(audio) is the one place the level is put together: the prefabs'
// and the level's objects are all added before its fill runs, and the fill
// sets up each prefab, paints the map, then sets up the level's objects;
// renderers and materials join as further objects' components there and as
// a further step at the fill's end.
//
// The follow-up scene holds one empty object; the test build adds its
// probes to it.
#include "Runtime/Core/Math/Vector3.h"
#include "tools/DataBuilder/ScriptedData.h"

struct GameBuildAudio;

// Object names of the level that the checks and the run read.
extern const char kGameCameraName[];
extern const char kGamePlayerSpawnName[];
extern const char kGameWalledEnemyName[];
extern const char kGameWalledEnemyMuzzleName[];
extern const char kGameLookoutName[];
extern const char kGameSpawnerName[];
extern const char kGamePickupName[];
// The pickup's child that holds its sprite and bobs; the goal's child that
// spins (the colliders stay on their parents).
extern const char kGamePickupBodyName[];
extern const char kGameGoalPivotName[];
extern const char kGamePowerUpName[];
extern const char kGameGoalName[];
extern const char kGameHudName[];
extern const char kGameHeartsName[];
extern const char kGameItemsName[];
extern const char kGameItemIconName[];
// The user interface's canvas root and its panel, on the layer "UI".
extern const char kGameHudCanvasName[];
extern const char kGameHudPanelName[];
// The size the HUD's layout is made for.
constexpr int32_t kGameHudReferenceWidth = 1136;
constexpr int32_t kGameHudReferenceHeight = 640;
// The script class every canvas of the game's data carries.
extern const char kGameGraphicRaycasterClass[];
constexpr uint32_t kGameUILayer = 5;
extern const char kGameFollowUpObjectName[];

extern const Vector3f kGameMapPosition;
extern const Vector3f kGameCameraPosition;
extern const Vector3f kGamePlayerSpawnPosition;
extern const Vector3f kGamePowerUpPosition;
extern const Vector3f kGameLookoutPosition;
extern const Vector3f kGamePickupPosition;
extern const Vector3f kGameGoalPosition;
extern const Vector3f kGameGoalSize;
extern const Vector3f kGameWalledEnemyPosition;
extern const Vector3f kGameSpawnerPosition;

// The power-up's weapon and how long it is current.
constexpr int32_t kGamePowerUpWeapon = 1;
constexpr float kGamePowerUpSeconds = 1.5f;
// The pickups' radius.
constexpr float kGamePickupRadius = 0.5f;
// The HUD's hearts: one per point of the player's starting health.
constexpr int32_t kGameHeartCount = 7;
// The spawner's wait after the alarm and between spawns; it brings one.
constexpr float kGameSpawnerDelay = 0.5f;
constexpr float kGameSpawnerInterval = 1.0f;

// Its sources play into the build's mixer (GameBuildAudio.h).
ScriptedLevel GameLevel(const GameBuildAudio& audio);
ScriptedLevel GameFollowUpScene();
// A scene's UI event system under its fixed name, as the level has it.
void AddGameEventSystem(ScriptedLevel& level);
