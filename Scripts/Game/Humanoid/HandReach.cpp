/*
 * Fetches the object's Animator once in Start, then points one hand goal at the target on each
 * OnAnimatorIK call, while RegisterHumanoid enters the class and its fields in the script
 * registration.
 */
#include "Scripts/Game/Humanoid/HandReach.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;

    void HandReach::Start()
    {
        animator = GetComponent<TE::Animator>();
    }

    void HandReach::OnAnimatorIK(int32_t)
    {
        // Before Start has run, or with no target set, the pass leaves the Animator's hand goals
        // alone.
        if (animator == nullptr || target == nullptr)
            return;
        const TE::AvatarIKGoal goal = leftHand ? TE::AvatarIKGoal::LeftHand : TE::AvatarIKGoal::RightHand;
        animator->SetIKPosition(goal, target->get_position());
        animator->SetIKPositionWeight(goal, weight);
    }

    void RegisterHumanoid(ScriptRegistration& r)
    {
        r.Class<HandReach>(GameTexts::kGameNamespace, "HandReach")
            .TARVO_FIELD(HandReach, target, kFieldPublic)
            .TARVO_FIELD(HandReach, weight, kFieldPublic)
            .TARVO_FIELD(HandReach, leftHand, kFieldPublic)
            .TARVO_FIELD(HandReach, animator, kFieldPrivate | kFieldNotSerialized)
            .MessageMethods();
    }
}
