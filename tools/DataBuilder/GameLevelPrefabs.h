#pragma once
// The game's prefabs of the scripted level, written into
// "sharedassets0.assets": the player's and the enemies' bullets (pooled, a
// small sphere collider, hitting every layer, the hit effect as their
// pooled impact) and the plain hit and death effects, stored inactive (a
// pool wakes its copies when it hands them out); and the actors, each with
// a rigid body without gravity that turns about z only and a sphere
// collider: the player character (MovementMotor, Player: health, touch
// damage, the player bullet as weapon 0, five bullet spawn points, a
// hit-effect point, a reticle and an aim line), the armed enemy (tagged as
// an enemy; MovementMotor, Enemy: path movement, single shots of the enemy
// bullet from a pool, kill XP, counted kills) and the unarmed enemy
// (UnarmedEnemy: sounds the alarm, touch damage). Tools and tests only;
// the game's script image is registered.
#include "tools/DataBuilder/ScriptedData.h"

// The names the effects pool registers them under.
extern const char kGamePlayerBulletName[];
extern const char kGameEnemyBulletName[];
extern const char kGameHitEffectName[];
extern const char kGameDeathEffectName[];
extern const char kGamePlayerCharacterName[];
extern const char kGameArmedEnemyName[];
extern const char kGameUnarmedEnemyName[];
// The player character's children.
extern const char* const kGamePlayerMuzzleNames[5];
extern const char kGamePlayerHitPointName[];
extern const char kGamePlayerReticleName[];
extern const char kGamePlayerAimLineName[];

// The actors' settings the level's checks derive from.
constexpr int32_t kGamePlayerHealth = 6;
constexpr int32_t kGameArmedEnemyHealth = 2;
constexpr int32_t kGameArmedEnemyKillXp = 10;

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

// The actors, after AddGameBulletsAndEffects (they refer to its prefabs).
void AddGameActors(ScriptedLevel& level);
// Sets the actors' fields and tags; false when an object or behaviour is
// missing.
bool FillGameActors(const ScriptedLevelContents& contents);
