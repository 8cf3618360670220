/*
 * Touches and shots are two separate ways into Break, and each applies its own tests first. A
 * touch must outlast the cooldown that Update counts up in sinceTouch, and it passes a locked gate
 * only once RefreshUnlock has set unlocked. A shot ignores the cooldown but needs a matching flag
 * and a gate that is not locked. Start must run before either, because it derives keySlot and
 * shootable from the configured fields.
 */
#include "Scripts/Game/Effects/Scene/LockableGate.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/ActorEffects.h"
#include "Scripts/Game/Level/LevelUnlocks.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        bool AnySet(const Ref<Array<bool>>& flags)
        {
            // A null array counts as having no flag set.
            if (flags)
                for (bool flag : flags)
                    if (flag)
                        return true;
            return false;
        }

        // Types 1-5 by their flags; a short array leaves the rest clear.
        bool Breaks(const Ref<Array<bool>>& flags, int32_t damageType)
        {
            // The range tests come before the indexing: type 5 reads element 4, while types 0 and
            // 6 are refused without touching the array.
            return damageType >= 1 && damageType <= LockableGate::kDamageTypeCount && flags && damageType <= flags->GetLength() && (*flags)[damageType - 1];
        }

        Ref<String> GateText(const char* text) { return String::NewFromUTF8(text); }
    }

    void LockableGate::Ctor()
    {
        breakByPlayerShot = Array<bool>::New(kDamageTypeCount);
        breakByEnemyShot = Array<bool>::New(kDamageTypeCount);
    }

    void LockableGate::Start()
    {
        animator = GetComponent<Animator>();
        // The slot is the key index plus one, so 0 can stand for no usable key: index 3 gives slot
        // 4, and index 40 leaves 0.
        if (keyIndex >= 0 && keyIndex <= kLastKeyIndex)
            keySlot = keyIndex + 1;
        // Any of the ten flags: a gate only enemy bullets break can be shot.
        shootable = AnySet(breakByPlayerShot) || AnySet(breakByEnemyShot);
    }

    void LockableGate::Update() { sinceTouch += Time::get_deltaTime(); }

    void LockableGate::OnShot(int32_t damageType, int32_t ownerKind)
    {
        // Only locked counts here; an unlocked flag set by an earlier touch does not let shots
        // through.
        if (!shootable || locked)
            return;
        if (Breaks(ownerKind == kArmedEnemyOwner ? breakByEnemyShot : breakByPlayerShot, damageType))
            Break();
    }

    void LockableGate::OnCollisionEnter(const Ref<Collision>& collision)
    {
        // Refreshing before the tests lets the very touch that finds the table entry set also open
        // the gate.
        RefreshUnlock();
        Ref<GameObject> other = collision->get_gameObject();
        // The counter starts at 0 and the comparison is strict, so a new gate also ignores touches
        // until more than touchCooldown seconds have passed.
        if (sinceTouch <= float(touchCooldown) || !(other->CompareTag(GateText(GameTexts::kPlayerTag)) || other->CompareTag(GateText(GameTexts::kSidekickTag))))
            return;
        if (!locked || unlocked)
        {
            Break();
            return;
        }
        Debug::Log(GateText(GameTexts::kGateLockedLog));
        // This path leaves sinceTouch alone, so feedbackReady is what spaces out repeated
        // reactions.
        ShowLocked();
    }

    void LockableGate::RefreshUnlock()
    {
        // Nothing here clears unlocked again, so one set entry is enough for good.
        if (keySlot >= 1 && LevelUnlocks::IsUnlocked(keySlot - 1))
            unlocked = true;
    }

    void LockableGate::Break()
    {
        ActorEffects::Show(breakEffect, false, get_transform()->get_position(), kEffectLife);
        if (keepObject)
        {
            Object::Destroy(GetComponent<Collider>());
            if (animator)
                StartCoroutine(OpenInTwoSteps());
        }
        else
            Object::Destroy(get_gameObject());
        // This matters for a kept gate, which could otherwise break again at the next touch.
        sinceTouch = 0.0f;
    }

    Ref<IEnumerator> LockableGate::OpenInTwoSteps()
    {
        animator->SetBool(GateText(GameTexts::kGateOpeningParameter), true);
        co_yield New<WaitForSeconds>(kOpeningStepDelay);
        animator->SetBool(GateText(GameTexts::kGateOpenParameter), true);
    }

    void LockableGate::ShowLocked()
    {
        if (!showLockedFeedback || !feedbackReady)
            return;
        // Cleared before the effect is checked, so the rearm wait runs even when no effect is
        // assigned.
        feedbackReady = false;
        StartCoroutine(RearmFeedback());
        if (!lockedEffect)
            return;
        Ref<GameObject> reaction = Object::Instantiate(lockedEffect, get_transform()->get_position(), Quaternion::get_identity());
        const Ref<String> spriteName = GateText(GameTexts::kGateLockedSpriteName);
        for (Ref<SpriteRenderer> sprite : reaction->GetComponentsInChildren<SpriteRenderer>())
            if (Strings::Equals(sprite->get_gameObject()->get_name(), spriteName))
                sprite->set_sprite(lockedSprite);
        Object::Destroy(reaction, kEffectLife);
    }

    Ref<IEnumerator> LockableGate::RearmFeedback()
    {
        co_yield New<WaitForSeconds>(feedbackRearm);
        feedbackReady = true;
    }
}
