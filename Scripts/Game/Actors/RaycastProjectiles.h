#pragma once
// "TarvoGame.RaycastProjectile" and "TarvoGame.StepRaycastProjectile": two
// projectiles beside the pooled bullet. Before each step along its own up
// axis one casts a ray over that step; what it hits takes the projectile's
// damage through its damage entry and the projectile ends, its trail
// detached to fade for a second. The first steps speed x frame time (so a
// paused game holds it) and can pass through armed enemies; the second
// steps a fixed distance every frame, whatever the frame time.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/LayerMask.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Collider;
}

namespace TarvoGame
{
    namespace RaycastProjectileSteps
    {
        // A detached trail lives this long.
        constexpr float kTrailLifetime = 1.0f;

        // The hit object's damage receiver, when it has one, takes amount
        // from no one with type 0 at the point and the push up x speed.
        void Damage(const Ref<TarvoEngine::Collider>& hit, TarvoEngine::Vector3 point, int32_t amount, const Ref<TarvoEngine::Transform>& projectile, float speed);
        // The trail, when live, is detached and destroyed after its
        // lifetime; the projectile is destroyed.
        void End(const Ref<TarvoEngine::Component>& trail, const Ref<TarvoEngine::GameObject>& projectile);
        // A move of the step along the own up axis, then back onto z = 0.
        void Fly(const Ref<TarvoEngine::Transform>& projectile, float step);
    }

    class RaycastProjectile : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RaycastProjectile, TarvoEngine::MonoBehaviour, "RaycastProjectile", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();
        float get_Speed() const { return speed; }
        void set_Speed(float value) { speed = value; }

        float speed = 20.0f;
        // Kept for the data; nothing reads them.
        float minSpeed = 20.0f;
        float maxSpeed = 20.0f;
        TarvoEngine::LayerMask hitLayers;
        Ref<TarvoEngine::Component> trail;
        int32_t damage = 1;
        bool passThroughArmedEnemies = false;
    };

    class StepRaycastProjectile : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(StepRaycastProjectile, TarvoEngine::MonoBehaviour, "StepRaycastProjectile", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // Units flown every frame.
        static constexpr float kStep = 10.0f;

        void Update();
        float get_Speed() const { return speed; }
        void set_Speed(float value) { speed = value; }

        // Only the length of the push passed with the damage.
        float speed = 20.0f;
        TarvoEngine::LayerMask hitLayers;
        Ref<TarvoEngine::Component> trail;
        int32_t damage = 1;
    };
}
