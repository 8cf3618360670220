#pragma once
// The game's bullets and effects as prefabs of the scripted level, written
// into "sharedassets0.assets": the player's and the enemies' bullets
// (pooled, a small sphere collider, hitting every layer, the hit effect as
// their pooled impact) and the plain hit and death effects. Every prefab
// is stored inactive: a pool wakes its copies when it hands them out.
// Tools and tests only; the game's script image is registered.
#include "tools/DataBuilder/ScriptedData.h"

// The names the effects pool registers them under.
extern const char kGamePlayerBulletName[];
extern const char kGameEnemyBulletName[];
extern const char kGameHitEffectName[];
extern const char kGameDeathEffectName[];

// The projectile kind and shooter of each bullet.
constexpr int32_t kGameBulletProjectileKind = 0;
constexpr int32_t kGamePlayerShooter = 0;
constexpr int32_t kGameEnemyShooter = 2;

// Adds the prefabs' objects, components and behaviours and names them as
// the level's prefabs.
void AddGameBulletsAndEffects(ScriptedLevel& level);
// Sets the bullets' fields; false when a bullet or the hit effect is
// missing.
bool FillGameBulletsAndEffects(const ScriptedLevelContents& contents);
