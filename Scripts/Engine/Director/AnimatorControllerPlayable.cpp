/*
 * Gives scripts control of an animator controller playable by passing its handle to engine calls.
 * The methods ending in Internal, and the String and ID forms made by the macros, each wrap one
 * internal call and take the handle as an argument; the instance methods supply m_Handle to them.
 * State names are turned into hashes by StringToHash before a play or cross-fade, whereas
 * parameter names go to the engine as strings through calls of their own. Apart from a null check
 * on clip lists and a range check in GetParameter, arguments are passed on unchecked. The function
 * at the end registers the script-visible members.
 */
#include "Scripts/Engine/Director/AnimatorControllerPlayable.h"

#include <cstring>
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Objects/Animation/AnimatorInfoRecords.h"
#include "Scripts/Engine/Animation/AnimationEvent.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Animation/AnimatorRecords.h"

// The full name of a controller call: its name, then the handle and the
// further parameters of its list.
#define TARVO_CONTROLLER_ICALL(name, parameters)                                                                              \
    "TarvoEngine.Experimental.Director.AnimatorControllerPlayable::INTERNAL_CALL_" name "(TarvoEngine.Experimental.Director." \
    "PlayableHandle&" parameters ")"

namespace TarvoEngine
{
    namespace
    {
        // Turns a record returned by the engine into its script counterpart by copying the bytes,
        // which avoids reading one type through a pointer to another.
        template<class Script, class Native>
        Script FromNative(const Native& native)
        {
            // Compares sizes only. Two fields of equal size swapped in one of the records would
            // still compile and give wrong values, so change both records together.
            static_assert(sizeof(Script) == sizeof(Native), "the script record keeps the native layout");
            Script script;
            // The cast to void* keeps compilers from warning about a raw copy into a class type.
            // The copy covers the whole record, so nothing of its initial contents remains.
            std::memcpy(static_cast<void*>(&script), &native, sizeof(Script));
            return script;
        }
    }

    // Has no instance wrapper in this file and is registered with scripts directly, so its callers
    // pass the handle themselves.
    Ref<Object> AnimatorControllerPlayable::GetAnimatorControllerInternal(PlayableHandle& handle)
    {
        // With an empty parameter text the macro yields
        // "TarvoEngine.Experimental.Director.AnimatorControllerPlayable::INTERNAL_CALL_GetAnimatorControllerInternal(TarvoEngine.Experimental.Director.PlayableHandle&)".
        // The handle is part of the macro, so it must not be repeated in the argument.
        static ICall<Ref<Object>(::PlayableHandle*)> s_Call{ TARVO_CONTROLLER_ICALL("GetAnimatorControllerInternal", "") };
        return s_Call(ToNative(handle));
    }

    int32_t AnimatorControllerPlayable::GetLayerCountInternal(PlayableHandle& handle)
    {
        static ICall<int32_t(::PlayableHandle*)> s_Call{ TARVO_CONTROLLER_ICALL("GetLayerCountInternal", "") };
        return s_Call(ToNative(handle));
    }

    Ref<String> AnimatorControllerPlayable::GetLayerNameInternal(PlayableHandle& handle, int32_t layer)
    {
        // The parameter text starts with a comma because it is joined directly to
        // "PlayableHandle&"; the list here becomes
        // "(TarvoEngine.Experimental.Director.PlayableHandle&,System.Int32)".
        static ICall<Ref<String>(::PlayableHandle*, int32_t)> s_Call{ TARVO_CONTROLLER_ICALL("GetLayerNameInternal", ",System.Int32") };
        return s_Call(ToNative(handle), layer);
    }

    int32_t AnimatorControllerPlayable::GetLayerIndexInternal(PlayableHandle& handle, const Ref<String>& name)
    {
        // The reverse of the lookup above: a name goes in as System.String and a layer index comes
        // back.
        static ICall<int32_t(::PlayableHandle*, Ref<String>)> s_Call{ TARVO_CONTROLLER_ICALL("GetLayerIndexInternal", ",System.String") };
        return s_Call(ToNative(handle), name);
    }

    float AnimatorControllerPlayable::GetLayerWeightInternal(PlayableHandle& handle, int32_t layer)
    {
        static ICall<float(::PlayableHandle*, int32_t)> s_Call{ TARVO_CONTROLLER_ICALL("GetLayerWeightInternal", ",System.Int32") };
        return s_Call(ToNative(handle), layer);
    }

    void AnimatorControllerPlayable::SetLayerWeightInternal(PlayableHandle& handle, int32_t layer, float weight)
    {
        // The text lists layer and weight in the same order as the template arguments; the
        // compiler does not compare the two, so edit them together.
        static ICall<void(::PlayableHandle*, int32_t, float)> s_Call{ TARVO_CONTROLLER_ICALL("SetLayerWeightInternal", ",System.Int32,System.Single") };
        s_Call(ToNative(handle), layer, weight);
    }

    AnimatorStateInfo AnimatorControllerPlayable::GetCurrentAnimatorStateInfoInternal(PlayableHandle& handle, int32_t layer)
    {
        // The call is declared with the native record as its return type, and only the wrapper's
        // result has the script type. FromNative bridges the two.
        static ICall<AnimatorStateInfoNative(::PlayableHandle*, int32_t)> s_Call{
            TARVO_CONTROLLER_ICALL("GetCurrentAnimatorStateInfoInternal", ",System.Int32") };
        return FromNative<AnimatorStateInfo>(s_Call(ToNative(handle), layer));
    }

    AnimatorStateInfo AnimatorControllerPlayable::GetNextAnimatorStateInfoInternal(PlayableHandle& handle, int32_t layer)
    {
        // Takes the same arguments and returns the same record as the call for the current state,
        // so only the name decides which state is read.
        static ICall<AnimatorStateInfoNative(::PlayableHandle*, int32_t)> s_Call{
            TARVO_CONTROLLER_ICALL("GetNextAnimatorStateInfoInternal", ",System.Int32") };
        return FromNative<AnimatorStateInfo>(s_Call(ToNative(handle), layer));
    }

    AnimatorTransitionInfo AnimatorControllerPlayable::GetAnimatorTransitionInfoInternal(PlayableHandle& handle, int32_t layer)
    {
        // Transitions use a different engine record from the state calls; FromNative checks its
        // size against AnimatorTransitionInfo separately.
        static ICall<ScriptAnimatorTransitionInfo(::PlayableHandle*, int32_t)> s_Call{
            TARVO_CONTROLLER_ICALL("GetAnimatorTransitionInfoInternal", ",System.Int32") };
        return FromNative<AnimatorTransitionInfo>(s_Call(ToNative(handle), layer));
    }

    // Returns the clip infos as a new result, in contrast to GetAnimatorClipInfoInternal, which is
    // handed a list by the caller. No conversion is needed because the call is already declared
    // with the script type.
    AnimatorControllerPlayable::ClipInfos AnimatorControllerPlayable::GetCurrentAnimatorClipInfoInternal(PlayableHandle& handle, int32_t layer)
    {
        static ICall<ClipInfos(::PlayableHandle*, int32_t)> s_Call{ TARVO_CONTROLLER_ICALL("GetCurrentAnimatorClipInfoInternal", ",System.Int32") };
        return s_Call(ToNative(handle), layer);
    }

    AnimatorControllerPlayable::ClipInfos AnimatorControllerPlayable::GetNextAnimatorClipInfoInternal(PlayableHandle& handle, int32_t layer)
    {
        static ICall<ClipInfos(::PlayableHandle*, int32_t)> s_Call{ TARVO_CONTROLLER_ICALL("GetNextAnimatorClipInfoInternal", ",System.Int32") };
        return s_Call(ToNative(handle), layer);
    }

    // Serves both list-taking methods: current is true for the clips of the current state and
    // false for those of the next one. It does not check clips for null; its two callers do that
    // first.
    void AnimatorControllerPlayable::GetAnimatorClipInfoInternal(const Ref<AnimatorControllerPlayable>& self, PlayableHandle& handle, int32_t layer,
        bool current, const Ref<ScriptObject>& clips)
    {
        // The name is written out because the playable itself comes before the handle, and the
        // macro can only put parameters after it. The list is passed as a plain ScriptObject to
        // match System.Object in the signature.
        static ICall<void(Ref<AnimatorControllerPlayable>, ::PlayableHandle*, int32_t, bool, Ref<ScriptObject>)> s_Call{
            "TarvoEngine.Experimental.Director.AnimatorControllerPlayable::INTERNAL_CALL_GetAnimatorClipInfoInternal(TarvoEngine.Experimental."
            "Director.AnimatorControllerPlayable,TarvoEngine.Experimental.Director.PlayableHandle&,System.Int32,System.Boolean,System.Object)" };
        s_Call(self, ToNative(handle), layer, current, clips);
    }

    // One call answers for both states; the flag has the same meaning as in
    // GetAnimatorClipInfoInternal, true for current and false for next.
    int32_t AnimatorControllerPlayable::GetAnimatorClipInfoCountInternal(PlayableHandle& handle, int32_t layer, bool current)
    {
        static ICall<int32_t(::PlayableHandle*, int32_t, bool)> s_Call{
            TARVO_CONTROLLER_ICALL("GetAnimatorClipInfoCountInternal", ",System.Int32,System.Boolean") };
        return s_Call(ToNative(handle), layer, current);
    }

    Ref<String> AnimatorControllerPlayable::ResolveHashInternal(PlayableHandle& handle, int32_t hash)
    {
        // The hash is a plain System.Int32 in the signature, as are layers and parameter ids, so
        // the compiler cannot tell them apart when they are mixed up.
        static ICall<Ref<String>(::PlayableHandle*, int32_t)> s_Call{ TARVO_CONTROLLER_ICALL("ResolveHashInternal", ",System.Int32") };
        return s_Call(ToNative(handle), hash);
    }

    bool AnimatorControllerPlayable::IsInTransitionInternal(PlayableHandle& handle, int32_t layer)
    {
        static ICall<bool(::PlayableHandle*, int32_t)> s_Call{ TARVO_CONTROLLER_ICALL("IsInTransitionInternal", ",System.Int32") };
        return s_Call(ToNative(handle), layer);
    }

    int32_t AnimatorControllerPlayable::GetParameterCountInternal(PlayableHandle& handle)
    {
        static ICall<int32_t(::PlayableHandle*)> s_Call{ TARVO_CONTROLLER_ICALL("GetParameterCountInternal", "") };
        return s_Call(ToNative(handle));
    }

    // Fetches the parameters as one array. GetParameter uses it for single lookups, as there is no
    // call here for one parameter by index.
    Ref<Array<Ref<AnimatorControllerParameter>>> AnimatorControllerPlayable::GetParametersArrayInternal(PlayableHandle& handle)
    {
        static ICall<Ref<Array<Ref<AnimatorControllerParameter>>>(::PlayableHandle*)> s_Call{ TARVO_CONTROLLER_ICALL("GetParametersArrayInternal", "") };
        return s_Call(ToNative(handle));
    }

    int32_t AnimatorControllerPlayable::StringToHash(const Ref<String>& name)
    {
        // Written out in full because this call takes no handle and its name lacks the
        // INTERNAL_CALL_ prefix, both of which the macro would add.
        static ICall<int32_t(Ref<String>)> s_Call{ "TarvoEngine.Experimental.Director.AnimatorControllerPlayable::StringToHash(System.String)" };
        return s_Call(name);
    }

    // The state arrives as a hash; the overload that takes a name computes it before coming here.
    void AnimatorControllerPlayable::CrossFadeInFixedTimeInternal(PlayableHandle& handle, int32_t state, float duration, int32_t layer, float time)
    {
        static ICall<void(::PlayableHandle*, int32_t, float, int32_t, float)> s_Call{
            TARVO_CONTROLLER_ICALL("CrossFadeInFixedTimeInternal", ",System.Int32,System.Single,System.Int32,System.Single") };
        s_Call(ToNative(handle), state, duration, layer, time);
    }

    void AnimatorControllerPlayable::CrossFadeInternal(PlayableHandle& handle, int32_t state, float duration, int32_t layer, float time)
    {
        // Has the same parameter types as the fixed-time call, so giving one the other's name
        // would compile and merely misread the time argument's unit.
        static ICall<void(::PlayableHandle*, int32_t, float, int32_t, float)> s_Call{
            TARVO_CONTROLLER_ICALL("CrossFadeInternal", ",System.Int32,System.Single,System.Int32,System.Single") };
        s_Call(ToNative(handle), state, duration, layer, time);
    }

    // Layer and time follow the state directly, with no duration between them as in the
    // cross-fades. State and layer are both int32_t, so swapped arguments would compile.
    void AnimatorControllerPlayable::PlayInFixedTimeInternal(PlayableHandle& handle, int32_t state, int32_t layer, float time)
    {
        static ICall<void(::PlayableHandle*, int32_t, int32_t, float)> s_Call{
            TARVO_CONTROLLER_ICALL("PlayInFixedTimeInternal", ",System.Int32,System.Int32,System.Single") };
        s_Call(ToNative(handle), state, layer, time);
    }

    void AnimatorControllerPlayable::PlayInternal(PlayableHandle& handle, int32_t state, int32_t layer, float time)
    {
        static ICall<void(::PlayableHandle*, int32_t, int32_t, float)> s_Call{
            TARVO_CONTROLLER_ICALL("PlayInternal", ",System.Int32,System.Int32,System.Single") };
        s_Call(ToNative(handle), state, layer, time);
    }

    // Takes the layer before the state, the opposite of the play calls, and the public HasState
    // keeps that order.
    bool AnimatorControllerPlayable::HasStateInternal(PlayableHandle& handle, int32_t layer, int32_t state)
    {
        static ICall<bool(::PlayableHandle*, int32_t, int32_t)> s_Call{ TARVO_CONTROLLER_ICALL("HasStateInternal", ",System.Int32,System.Int32") };
        return s_Call(ToNative(handle), layer, state);
    }

// A parameter call by name and by id: its static forms and the instance
// forms that forward the handle.
#define TARVO_CONTROLLER_SETTER(Name, Type, ScriptType)                                                                                     \
    void AnimatorControllerPlayable::Name##String(PlayableHandle& handle, const Ref<String>& name, Type value)                            \
    {                                                                                                                                    \
        static ICall<void(::PlayableHandle*, Ref<String>, Type)> s_Call{ TARVO_CONTROLLER_ICALL(#Name "String", ",System.String," ScriptType) }; \
        s_Call(ToNative(handle), name, value);                                                                                           \
    }                                                                                                                                    \
    void AnimatorControllerPlayable::Name##ID(PlayableHandle& handle, int32_t id, Type value)                                            \
    {                                                                                                                                    \
        static ICall<void(::PlayableHandle*, int32_t, Type)> s_Call{ TARVO_CONTROLLER_ICALL(#Name "ID", ",System.Int32," ScriptType) };    \
        s_Call(ToNative(handle), id, value);                                                                                             \
    }                                                                                                                                    \
    void AnimatorControllerPlayable::Name(const Ref<String>& name, Type value) { Name##String(m_Handle, name, value); }                  \
    void AnimatorControllerPlayable::Name(int32_t id, Type value) { Name##ID(m_Handle, id, value); }

// Makes the same four members as the setter macro, but with a result and no value. It needs no
// script type argument because the return type does not appear in a call's name.
#define TARVO_CONTROLLER_GETTER(Name, Type)                                                                                                 \
    Type AnimatorControllerPlayable::Name##String(PlayableHandle& handle, const Ref<String>& name)                                       \
    {                                                                                                                                    \
        static ICall<Type(::PlayableHandle*, Ref<String>)> s_Call{ TARVO_CONTROLLER_ICALL(#Name "String", ",System.String") };            \
        return s_Call(ToNative(handle), name);                                                                                           \
    }                                                                                                                                    \
    Type AnimatorControllerPlayable::Name##ID(PlayableHandle& handle, int32_t id)                                                        \
    {                                                                                                                                    \
        static ICall<Type(::PlayableHandle*, int32_t)> s_Call{ TARVO_CONTROLLER_ICALL(#Name "ID", ",System.Int32") };                     \
        return s_Call(ToNative(handle), id);                                                                                             \
    }                                                                                                                                    \
    Type AnimatorControllerPlayable::Name(const Ref<String>& name) { return Name##String(m_Handle, name); }                              \
    Type AnimatorControllerPlayable::Name(int32_t id) { return Name##ID(m_Handle, id); }

    // One line here defines four members. For SetFloat these are SetFloatString, SetFloatID and
    // two SetFloat overloads that pass m_Handle to them; the first one's call is named
    // INTERNAL_CALL_SetFloatString with the list handle, System.String, System.Single. The quoted
    // script type must match the C++ type beside it, as nothing checks the pair.
    TARVO_CONTROLLER_SETTER(SetFloat, float, "System.Single")
    TARVO_CONTROLLER_SETTER(SetBool, bool, "System.Boolean")
    TARVO_CONTROLLER_SETTER(SetInteger, int32_t, "System.Int32")
    TARVO_CONTROLLER_GETTER(GetFloat, float)
    TARVO_CONTROLLER_GETTER(GetBool, bool)
    TARVO_CONTROLLER_GETTER(GetInteger, int32_t)
    TARVO_CONTROLLER_GETTER(IsParameterControlledByCurve, bool)
#undef TARVO_CONTROLLER_GETTER
#undef TARVO_CONTROLLER_SETTER

#define TARVO_CONTROLLER_TRIGGER(Name)                                                                                          \
    void AnimatorControllerPlayable::Name##String(PlayableHandle& handle, const Ref<String>& name)                           \
    {                                                                                                                        \
        static ICall<void(::PlayableHandle*, Ref<String>)> s_Call{ TARVO_CONTROLLER_ICALL(#Name "String", ",System.String") }; \
        s_Call(ToNative(handle), name);                                                                                      \
    }                                                                                                                        \
    void AnimatorControllerPlayable::Name##ID(PlayableHandle& handle, int32_t id)                                            \
    {                                                                                                                        \
        static ICall<void(::PlayableHandle*, int32_t)> s_Call{ TARVO_CONTROLLER_ICALL(#Name "ID", ",System.Int32") };          \
        s_Call(ToNative(handle), id);                                                                                        \
    }                                                                                                                        \
    void AnimatorControllerPlayable::Name(const Ref<String>& name) { Name##String(m_Handle, name); }                         \
    void AnimatorControllerPlayable::Name(int32_t id) { Name##ID(m_Handle, id); }

    TARVO_CONTROLLER_TRIGGER(SetTrigger)
    TARVO_CONTROLLER_TRIGGER(ResetTrigger)
#undef TARVO_CONTROLLER_TRIGGER

    int32_t AnimatorControllerPlayable::get_layerCount() { return GetLayerCountInternal(m_Handle); }
    // The index goes to the engine without a range check here, as it does in the other methods
    // that take a layer.
    Ref<String> AnimatorControllerPlayable::GetLayerName(int32_t layer) { return GetLayerNameInternal(m_Handle, layer); }
    // Gives the index that the layer-taking methods expect, so a caller who knows only a layer's
    // name starts here.
    int32_t AnimatorControllerPlayable::GetLayerIndex(const Ref<String>& name) { return GetLayerIndexInternal(m_Handle, name); }
    float AnimatorControllerPlayable::GetLayerWeight(int32_t layer) { return GetLayerWeightInternal(m_Handle, layer); }
    // The weight is forwarded as given, without clamping on this side.
    void AnimatorControllerPlayable::SetLayerWeight(int32_t layer, float weight) { SetLayerWeightInternal(m_Handle, layer, weight); }
    // Returns a copy of the engine's record, so the result is a snapshot and does not follow the
    // playable afterwards.
    AnimatorStateInfo AnimatorControllerPlayable::GetCurrentAnimatorStateInfo(int32_t layer) { return GetCurrentAnimatorStateInfoInternal(m_Handle, layer); }
    AnimatorStateInfo AnimatorControllerPlayable::GetNextAnimatorStateInfo(int32_t layer) { return GetNextAnimatorStateInfoInternal(m_Handle, layer); }
    AnimatorTransitionInfo AnimatorControllerPlayable::GetAnimatorTransitionInfo(int32_t layer) { return GetAnimatorTransitionInfoInternal(m_Handle, layer); }
    // This overload returns the clip infos; the one with a list parameter fills the caller's
    // object instead and returns nothing.
    AnimatorControllerPlayable::ClipInfos AnimatorControllerPlayable::GetCurrentAnimatorClipInfo(int32_t layer)
    {
        return GetCurrentAnimatorClipInfoInternal(m_Handle, layer);
    }
    AnimatorControllerPlayable::ClipInfos AnimatorControllerPlayable::GetNextAnimatorClipInfo(int32_t layer)
    {
        return GetNextAnimatorClipInfoInternal(m_Handle, layer);
    }

    // Hands over the object itself besides its handle, because the engine call behind the list
    // form takes the playable as its first argument.
    void AnimatorControllerPlayable::GetCurrentAnimatorClipInfo(int32_t layer, const ClipInfoList& clips)
    {
        // Raised here so that the engine call is never made with a null list; the text names the
        // parameter at fault.
        if (clips == nullptr)
            RaiseArgumentNullException("clips");
        GetAnimatorClipInfoInternal(RefTo(this), m_Handle, layer, true, clips);
    }

    void AnimatorControllerPlayable::GetNextAnimatorClipInfo(int32_t layer, const ClipInfoList& clips)
    {
        if (clips == nullptr)
            RaiseArgumentNullException("clips");
        // The false flag is the only difference from the method for the current state, apart from
        // the names.
        GetAnimatorClipInfoInternal(RefTo(this), m_Handle, layer, false, clips);
    }

    // The literal flag picks the state: true here and false in the method for the next state,
    // matching the list forms.
    int32_t AnimatorControllerPlayable::GetCurrentAnimatorClipInfoCount(int32_t layer) { return GetAnimatorClipInfoCountInternal(m_Handle, layer, true); }
    int32_t AnimatorControllerPlayable::GetNextAnimatorClipInfoCount(int32_t layer) { return GetAnimatorClipInfoCountInternal(m_Handle, layer, false); }
    Ref<String> AnimatorControllerPlayable::ResolveHash(int32_t hash) { return ResolveHashInternal(m_Handle, hash); }
    bool AnimatorControllerPlayable::IsInTransition(int32_t layer) { return IsInTransitionInternal(m_Handle, layer); }
    int32_t AnimatorControllerPlayable::get_parameterCount() { return GetParameterCountInternal(m_Handle); }

    // Fetches the whole parameter array on each call. Reading five parameters in a loop therefore
    // makes five array requests, so code that needs all of them does better with one fetch.
    Ref<AnimatorControllerParameter> AnimatorControllerPlayable::GetParameter(int32_t index)
    {
        Ref<Array<Ref<AnimatorControllerParameter>>> parameters = GetParametersArrayInternal(m_Handle);
        // The null test comes first because GetLength needs an array. With three parameters,
        // indices 0 to 2 pass while -1 and 3 raise; with an empty or null array any index raises.
        if (parameters == nullptr || index < 0 || index >= parameters->GetLength())
            Raise(New<IndexOutOfRangeException>(String::NewFromUTF8("Index must be between 0 and parameterCount - 1.")));
        return parameters->Get(index);
    }

    // Hashes the name and then takes the same path as the overload below, so a name and its hash
    // from StringToHash act alike.
    void AnimatorControllerPlayable::CrossFadeInFixedTime(const Ref<String>& stateName, float duration, int32_t layer, float fixedTime)
    {
        CrossFadeInFixedTimeInternal(m_Handle, StringToHash(stateName), duration, layer, fixedTime);
    }
    // For callers that already hold the hash; it saves the StringToHash call on repeated use.
    void AnimatorControllerPlayable::CrossFadeInFixedTime(int32_t state, float duration, int32_t layer, float fixedTime)
    {
        CrossFadeInFixedTimeInternal(m_Handle, state, duration, layer, fixedTime);
    }
    // Differs from CrossFadeInFixedTime in the engine call it reaches and in taking a normalized
    // time. The same number therefore means different things to the two methods.
    void AnimatorControllerPlayable::CrossFade(const Ref<String>& stateName, float duration, int32_t layer, float normalizedTime)
    {
        CrossFadeInternal(m_Handle, StringToHash(stateName), duration, layer, normalizedTime);
    }
    void AnimatorControllerPlayable::CrossFade(int32_t state, float duration, int32_t layer, float normalizedTime)
    {
        CrossFadeInternal(m_Handle, state, duration, layer, normalizedTime);
    }
    // Needs no duration, since it goes to a play call and not to a cross-fade. The name is hashed
    // here, before the internal call, which accepts only a hash.
    void AnimatorControllerPlayable::PlayInFixedTime(const Ref<String>& stateName, int32_t layer, float fixedTime)
    {
        PlayInFixedTimeInternal(m_Handle, StringToHash(stateName), layer, fixedTime);
    }
    void AnimatorControllerPlayable::PlayInFixedTime(int32_t state, int32_t layer, float fixedTime) { PlayInFixedTimeInternal(m_Handle, state, layer, fixedTime); }
    // Hashes the name as the fixed-time form does, but passes a normalized time to PlayInternal.
    void AnimatorControllerPlayable::Play(const Ref<String>& stateName, int32_t layer, float normalizedTime)
    {
        PlayInternal(m_Handle, StringToHash(stateName), layer, normalizedTime);
    }
    void AnimatorControllerPlayable::Play(int32_t state, int32_t layer, float normalizedTime) { PlayInternal(m_Handle, state, layer, normalizedTime); }
    // Accepts only a hash, with no overload for a name; a caller with a name passes it through
    // StringToHash first.
    bool AnimatorControllerPlayable::HasState(int32_t layer, int32_t state) { return HasStateInternal(m_Handle, layer, state); }
}

// Publishes the class to scripts under the director namespace. Methods with a single form use
// TARVO_METHOD, while overloaded ones need a cast that spells out the exact signature, because
// &Self::Play alone is ambiguous.
void RegisterAnimatorControllerPlayableScriptClass(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    using Self = AnimatorControllerPlayable;
    using Name = const Ref<String>&;
    // Both overloads of a pair are registered under one script name, so an added overload needs
    // its own line with its own cast. The String and ID forms and most Internal methods are left
    // out, as scripts reach them through the instance methods; GetAnimatorControllerInternal,
    // which has no such wrapper in this file, is listed last.
    r.Class<Self>(kDirectorNamespace, "AnimatorControllerPlayable")
        .TARVO_METHOD(Self, get_layerCount)
        .TARVO_METHOD(Self, GetLayerName)
        .TARVO_METHOD(Self, GetLayerIndex)
        .TARVO_METHOD(Self, GetLayerWeight)
        .TARVO_METHOD(Self, SetLayerWeight)
        .TARVO_METHOD(Self, GetCurrentAnimatorStateInfo)
        .TARVO_METHOD(Self, GetNextAnimatorStateInfo)
        .TARVO_METHOD(Self, GetAnimatorTransitionInfo)
        .Method<static_cast<Self::ClipInfos (Self::*)(int32_t)>(&Self::GetCurrentAnimatorClipInfo)>("GetCurrentAnimatorClipInfo")
        .Method<static_cast<void (Self::*)(int32_t, const Self::ClipInfoList&)>(&Self::GetCurrentAnimatorClipInfo)>("GetCurrentAnimatorClipInfo")
        .Method<static_cast<Self::ClipInfos (Self::*)(int32_t)>(&Self::GetNextAnimatorClipInfo)>("GetNextAnimatorClipInfo")
        .Method<static_cast<void (Self::*)(int32_t, const Self::ClipInfoList&)>(&Self::GetNextAnimatorClipInfo)>("GetNextAnimatorClipInfo")
        .TARVO_METHOD(Self, GetCurrentAnimatorClipInfoCount)
        .TARVO_METHOD(Self, GetNextAnimatorClipInfoCount)
        .TARVO_METHOD(Self, ResolveHash)
        .TARVO_METHOD(Self, IsInTransition)
        .TARVO_METHOD(Self, get_parameterCount)
        .TARVO_METHOD(Self, GetParameter)
        .Method<static_cast<void (Self::*)(Name, float, int32_t, float)>(&Self::CrossFadeInFixedTime)>("CrossFadeInFixedTime")
        .Method<static_cast<void (Self::*)(int32_t, float, int32_t, float)>(&Self::CrossFadeInFixedTime)>("CrossFadeInFixedTime")
        .Method<static_cast<void (Self::*)(Name, float, int32_t, float)>(&Self::CrossFade)>("CrossFade")
        .Method<static_cast<void (Self::*)(int32_t, float, int32_t, float)>(&Self::CrossFade)>("CrossFade")
        .Method<static_cast<void (Self::*)(Name, int32_t, float)>(&Self::PlayInFixedTime)>("PlayInFixedTime")
        .Method<static_cast<void (Self::*)(int32_t, int32_t, float)>(&Self::PlayInFixedTime)>("PlayInFixedTime")
        .Method<static_cast<void (Self::*)(Name, int32_t, float)>(&Self::Play)>("Play")
        .Method<static_cast<void (Self::*)(int32_t, int32_t, float)>(&Self::Play)>("Play")
        .TARVO_METHOD(Self, HasState)
        .Method<static_cast<void (Self::*)(Name, float)>(&Self::SetFloat)>("SetFloat")
        .Method<static_cast<void (Self::*)(int32_t, float)>(&Self::SetFloat)>("SetFloat")
        .Method<static_cast<float (Self::*)(Name)>(&Self::GetFloat)>("GetFloat")
        .Method<static_cast<float (Self::*)(int32_t)>(&Self::GetFloat)>("GetFloat")
        .Method<static_cast<void (Self::*)(Name, bool)>(&Self::SetBool)>("SetBool")
        .Method<static_cast<void (Self::*)(int32_t, bool)>(&Self::SetBool)>("SetBool")
        .Method<static_cast<bool (Self::*)(Name)>(&Self::GetBool)>("GetBool")
        .Method<static_cast<bool (Self::*)(int32_t)>(&Self::GetBool)>("GetBool")
        .Method<static_cast<void (Self::*)(Name, int32_t)>(&Self::SetInteger)>("SetInteger")
        .Method<static_cast<void (Self::*)(int32_t, int32_t)>(&Self::SetInteger)>("SetInteger")
        .Method<static_cast<int32_t (Self::*)(Name)>(&Self::GetInteger)>("GetInteger")
        .Method<static_cast<int32_t (Self::*)(int32_t)>(&Self::GetInteger)>("GetInteger")
        .Method<static_cast<void (Self::*)(Name)>(&Self::SetTrigger)>("SetTrigger")
        .Method<static_cast<void (Self::*)(int32_t)>(&Self::SetTrigger)>("SetTrigger")
        .Method<static_cast<void (Self::*)(Name)>(&Self::ResetTrigger)>("ResetTrigger")
        .Method<static_cast<void (Self::*)(int32_t)>(&Self::ResetTrigger)>("ResetTrigger")
        .Method<static_cast<bool (Self::*)(Name)>(&Self::IsParameterControlledByCurve)>("IsParameterControlledByCurve")
        .Method<static_cast<bool (Self::*)(int32_t)>(&Self::IsParameterControlledByCurve)>("IsParameterControlledByCurve")
        .TARVO_METHOD(Self, StringToHash)
        .TARVO_METHOD(Self, op_Implicit)
        .TARVO_METHOD(Self, GetAnimatorControllerInternal);
}
