#pragma once
// The well-known message methods: the names the engine calls on behaviours
// (the fixed message slots and the engine messages scripts answer).
// ScriptClassBuilder::MessageMethods registers those a class declares.
#include <type_traits>

#define TARVO_SCRIPT_MESSAGE_METHODS(X) \
    X(Update) X(LateUpdate) X(FixedUpdate) X(Awake) X(Start) X(Main) X(OnRenderObject) X(OnEnable) X(OnDisable) \
    X(OnRenderImage) X(OnDrawGizmos) X(OnGUI) X(OnValidate) X(OnSerializeNetworkView) X(OnNetworkInstantiate) \
    X(OnDestroy) X(OnAudioFilterRead) X(OnDidApplyAnimationProperties) X(OnStateEnter) X(OnStateExit) \
    X(OnStateUpdate) X(OnStateMove) X(OnStateIK) X(OnStateMachineEnter) X(OnStateMachineExit) \
    X(OnAnimatorIK) X(OnAnimatorMove) X(OnApplicationFocus) X(OnApplicationPause) X(OnApplicationQuit) \
    X(OnBecameInvisible) X(OnBecameVisible) X(OnBeforeTransformParentChanged) X(OnCanvasGroupChanged) \
    X(OnCanvasHierarchyChanged) X(OnCollisionEnter) X(OnCollisionEnter2D) X(OnCollisionExit) X(OnCollisionExit2D) \
    X(OnCollisionStay) X(OnCollisionStay2D) X(OnConnectedToServer) X(OnControllerColliderHit) \
    X(OnDisconnectedFromMasterServer) X(OnDisconnectedFromServer) X(OnFailedToConnect) \
    X(OnFailedToConnectToMasterServer) X(OnJointBreak) X(OnJointBreak2D) X(OnLevelWasLoaded) X(OnMasterServerEvent) \
    X(OnParticleCollision) X(OnParticleTrigger) X(OnPlayerConnected) X(OnPlayerDisconnected) X(OnPostRender) \
    X(OnPreCull) X(OnPreRender) X(OnRectTransformDimensionsChange) X(OnServerInitialized) \
    X(OnTransformChildrenChanged) X(OnTransformParentChanged) X(OnTriggerEnter) X(OnTriggerEnter2D) \
    X(OnTriggerExit) X(OnTriggerExit2D) X(OnTriggerStay) X(OnTriggerStay2D) X(OnWillRenderObject)

namespace ScriptMessageMethods
{
    template<class M>
    struct MemberClass
    {
        using Type = void;
    };

    template<class R, class C, class... P>
    struct MemberClass<R (C::*)(P...)>
    {
        using Type = C;
    };

    template<class R, class C, class... P>
    struct MemberClass<R (C::*)(P...) const>
    {
        using Type = C;
    };

    template<class R, class C, class... P>
    struct MemberClass<R (C::*)(P...) noexcept>
    {
        using Type = C;
    };

    // The member function is declared by T itself, not inherited; static
    // message functions are not messages.
    template<class T, class M>
    concept DeclaredBy = std::is_same_v<typename MemberClass<M>::Type, T>;
}
