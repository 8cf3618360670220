#include "tools/DataBuilder/GameLevelPrefabs.h"

#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Scripts/Game/Actors/Bullet.h"

const char kGamePlayerBulletName[] = "PlayerBullet";
const char kGameEnemyBulletName[] = "EnemyBullet";
const char kGameHitEffectName[] = "HitEffect";
const char kGameDeathEffectName[] = "DeathEffect";

namespace
{
const char kBulletClass[] = "TarvoGame.Bullet";
const float kBulletRadius = 0.1f;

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
