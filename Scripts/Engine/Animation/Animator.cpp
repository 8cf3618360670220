/*
 * Connects the scripts' Animator, Animation and AnimationState to native code and registers them
 * with their related types. Nearly every method forwards to one internal call, bound by a string
 * that holds the full script signature. The logic kept on this side is small: the enumerator over
 * an Animation's states, the hash comparisons of AnimatorStateInfo, and the defaults of the short
 * CrossFade.
 */
#include "Scripts/Engine/Animation/Animator.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptConstruction.h"

namespace TarvoEngine
{
    // Walks the states by index; a null component raises in every step.
    class Animation::Enumerator : public ScriptObject, public IEnumerator
    {
        TARVO_CLASS_NAMED(Enumerator, ScriptObject, "Enumerator", "", kEngineImage, IEnumerator)
    public:
        // Holds a reference to the component for as long as the enumeration lives.
        void Ctor(const Ref<Animation>& animation) { m_Animation = animation; }
        bool MoveNext() override
        {
            // Asked again at every step, so states added or removed during a loop change where it
            // ends. It is also read before the index moves, so a call that raises leaves the
            // position alone.
            const int32_t count = m_Animation->GetStateCount();
            // The index starts at -1 and is raised before the test. With two states it becomes 0
            // and 1, giving true, then 2, giving false.
            return ++m_CurrentIndex < count;
        }
        // Nothing is cached: each read fetches the state at the present index from the component.
        Ref<ScriptObject> get_Current() override { return m_Animation->GetStateAtIndex(m_CurrentIndex); }
        void Reset() override { m_CurrentIndex = -1; }

        Ref<Animation> m_Animation;
        int32_t m_CurrentIndex = -1;
    };

    // Each call makes a new enumerator with its own index, so nested loops over one Animation do
    // not disturb each other.
    Ref<IEnumerator> Animation::GetEnumerator() { return New<Enumerator>(RefTo(this)); }

    void Animator::SetTrigger(const Ref<String>& name)
    {
        // The pattern used throughout: one static per method holds the binding, and its string
        // names the native entry. The template's parameter types must agree with that entry, with
        // the object itself as the first argument; the compiler cannot check the string against
        // them.
        static ICall<void(Ref<Animator>, Ref<String>)> s_Call{ "TarvoEngine.Animator::SetTriggerString(System.String)" };
        s_Call(this, name);
    }

    void Animator::SetTrigger(int32_t id)
    {
        // The script overloads share a name but the native entries do not: the ending String or ID
        // tells them apart.
        static ICall<void(Ref<Animator>, int32_t)> s_Call{ "TarvoEngine.Animator::SetTriggerID(System.Int32)" };
        s_Call(this, id);
    }

    void Animator::SetBool(int32_t id, bool value)
    {
        // Parameters follow the object in the order of the string: first the id, then the value.
        static ICall<void(Ref<Animator>, int32_t, bool)> s_Call{ "TarvoEngine.Animator::SetBoolID(System.Int32,System.Boolean)" };
        s_Call(this, id, value);
    }

    void Animator::SetBool(const Ref<String>& name, bool value)
    {
        static ICall<void(Ref<Animator>, Ref<String>, bool)> s_Call{ "TarvoEngine.Animator::SetBoolString(System.String,System.Boolean)" };
        s_Call(this, name, value);
    }

    void Animator::SetFloat(const Ref<String>& name, float value)
    {
        static ICall<void(Ref<Animator>, Ref<String>, float)> s_Call{ "TarvoEngine.Animator::SetFloatString(System.String,System.Single)" };
        s_Call(this, name, value);
    }

    void Animator::ResetTrigger(const Ref<String>& name)
    {
        static ICall<void(Ref<Animator>, Ref<String>)> s_Call{ "TarvoEngine.Animator::ResetTriggerString(System.String)" };
        s_Call(this, name);
    }

    bool Animator::get_hasBoundPlayables()
    {
        static ICall<bool(Ref<Animator>)> s_Call{ "TarvoEngine.Animator::get_hasBoundPlayables()" };
        return s_Call(this);
    }

    void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 goalPosition)
    {
        // The script signature takes the vector by reference, so the native side receives a
        // pointer, and the enum travels as a plain int32_t.
        static ICall<void(Ref<Animator>, int32_t, Vector3f*)> s_Call{ "TarvoEngine.Animator::INTERNAL_CALL_SetIKPosition(TarvoEngine.AvatarIKGoal,TarvoEngine.Vector3&)" };
        // A converted local copy gives the call something to point at; it lives only until this
        // method returns.
        Vector3f position = ToNative(goalPosition);
        s_Call(this, int32_t(goal), &position);
    }

    void Animator::SetIKPositionWeight(AvatarIKGoal goal, float value)
    {
        // Unlike the position, the weight is passed by value and goes through as given, with no
        // clamping here.
        static ICall<void(Ref<Animator>, int32_t, float)> s_Call{ "TarvoEngine.Animator::SetIKPositionWeight(TarvoEngine.AvatarIKGoal,System.Single)" };
        s_Call(this, int32_t(goal), value);
    }

    int32_t Animator::StringToHash(const Ref<String>& name)
    {
        // The only call on Animator that passes no object, which lets AnimatorStateInfo hash names
        // without having a component.
        static ICall<int32_t(Ref<String>)> s_Call{ "TarvoEngine.Animator::StringToHash(System.String)" };
        return s_Call(name);
    }

    bool AnimatorStateInfo::MatchesName(const Ref<String>& name) const
    {
        // Hashed once and then compared three times, so a caller may give any of the three forms.
        // If the name hashes to 7 and the fields hold 9 (m_FullPath), 7 (m_Name) and 4 (m_Path),
        // the second comparison matches. Only hashes are compared, so two names with equal hashes
        // cannot be told apart.
        const int32_t hash = Animator::StringToHash(name);
        return hash == m_FullPath || hash == m_Name || hash == m_Path;
    }

    // Hashes the tag on every call; code that tests often can hash once and compare with
    // get_tagHash.
    bool AnimatorStateInfo::MatchesTag(const Ref<String>& tag) const { return Animator::StringToHash(tag) == m_Tag; }

    void AnimationState::set_wrapMode(WrapMode mode)
    {
        // The string names the enum type while the template says int32_t, so the number behind
        // each WrapMode value is what native code sees. Renumbering the enum would change the
        // meaning of the call.
        static ICall<void(Ref<AnimationState>, int32_t)> s_Call{ "TarvoEngine.AnimationState::set_wrapMode(TarvoEngine.WrapMode)" };
        s_Call(this, static_cast<int32_t>(mode));
    }

    void AnimationState::set_speed(float speed)
    {
        static ICall<void(Ref<AnimationState>, float)> s_Call{ "TarvoEngine.AnimationState::set_speed(System.Single)" };
        s_Call(this, speed);
    }

    void Animation::set_wrapMode(WrapMode mode)
    {
        // Same conversion as on AnimationState, but bound to the component's own entry.
        static ICall<void(Ref<Animation>, int32_t)> s_Call{ "TarvoEngine.Animation::set_wrapMode(TarvoEngine.WrapMode)" };
        s_Call(this, static_cast<int32_t>(mode));
    }

    Ref<AnimationState> Animation::get_Item(const Ref<String>& name)
    {
        // Scripts know this as the indexer, whose accessor is called get_Item by .NET convention;
        // the native entry is GetState.
        static ICall<Ref<AnimationState>(Ref<Animation>, Ref<String>)> s_Call{ "TarvoEngine.Animation::GetState(System.String)" };
        return s_Call(this, name);
    }

    Ref<AnimationState> Animation::GetStateAtIndex(int32_t index)
    {
        // The index is handed on without a range check. Valid positions run from 0 to
        // GetStateCount() - 1, as the enumerator uses them.
        static ICall<Ref<AnimationState>(Ref<Animation>, int32_t)> s_Call{ "TarvoEngine.Animation::GetStateAtIndex(System.Int32)" };
        return s_Call(this, index);
    }

    int32_t Animation::GetStateCount()
    {
        static ICall<int32_t(Ref<Animation>)> s_Call{ "TarvoEngine.Animation::GetStateCount()" };
        return s_Call(this);
    }

    void Animation::CrossFade(const Ref<String>& clipName)
    {
        // Fills in the defaults and goes through the full overload, so there is a single native
        // binding for both forms.
        CrossFade(clipName, kDefaultCrossFadeSeconds, PlayMode::StopSameLayer);
    }

    void Animation::CrossFade(const Ref<String>& clipName, float fadeLength, PlayMode mode)
    {
        // Takes the fade length in seconds, as the default's name says, and the play mode as its
        // number.
        static ICall<void(Ref<Animation>, Ref<String>, float, int32_t)> s_Call{
            "TarvoEngine.Animation::CrossFade(System.String,System.Single,TarvoEngine.PlayMode)"
        };
        s_Call(this, clipName, fadeLength, static_cast<int32_t>(mode));
    }
}

void RegisterAnimatorScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    // Neither type has a registration function in its header, so both are entered here, the base
    // class before the class derived from it.
    r.Class<Motion>("TarvoEngine", "Motion");
    r.Class<AnimationClip>("TarvoEngine", "AnimationClip");
    // SetTrigger and SetBool are overloaded, so the address alone would be ambiguous and the cast
    // picks one. Both overloads go in under the same script name and differ by their parameters.
    // The methods entered with TARVO_METHOD need no cast.
    r.Class<Animator>("TarvoEngine", "Animator")
        .Method<static_cast<void (Animator::*)(const Ref<String>&)>(&Animator::SetTrigger)>("SetTrigger")
        .Method<static_cast<void (Animator::*)(int32_t)>(&Animator::SetTrigger)>("SetTrigger")
        .Method<static_cast<void (Animator::*)(int32_t, bool)>(&Animator::SetBool)>("SetBool")
        .Method<static_cast<void (Animator::*)(const Ref<String>&, bool)>(&Animator::SetBool)>("SetBool")
        .TARVO_METHOD(Animator, SetFloat)
        .TARVO_METHOD(Animator, ResetTrigger)
        .TARVO_METHOD(Animator, get_hasBoundPlayables)
        .TARVO_METHOD(Animator, StringToHash);
    // AnimationEvent holds this struct by value, so a change to its fields also shifts the layout
    // that native code copies into events.
    r.Class<AnimatorStateInfo>("TarvoEngine", "AnimatorStateInfo")
        .TARVO_FIELD(AnimatorStateInfo, m_Name, kFieldPrivate)
        .TARVO_FIELD(AnimatorStateInfo, m_Path, kFieldPrivate)
        .TARVO_FIELD(AnimatorStateInfo, m_FullPath, kFieldPrivate)
        .TARVO_FIELD(AnimatorStateInfo, m_NormalizedTime, kFieldPrivate)
        .TARVO_FIELD(AnimatorStateInfo, m_Length, kFieldPrivate)
        .TARVO_FIELD(AnimatorStateInfo, m_Speed, kFieldPrivate)
        .TARVO_FIELD(AnimatorStateInfo, m_SpeedMultiplier, kFieldPrivate)
        .TARVO_FIELD(AnimatorStateInfo, m_Tag, kFieldPrivate)
        .TARVO_FIELD(AnimatorStateInfo, m_Loop, kFieldPrivate)
        .TARVO_METHOD(AnimatorStateInfo, get_nameHash)
        .TARVO_METHOD(AnimatorStateInfo, get_pathHash)
        .TARVO_METHOD(AnimatorStateInfo, get_fullPathHash)
        .TARVO_METHOD(AnimatorStateInfo, get_stateTime)
        .TARVO_METHOD(AnimatorStateInfo, get_stateLength)
        .TARVO_METHOD(AnimatorStateInfo, get_speed)
        .TARVO_METHOD(AnimatorStateInfo, get_speedFactor)
        .TARVO_METHOD(AnimatorStateInfo, get_tagHash)
        .TARVO_METHOD(AnimatorStateInfo, get_loop)
        .TARVO_METHOD(AnimatorStateInfo, MatchesName)
        .TARVO_METHOD(AnimatorStateInfo, MatchesTag);
    using StateBehaviour = StateMachineBehaviour;
    using ControllerPlayableRef = Ref<AnimatorControllerPlayable>;
    // Every callback is entered twice, with and without the controller playable, and each cast has
    // to spell out the full parameter list to select its overload. The state callbacks take the
    // state info and an integer; the two state machine callbacks take only the integer.
    r.Class<StateMachineBehaviour>("TarvoEngine", "StateMachineBehaviour")
        .Method<static_cast<void (StateBehaviour::*)(Ref<Animator>, AnimatorStateInfo, int32_t)>(&StateBehaviour::OnStateEnter)>("OnStateEnter")
        .Method<static_cast<void (StateBehaviour::*)(Ref<Animator>, AnimatorStateInfo, int32_t, ControllerPlayableRef)>(&StateBehaviour::OnStateEnter)>("OnStateEnter")
        .Method<static_cast<void (StateBehaviour::*)(Ref<Animator>, AnimatorStateInfo, int32_t)>(&StateBehaviour::OnStateUpdate)>("OnStateUpdate")
        .Method<static_cast<void (StateBehaviour::*)(Ref<Animator>, AnimatorStateInfo, int32_t, ControllerPlayableRef)>(&StateBehaviour::OnStateUpdate)>("OnStateUpdate")
        .Method<static_cast<void (StateBehaviour::*)(Ref<Animator>, AnimatorStateInfo, int32_t)>(&StateBehaviour::OnStateExit)>("OnStateExit")
        .Method<static_cast<void (StateBehaviour::*)(Ref<Animator>, AnimatorStateInfo, int32_t, ControllerPlayableRef)>(&StateBehaviour::OnStateExit)>("OnStateExit")
        .Method<static_cast<void (StateBehaviour::*)(Ref<Animator>, AnimatorStateInfo, int32_t)>(&StateBehaviour::OnStateMove)>("OnStateMove")
        .Method<static_cast<void (StateBehaviour::*)(Ref<Animator>, AnimatorStateInfo, int32_t, ControllerPlayableRef)>(&StateBehaviour::OnStateMove)>("OnStateMove")
        .Method<static_cast<void (StateBehaviour::*)(Ref<Animator>, AnimatorStateInfo, int32_t)>(&StateBehaviour::OnStateIK)>("OnStateIK")
        .Method<static_cast<void (StateBehaviour::*)(Ref<Animator>, AnimatorStateInfo, int32_t, ControllerPlayableRef)>(&StateBehaviour::OnStateIK)>("OnStateIK")
        .Method<static_cast<void (StateBehaviour::*)(Ref<Animator>, int32_t)>(&StateBehaviour::OnStateMachineEnter)>("OnStateMachineEnter")
        .Method<static_cast<void (StateBehaviour::*)(Ref<Animator>, int32_t, ControllerPlayableRef)>(&StateBehaviour::OnStateMachineEnter)>("OnStateMachineEnter")
        .Method<static_cast<void (StateBehaviour::*)(Ref<Animator>, int32_t)>(&StateBehaviour::OnStateMachineExit)>("OnStateMachineExit")
        .Method<static_cast<void (StateBehaviour::*)(Ref<Animator>, int32_t, ControllerPlayableRef)>(&StateBehaviour::OnStateMachineExit)>("OnStateMachineExit");
    r.Class<SharedBetweenAnimatorsAttribute>("TarvoEngine", "SharedBetweenAnimatorsAttribute");
    // The names are what scripts see; the numbers come from the C++ enum, the same ones CrossFade
    // passes to native code.
    r.Class<PlayMode>("TarvoEngine", "PlayMode").Value("StopSameLayer", PlayMode::StopSameLayer).Value("StopAll", PlayMode::StopAll);
    r.Class<WrapMode>("TarvoEngine", "WrapMode")
        .Value("Default", WrapMode::Default)
        .Value("Once", WrapMode::Once)
        .Value("Clamp", WrapMode::Clamp)
        .Value("Loop", WrapMode::Loop)
        .Value("PingPong", WrapMode::PingPong)
        .Value("ClampForever", WrapMode::ClampForever);
    r.Class<AnimationState>("TarvoEngine", "AnimationState")
        .TARVO_METHOD(AnimationState, set_wrapMode)
        .TARVO_METHOD(AnimationState, set_speed);
    // The two CrossFade overloads need casts as well; the remaining methods are not overloaded.
    r.Class<Animation>("TarvoEngine", "Animation")
        .TARVO_METHOD(Animation, set_wrapMode)
        .TARVO_METHOD(Animation, get_Item)
        .TARVO_METHOD(Animation, GetStateAtIndex)
        .TARVO_METHOD(Animation, GetStateCount)
        .TARVO_METHOD(Animation, GetEnumerator)
        .Method<static_cast<void (Animation::*)(const Ref<String>&)>(&Animation::CrossFade)>("CrossFade")
        .Method<static_cast<void (Animation::*)(const Ref<String>&, float, PlayMode)>(&Animation::CrossFade)>("CrossFade");
    // A nested type: its namespace is empty and DeclaredIn puts it inside Animation. Implements
    // makes it usable as the IEnumerator that GetEnumerator returns.
    r.Class<Animation::Enumerator>("", "Enumerator")
        .DeclaredIn<Animation>()
        .Implements<IEnumerator>()
        .TARVO_FIELD(Animation::Enumerator, m_Animation, kFieldPrivate)
        .TARVO_FIELD(Animation::Enumerator, m_CurrentIndex, kFieldPrivate)
        .Method<&Animation::Enumerator::MoveNext>("MoveNext")
        .Method<&Animation::Enumerator::get_Current>("get_Current")
        .Method<&Animation::Enumerator::Reset>("Reset");
}
