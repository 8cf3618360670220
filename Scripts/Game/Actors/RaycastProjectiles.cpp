/*
 * Moves projectiles by casting a ray over the distance of the coming step and moving only when it
 * finds nothing. On a hit the order is damage, then the end of the projectile with its trail left
 * behind for a while. Both classes share these steps; one scales its step by frame time and may
 * stay at an armed enemy, the other moves a fixed step each frame.
 */
#include "Scripts/Game/Actors/RaycastProjectiles.h"

#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/RaycastHit.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/DamageKinds.h"
#include "Scripts/Game/Actors/DamageReceiver.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace RaycastProjectileSteps
    {
        void Damage(const Ref<Collider>& hit, Vector3 point, int32_t amount, const Ref<Transform>& projectile, float speed)
        {
            // A collider whose object has no receiver takes no damage; the caller still goes on to
            // end the projectile.
            if (Ref<DamageReceiver> receiver = hit->get_gameObject()->GetComponent<DamageReceiver>())
                receiver->TakeDamage(amount, DamageKinds::Tag(GameTexts::kNeutralAttackerTag), 0, point, projectile->get_up() * speed);
        }

        void End(const Ref<Component>& trail, const Ref<GameObject>& projectile)
        {
            if (trail)
            {
                // Detached before the projectile is destroyed, which would otherwise take its
                // child along.
                trail->get_transform()->set_parent(Ref<Transform>());
                Object::Destroy(trail->get_gameObject(), kTrailLifetime);
            }
            Object::Destroy(projectile);
        }

        void Fly(const Ref<Transform>& projectile, float step)
        {
            projectile->Translate(Vector3::get_up() * step);
            // Cancels the z offset, so z 0.5 moves by -0.5. Translate uses the projectile's own
            // axes, so this relies on its forward axis being the world's z.
            projectile->Translate(Vector3::get_forward() * -projectile->get_position().z);
        }
    }

    void RaycastProjectile::Update()
    {
        // A paused game, or no speed, holds the projectile.
        const float step = speed * Time::get_deltaTime();
        if (!(step > 0.0f))
            return;
        Ref<Transform> transform = get_transform();
        RaycastHit hit;
        // The ray is exactly one step long, so a collider in the path is found before the move
        // could skip past it.
        if (!Physics::Raycast(transform->get_position(), transform->get_up(), hit, step, hitLayers.m_Mask))
        {
            RaycastProjectileSteps::Fly(transform, step);
            return;
        }
        Ref<Collider> collider = hit.get_collider();
        RaycastProjectileSteps::Damage(collider, hit.get_point(), damage, transform, speed);
        // Passing through, it stays put and strikes the same collider again
        // next frame, until that collider is gone.
        if (passThroughArmedEnemies && collider->CompareTag(DamageKinds::Tag(GameTexts::kArmedEnemyTag)))
            return;
        RaycastProjectileSteps::End(trail, get_gameObject());
    }

    void StepRaycastProjectile::Update()
    {
        Ref<Transform> transform = get_transform();
        RaycastHit hit;
        // No frame time enters here, so a paused game does not hold this projectile; speed only
        // scales the force of the hit.
        if (!Physics::Raycast(transform->get_position(), transform->get_up(), hit, kStep, hitLayers.m_Mask))
        {
            RaycastProjectileSteps::Fly(transform, kStep);
            return;
        }
        RaycastProjectileSteps::Damage(hit.get_collider(), hit.get_point(), damage, transform, speed);
        Debug::Log(String::NewFromUTF8(GameTexts::kStepProjectileHitLog));
        RaycastProjectileSteps::End(trail, get_gameObject());
    }
}
