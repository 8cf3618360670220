#pragma once
// "TarvoGame.Bullet": the projectile of every shooter. Each frame it casts a
// ray over the step it is about to fly and either moves or hits: the hit
// object's damage receiver takes the hit, an impact effect shows and the
// bullet goes back to the effects pool (or is destroyed), unless it pierces
// armed enemies. A fuse bullet flies through everything and, after its fuse
// time, switches its collider on until the next frame, so that the physics
// messages between deal its blast. It counts the level's hit statistics.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/LayerMask.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Collider;
    class Collision;
}

namespace TarvoGame
{
    class Bullet : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(Bullet, TarvoEngine::MonoBehaviour, "Bullet", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // A contact explosion removes the bullet this long after it.
        static constexpr float kExplodeDelay = 0.000001f;

        void OnSpawned();
        void Update();
        void OnCollisionEnter(const Ref<TarvoEngine::Collision>& collision);
        void OnTriggerEnter(const Ref<TarvoEngine::Collider>& other);
        // The amount one hit passes: damage, plus the player's skill bonus
        // for a player bullet. The stored damage never grows, so a pooled
        // bullet does not carry earlier bonuses into its next flights.
        int32_t ApplyOwnerBonus() const;
        void SetOwnerTag();
        void ResetCollider();
        void Explode();
        float get_speed() const { return speed; }
        void set_speed(float value) { speed = value; }

        bool pooled = false;
        int32_t projectileKind = 0;
        int32_t damageType = 0;
        int32_t difficulty = 0;
        int32_t shooter = 0;
        int32_t ownerKind = 0;
        Ref<String> attackerTag;
        float speed = 20.0f;
        float minSpeed = 20.0f;
        float maxSpeed = 20.0f;
        TarvoEngine::LayerMask hitLayers;
        int32_t damage = 1;
        bool piercesArmedEnemies = false;
        bool fuse = false;
        float fuseTime = 1.0f;
        float fuseTimer = 0.0f;
        bool poolFuseEffect = false;
        Ref<TarvoEngine::GameObject> fuseEffectPrefab;
        float fuseEffectLifetime = 1.0f;
        bool collisionDamagesEnemies = false;
        bool damagesPlayerAndSidekicks = false;
        bool triggerDamagesArmedEnemies = true;
        bool explodesOnContact = false;
        bool poolContactEffect = false;
        Ref<TarvoEngine::GameObject> contactEffectPrefab;
        bool contactDamagesEnemies = false;
        bool detonatedByBlasts = false;
        bool poolImpactEffect = false;
        Ref<TarvoEngine::GameObject> impactEffectPrefab;
        float impactEffectLifetime = 1.0f;

    private:
        void Fly(float step);
        void HitReceiver(const Ref<TarvoEngine::Collider>& hit, TarvoEngine::Vector3 point);
        // A gate carrying the hit-reactor tag learns of the hit.
        void ReactToHit(const Ref<TarvoEngine::GameObject>& target);
        void StepFuse(float frameTime);
        void SquadTrigger(const Ref<TarvoEngine::Collider>& other);
        void Remove();
        void Damage(const Ref<TarvoEngine::GameObject>& target, TarvoEngine::Vector3 force);
        // An enemy-tagged object's UnarmedEnemy takes the hit when it has
        // one, else its armed enemy's entry does.
        void DamageEnemy(const Ref<TarvoEngine::GameObject>& target, TarvoEngine::Vector3 force);
        // The player or a sidekick, as its tag says, through its own class.
        void DamageSquad(const Ref<TarvoEngine::GameObject>& target, bool player, TarvoEngine::Vector3 force);
    };
}
