#pragma once
// Level-design switches of other objects' active state: after a delay from
// their start, when the player walks into their trigger, or when an event
// calls them. The twins of each pair share one implementation and differ
// only in the value they write.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class Animator;
    class Collider;
}

namespace TarvoGame
{
    // Waits delay seconds of scaled game time from Start (a delay of 0 acts
    // at the first resumption, not within Start), then writes once.
    class DelayedActivation : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(DelayedActivation, TarvoEngine::MonoBehaviour, "DelayedActivation", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        Ref<IEnumerator> SwitchAfterDelay();

        Ref<TarvoEngine::GameObject> target;
        float delay = 0.0f;

    protected:
        virtual bool WrittenValue() const = 0;
    };

    class ActivateAfterDelay : public DelayedActivation
    {
        TARVO_CLASS_NAMED(ActivateAfterDelay, DelayedActivation, "ActivateAfterDelay", GameTexts::kGameNamespace, KitTexts::kGameImage)
    protected:
        bool WrittenValue() const override { return true; }
    };

    class DeactivateAfterDelay : public DelayedActivation
    {
        TARVO_CLASS_NAMED(DeactivateAfterDelay, DelayedActivation, "DeactivateAfterDelay", GameTexts::kGameNamespace, KitTexts::kGameImage)
    protected:
        bool WrittenValue() const override { return false; }
    };

    // On every entry of a player-tagged collider, in this order and each on
    // its own flag: write the target's active state, raise the animator's
    // bool parameter, destroy the own object (at the end of the frame).
    class TriggerActivation : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TriggerActivation, TarvoEngine::MonoBehaviour, "TriggerActivation", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void OnTriggerEnter(const Ref<TarvoEngine::Collider>& other);

        bool switchTarget = true;
        Ref<TarvoEngine::GameObject> target;
        bool playAnimation = false;
        Ref<TarvoEngine::Animator> animator;
        Ref<String> boolParameterName;
        bool destroyWhenComplete = false;

    protected:
        virtual bool WrittenValue() const = 0;
    };

    class ActivateOnTrigger : public TriggerActivation
    {
        TARVO_CLASS_NAMED(ActivateOnTrigger, TriggerActivation, "ActivateOnTrigger", GameTexts::kGameNamespace, KitTexts::kGameImage)
    protected:
        bool WrittenValue() const override { return true; }
    };

    class DeactivateOnTrigger : public TriggerActivation
    {
        TARVO_CLASS_NAMED(DeactivateOnTrigger, TriggerActivation, "DeactivateOnTrigger", GameTexts::kGameNamespace, KitTexts::kGameImage)
    protected:
        bool WrittenValue() const override { return false; }
    };

    // Activate: a target for button and event callbacks.
    class ActivateObject : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ActivateObject, TarvoEngine::MonoBehaviour, "ActivateObject", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Activate();

        Ref<TarvoEngine::GameObject> target;
    };
}
