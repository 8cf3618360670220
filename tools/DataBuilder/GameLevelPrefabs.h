#pragma once
// The game's prefabs of the scripted level, written into
// "sharedassets0.assets": the player's and the enemies' bullets (pooled, a
// small sphere collider, hitting every layer; the enemies' with the hit
// effect as their pooled impact, the player's with the impact explosion of
// GameLevelExplosions.h as a new copy) and the plain hit and death effects,
// stored inactive (a pool wakes its copies when it hands them out), the
// explosions (the enemies' death effect); and the actors, each with
// a rigid body without gravity that turns about z only and a sphere
// collider (the player and the armed enemies carry their sprite and
// legacy clips in a body child): the player character (tagged as the player; MovementMotor,
// Player: health, speed, touch damage, the player bullet as weapons 0 and
// 1, five bullet spawn points, a hit-effect point, a reticle and an aim
// line), the armed enemy (tagged as an enemy; MovementMotor, Enemy: path
// movement from the start, single shots of weapon 0 with the enemy bullet
// from the pool out of a muzzle ahead of it, kill XP, counted kills) and
// the unarmed enemy (tagged; UnarmedEnemy: sounds the alarm, touch
// damage). The level places further armed and unarmed enemies built the
// same way. Tools and tests only; the game's script image is registered.
#include "tools/DataBuilder/ScriptedData.h"

// The names the effects pool registers them under.
extern const char kGamePlayerBulletName[];
extern const char kGameEnemyBulletName[];
extern const char kGameHitEffectName[];
extern const char kGameDeathEffectName[];
extern const char kGamePlayerCharacterName[];
extern const char kGameArmedEnemyName[];
extern const char kGameUnarmedEnemyName[];
extern const char kGameArmedEnemyMuzzleName[];
// The player character's children.
extern const char* const kGamePlayerMuzzleNames[5];
extern const char kGamePlayerHitPointName[];
extern const char kGamePlayerReticleName[];
extern const char kGamePlayerAimLineName[];

// The child of the player or an armed enemy that carries its sprite and
// its legacy clips, named after the actor with "Body" added: the clips'
// squash and recoil move the sprite, never the actor's collider.
const char* GameActorBodyName(const char* actor);

// The actors' settings the level's checks derive from. The player's health
// at the start is kGamePlayerHealth x 1.3 (difficulty 0), rounded down.
constexpr int32_t kGamePlayerHealth = 6;
constexpr float kGamePlayerMoveSpeed = 5.0f;
constexpr int32_t kGamePlayerStartWeapon = 0;
constexpr int32_t kGameArmedEnemyHealth = 2;
// The armed enemy's kill alone lifts a fresh character past its first
// grade (the roster's 100 XP).
constexpr int32_t kGameArmedEnemyKillXp = 120;
constexpr float kGameArmedEnemyPathDistance = 2.0f;
constexpr float kGameArmedEnemyPathSpeed = 3.0f;
constexpr float kGameArmedEnemyWalkSpeed = 2.0f;
constexpr float kGameArmedEnemyTurnSpeed = 360.0f;
constexpr float kGameArmedEnemyFireDelay = 1.0f;
// Actors are spheres of this radius; bullets leave this far ahead of them.
constexpr float kGameActorRadius = 0.4f;
constexpr float kGameMuzzleDistance = 0.6f;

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

// An armed enemy with its muzzle child, or an unarmed enemy, as a prefab
// (a root named as one) or placed in the level; the fill sets its fields
// and tag, false when an object or behaviour is missing.
void AddArmedEnemy(ScriptedLevel& level, const char* object, const char* muzzle, bool prefab, const Vector3f& position);
bool FillArmedEnemy(const ScriptedLevelContents& contents, const char* object, const char* muzzle);
void AddUnarmedEnemy(ScriptedLevel& level, const char* object, bool prefab, const Vector3f& position);
bool FillUnarmedEnemy(const ScriptedLevelContents& contents, const char* object);
