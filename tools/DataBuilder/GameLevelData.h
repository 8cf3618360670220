#pragma once
// The game's data for the headless player: the global managers with the
// game's tags, layer names, physics, fixed step and orientation, the script
// assets of the game's classes with their execution orders, and the game's
// scenes by name, "Assets/Scenes/<name>.tarvo" in the build settings. The
// shipped build order: "Title" (its last page loads build index 1),
// "Menu", "LevelSelect", "Level1" (GameLevel()), "Progression" (the
// level's follow-up scene), "Statistics", then the demo scenes of the
// menu's list (FrontEndScenes.h, ExplosionBenchScene.h,
// ProjectileShowcaseScene.h, ControlsDemoScene.h, SceneKitDemoScene.h);
// every build of them holds the audio its scenes share (GameBuildAudio.h).
// Tools and tests only; the game's script image is registered in the
// process.
//
// Entry points for the builder's main and the whole-player tests:
//   GameBuild()                the shipped build, every scene in build order
//   GameBuild(names)           a fixture's subset: the named scenes in the
//                              order given, the build settings listing
//                              only them
//   GameLevelBuild()           the level first, then its follow-up scene:
//                              the player starts in the level
//   GameBuildScene(build, n)   the scene of the name in a build of those,
//                              so that a caller may add objects and
//                              behaviours to it before building (a test's
//                              probes)
//   BuildGameData(folder)      writes the shipped build into the data folder
//   BuildGameLevelData(folder) writes GameLevelBuild() there
#include <cstdint>
#include <vector>
#include "tools/DataBuilder/ScriptedData.h"

// The level's number (its progress keys) and its scene's name, the level
// prefix with that number.
constexpr int32_t kGameLevelNumber = 1;
extern const char kGameLevelSceneName[];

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
// physics, orientation); others stay as they are. A build of GameBuild
// lists its own scenes in the build settings.
void ConfigureGameManager(Object& manager);

// The path the build settings give the scene of the name.
core::string GameScenePath(const char* name);

// A name that is none of the game's scenes, or none of the build's, throws
// std::out_of_range naming it: a fixture's mistake, which the test that
// made it reports as its failure.
ScriptedBuild GameBuild();
ScriptedBuild GameBuild(const std::vector<const char*>& names);
ScriptedBuild GameLevelBuild();
ScriptedLevel& GameBuildScene(ScriptedBuild& build, const char* name);
// False, logged, when the build or a file fails.
bool BuildGameData(const core::string& folder);
bool BuildGameLevelData(const core::string& folder);
