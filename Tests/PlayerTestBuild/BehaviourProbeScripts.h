#pragma once
// The script side of the behaviour probe (BehaviourProbe.h): the state
// machine behaviour that takes the long form of OnStateEnter and drives the
// controller's playable, and the listener of the clip's event.
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Animation/AnimationEvent.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class BehaviourProbeState : public TarvoEngine::StateMachineBehaviour
    {
        TARVO_CLASS_NAMED(BehaviourProbeState, TarvoEngine::StateMachineBehaviour, "BehaviourProbeState", kNamespace, kImage)
    public:
        void OnStateEnter(const Ref<TarvoEngine::Animator>& animator, TarvoEngine::AnimatorStateInfo info, int32_t layer,
            const Ref<TarvoEngine::AnimatorControllerPlayable>& playable);
    };

    class BehaviourProbeListener : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(BehaviourProbeListener, TarvoEngine::MonoBehaviour, "BehaviourProbeListener", kNamespace, kImage)
    public:
        void OnProbeEvent(const Ref<TarvoEngine::AnimationEvent>& event);
    };

    void RegisterBehaviourProbeScripts(ScriptRegistration& r);
}
