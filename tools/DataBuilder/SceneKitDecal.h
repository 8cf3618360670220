#pragma once
// The scene kit's sprite-sheet decal: a quad of its own whose corners come
// in the decal's corner order, under the built-in sprite material, showing
// one random tile of a 4 x 2 sheet, turned at random, fading over its
// lifetime. Tools and tests only.
#include "tools/DataBuilder/ScriptedData.h"

class GameLevelVisuals;

extern const char kKitDecalName[];

// Adds the decal's object at the bottom right of the scene.
void AddKitDecal(ScriptedLevel& scene, const GameLevelVisuals& visuals);
