#pragma once
// What the demo scenes (the explosion bench, the projectile showcase) and
// the front-end scenes share: a perspective camera clearing to the game's
// colour, solid boxes, and the game's visuals as the scene's assets. Tools
// and tests only.
#include <memory>
#include "Runtime/Core/Math/Vector3.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "tools/DataBuilder/ScriptedData.h"

class GameLevelVisuals;

// A box collider of the size on the object.
ScriptedLevelComponent DemoSolidBox(const char* object, Vector3f size);
// A perspective camera clearing to the game's colour on the object, which
// the fill tags as the main camera (SetGameTag).
ScriptedLevelComponent DemoCamera(const char* object);
// An object of that name behind the origin with such a camera. Every scene
// needs one: without a camera nothing clears the screen, and a scene's
// canvases draw over the last frame of the scene before.
void AddClearingCamera(ScriptedLevel& scene, const char* object);
// The game's visuals made for the scene: its assets with the built-in
// references and the script assets of the tileset classes they hold. Null,
// logged, when they cannot be made; the scene's fill should then fail.
std::shared_ptr<GameLevelVisuals> AddDemoSceneVisuals(ScriptedLevel& scene);
Vector3f DemoVector(TarvoEngine::Vector3 v);
