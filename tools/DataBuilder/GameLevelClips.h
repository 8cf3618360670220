#pragma once
// The game level's animation clips: the legacy clips the actors play by
// name (the player's run, fast run, standing fire and idle, the enemies'
// walk and shot) and two decorative ones, the pickups' bob (with an event
// at its top) and the goal's slow spin (stored compressed). They are
// written with the level's shared assets. The bob and the spin drive a
// child of the object that plays them (kGamePickupBodyName,
// kGameGoalPivotName), so the pickup's and the goal's colliders stay where
// the level puts them.
#include <cstdint>
#include <vector>
#include "tools/DataBuilder/ClipAuthoring.h"

class Object;
class SampleObjects;

// Every clip loops.
constexpr int32_t kGameLoopWrapMode = 2;
extern const char kGamePickupBobClipName[];
extern const char kGameGoalSpinClipName[];
// The bob's height above the body's rest position at its top, half-way
// through its one-second loop.
constexpr float kGamePickupBobHeight = 0.15f;
constexpr float kGamePickupBobSeconds = 1.0f;

// The descriptions, with the actors' sprites as the sprite curves' keys.
std::vector<AuthoredClip> GameLevelClipDescriptions(PPtr<Object> playerSprite, PPtr<Object> enemySprite);
// One legacy clip per description; empty, logged, when a clip cannot be
// made.
std::vector<Object*> MakeGameLevelClips(SampleObjects& objects, PPtr<Object> playerSprite, PPtr<Object> enemySprite);
