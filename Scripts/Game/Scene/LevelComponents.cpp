/*
 * Reacts to engine callbacks with small effects on the player and the level. The components don't
 * call each other; they meet the rest of the game through static state. A touch reads the player's
 * damager flag before it hurts, the speed pick-up claims the player's single speed slot, and the
 * completion trigger polls the level manager's flag each frame. The mouse look depends only on
 * input and its own transform.
 */
#include "Scripts/Game/Scene/LevelComponents.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Actors/Sidekick.h"
#include "Scripts/Game/Level/LevelManager.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> LevelText(const char* text) { return String::NewFromUTF8(text); }
    }

    // The timer runs from Awake whether or not anything touches the hazard.
    void TouchHazard::Awake()
    {
        if (selfDestruct)
            Object::Destroy(get_gameObject(), selfDestructDelay);
    }

    void TouchHazard::ShowEffect(float lifetime)
    {
        // A hazard at (4, 2, 0) shows its effect at (4, 2, -1). The timed destroy applies to the
        // new copy, so contactEffect stays usable as the source.
        const Vector3 position = get_transform()->get_position() - Vector3(0, 0, 1);
        Object::Destroy(Object::Instantiate(contactEffect, position, Quaternion::get_identity()), lifetime);
    }

    void TouchHazard::OnCollisionEnter(const Ref<Collision>& collision)
    {
        Ref<GameObject> other = collision->get_gameObject();
        // The hit point passed on is the hazard's own position, not the point of contact.
        const Vector3 hitPoint = get_transform()->get_position();
        if (other->CompareTag(LevelText(GameTexts::kPlayerTag)))
        {
            Debug::Log(LevelText(GameTexts::kHazardPlayerLog));
            const bool shielded = Player::statics.damagerActive;
            Debug::Log(Strings::Format(LevelText(GameTexts::kHazardDamagerLogFormat), shielded));
            // Returns before the effect, the destroy and the damage, so a shielded touch leaves
            // the hazard in place.
            if (shielded)
                return;
            ShowEffect(effectLifetime);
            // The destroy takes effect only at the end of the frame, so the damage call below can
            // still read this component's fields.
            if (destroyOnTouch)
                Object::Destroy(get_gameObject());
            other->GetComponent<Player>()->TakeDamage(damage, LevelText(GameTexts::kHazardAttackerTag), 0, hitPoint, collision->get_relativeVelocity());
        }
        else if (other->CompareTag(LevelText(GameTexts::kSidekickTag)))
        {
            Debug::Log(LevelText(GameTexts::kHazardSidekickLog));
            ShowEffect(1.0f);
            if (destroyOnTouch)
                Object::Destroy(get_gameObject());
            other->GetComponent<Sidekick>()->TakeDamage(damage, LevelText(GameTexts::kHazardAttackerTag), 0, hitPoint, collision->get_relativeVelocity());
        }
    }

    // The order matters: anything but the player stops at the first test and can't claim the speed
    // slot.
    bool SpeedPowerUp::TryApply(const Ref<GameObject>& toucher) { return IsPlayer(toucher) && Apply(); }

    bool SpeedPowerUp::Apply()
    {
        PlayerStatics& statics = Player::statics;
        // A second pick-up during a running one changes nothing, neither multiplier nor remaining
        // time.
        if (statics.speedActive)
            return false;
        statics.speedActive = true;
        statics.speedMultiplier = speedMultiplier;
        statics.speedDuration = duration;
        return true;
    }

    void LevelCompleteTrigger::Update()
    {
        // Once fired is set the flag is no longer looked at, so the trigger isn't set again while
        // the level stays complete.
        if (fired || !LevelManager::levelComplete)
            return;
        Debug::Log(LevelText(GameTexts::kLevelCompleteLog));
        animator->SetTrigger(LevelText(GameTexts::kLevelCompleteTriggerName));
        fired = true;
    }

    void MouseLook::Start()
    {
        // The body is optional. Freezing its rotation keeps physics from turning the object
        // against the mouse.
        if (Ref<Rigidbody> body = GetComponent<Rigidbody>())
            body->set_freezeRotation(true);
    }

    void MouseLook::Update()
    {
        Ref<Transform> transform = get_transform();
        if (axes == kHorizontal)
        {
            // Rotates relative to the current orientation, so yaw builds up without a limit.
            transform->Rotate(0, Input::GetAxis(LevelText(GameTexts::kMouseXAxis)) * sensitivityX, 0);
            return;
        }
        // Any other value turns the pitch alone.
        const Vector3 angles = transform->get_localEulerAngles();
        const float yaw = axes == kBothAxes ? angles.y + Input::GetAxis(LevelText(GameTexts::kMouseXAxis)) * sensitivityX : angles.y;
        // Pitch is accumulated in the field, not read back from the transform, so the clamp works
        // on a signed angle. With the default limits, 55 plus an axis value of 0.5 times 15 gives
        // 62.5 and is held at 60.
        rotationY = Mathf::Clamp(rotationY + Input::GetAxis(LevelText(GameTexts::kMouseYAxis)) * sensitivityY, minimumY, maximumY);
        // The pitch is negated for the x angle, and roll is set to 0 each frame.
        transform->set_localEulerAngles(Vector3(-rotationY, yaw, 0));
    }
}
