/*
 * Describes the level's bullets, effects and actors in two steps. The Add functions append plain
 * records to a ScriptedLevel: objects with a parent and an offset, components with a setup
 * function, script behaviours by class name, and the names that count as prefabs. The Fill
 * functions work on a ScriptedLevelContents instead, look the same objects up by name, set their
 * script fields and connect them to one another. The name strings are the link between the steps,
 * so an object has to be added under the name its fill asks for. A fill that misses a required
 * piece returns false, which its callers pass on.
 */
#include "tools/DataBuilder/GameLevelPrefabs.h"

#include <map>
#include <string>

#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Runtime/Physics/PhysicsRecords.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Game/Actors/Enemy.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Actors/UnarmedEnemy.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelExplosions.h"
#include "tools/DataBuilder/GameLevelParticles.h"
#include "tools/DataBuilder/GameLevelXpPopup.h"
#include "Scripts/Game/Actors/Bullet.h"

// These strings are lookup keys as well as display names: an Add function stores one in a record
// and the matching Fill function finds the object with it. The records keep the pointer, so the
// text must have static storage.
const char kGamePlayerBulletName[] = "PlayerBullet";
const char kGameEnemyBulletName[] = "EnemyBullet";
const char kGameHitEffectName[] = "HitEffect";
const char kGameDeathEffectName[] = "DeathEffect";
const char kGamePlayerCharacterName[] = "PlayerCharacter";
const char kGameArmedEnemyName[] = "ArmedEnemy";
const char kGameUnarmedEnemyName[] = "UnarmedEnemy";
const char kGameArmedEnemyMuzzleName[] = "ArmedEnemyMuzzle";
// The order matters: entry i becomes the player's spawn point i + 1 in FillPlayer and sets the
// sideways offset in AddGameActors.
const char* const kGamePlayerMuzzleNames[5] = { "PlayerMuzzle1", "PlayerMuzzle2", "PlayerMuzzle3", "PlayerMuzzle4", "PlayerMuzzle5" };
const char kGamePlayerHitPointName[] = "PlayerHitPoint";
const char kGamePlayerReticleName[] = "PlayerReticle";
const char kGamePlayerAimLineName[] = "PlayerAimLine";

const char* GameActorBodyName(const char* actor)
{
    // The names stay for the process: level descriptions keep pointers.
    static std::map<std::string, std::string> s_Names;
    // try_emplace keeps an entry that is already there, so asking twice for "PlayerCharacter"
    // gives the same pointer to "PlayerCharacterBody". Map nodes do not move when others are
    // inserted, so pointers handed out earlier stay valid; a container that relocates its strings
    // would break the records that hold them.
    return s_Names.try_emplace(actor, std::string(actor) + "Body").first->second.c_str();
}

namespace
{
// Each class name is used twice, when the behaviour is added and when its fill looks it up.
// Sharing one constant keeps the two from drifting apart.
const char kBulletClass[] = "TarvoGame.Bullet";
const char kPlayerClass[] = "TarvoGame.Player";
const char kEnemyClass[] = "TarvoGame.Enemy";
const char kUnarmedEnemyClass[] = "TarvoGame.UnarmedEnemy";
const char kMotorClass[] = "TarvoGame.MovementMotor";
// Neighbouring player muzzles are 0.2 apart, exactly two of these radii, so bullets leaving side
// by side touch without overlapping.
const float kBulletRadius = 0.1f;

// The game is played in the x/y plane: an actor turns about z only.
void AddActorBody(ScriptedLevel& level, const char* object)
{
    // The setup function receives a plain Object and casts it without a check. That holds because
    // the same record names the Rigidbody type; change the type and the cast together.
    level.components.push_back({ object, &TypeRecords::Rigidbody, [](Object& component) {
                                    Rigidbody& body = static_cast<Rigidbody&>(component);
                                    body.SetUseGravity(false);
                                    // With x and y frozen, z stays the free axis, which is the one
                                    // an actor needs to turn within the x/y plane.
                                    body.SetConstraints(kFreezeRotationX | kFreezeRotationY);
                                    return true;
                                } });
    level.components.push_back({ object, &TypeRecords::SphereCollider, [](Object& collider) {
                                    static_cast<SphereCollider&>(collider).SetRadius(kGameActorRadius);
                                    return true;
                                } });
}

// The popup where the enemy dies, when the level has one.
template<class EnemyKind>
void SetXpPopup(const ScriptedLevelContents& contents, const Ref<EnemyKind>& enemy)
{
    // A missing popup is no failure: the flag simply ends up false, and neither enemy fill takes
    // the popup into its result.
    enemy->xpPopupPrefab = GameObjectOf(contents, kGameXpPopupName);
    enemy->showXpPopup = enemy->xpPopupPrefab != nullptr;
}

void AddAnimatedBody(ScriptedLevel& level, const char* actor)
{
    // The body sits at the actor's own origin, so sprite and collider start out centred on each
    // other. The actor itself has to be added separately under the name passed here.
    level.objects.push_back({ GameActorBodyName(actor), actor, true, Vector3f(0.0f, 0.0f, 0.0f) });
}

// Opens no script frame of its own and relies on the one FillGameActors holds around it.
bool FillPlayer(const ScriptedLevelContents& contents)
{
    Ref<TarvoGame::Player> player = BehaviourOf<TarvoGame::Player>(contents, kGamePlayerCharacterName, kPlayerClass);
    if (player == nullptr || !SetGameTag(contents, kGamePlayerCharacterName, GameTexts::kPlayerTag))
        return false;
    // This is the value before the difficulty factor given in the header: 6 x 1.3 = 7.8, rounded
    // down to 7 at the start.
    player->baseHealth = kGamePlayerHealth;
    player->moveSpeed = kGamePlayerMoveSpeed;
    player->touchDamage = 1;
    player->startWeapon = kGamePlayerStartWeapon;
    // Weapon 1 is the power-up's: the same bullet, faster.
    player->weapon0.bullet = GameObjectOf(contents, kGamePlayerBulletName);
    // Both weapons share one reference, so the check of weapon 0's bullet at the end covers weapon
    // 1 too.
    player->weapon1.bullet = player->weapon0.bullet;
    // Pointers to the five separate fields let one loop fill them in order. AddGameActors places
    // muzzle i at x = i x 0.2 - 0.4, that is -0.4, -0.2, 0, 0.2 and 0.4, so spawnPoint3 (i = 2) is
    // the centre one.
    Ref<TarvoEngine::Transform>* const points[] = { &player->spawnPoint1, &player->spawnPoint2, &player->spawnPoint3, &player->spawnPoint4,
        &player->spawnPoint5 };
    for (size_t i = 0; i < 5; ++i)
        *points[i] = TransformOf(contents, kGamePlayerMuzzleNames[i]);
    player->hitEffectPoint = TransformOf(contents, kGamePlayerHitPointName);
    player->reticle = TransformOf(contents, kGamePlayerReticleName);
    player->aimLine = ComponentOf<TarvoEngine::LineRenderer>(contents, kGamePlayerAimLineName, TypeRecords::LineRenderer);
    player->poolHitEffect = true;
    player->hitEffectPrefab = GameObjectOf(contents, kGameHitEffectName);
    player->deathEffectPrefab = GameObjectOf(contents, kGameDeathEffectName);
    // Every shot emits into the centre muzzle's flash (when the level has it).
    player->muzzleFlash = ComponentOf<TarvoEngine::ParticleSystem>(contents, kGameMuzzleFlashName, TypeRecords::ParticleSystem);
    player->legacyAnimationObject = GameObjectOf(contents, GameActorBodyName(kGamePlayerCharacterName));
    // These five references decide the result. The muzzle flash is left out on purpose of the rule
    // above, since a level may go without it.
    return player->legacyAnimationObject != nullptr && player->weapon0.bullet != nullptr && player->spawnPoint5 != nullptr && player->reticle != nullptr && player->aimLine != nullptr;
}
}

// Serves the prefab and the enemies placed in the level alike. Each armed enemy needs a muzzle
// name of its own, because the muzzle is looked up by name and not through its parent.
bool FillArmedEnemy(const ScriptedLevelContents& contents, const char* object, const char* muzzle)
{
    ScriptFrameScope frame;
    Ref<TarvoGame::Enemy> enemy = BehaviourOf<TarvoGame::Enemy>(contents, object, kEnemyClass);
    // The || stops at a missing behaviour, so the tag is tried only on an object that has its
    // Enemy script.
    if (enemy == nullptr || !SetGameTag(contents, object, GameTexts::kEnemyTag))
        return false;
    enemy->maxHealth = kGameArmedEnemyHealth;
    enemy->xpPlayerKillDifficulty2 = kGameArmedEnemyKillXp;
    enemy->countKill = true;
    // It walks its path before it has seen the player, and once it sees
    // the player it walks at it, turned to face it, between shots.
    enemy->usePathMovement = true;
    enemy->moveWhenNotAlerted = true;
    enemy->pathDistance = kGameArmedEnemyPathDistance;
    enemy->pathSpeed = kGameArmedEnemyPathSpeed;
    // Both bounds get the same value, which leaves a single walking speed of 2.
    enemy->minSpeed = kGameArmedEnemyWalkSpeed;
    enemy->maxSpeed = kGameArmedEnemyWalkSpeed;
    enemy->aggressive = true;
    enemy->turnSpeed = kGameArmedEnemyTurnSpeed;
    // Weapon 0 fires one pooled bullet from the muzzle per shot.
    enemy->canShoot = true;
    enemy->useWeapons = true;
    enemy->defaultWeapon = 0;
    enemy->weapon0.bullet = GameObjectOf(contents, kGameEnemyBulletName);
    enemy->weapon0.fireDelay = kGameArmedEnemyFireDelay;
    // The one muzzle goes to the third spawn point, the same field that holds the centre muzzle on
    // the player.
    enemy->spawnPoint3 = TransformOf(contents, muzzle);
    enemy->poolBullets = true;
    enemy->poolHitEffect = true;
    enemy->hitEffectPrefab = GameObjectOf(contents, kGameHitEffectName);
    // The death blast is not among the prefabs that the scene's effects pool is given, unlike the
    // hit effect and the enemy bullet, so it must not be asked for from the pool.
    enemy->poolDeathEffect = false;
    enemy->deathEffectPrefab = GameObjectOf(contents, kGameEnemyDeathBlastName);
    SetXpPopup(contents, enemy);
    enemy->legacyAnimationObject = GameObjectOf(contents, GameActorBodyName(object));
    return enemy->legacyAnimationObject != nullptr && enemy->weapon0.bullet != nullptr && enemy->spawnPoint3 != nullptr;
}

// There is no muzzle, weapon or body child to connect here: AddUnarmedEnemy gives this enemy none.
bool FillUnarmedEnemy(const ScriptedLevelContents& contents, const char* object)
{
    ScriptFrameScope frame;
    Ref<TarvoGame::UnarmedEnemy> enemy = BehaviourOf<TarvoGame::UnarmedEnemy>(contents, object, kUnarmedEnemyClass);
    if (enemy == nullptr || !SetGameTag(contents, object, GameTexts::kUnarmedEnemyTag))
        return false;
    enemy->soundAlarm = true;
    enemy->touchDamage = 1;
    enemy->poolHitEffect = true;
    enemy->hitEffectPrefab = GameObjectOf(contents, kGameHitEffectName);
    enemy->poolDeathEffect = false;
    enemy->deathEffectPrefab = GameObjectOf(contents, kGameEnemyDeathBlastName);
    SetXpPopup(contents, enemy);
    return enemy->hitEffectPrefab != nullptr;
}

namespace
{
// Sets up either bullet; shooter, impact effect and pooling are what tells the two apart. The
// caller holds the script frame and has already checked that the impact exists.
bool FillBullet(const ScriptedLevelContents& contents, const char* object, int32_t shooter, const Ref<TarvoEngine::GameObject>& impact, bool pooledImpact)
{
    Ref<TarvoGame::Bullet> bullet = BehaviourOf<TarvoGame::Bullet>(contents, object, kBulletClass);
    if (bullet == nullptr)
        return false;
    bullet->pooled = true;
    bullet->projectileKind = kGameBulletProjectileKind;
    bullet->shooter = shooter;
    // -1 has all 32 bits set, so the mask includes every layer.
    bullet->hitLayers = TarvoEngine::LayerMask{ -1 };
    // True for the enemies' shooter number 2, false for the player's 0.
    bullet->damagesPlayerAndSidekicks = shooter == kGameEnemyShooter;
    bullet->impactEffectPrefab = impact;
    // This has to agree with the effects pool's list: the hit effect is registered there and
    // passes true, the impact blast is not and passes false.
    bullet->poolImpactEffect = pooledImpact;
    return true;
}
}

void AddGameBulletsAndEffects(ScriptedLevel& level)
{
    for (const char* name : { kGamePlayerBulletName, kGameEnemyBulletName, kGameHitEffectName, kGameDeathEffectName })
    {
        // The false stores these objects inactive, unlike the actors further down, so a preloaded
        // copy does not start running inside the pool.
        level.objects.push_back({ name, nullptr, false, Vector3f(0.0f, 0.0f, 0.0f) });
        level.prefabs.push_back(name);
    }
    AddGameExplosions(level);
    for (const char* bullet : { kGamePlayerBulletName, kGameEnemyBulletName })
    {
        level.components.push_back({ bullet, &TypeRecords::SphereCollider, [](Object& collider) {
                                        static_cast<SphereCollider&>(collider).SetRadius(kBulletRadius);
                                        return true;
                                    } });
        level.behaviours.push_back({ bullet, kBulletClass, true });
    }
}

// With prefab set, the root is also listed among the level's prefabs; otherwise it is simply an
// object standing at position. Call FillArmedEnemy with the same two names afterwards, or its
// fields stay unset.
void AddArmedEnemy(ScriptedLevel& level, const char* object, const char* muzzle, bool prefab, const Vector3f& position)
{
    level.objects.push_back({ object, nullptr, true, position });
    if (prefab)
        level.prefabs.push_back(object);
    AddActorBody(level, object);
    AddAnimatedBody(level, object);
    // The offset is relative to the enemy, so it is the same for one at the origin and one at
    // (30.5, 15.5). A bullet of radius 0.1 at 0.6 reaches back to 0.5, clear of the actor's own
    // sphere of 0.4.
    level.objects.push_back({ muzzle, object, true, Vector3f(0.0f, kGameMuzzleDistance, 0.0f) });
    level.behaviours.push_back({ object, kMotorClass, true });
    level.behaviours.push_back({ object, kEnemyClass, true });
}

void AddGameActors(ScriptedLevel& level)
{
    level.objects.push_back({ kGamePlayerCharacterName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.prefabs.push_back(kGamePlayerCharacterName);
    AddActorBody(level, kGamePlayerCharacterName);
    AddAnimatedBody(level, kGamePlayerCharacterName);
    // The bullets leave from a row of points ahead of the player.
    for (size_t i = 0; i < 5; ++i)
        level.objects.push_back({ kGamePlayerMuzzleNames[i], kGamePlayerCharacterName, true, Vector3f(float(i) * 0.2f - 0.4f, kGameMuzzleDistance, 0.0f) });
    for (const char* child : { kGamePlayerHitPointName, kGamePlayerReticleName, kGamePlayerAimLineName })
        level.objects.push_back({ child, kGamePlayerCharacterName, true, Vector3f(0.0f, 0.0f, 0.0f) });
    // The line needs no setup function, but it must exist: FillPlayer fetches it and fails without
    // it.
    level.components.push_back({ kGamePlayerAimLineName, &TypeRecords::LineRenderer, nullptr });
    level.behaviours.push_back({ kGamePlayerCharacterName, kMotorClass, true });
    level.behaviours.push_back({ kGamePlayerCharacterName, kPlayerClass, true });
    // The prefab stands at the origin, as its copies get their place when they are spawned.
    AddArmedEnemy(level, kGameArmedEnemyName, kGameArmedEnemyMuzzleName, true, Vector3f(0.0f, 0.0f, 0.0f));
    AddUnarmedEnemy(level, kGameUnarmedEnemyName, true, Vector3f(0.0f, 0.0f, 0.0f));
}

// The && chain stops at the first actor that fails, leaving the later ones untouched.
bool FillGameActors(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    return FillPlayer(contents) && FillArmedEnemy(contents, kGameArmedEnemyName, kGameArmedEnemyMuzzleName) &&
        FillUnarmedEnemy(contents, kGameUnarmedEnemyName);
}

// The same prefab switch as for the armed enemy, but with neither a movement motor nor children.
void AddUnarmedEnemy(ScriptedLevel& level, const char* object, bool prefab, const Vector3f& position)
{
    level.objects.push_back({ object, nullptr, true, position });
    if (prefab)
        level.prefabs.push_back(object);
    AddActorBody(level, object);
    level.behaviours.push_back({ object, kUnarmedEnemyClass, true });
}

bool FillGameBulletsAndEffects(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    // The player's bullets hit with a burst of sparks of their own; the
    // enemies' keep the pooled hit effect.
    const Ref<TarvoEngine::GameObject> sparks = GameObjectOf(contents, kGameImpactBlastName);
    const Ref<TarvoEngine::GameObject> impact = GameObjectOf(contents, kGameHitEffectName);
    // The effects are checked first because FillBullet stores its impact without looking at it.
    return sparks != nullptr && impact != nullptr && FillGameExplosions(contents) && FillBullet(contents, kGamePlayerBulletName, kGamePlayerShooter, sparks, false) &&
        FillBullet(contents, kGameEnemyBulletName, kGameEnemyShooter, impact, true);
}
