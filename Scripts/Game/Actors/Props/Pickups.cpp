/*
 * Handles two physics props: a magnet drawn to tagged objects and a pickup that ends on the
 * player's touch. The magnet's trigger callbacks only choose the target and switch the pull, while
 * Update applies the force through the transform and body cached in Awake.
 */
#include "Scripts/Game/Actors/Props/Pickups.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/ActorEffects.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> PickupText(const char* text) { return String::NewFromUTF8(text); }
    }

    void RigidbodyMagnet::Awake()
    {
        ownTransform = get_transform();
        body = GetComponent<Rigidbody>();
    }

    void RigidbodyMagnet::Update()
    {
        if (!attracting)
            return;
        const Vector3 offset = target->get_position() - ownTransform->get_position();
        const float distance = Vector3::Distance(target->get_position(), ownTransform->get_position());
        // The negated comparison also returns when the distance is NaN.
        if (!(distance >= kMinimumDistance))
            return;
        // offset is not normalized, so its length cancels the division: at distance 4 the defaults
        // give 10 / 4 * 5 * 4 = 50, the same as at any distance that passes the check. A polarity
        // of -1 pushes away.
        body->AddForce((range / distance * strength) * (offset * static_cast<float>(polarity)), ForceMode::Force);
    }

    void RigidbodyMagnet::OnTriggerEnter(const Ref<Collider>& other)
    {
        if (!other->CompareTag(PickupText(GameTexts::kMagnetTag)))
            return;
        target = other->get_transform();
        attracting = true;
    }

    void RigidbodyMagnet::OnTriggerExit(const Ref<Collider>& other)
    {
        // With releaseOnExit false the pull goes on after the target leaves.
        if (other->CompareTag(PickupText(GameTexts::kMagnetTag)) && releaseOnExit)
            attracting = false;
    }

    void TouchEffectPickup::Awake()
    {
        if (destroyAfterDelay)
            Object::Destroy(get_gameObject(), destroyDelay);
    }

    Ref<IEnumerator> TouchEffectPickup::Start()
    {
        // The zero wait yields first, so the collider is enabled on a later pass.
        co_yield New<WaitForSeconds>(0.0f);
        GetComponent<Collider>()->set_enabled(true);
    }

    void TouchEffectPickup::OnCollisionEnter(const Ref<Collision>& collision)
    {
        if (!collision->get_gameObject()->CompareTag(PickupText(GameTexts::kPlayerTag)))
            return;
        Debug::Log(PickupText(GameTexts::kTouchPickupLog));
        // The effect is a separate object with its own timer, so it outlives the pickup.
        Object::Destroy(Object::Instantiate(effectPrefab, ActorEffects::InFront(get_transform()->get_position()), Quaternion::get_identity()), kEffectLifetime);
        Object::Destroy(get_gameObject());
    }
}
