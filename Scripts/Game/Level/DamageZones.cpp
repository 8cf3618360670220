/*
 * Turns collisions into TakeDamage calls on the actor that was touched. DamageZone picks the actor
 * component by the tag of the object hit and logs each hit before the damage. Damager first looks
 * at its shared switch, then sends tagged enemies through DamagerHit, which picks the entry by
 * component. Damager also rescales itself each frame from the player's static power-up state.
 */
#include "Scripts/Game/Level/DamageZones.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/Enemy.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Actors/Sidekick.h"
#include "Scripts/Game/Actors/UnarmedEnemy.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> ZoneText(const char* text) { return String::NewFromUTF8(text); }

        void LogZoneHit(const Ref<GameObject>& hit, int32_t damage)
        {
            Debug::Log(Strings::Format(ZoneText(GameTexts::kDamageZoneHitLogFormat), hit->get_name(), damage));
        }

        // The unarmed enemy's entry when the object has one, else the armed one's.
        void DamagerHit(const Ref<GameObject>& enemy, int32_t damage, Vector3 force)
        {
            // The call carries the neutral tag and the enemy's own position, where DamageZone
            // passes its own position.
            Ref<String> attacker = ZoneText(GameTexts::kNeutralAttackerTag);
            const Vector3 position = enemy->get_transform()->get_position();
            // The component decides here and not the tag, so an object with both components takes
            // the damage once, through the unarmed entry.
            if (Ref<UnarmedEnemy> unarmed = enemy->GetComponent<UnarmedEnemy>())
                unarmed->TakeDamage(damage, attacker, 0, position, force);
            else
                enemy->GetComponent<Enemy>()->TakeDamage(damage, attacker, 0, position, force);
        }
    }

    void DamageZone::OnCollisionEnter(const Ref<Collision>& collision)
    {
        Ref<GameObject> hit = collision->get_gameObject();
        const Vector3 position = get_transform()->get_position();
        // The relative velocity is passed on unscaled as the force, so a faster impact gives a
        // larger one.
        const Vector3 force = collision->get_relativeVelocity();
        Ref<String> attacker = ZoneText(GameTexts::kDamageZoneAttackerTag);
        if (hit->CompareTag(ZoneText(GameTexts::kPlayerTag)))
        {
            LogZoneHit(hit, damage);
            hit->GetComponent<Player>()->TakeDamage(damage, attacker, 0, position, force);
        }
        if (hit->CompareTag(ZoneText(GameTexts::kSidekickTag)))
        {
            LogZoneHit(hit, damage);
            hit->GetComponent<Sidekick>()->TakeDamage(damage, attacker, 0, position, force);
        }
        if (hit->CompareTag(ZoneText(GameTexts::kArmedEnemyTag)))
        {
            LogZoneHit(hit, damage);
            hit->GetComponent<Enemy>()->TakeDamage(damage, attacker, 0, position, force);
        }
    }

    void Damager::Update()
    {
        // The scales are statics of Player, so no player object has to be looked up.
        const PlayerStatics& player = Player::statics;
        const float base = player.normalScale;
        const float size = player.sizeActive ? player.sizeScale : base;
        // Only x and y grow: a base of 1 and a size scale of 2 give (2, 2, 1). Writing it on each
        // update brings the base size back once the power-up ends.
        get_transform()->set_localScale(Vector3(size, size, base));
    }

    void Damager::OnCollisionEnter(const Ref<Collision>& collision)
    {
        if (!enabled)
            return;
        Ref<GameObject> hit = collision->get_gameObject();
        const Vector3 force = collision->get_relativeVelocity();
        if (hit->CompareTag(ZoneText(GameTexts::kArmedEnemyTag)))
            DamagerHit(hit, damage, force);
        if (hit->CompareTag(ZoneText(GameTexts::kUnarmedEnemyTag)))
        {
            DamagerHit(hit, damage, force);
            Debug::Log(ZoneText(GameTexts::kDamagerHitLog));
        }
    }
}
