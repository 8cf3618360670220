/*
 * Frame 1 builds an animator with two states, script behaviours on them and a listener component
 * beside it; frame 40 destroys it all. The assets come first, because the controller refers to the
 * clip and behaviours by instance ID, then the objects, and the animator is bound last.
 * s_Behaviour keeps every pointer for TearDown, which skips null ones and so also serves a build
 * that stopped halfway. The only line printed here is the one for a failed build.
 */
#include "Tests/PlayerTestBuild/BehaviourProbe.h"

#include <cstdio>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Controller/AnimatorController.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/Actors/Props/EffectComponents.h"
#include "Scripts/Game/GameTexts.h"
#include "Tests/PlayerTestBuild/BehaviourProbeScripts.h"
#include "tools/DataBuilder/AnimatorControllerAuthoring.h"
#include "tools/DataBuilder/ClipAuthoring.h"

namespace
{
struct BehaviourProbeObjects
{
    GameObject* root = nullptr;
    AnimationClip* clip = nullptr;
    MonoBehaviour* behaviour = nullptr;
    // The game's RandomAnimatorFloat, on Idle before the probe's own.
    MonoBehaviour* randomFloat = nullptr;
    AnimatorController* controller = nullptr;
};
BehaviourProbeObjects s_Behaviour;

AuthoredClip ProbeClip()
{
    AuthoredCurve rise;
    rise.kind = AuthoredCurve::kPosition;
    rise.path = "Body";
    // One unit in half a second needs slope 2: at 0.25 seconds y is 0.5.
    rise.keys = { AuthoredKey{ 0.0f, { 0, 0, 0 }, { 0, 2, 0 }, { 0, 2, 0 } }, AuthoredKey{ 0.5f, { 0, 1, 0 }, { 0, 2, 0 }, { 0, 2, 0 } } };
    // It holds "Speed" at 2.5: the parameter follows the clip, not its
    // default.
    AuthoredCurve speed;
    speed.attribute = "Speed";
    speed.classID = &TypeRecords::Animator;
    speed.keys = { AuthoredKey{ 0.0f, { 2.5f }, {}, {} }, AuthoredKey{ 0.5f, { 2.5f }, {}, {} } };
    AnimationEvent event;
    // A tenth of the way into the half-second clip, so the event is reached soon after a state
    // starts. It names its function as a string, which no compiler checks.
    event.time = 0.05f;
    event.functionName = "OnProbeEvent";
    AuthoredClip clip;
    clip.name = "BehaviourProbeClip";
    clip.wrapMode = 2;
    clip.curves = { rise, speed };
    clip.events = { event };
    return clip;
}

AuthoredState ProbeState(const char* name)
{
    AuthoredState state = AuthoredClipState(name, 0, true);
    // Behaviours are given as indices into the controller's list, where 0 is the probe's own.
    state.behaviours = { 0 };
    return state;
}

AuthoredController ProbeController()
{
    AuthoredController controller;
    controller.name = "BehaviourProbeController";
    AuthoredParameter speed;
    speed.name = "Speed";
    speed.type = motus::kFloatType;
    // Differs from the 2.5 held by the clip, so a reading tells whether the default or the clip's
    // value is in force.
    speed.floatValue = 1.5f;
    AuthoredParameter go;
    go.name = "Go";
    go.type = motus::kTriggerType;
    AuthoredParameter random;
    random.name = GameTexts::kRandomFloatParameter;
    random.type = motus::kFloatType;
    controller.parameters = { speed, go, random };
    controller.clips = { PPtr<AnimationClip>(s_Behaviour.clip->GetInstanceID()) };
    // The order fixes the indices used by the states: 0 is the probe's behaviour and 1 the random
    // float. Both must exist before this runs, as must the clip.
    controller.behaviours = { PPtr<MonoBehaviour>(s_Behaviour.behaviour->GetInstanceID()), PPtr<MonoBehaviour>(s_Behaviour.randomFloat->GetInstanceID()) };
    AuthoredLayer base;
    base.name = "Base";
    controller.layers = { base };
    AuthoredState idle = ProbeState("Idle");
    // Replaces the single index set by ProbeState, putting the random float ahead of the probe's
    // own behaviour.
    idle.behaviours = { 1, 0 };
    AuthoredTransition toRun;
    toRun.name = "IdleToRun";
    toRun.destination.state = "Run";
    AuthoredCondition onGo;
    onGo.parameter = "Go";
    toRun.conditions = { onGo };
    // Idle leaves for Run on the trigger "Go". States and parameters are matched by name, and Run
    // has no transition, so nothing authored here leads back.
    idle.transitions = { toRun };
    AuthoredStateMachine machine;
    machine.name = "Base";
    machine.states = { idle, ProbeState("Run") };
    machine.defaultState = "Idle";
    controller.stateMachines = { machine };
    return controller;
}

// The cast is unchecked, so T must be the class that the type record describes.
template<class T>
T* Produce(const TypeRecord& type)
{
    return static_cast<T*>(Object::Produce(&type, 0, kMemBaseObject, kCreateObjectDefault));
}

MonoBehaviour* MakeRandomFloat()
{
    // The scope covers the script reference held below; what leaves the function is the native
    // object behind it, or null.
    ScriptFrameScope frame;
    Ref<TarvoGame::RandomAnimatorFloat> behaviour = TarvoEngine::ScriptableObject::CreateInstance<TarvoGame::RandomAnimatorFloat>();
    if (behaviour == nullptr)
        return nullptr;
    behaviour->minValue = kBehaviourProbeRandomMin;
    behaviour->maxValue = kBehaviourProbeRandomMax;
    return static_cast<MonoBehaviour*>(Bindings::NativeOrNull<Object>(behaviour.GetObject()));
}

bool Build()
{
    s_Behaviour.clip = Produce<AnimationClip>(TypeRecords::AnimationClip);
    s_Behaviour.behaviour = Produce<MonoBehaviour>(TypeRecords::MonoBehaviour);
    s_Behaviour.randomFloat = MakeRandomFloat();
    s_Behaviour.controller = Produce<AnimatorController>(TypeRecords::AnimatorController);
    // Every object is checked before ProbeClip is compiled, and ProbeController later dereferences
    // the clip and both behaviours without checks of its own.
    if (s_Behaviour.clip == nullptr || s_Behaviour.behaviour == nullptr || s_Behaviour.randomFloat == nullptr || s_Behaviour.controller == nullptr ||
        !CompileClip(ProbeClip(), *s_Behaviour.clip))
        return false;
    s_Behaviour.behaviour->SetScriptFromClass(PlayerTests::BehaviourProbeState::StaticClass());
    if (!CompileController(ProbeController(), s_Behaviour.controller->GetFields()))
        return false;
    // The fields were filled directly rather than read from a file, so the controller is woken
    // here as if it had just been loaded, before the animator uses it.
    s_Behaviour.controller->AwakeAfterLoad(kDidLoadFromDisk);

    s_Behaviour.root = CreateGameObject("BehaviourProbe", { "Transform" });
    GameObject* body = CreateGameObject("Body", { "Transform" });
    if (s_Behaviour.root == nullptr || body == nullptr)
        return false;
    body->FindTransform()->SetParent(s_Behaviour.root->FindTransform(), kLocalValuesStay);
    core::string error;
    if (AddComponent(*s_Behaviour.root, &TypeRecords::MonoBehaviour, PlayerTests::BehaviourProbeListener::StaticClass(), &error) == nullptr)
        return false;
    Animator* animator = static_cast<Animator*>(AddComponent(*s_Behaviour.root, &TypeRecords::Animator, nullptr, &error));
    if (animator == nullptr)
        return false;
    animator->m_Controller = PPtr<RuntimeAnimatorController>(s_Behaviour.controller->GetInstanceID());
    // The controller was assigned straight to the field, so the animator is told to bind to it
    // explicitly; whether that worked becomes the result of Build.
    animator->Rebind(false);
    return animator->IsInitialized();
}

void TearDown()
{
    // The root goes first because its animator uses the controller, and the controller goes before
    // the behaviours and the clip it refers to.
    if (s_Behaviour.root != nullptr)
        DestroyObjectImmediate(s_Behaviour.root);
    for (Object* object : { static_cast<Object*>(s_Behaviour.controller), static_cast<Object*>(s_Behaviour.behaviour), static_cast<Object*>(s_Behaviour.randomFloat),
             static_cast<Object*>(s_Behaviour.clip) })
        if (object != nullptr)
            DestroySingleObject(object);
    // Resetting the pointers makes a second call harmless: after a failed build, the teardown of
    // frame 40 finds only nulls.
    s_Behaviour = BehaviourProbeObjects();
}
}

void StepBehaviourProbe(int frame)
{
    if (frame == 1 && !Build())
    {
        printf("behaviour probe could not build its objects\n");
        TearDown();
    }
    else if (frame == 40)
        TearDown();
    fflush(stdout);
}
