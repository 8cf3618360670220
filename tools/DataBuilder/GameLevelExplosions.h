#pragma once
// The game's explosion prefabs, built at run time by their composers from
// the explosion resources: "EnemyDeathBlast" (fireball, smoke, sparks,
// glow, shockwave, light, a gentle force push and the blast's sound, near
// or far by the camera's distance) that the armed and
// unarmed enemies show where they die, and "ImpactBlast" (sparks and glow)
// that the player's bullets show where they hit. Each is a new instance,
// not pooled, that removes itself within the actors' 1.0 s effect
// lifetime. Tools and tests only.
#include "tools/DataBuilder/ScriptedData.h"

class AudioClip;

extern const char kGameEnemyDeathBlastName[];
extern const char kGameImpactBlastName[];
// Their composers' settings: a size for the game's scale (the parts are
// authored for 30) and a short duration.
constexpr float kGameDeathBlastSize = 1.5f;
constexpr float kGameImpactBlastSize = 0.6f;
constexpr float kGameBlastDuration = 0.6f;
constexpr float kGameBlastDestroyDelay = 1.0f;

// Adds both prefabs' objects and behaviours and names them as prefabs.
void AddGameExplosions(ScriptedLevel& level);
// Sets their fields; false when an object or behaviour is missing.
bool FillGameExplosions(const ScriptedLevelContents& contents);
// The death explosion's sound plays the near clip, or the far one when the
// camera is far; the level's fill fails when either clip is missing.
void AddGameBlastSounds(ScriptedLevel& level, AudioClip* nearClip, AudioClip* farClip);
