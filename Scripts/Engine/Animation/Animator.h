#pragma once
// "TarvoEngine.Animator": the parameter setters the game scripts call, the
// IK goal setters of a human avatar's IK pass, and the parameter-name hash. The setters' native side comes with the animator
// module; until it registers them they raise MissingMethodException. The
// hash needs no animator and is bound with the engine's internal calls.
#include <cstdint>
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Scripts/Engine/Director/AnimatorControllerPlayable.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"

namespace TarvoEngine
{
    // The four limb goals of a human avatar.
    enum class AvatarIKGoal : int32_t
    {
        LeftFoot = 0,
        RightFoot = 1,
        LeftHand = 2,
        RightHand = 3
    };

    class Animator : public Behaviour
    {
        TARVO_CLASS_NAMED(Animator, Behaviour, "Animator", "TarvoEngine", kEngineImage)
    public:
        // The id is the hash of the name.
        void SetTrigger(const Ref<String>& name);
        void SetTrigger(int32_t id);
        void SetBool(int32_t id, bool value);
        void SetBool(const Ref<String>& name, bool value);
        void SetFloat(const Ref<String>& name, float value);
        void ResetTrigger(const Ref<String>& name);
        // Whether a playable graph drives the animator.
        bool get_hasBoundPlayables();
        // In OnAnimatorIK of a human avatar: where the goal should be (world
        // space), and how far (0-1) the limb reaches for it.
        void SetIKPosition(AvatarIKGoal goal, Vector3 goalPosition);
        void SetIKPositionWeight(AvatarIKGoal goal, float value);
        // The id of a parameter name: the CRC-32 of its UTF-8 bytes up to
        // the first NUL; 0 for null.
        static int32_t StringToHash(const Ref<String>& name);
    };

    // What the animator reports of a state to its state behaviours.
    struct AnimatorStateInfo
    {
        TARVO_STRUCT_NAMED(AnimatorStateInfo, "AnimatorStateInfo", "TarvoEngine", kEngineImage)
        int32_t get_nameHash() const { return m_Name; }
        int32_t get_pathHash() const { return m_Path; }
        int32_t get_fullPathHash() const { return m_FullPath; }
        float get_stateTime() const { return m_NormalizedTime; }
        float get_stateLength() const { return m_Length; }
        float get_speed() const { return m_Speed; }
        float get_speedFactor() const { return m_SpeedMultiplier; }
        int32_t get_tagHash() const { return m_Tag; }
        bool get_loop() const { return m_Loop != 0; }
        // The name's hash against the full path's, the name's and the
        // path's; the tag's against the tag's.
        bool MatchesName(const Ref<String>& name) const;
        bool MatchesTag(const Ref<String>& tag) const;

        int32_t m_Name = 0;
        int32_t m_Path = 0;
        int32_t m_FullPath = 0;
        float m_NormalizedTime = 0.0f;
        float m_Length = 0.0f;
        float m_Speed = 0.0f;
        float m_SpeedMultiplier = 0.0f;
        int32_t m_Tag = 0;
        int32_t m_Loop = 0;
    };

    // "TarvoEngine.StateMachineBehaviour": an asset on an animator state
    // whose state messages the animator sends (OnStateEnter with the
    // animator, the state's record and the layer). Nothing sends them until
    // the animator module exists.
    class StateMachineBehaviour : public ScriptableObject
    {
        TARVO_CLASS_NAMED(StateMachineBehaviour, ScriptableObject, "StateMachineBehaviour", "TarvoEngine", kEngineImage)
    public:
        // The state messages, each in a short form and a long form that
        // also takes the controller's playable; empty here.
        void OnStateEnter(Ref<Animator>, AnimatorStateInfo, int32_t) {}
        void OnStateEnter(Ref<Animator>, AnimatorStateInfo, int32_t, Ref<AnimatorControllerPlayable>) {}
        void OnStateUpdate(Ref<Animator>, AnimatorStateInfo, int32_t) {}
        void OnStateUpdate(Ref<Animator>, AnimatorStateInfo, int32_t, Ref<AnimatorControllerPlayable>) {}
        void OnStateExit(Ref<Animator>, AnimatorStateInfo, int32_t) {}
        void OnStateExit(Ref<Animator>, AnimatorStateInfo, int32_t, Ref<AnimatorControllerPlayable>) {}
        void OnStateMove(Ref<Animator>, AnimatorStateInfo, int32_t) {}
        void OnStateMove(Ref<Animator>, AnimatorStateInfo, int32_t, Ref<AnimatorControllerPlayable>) {}
        void OnStateIK(Ref<Animator>, AnimatorStateInfo, int32_t) {}
        void OnStateIK(Ref<Animator>, AnimatorStateInfo, int32_t, Ref<AnimatorControllerPlayable>) {}
        // The state machine messages, in the same two forms.
        void OnStateMachineEnter(Ref<Animator>, int32_t) {}
        void OnStateMachineEnter(Ref<Animator>, int32_t, Ref<AnimatorControllerPlayable>) {}
        void OnStateMachineExit(Ref<Animator>, int32_t) {}
        void OnStateMachineExit(Ref<Animator>, int32_t, Ref<AnimatorControllerPlayable>) {}
    };

    // "TarvoEngine.SharedBetweenAnimatorsAttribute": on a state machine
    // behaviour class whose one asset instance serves every animator instead
    // of a copy each.
    class SharedBetweenAnimatorsAttribute : public Attribute
    {
        TARVO_CLASS_NAMED(SharedBetweenAnimatorsAttribute, Attribute, "SharedBetweenAnimatorsAttribute", "TarvoEngine", kEngineImage)
    };

    enum class PlayMode : int32_t
    {
        StopSameLayer = 0,
        StopAll = 4
    };

    enum class WrapMode : int32_t
    {
        Default = 0,
        Once = 1,
        Clamp = 1,
        Loop = 2,
        PingPong = 4,
        ClampForever = 8
    };

    // One clip's playback inside a legacy Animation; the native state it
    // points at (its only field) is gone, and its setters raise, once the
    // component drops the state.
    class AnimationState : public TrackedReference
    {
        TARVO_CLASS_NAMED(AnimationState, TrackedReference, "AnimationState", "TarvoEngine", kEngineImage)
    public:
        void set_wrapMode(WrapMode mode);
        void set_speed(float speed);
    };

    // The legacy animation component, its states by name or index, and its
    // cross-fade.
    class Animation : public Behaviour
    {
        TARVO_CLASS_NAMED(Animation, Behaviour, "Animation", "TarvoEngine", kEngineImage)
    public:
        static constexpr float kDefaultCrossFadeSeconds = 0.3f;
        void set_wrapMode(WrapMode mode);
        // The state of that name, or null.
        Ref<AnimationState> get_Item(const Ref<String>& name);
        // Queued clones included; an index outside raises.
        Ref<AnimationState> GetStateAtIndex(int32_t index);
        int32_t GetStateCount();
        // Over 0.3 s, stopping the other clips of its layer.
        void CrossFade(const Ref<String>& clipName);
        void CrossFade(const Ref<String>& clipName, float fadeLength, PlayMode mode);
        // The states by index, the count asked before every step.
        Ref<IEnumerator> GetEnumerator();

        class Enumerator;
    };
}

class ScriptRegistration;

void RegisterAnimatorScriptClasses(ScriptRegistration& r);
