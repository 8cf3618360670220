/*
 * Turns physics callbacks into effects on the player or on rigid bodies. The penalty script counts
 * time in Update and its collision handler spends it: a hit takes a point from the shared Player
 * instance and sets the clock back to zero. The two zones share one helper that makes their
 * collider a trigger in Awake, which the stay callback relies on, and another that applies the
 * force.
 */
#include "Scripts/Game/Effects/Scene/ContactScripts.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/ActorEffects.h"
#include "Scripts/Game/Actors/Player.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        void MakeTrigger(Component& zone)
        {
            if (Ref<Collider> collider = zone.GetComponent<Collider>())
                collider->set_isTrigger(true);
        }

        // Colliders without a rigid body are not pushed.
        void Push(const Ref<Collider>& other, Vector3 force)
        {
            if (Ref<Rigidbody> body = other->get_gameObject()->GetComponent<Rigidbody>())
                body->AddForce(force, ForceMode::Force);
        }
    }

    void EnemyContactPenalty::Update() { sinceHit += Time::get_deltaTime(); }

    void EnemyContactPenalty::OnCollisionEnter(const Ref<Collision>& collision)
    {
        // The clock starts at 0, so contacts in the first 2 seconds (by default) cost nothing, and
        // exactly 2.0 is still too early.
        if (sinceHit <= float(cooldown) || !collision->get_gameObject()->CompareTag(String::NewFromUTF8(GameTexts::kEnemyTag)))
            return;
        Debug::Log(String::NewFromUTF8(GameTexts::kContactPenaltyLog));
        Ref<Player> player = Player::get_Instance();
        // Without a player there is nobody to cost a point.
        if (!player)
            return;
        const Vector3 position = player->get_transform()->get_position();
        Debug::Log(Strings::Format(String::NewFromUTF8(GameTexts::kContactPenaltyPlayerLogFormat), position));
        ActorEffects::ShowAt(effect, false, position, Quaternion::get_identity(), kEffectLife);
        player->SetHealth(player->get_Health() - 1);
        // Reset only after a charged hit, so a contact made without a player does not start a new
        // cooldown.
        sinceHit = 0.0f;
    }

    void UpwardPushZone::Awake() { MakeTrigger(*this); }

    void UpwardPushZone::OnTriggerStay(const Ref<Collider>& other) { Push(other, get_transform()->get_up() * strength); }

    void ForwardPushZone::Awake() { MakeTrigger(*this); }

    void ForwardPushZone::OnTriggerStay(const Ref<Collider>& other) { Push(other, get_transform()->get_forward() * strength); }
}
