/*
 * Switches other objects on or off with the value of WrittenValue, which each concrete twin fixes
 * as true or false, so the waiting and the player filter are written once.
 */
#include "Scripts/Game/FrontEnd/ActivationComponents.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void DelayedActivation::Start() { StartCoroutine(SwitchAfterDelay()); }

    Ref<IEnumerator> DelayedActivation::SwitchAfterDelay()
    {
        co_yield New<WaitForSeconds>(delay);
        // target is read only after the wait, so an object assigned during the delay is the one
        // switched. delay itself is read before the wait.
        target->SetActive(WrittenValue());
    }

    void TriggerActivation::OnTriggerEnter(const Ref<Collider>& other)
    {
        if (!other->get_gameObject()->CompareTag(String::NewFromUTF8(GameTexts::kPlayerTag)))
            return;
        if (switchTarget)
            target->SetActive(WrittenValue());
        if (playAnimation)
            animator->SetBool(boolParameterName, true);
        if (destroyWhenComplete)
            Object::Destroy(get_gameObject());
    }

    void ActivateObject::Activate() { target->SetActive(true); }
}
