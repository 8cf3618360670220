#pragma once
// "TarvoGame.DestructibleObject": a breakable object with hit points. Other
// actors hurt it by touch through its damage entry; it hurts the armed
// enemies that collide with it; while the primary mouse button (or a touch)
// is held it fires its projectile prefab at a fixed interval of game time.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/Actors/DamageReceiver.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Collision;
}

namespace TarvoGame
{
    class DestructibleObject : public TarvoEngine::MonoBehaviour, public DamageReceiver
    {
        TARVO_CLASS_NAMED(DestructibleObject, TarvoEngine::MonoBehaviour, "DestructibleObject", GameTexts::kGameNamespace, KitTexts::kGameImage, DamageReceiver)
    public:
        // A hit effect lives this long.
        static constexpr float kHitEffectLifetime = 1.0f;

        // Only the amount and the hit point are used. Hit points that would
        // reach 0 or below are not stored: the object goes at the end of
        // the frame.
        void TakeDamage(int32_t amount, const Ref<String>& attackerTag, int32_t damageType, TarvoEngine::Vector3 hitPoint, TarvoEngine::Vector3 force) override;
        void OnCollisionEnter(const Ref<TarvoEngine::Collision>& collision);
        void Update();
        // Nothing without a prefab or a fire point.
        void Fire();

        int32_t touchDamage = 1;
        int32_t hitPoints = 1;
        Ref<TarvoEngine::GameObject> hitEffectPrefab;
        float fireInterval = 0.5f;
        float nextFireTime = 0.0f;
        Ref<TarvoEngine::GameObject> projectilePrefab;
        Ref<TarvoEngine::Transform> firePoint;
        // Kept for the data; nothing reads them.
        float projectileSpeed = 20.0f;
        Ref<TarvoEngine::GameObject> fireEffectPrefab;
        Ref<TarvoEngine::GameObject> brokenPrefab;
        Ref<TarvoEngine::GameObject> debrisPrefab;
    };
}
