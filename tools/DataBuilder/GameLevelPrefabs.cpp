#include "tools/DataBuilder/GameLevelPrefabs.h"

#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Runtime/Physics/PhysicsRecords.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Game/Actors/Enemy.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Actors/UnarmedEnemy.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "Scripts/Game/Actors/Bullet.h"

const char kGamePlayerBulletName[] = "PlayerBullet";
const char kGameEnemyBulletName[] = "EnemyBullet";
const char kGameHitEffectName[] = "HitEffect";
const char kGameDeathEffectName[] = "DeathEffect";
const char kGamePlayerCharacterName[] = "PlayerCharacter";
const char kGameArmedEnemyName[] = "ArmedEnemy";
const char kGameUnarmedEnemyName[] = "UnarmedEnemy";
const char* const kGamePlayerMuzzleNames[5] = { "PlayerMuzzle1", "PlayerMuzzle2", "PlayerMuzzle3", "PlayerMuzzle4", "PlayerMuzzle5" };
const char kGamePlayerHitPointName[] = "PlayerHitPoint";
const char kGamePlayerReticleName[] = "PlayerReticle";
const char kGamePlayerAimLineName[] = "PlayerAimLine";

namespace
{
const char kBulletClass[] = "TarvoGame.Bullet";
const char kPlayerClass[] = "TarvoGame.Player";
const char kEnemyClass[] = "TarvoGame.Enemy";
const char kUnarmedEnemyClass[] = "TarvoGame.UnarmedEnemy";
const char kMotorClass[] = "TarvoGame.MovementMotor";
const float kBulletRadius = 0.1f;
const float kActorRadius = 0.4f;

template<class T>
Ref<T> ScriptOf(ScriptingObjectPtr object)
{
    return As<T>(Ref<ScriptObject>::FromObject(ToScriptObject(object)));
}

Ref<TarvoEngine::GameObject> GameObjectOf(const ScriptedLevelContents& contents, const char* name)
{
    GameObject* gameObject = contents.FindGameObject(name);
    return gameObject != nullptr ? ScriptOf<TarvoEngine::GameObject>(Scripting::GetScriptingWrapper(gameObject)) : Ref<TarvoEngine::GameObject>();
}

Ref<TarvoEngine::Transform> TransformOf(const ScriptedLevelContents& contents, const char* name)
{
    return ScriptOf<TarvoEngine::Transform>(contents.FindTransform(name));
}

bool SetTag(const ScriptedLevelContents& contents, const char* object, const char* tag)
{
    GameObject* gameObject = contents.FindGameObject(object);
    if (gameObject == nullptr)
        return false;
    gameObject->SetTag(GameTagID(tag));
    return true;
}

// The game is played in the x/y plane: an actor turns about z only.
void AddActorBody(ScriptedLevel& level, const char* object)
{
    level.components.push_back({ object, &TypeRecords::Rigidbody, [](Object& component) {
                                    Rigidbody& body = static_cast<Rigidbody&>(component);
                                    body.SetUseGravity(false);
                                    body.SetConstraints(kFreezeRotationX | kFreezeRotationY);
                                    return true;
                                } });
    level.components.push_back({ object, &TypeRecords::SphereCollider, [](Object& collider) {
                                    static_cast<SphereCollider&>(collider).SetRadius(kActorRadius);
                                    return true;
                                } });
}

bool FillPlayer(const ScriptedLevelContents& contents)
{
    Ref<TarvoGame::Player> player = ScriptOf<TarvoGame::Player>(contents.FindBehaviour(kGamePlayerCharacterName, kPlayerClass));
    if (player == nullptr)
        return false;
    player->baseHealth = kGamePlayerHealth;
    player->touchDamage = 1;
    player->startWeapon = 0;
    player->weapon0.bullet = GameObjectOf(contents, kGamePlayerBulletName);
    Ref<TarvoEngine::Transform>* const points[] = { &player->spawnPoint1, &player->spawnPoint2, &player->spawnPoint3, &player->spawnPoint4,
        &player->spawnPoint5 };
    for (size_t i = 0; i < 5; ++i)
        *points[i] = TransformOf(contents, kGamePlayerMuzzleNames[i]);
    player->hitEffectPoint = TransformOf(contents, kGamePlayerHitPointName);
    player->reticle = TransformOf(contents, kGamePlayerReticleName);
    GameObject* aimLine = contents.FindGameObject(kGamePlayerAimLineName);
    Tarvo::Component* line = aimLine != nullptr ? aimLine->FindComponentOfType(&TypeRecords::LineRenderer) : nullptr;
    player->aimLine = line != nullptr ? ScriptOf<TarvoEngine::LineRenderer>(Scripting::GetScriptingWrapper(line)) : Ref<TarvoEngine::LineRenderer>();
    player->poolHitEffect = true;
    player->hitEffectPrefab = GameObjectOf(contents, kGameHitEffectName);
    player->deathEffectPrefab = GameObjectOf(contents, kGameDeathEffectName);
    return player->weapon0.bullet != nullptr && player->spawnPoint5 != nullptr && player->reticle != nullptr && player->aimLine != nullptr;
}

bool FillArmedEnemy(const ScriptedLevelContents& contents)
{
    Ref<TarvoGame::Enemy> enemy = ScriptOf<TarvoGame::Enemy>(contents.FindBehaviour(kGameArmedEnemyName, kEnemyClass));
    if (enemy == nullptr || !SetTag(contents, kGameArmedEnemyName, GameTexts::kEnemyTag))
        return false;
    enemy->maxHealth = kGameArmedEnemyHealth;
    enemy->xpPlayerKillDifficulty2 = kGameArmedEnemyKillXp;
    enemy->countKill = true;
    enemy->usePathMovement = true;
    enemy->canShoot = true;
    enemy->burstCount = 1;
    enemy->bulletPrefab = GameObjectOf(contents, kGameEnemyBulletName);
    enemy->poolBullets = true;
    enemy->poolHitEffect = true;
    enemy->hitEffectPrefab = GameObjectOf(contents, kGameHitEffectName);
    enemy->poolDeathEffect = true;
    enemy->deathEffectPrefab = GameObjectOf(contents, kGameDeathEffectName);
    return enemy->bulletPrefab != nullptr;
}

bool FillUnarmedEnemy(const ScriptedLevelContents& contents)
{
    Ref<TarvoGame::UnarmedEnemy> enemy = ScriptOf<TarvoGame::UnarmedEnemy>(contents.FindBehaviour(kGameUnarmedEnemyName, kUnarmedEnemyClass));
    if (enemy == nullptr || !SetTag(contents, kGameUnarmedEnemyName, GameTexts::kUnarmedEnemyTag))
        return false;
    enemy->soundAlarm = true;
    enemy->touchDamage = 1;
    enemy->poolHitEffect = true;
    enemy->hitEffectPrefab = GameObjectOf(contents, kGameHitEffectName);
    enemy->poolDeathEffect = true;
    enemy->deathEffectPrefab = GameObjectOf(contents, kGameDeathEffectName);
    return enemy->hitEffectPrefab != nullptr;
}

bool FillBullet(const ScriptedLevelContents& contents, const char* object, int32_t shooter, const Ref<TarvoEngine::GameObject>& impact)
{
    Ref<TarvoGame::Bullet> bullet = As<TarvoGame::Bullet>(Ref<ScriptObject>::FromObject(ToScriptObject(contents.FindBehaviour(object, kBulletClass))));
    if (bullet == nullptr)
        return false;
    bullet->pooled = true;
    bullet->projectileKind = kGameBulletProjectileKind;
    bullet->shooter = shooter;
    bullet->hitLayers = TarvoEngine::LayerMask{ -1 };
    bullet->damagesPlayerAndSidekicks = shooter == kGameEnemyShooter;
    bullet->impactEffectPrefab = impact;
    bullet->poolImpactEffect = true;
    return true;
}
}

void AddGameBulletsAndEffects(ScriptedLevel& level)
{
    for (const char* name : { kGamePlayerBulletName, kGameEnemyBulletName, kGameHitEffectName, kGameDeathEffectName })
    {
        level.objects.push_back({ name, nullptr, false, Vector3f(0.0f, 0.0f, 0.0f) });
        level.prefabs.push_back(name);
    }
    for (const char* bullet : { kGamePlayerBulletName, kGameEnemyBulletName })
    {
        level.components.push_back({ bullet, &TypeRecords::SphereCollider, [](Object& collider) {
                                        static_cast<SphereCollider&>(collider).SetRadius(kBulletRadius);
                                        return true;
                                    } });
        level.behaviours.push_back({ bullet, kBulletClass, true });
    }
}

void AddGameActors(ScriptedLevel& level)
{
    for (const char* actor : { kGamePlayerCharacterName, kGameArmedEnemyName, kGameUnarmedEnemyName })
    {
        level.objects.push_back({ actor, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
        level.prefabs.push_back(actor);
        AddActorBody(level, actor);
    }
    // The bullets leave from a row of points ahead of the player.
    for (size_t i = 0; i < 5; ++i)
        level.objects.push_back({ kGamePlayerMuzzleNames[i], kGamePlayerCharacterName, true, Vector3f(float(i) * 0.2f - 0.4f, 0.5f, 0.0f) });
    for (const char* child : { kGamePlayerHitPointName, kGamePlayerReticleName, kGamePlayerAimLineName })
        level.objects.push_back({ child, kGamePlayerCharacterName, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.components.push_back({ kGamePlayerAimLineName, &TypeRecords::LineRenderer, nullptr });
    level.behaviours.push_back({ kGamePlayerCharacterName, kMotorClass, true });
    level.behaviours.push_back({ kGamePlayerCharacterName, kPlayerClass, true });
    level.behaviours.push_back({ kGameArmedEnemyName, kMotorClass, true });
    level.behaviours.push_back({ kGameArmedEnemyName, kEnemyClass, true });
    level.behaviours.push_back({ kGameUnarmedEnemyName, kUnarmedEnemyClass, true });
}

bool FillGameActors(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    return FillPlayer(contents) && FillArmedEnemy(contents) && FillUnarmedEnemy(contents);
}

bool FillGameBulletsAndEffects(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    GameObject* hitEffect = contents.FindGameObject(kGameHitEffectName);
    if (hitEffect == nullptr)
        return false;
    const Ref<TarvoEngine::GameObject> impact =
        As<TarvoEngine::GameObject>(Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(hitEffect))));
    return impact != nullptr && FillBullet(contents, kGamePlayerBulletName, kGamePlayerShooter, impact) &&
        FillBullet(contents, kGameEnemyBulletName, kGameEnemyShooter, impact);
}
