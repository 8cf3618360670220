/*
 * Lets a scene object take hits until its points run out, hurt enemies that collide with it and
 * fire while the mouse button is held. Hits arrive through TakeDamage, while a collision damages
 * the enemy and leaves this object's own points alone.
 */
#include "Scripts/Game/Actors/DestructibleObject.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/ActorEffects.h"
#include "Scripts/Game/Actors/Enemy.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void DestructibleObject::TakeDamage(int32_t amount, const Ref<String>&, int32_t, Vector3 hitPoint, Vector3)
    {
        ActorEffects::Show(hitEffectPrefab, false, hitPoint, kHitEffectLifetime);
        const int32_t remaining = hitPoints - amount;
        Debug::Log(Strings::Format(String::NewFromUTF8(GameTexts::kDestructibleHitLogFormat), remaining));
        // With 10 points, a hit of 4 leaves 6; a hit of 10 or more destroys the object, and
        // hitPoints then keeps its old value.
        if (remaining > 0)
            hitPoints = remaining;
        else
            Object::Destroy(get_gameObject());
    }

    void DestructibleObject::OnCollisionEnter(const Ref<Collision>& collision)
    {
        Debug::Log(Strings::Format(String::NewFromUTF8(GameTexts::kDestructibleCollisionLogFormat), get_name(), collision->get_collider()->get_name()));
        Ref<Enemy> enemy = collision->get_gameObject()->GetComponent<Enemy>();
        if (!enemy)
            return;
        // The neutral tag names no squad member as the attacker. The hit point is this object's
        // position, not the point of contact.
        enemy->TakeDamage(touchDamage, String::NewFromUTF8(GameTexts::kNeutralAttackerTag), 0, get_transform()->get_position(), collision->get_relativeVelocity());
    }

    void DestructibleObject::Update()
    {
        // Game time stands still while paused, so no shot follows the one
        // that the pause found due.
        if (Input::GetMouseButton(0) && Time::get_time() > nextFireTime)
        {
            // Counted from now and not from the time the shot was due, so a slow frame is not
            // followed by a burst of catch-up shots.
            nextFireTime = Time::get_time() + fireInterval;
            Fire();
        }
    }

    void DestructibleObject::Fire()
    {
        if (!projectilePrefab || !firePoint)
            return;
        Object::Instantiate(projectilePrefab, firePoint->get_position(), get_transform()->get_rotation());
    }
}
