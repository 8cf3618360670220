#pragma once
// The game level's animation clips: the legacy clips the actors play by
// name (the player's run, fast run, standing fire and idle, the enemies'
// walk and shot) and two decorative ones, the pickups' bob (with an event
// at its top) and the goal's slow spin (stored compressed). They are
// written with the level's shared assets.
#include <vector>
#include "tools/DataBuilder/ClipAuthoring.h"

class Object;
class SampleObjects;

// The descriptions, with the actors' sprites as the sprite curves' keys.
std::vector<AuthoredClip> GameLevelClipDescriptions(PPtr<Object> playerSprite, PPtr<Object> enemySprite);
// One legacy clip per description; empty, logged, when a clip cannot be
// made.
std::vector<Object*> MakeGameLevelClips(SampleObjects& objects, PPtr<Object> playerSprite, PPtr<Object> enemySprite);
