/*
 * Gives scripts one surface for reading and driving an animator controller: layers, current and
 * next states, clips, transitions and parameters. An instance call starts from the m_Handle
 * inherited from Playable and hands it on by reference, so the object keeps no controller state
 * beside that handle. State changes accept a name or a hash but meet in one hash-based static
 * form. Parameters differ: their name and id overloads each have a static form of their own, so a
 * parameter name is passed on as text.
 */
#pragma once
// "TarvoEngine.Experimental.Director.AnimatorControllerPlayable": a
// controller's playable as scripts and state machine behaviours reach it.
// Every operation has an instance form, which forwards the address of the
// object's handle, and a static form ending in "Internal", which takes a
// handle by reference and forwards it unchanged. The layer defaults to -1;
// the time to minus infinity for CrossFade, PlayInFixedTime and Play and to
// 0 for CrossFadeInFixedTime. A state given by name is hashed first.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Engine/Director/Playables.h"

namespace TarvoEngine
{
    // Forward declarations suffice because these types appear here just as return types and
    // template arguments. Code that calls a method returning one of the info structs by value
    // needs the full definition first.
    struct AnimatorStateInfo;
    struct AnimatorTransitionInfo;
    struct AnimatorClipInfo;
    class AnimatorControllerParameter;

    class AnimatorControllerPlayable : public AnimationPlayable
    {
        TARVO_CLASS_NAMED(AnimatorControllerPlayable, AnimationPlayable, "AnimatorControllerPlayable", kDirectorNamespace, kEngineImage)
    public:
        using ClipInfos = Ref<Array<AnimatorClipInfo>>;
        using ClipInfoList = Ref<List<AnimatorClipInfo>>;

        int32_t get_layerCount();
        Ref<String> GetLayerName(int32_t layer);
        int32_t GetLayerIndex(const Ref<String>& name);
        float GetLayerWeight(int32_t layer);
        void SetLayerWeight(int32_t layer, float weight);
        AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer);
        AnimatorStateInfo GetNextAnimatorStateInfo(int32_t layer);
        AnimatorTransitionInfo GetAnimatorTransitionInfo(int32_t layer);
        // The array forms return their result; the list overloads below return nothing and fill
        // the list the caller supplies.
        ClipInfos GetCurrentAnimatorClipInfo(int32_t layer);
        ClipInfos GetNextAnimatorClipInfo(int32_t layer);
        // A null list raises ArgumentNullException before any native call.
        void GetCurrentAnimatorClipInfo(int32_t layer, const ClipInfoList& clips);
        void GetNextAnimatorClipInfo(int32_t layer, const ClipInfoList& clips);
        int32_t GetCurrentAnimatorClipInfoCount(int32_t layer);
        int32_t GetNextAnimatorClipInfoCount(int32_t layer);
        Ref<String> ResolveHash(int32_t hash);
        bool IsInTransition(int32_t layer);
        int32_t get_parameterCount();
        // The whole array is fetched on every call; an index outside it
        // raises IndexOutOfRangeException.
        Ref<AnimatorControllerParameter> GetParameter(int32_t index);
        // The time default is 0 here and not kDefaultTime, so CrossFadeInFixedTime(hash, 0.25f)
        // asks for a start at time 0, while CrossFade(hash, 0.25f) passes minus infinity.
        void CrossFadeInFixedTime(const Ref<String>& stateName, float transitionDuration, int32_t layer = -1, float fixedTime = 0.0f);
        void CrossFadeInFixedTime(int32_t stateNameHash, float transitionDuration, int32_t layer = -1, float fixedTime = 0.0f);
        void CrossFade(const Ref<String>& stateName, float transitionDuration, int32_t layer = -1, float normalizedTime = kDefaultTime);
        void CrossFade(int32_t stateNameHash, float transitionDuration, int32_t layer = -1, float normalizedTime = kDefaultTime);
        // The layer comes second here, where the cross-fades take the duration. A float in that
        // place still compiles: PlayInFixedTime(hash, 0.5f) converts 0.5 to layer 0 and leaves the
        // time at its default.
        void PlayInFixedTime(const Ref<String>& stateName, int32_t layer = -1, float fixedTime = kDefaultTime);
        void PlayInFixedTime(int32_t stateNameHash, int32_t layer = -1, float fixedTime = kDefaultTime);
        void Play(const Ref<String>& stateName, int32_t layer = -1, float normalizedTime = kDefaultTime);
        void Play(int32_t stateNameHash, int32_t layer = -1, float normalizedTime = kDefaultTime);
        // The layer comes before the state, the reverse of Play. Both are int32_t, so swapped
        // arguments compile without an error.
        bool HasState(int32_t layer, int32_t stateID);
        void SetFloat(const Ref<String>& name, float value);
        void SetFloat(int32_t id, float value);
        float GetFloat(const Ref<String>& name);
        float GetFloat(int32_t id);
        void SetBool(const Ref<String>& name, bool value);
        void SetBool(int32_t id, bool value);
        bool GetBool(const Ref<String>& name);
        bool GetBool(int32_t id);
        void SetInteger(const Ref<String>& name, int32_t value);
        void SetInteger(int32_t id, int32_t value);
        int32_t GetInteger(const Ref<String>& name);
        int32_t GetInteger(int32_t id);
        void SetTrigger(const Ref<String>& name);
        void SetTrigger(int32_t id);
        void ResetTrigger(const Ref<String>& name);
        void ResetTrigger(int32_t id);
        bool IsParameterControlledByCurve(const Ref<String>& name);
        bool IsParameterControlledByCurve(int32_t id);
        // Needs no handle, so a hash can be computed before a playable exists, kept, and passed to
        // the int32_t overloads to skip hashing the name on each call.
        static int32_t StringToHash(const Ref<String>& name);
        // A copy of the handle; a null object raises.
        static PlayableHandle op_Implicit(const Ref<AnimatorControllerPlayable>& playable) { return playable->m_Handle; }

        // The static forms.
        static Ref<Object> GetAnimatorControllerInternal(PlayableHandle& handle);
        // The handle parameters are non-const references, so a temporary can't bind to them. The
        // value op_Implicit returns must be stored in a variable before it is passed to one of
        // these.
        static int32_t GetLayerCountInternal(PlayableHandle& handle);
        static Ref<String> GetLayerNameInternal(PlayableHandle& handle, int32_t layer);
        static int32_t GetLayerIndexInternal(PlayableHandle& handle, const Ref<String>& name);
        static float GetLayerWeightInternal(PlayableHandle& handle, int32_t layer);
        static void SetLayerWeightInternal(PlayableHandle& handle, int32_t layer, float weight);
        static AnimatorStateInfo GetCurrentAnimatorStateInfoInternal(PlayableHandle& handle, int32_t layer);
        static AnimatorStateInfo GetNextAnimatorStateInfoInternal(PlayableHandle& handle, int32_t layer);
        static AnimatorTransitionInfo GetAnimatorTransitionInfoInternal(PlayableHandle& handle, int32_t layer);
        static ClipInfos GetCurrentAnimatorClipInfoInternal(PlayableHandle& handle, int32_t layer);
        static ClipInfos GetNextAnimatorClipInfoInternal(PlayableHandle& handle, int32_t layer);
        // Serves both list overloads, with current choosing between the current and the next
        // state's clips. The list arrives as a plain ScriptObject, so this signature doesn't
        // enforce the element type; the typed overloads do.
        static void GetAnimatorClipInfoInternal(const Ref<AnimatorControllerPlayable>& self, PlayableHandle& handle, int32_t layer, bool current,
            const Ref<ScriptObject>& clips);
        // One form for both counts, split by the same current flag as the list form.
        static int32_t GetAnimatorClipInfoCountInternal(PlayableHandle& handle, int32_t layer, bool current);
        static Ref<String> ResolveHashInternal(PlayableHandle& handle, int32_t hash);
        static bool IsInTransitionInternal(PlayableHandle& handle, int32_t layer);
        static int32_t GetParameterCountInternal(PlayableHandle& handle);
        // Returns all parameters at once. A loop that calls GetParameter for 20 indexes fetches
        // the array 20 times; one call here fetches it once.
        static Ref<Array<Ref<AnimatorControllerParameter>>> GetParametersArrayInternal(PlayableHandle& handle);
        // The four state-changing static forms have no default arguments and no name overload: the
        // caller supplies the hash, the layer and the time explicitly.
        static void CrossFadeInFixedTimeInternal(PlayableHandle& handle, int32_t stateNameHash, float transitionDuration, int32_t layer, float fixedTime);
        static void CrossFadeInternal(PlayableHandle& handle, int32_t stateNameHash, float transitionDuration, int32_t layer, float normalizedTime);
        static void PlayInFixedTimeInternal(PlayableHandle& handle, int32_t stateNameHash, int32_t layer, float fixedTime);
        static void PlayInternal(PlayableHandle& handle, int32_t stateNameHash, int32_t layer, float normalizedTime);
        static bool HasStateInternal(PlayableHandle& handle, int32_t layer, int32_t stateID);
        // The String and ID forms have distinct names instead of being overloads, so each instance
        // overload has to pick the one matching its key type.
        static void SetFloatString(PlayableHandle& handle, const Ref<String>& name, float value);
        static void SetFloatID(PlayableHandle& handle, int32_t id, float value);
        static float GetFloatString(PlayableHandle& handle, const Ref<String>& name);
        static float GetFloatID(PlayableHandle& handle, int32_t id);
        static void SetBoolString(PlayableHandle& handle, const Ref<String>& name, bool value);
        static void SetBoolID(PlayableHandle& handle, int32_t id, bool value);
        static bool GetBoolString(PlayableHandle& handle, const Ref<String>& name);
        static bool GetBoolID(PlayableHandle& handle, int32_t id);
        static void SetIntegerString(PlayableHandle& handle, const Ref<String>& name, int32_t value);
        static void SetIntegerID(PlayableHandle& handle, int32_t id, int32_t value);
        static int32_t GetIntegerString(PlayableHandle& handle, const Ref<String>& name);
        static int32_t GetIntegerID(PlayableHandle& handle, int32_t id);
        static void SetTriggerString(PlayableHandle& handle, const Ref<String>& name);
        static void SetTriggerID(PlayableHandle& handle, int32_t id);
        static void ResetTriggerString(PlayableHandle& handle, const Ref<String>& name);
        static void ResetTriggerID(PlayableHandle& handle, int32_t id);
        static bool IsParameterControlledByCurveString(PlayableHandle& handle, const Ref<String>& name);
        static bool IsParameterControlledByCurveID(PlayableHandle& handle, int32_t id);

    private:
        // Minus infinity can't collide with a finite time, so 0 and negative times remain usable
        // as explicit arguments. The default arguments above may name this constant before its
        // declaration because they are resolved once the class is complete, and outside callers
        // can use those defaults although the constant is private.
        static constexpr float kDefaultTime = -__builtin_inff();
    };
}

// Sits at global scope, and relies on Playables.h for the forward declaration of
// ScriptRegistration.
void RegisterAnimatorControllerPlayableScriptClass(ScriptRegistration& r);
