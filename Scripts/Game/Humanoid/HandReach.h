#pragma once
// "TarvoGame.HandReach": on a figure with a human avatar, reaches one hand
// for the target during each IK pass of its Animator.
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class ScriptRegistration;

namespace TarvoGame
{
    class HandReach : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(HandReach, TarvoEngine::MonoBehaviour, "HandReach", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        // The right hand (or the left with leftHand) goes for the target's
        // position at the weight.
        void OnAnimatorIK(int32_t layer);

        Ref<TarvoEngine::Transform> target;
        float weight = 1.0f;
        bool leftHand = false;
        Ref<TarvoEngine::Animator> animator;
    };

    void RegisterHumanoid(ScriptRegistration& r);
}
