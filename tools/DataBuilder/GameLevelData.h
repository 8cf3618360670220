#pragma once
// The game's level data for the headless player: the global managers with
// the game's tags, layer names, physics, fixed step, build settings (the
// level, then its follow-up scene) and the script assets of the game's
// classes with their execution orders. Tools and tests only; the game's
// script image is registered in the process.
#include <cstdint>
#include "tools/DataBuilder/DataBuilderParts.h"

// The scenes in build order.
extern const char kGameLevelScenePath[];
extern const char kGameFollowUpScenePath[];

// The layers the game's data uses: the walls stay on the default layer.
constexpr int32_t kGameWallLayer = 0;
constexpr int32_t kGameFreedSidekickLayer = 11;
constexpr int32_t kGameDeadPiecesLayer = 12;
constexpr int32_t kGamePrisonerLayer = 18;

// A game class of the level and the execution order of its script asset.
struct GameLevelClass
{
    const char* className;
    int32_t order;
};
extern const GameLevelClass kGameLevelClasses[];
extern const size_t kGameLevelClassCount;

// The tag ID the data gives one of the game's tags; 0 (untagged) for a
// tag the game's data does not register.
uint32_t GameTagID(const char* tag);

// One script asset per class of kGameLevelClasses, in that order; false,
// logged, when a class is not registered.
bool MakeGameLevelScripts(SampleObjects& objects, SampleScripts& scripts);

// "globalgamemanagers" over the scripts.
bool WriteGameGlobalManagers(const SampleScripts& scripts, const SampleResources* resources, dynamic_array<uint8_t>& bytes);
