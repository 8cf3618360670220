#pragma once
// The game's data for the headless player: the global managers with the
// game's tags, layer names, physics, fixed step, build settings (the level,
// its follow-up scene, the explosion bench, the projectile showcase, then
// the menu, level select and statistics) and the script assets of the
// game's classes with their execution orders; the level of GameLevel(), the
// explosion bench (ExplosionBenchScene.h), the projectile showcase
// (ProjectileShowcaseScene.h) and the front end's scenes (FrontEndScenes.h).
// Tools and tests only; the game's script image is registered in the
// process.
//
// Entry points for the builder's main and the whole-player tests:
//   GameLevelBuild()           the build (scene 0 the level, scene 1 the
//                              follow-up progression scene, 2 the
//                              explosion bench, 3 the projectile showcase,
//                              4 the menu, 5 the level select, 6 the
//                              statistics); a caller may add objects and
//                              behaviours to a scene before
//                              building it (a test's probes)
//   BuildGameLevelData(folder) writes that build into the data folder
#include <cstdint>
#include "tools/DataBuilder/ScriptedData.h"

// The level's number (its progress keys) and the scenes in build order.
constexpr int32_t kGameLevelNumber = 1;
core::string GameLevelScenePath();
core::string GameFollowUpScenePath();

// The layers the game's data uses: the walls stay on the default layer.
constexpr int32_t kGameWallLayer = 0;
constexpr int32_t kGameFreedSidekickLayer = 11;
constexpr int32_t kGameDeadPiecesLayer = 12;
constexpr int32_t kGamePrisonerLayer = 18;
// Seen only by the minimap fog's recording camera.
constexpr int32_t kGameMinimapRevealLayer = 19;

// The game's classes with the execution orders of their script assets.
extern const ScriptedClassOrder kGameLevelClasses[];
extern const size_t kGameLevelClassCount;

// The tag ID the data gives one of the game's tags or a built-in one; 0
// (untagged) for a tag the game's data does not register.
uint32_t GameTagID(const char* tag);

// Sets up a global manager as the game's data has it (tags and layers,
// physics, build settings); others stay as they are.
void ConfigureGameManager(Object& manager);

ScriptedBuild GameLevelBuild();
// False, logged, when the build or a file fails.
bool BuildGameLevelData(const core::string& folder);
