/*
 * Serves the script controller playable. Apart from the string hash, a call resolves its handle
 * through Controller, runs the matching method on the native playable and converts the result to
 * wrappers, strings, arrays or plain structs. Parameter calls share one path: ByName or ById
 * builds a key, a template runs the typed accessor, and Report passes on any status other than
 * done. Clip infos go through ClipInfos before they are copied into a new array or the caller's
 * list. RegisterAnimatorControllerPlayableBindings ties the functions to their script names.
 */
#include "Runtime/Animation/Bindings/AnimatorControllerPlayableBindings.h"

#include <cstring>
#include "Platform/ScriptRuntime/Corlib/Collections/ListView.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Animation/Bindings/PlayableBindingChecks.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Controller/RuntimeAnimatorController.h"
#include "Runtime/Animation/Module/AnimationScriptClasses.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Scripting/Bindings/AnimatorHashBindings.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

// Named, so that the calls' names meet no other bindings' in a batch.
namespace ControllerPlayableCalls
{
// Raises for a bad handle or one of another class, so a returned reference can be used at once.
// Functions that need the playable more than once keep the reference and so check the handle a
// single time.
AnimatorControllerPlayable& Controller(const PlayableHandle* handle)
{
    return PlayableOrRaise<AnimatorControllerPlayable>(handle, "AnimatorControllerPlayable");
}

// The script fields of "AnimatorControllerParameter" after the object
// header, in their order and widths.
struct ScriptParameterRecord
{
    // The record is copied byte for byte over a script object's fields, so reordering or resizing
    // a member here breaks that copy unless the script class changes with it.
    ScriptingObjectPtr name;
    int32_t type;
    float floatDefault;
    int32_t intDefault;
    bool boolDefault;
};
// Counts to the end of the last field and leaves out the tail padding. With 8-byte pointers the
// bool sits at offset 20, giving 21 bytes where sizeof gives 24; copying all 24 could run past an
// instance that ends with the bool.
constexpr size_t kScriptParameterBytes = offsetof(ScriptParameterRecord, boolDefault) + sizeof(bool);

// The infos with each clip kept only while it resolves to a clip.
dynamic_array<AnimatorClipInfoNative> ClipInfos(const AnimatorControllerPlayable& playable, int32_t layer, bool current)
{
    // The memory comes from the temporary allocator, so callers use the result within the same
    // call and do not store it.
    dynamic_array<AnimatorClipInfoNative> infos(kMemTempAlloc);
    playable.GetAnimatorClipInfo(layer, current, infos);
    // An entry whose clip no longer resolves stays in the list with its ID set to 0. The number of
    // entries and their order therefore remain as the playable reported them.
    for (AnimatorClipInfoNative& info : infos)
        if (static_cast<AnimationClip*>(PPtr<AnimationClip>(info.clipInstanceID)) == nullptr)
            info.clipInstanceID = 0;
    return infos;
}

// Copies the infos into a new script array of exactly that length. With no infos script gets an
// empty array, not null.
ScriptObject* ClipInfoArray(const AnimatorControllerPlayable& playable, int32_t layer, bool current)
{
    const dynamic_array<AnimatorClipInfoNative> infos = ClipInfos(playable, layer, current);
    const int32_t count = int32_t(infos.size());
    // The element size passed is that of the native struct, because the elements are filled by one
    // raw copy. The script struct must have the same layout.
    ScriptingObjectPtr array = Scripting::NewArray(GetAnimationScriptClasses().animatorClipInfo, int32_t(sizeof(AnimatorClipInfoNative)), count);
    // An empty array has no element 0 to take the address of, and a failed allocation has nothing
    // to fill.
    if (array != nullptr && count != 0)
        std::memcpy(Scripting::GetArrayElementPtr(array, 0, sizeof(AnimatorClipInfoNative)), infos.data(), infos.size() * sizeof(AnimatorClipInfoNative));
    return ToScriptObject(array);
}

ScriptObject* GetAnimatorControllerInternal(PlayableHandle* handle)
{
    return Bindings::WrapperOf(Controller(handle).GetController());
}

int32_t GetLayerCountInternal(PlayableHandle* handle) { return Controller(handle).GetLayerCount(); }
// A temporary string lasts until the end of the full expression, so the text behind c_str() is
// still there while NewString reads it.
ScriptObject* GetLayerNameInternal(PlayableHandle* handle, int32_t layer) { return Bindings::NewString(Controller(handle).GetLayerName(layer).c_str()); }

int32_t GetLayerIndexInternal(PlayableHandle* handle, ScriptObject* name)
{
    // The handle is resolved before the name is converted, so a bad handle is reported ahead of
    // any trouble with the name.
    AnimatorControllerPlayable& playable = Controller(handle);
    return playable.GetLayerIndex(core::string(Bindings::NameUTF8(name).c_str()));
}

float GetLayerWeightInternal(PlayableHandle* handle, int32_t layer) { return Controller(handle).GetLayerWeight(layer); }
void SetLayerWeightInternal(PlayableHandle* handle, int32_t layer, float weight) { Controller(handle).SetLayerWeight(layer, weight); }

// All zero when the query fails.
AnimatorStateInfoNative StateInfo(PlayableHandle* handle, int32_t layer, int32_t kind)
{
    AnimatorStateInfoNative info;
    // The reset comes after the failure, so nothing the query may have written before giving up
    // reaches script.
    if (!Controller(handle).GetAnimatorStateInfo(layer, kind, info))
        info = AnimatorStateInfoNative();
    return info;
}

// These two return the native struct by value as it stands, so its layout is also what script
// receives. The transition info below has a separate script struct and is converted.
AnimatorStateInfoNative GetCurrentAnimatorStateInfoInternal(PlayableHandle* handle, int32_t layer) { return StateInfo(handle, layer, kStateCurrent); }
AnimatorStateInfoNative GetNextAnimatorStateInfoInternal(PlayableHandle* handle, int32_t layer) { return StateInfo(handle, layer, kStateNext); }

ScriptAnimatorTransitionInfo GetAnimatorTransitionInfoInternal(PlayableHandle* handle, int32_t layer)
{
    AnimatorTransitionInfoNative native;
    // A failed query still goes through the conversion, with an empty native struct as its input.
    if (!Controller(handle).GetAnimatorTransitionInfo(layer, native))
        native = AnimatorTransitionInfoNative();
    // Zeroed first, so that a field the conversion might not set still has a defined value.
    ScriptAnimatorTransitionInfo script = {};
    TransitionInfoFromNative(native, script);
    return script;
}

// The last argument picks the state: true for the current one, false for the next, as
// GetNextAnimatorClipInfoInternal passes.
ScriptObject* GetCurrentAnimatorClipInfoInternal(PlayableHandle* handle, int32_t layer) { return ClipInfoArray(Controller(handle), layer, true); }

// Refills the script list: its item array is kept when it is long enough.
// The playable object comes first; the handle names the node.
void GetAnimatorClipInfoInternal(ScriptObject*, PlayableHandle* handle, int32_t layer, bool current, ScriptObject* list)
{
    // Checked before the list, so a call with both a bad handle and a null list raises for the
    // handle.
    AnimatorControllerPlayable& playable = Controller(handle);
    if (list == nullptr)
        Scripting::RaiseArgumentNullException("clips");
    const dynamic_array<AnimatorClipInfoNative> infos = ClipInfos(playable, layer, current);
    const int32_t count = int32_t(infos.size());
    Ref<ArrayBase> items = ListView::GetItems(list);
    // An array of 4 is kept for 3 infos; an array of 2 is replaced by a new one of exactly 3. A
    // list without an item array gets one even for 0 infos.
    if (items == nullptr || items->GetLength() < count)
        items = ArrayBase::New(GetAnimationScriptClasses().animatorClipInfo, count);
    if (count != 0)
        std::memcpy(items->GetElements(), infos.data(), infos.size() * sizeof(AnimatorClipInfoNative));
    // Needed even when the array was kept, since the count may have changed. Slots past the count
    // are not cleared here: with 3 infos in an array of 4, the last slot keeps its old content.
    ListView::SetContents(list, items, count);
}

// Asks the playable for the number directly and builds no info list.
int32_t GetAnimatorClipInfoCountInternal(PlayableHandle* handle, int32_t layer, bool current)
{
    return Controller(handle).GetAnimatorClipInfoCount(layer, current);
}

ScriptObject* GetNextAnimatorClipInfoInternal(PlayableHandle* handle, int32_t layer) { return ClipInfoArray(Controller(handle), layer, false); }
// Script passes hashes as signed integers. The cast keeps the bits, so -1 becomes 0xFFFFFFFF.
ScriptObject* ResolveHashInternal(PlayableHandle* handle, int32_t hash) { return Bindings::NewString(Controller(handle).ResolveHash(uint32_t(hash)).c_str()); }
bool IsInTransitionInternal(PlayableHandle* handle, int32_t layer) { return Controller(handle).IsInTransition(layer); }
int32_t GetParameterCountInternal(PlayableHandle* handle) { return int32_t(Controller(handle).GetParameters().size()); }

// A new "AnimatorControllerParameter" per parameter, fields in order.
ScriptObject* GetParametersArrayInternal(PlayableHandle* handle)
{
    // Held in a local for the whole loop, because the loop reads it while allocating script
    // objects.
    const dynamic_array<AnimatorParameterRecord> parameters = Controller(handle).GetParameters();
    const ScriptClass* klass = GetAnimationScriptClasses().animatorControllerParameter;
    // Guards the raw copy below: the class must be known, and its instances must have room for the
    // object header plus the copied fields. Otherwise script gets null.
    if (klass == nullptr || size_t(klass->instanceSize) < sizeof(ScriptObject) + kScriptParameterBytes)
        return nullptr;
    // The elements are object references, so the element size is that of a pointer and not of the
    // record.
    ScriptingObjectPtr array = Scripting::NewArray(klass, int32_t(sizeof(ScriptingObjectPtr)), int32_t(parameters.size()));
    for (size_t i = 0; array != nullptr && i < parameters.size(); ++i)
    {
        const AnimatorParameterRecord& parameter = parameters[i];
        // The initialisers follow the record's field order. A parameter without a name gets an
        // empty string, not a null one.
        ScriptParameterRecord record = { Scripting::NewString(parameter.name != nullptr ? parameter.name->c_str() : ""), parameter.type,
            parameter.floatDefault, parameter.intDefault, parameter.boolDefault };
        ScriptingObjectPtr object = Scripting::NewObjectOrNull(klass);
        // Skips this slot and goes on, so the remaining parameters keep their own indices in the
        // array.
        if (object == nullptr)
            continue;
        // One copy fills all five fields, starting right after the object header. The object goes
        // into the array only once it is filled.
        std::memcpy(ScriptObjectFirstField<uint8_t>(object), &record, kScriptParameterBytes);
        *static_cast<ScriptingObjectPtr*>(Scripting::GetArrayElementPtr(array, int32_t(i), sizeof(ScriptingObjectPtr))) = object;
    }
    return ToScriptObject(array);
}

// Arguments change places on the way: script gives state, duration, layer, time, while GotoState
// takes layer, state, the fixed-time flag, time, duration. State 7, duration 0.25, layer 0, time
// 1.5 becomes GotoState(0, 7, true, 1.5, 0.25, 0).
void CrossFadeInFixedTimeInternal(PlayableHandle* handle, int32_t state, float duration, int32_t layer, float time)
{
    Controller(handle).GotoState(layer, uint32_t(state), true, time, duration, 0.0f);
}

void CrossFadeInternal(PlayableHandle* handle, int32_t state, float duration, int32_t layer, float normalizedTime)
{
    // The false flag goes with normalizedTime; the fixed-time call above passes true with its
    // plain time. Mixing them up would have the same number read in the wrong unit.
    Controller(handle).GotoState(layer, uint32_t(state), false, normalizedTime, duration, 0.0f);
}

// Playing is a cross fade with a duration of 0, so both go through GotoState.
void PlayInFixedTimeInternal(PlayableHandle* handle, int32_t state, int32_t layer, float time)
{
    Controller(handle).GotoState(layer, uint32_t(state), true, time, 0.0f, 0.0f);
}

void PlayInternal(PlayableHandle* handle, int32_t state, int32_t layer, float normalizedTime)
{
    Controller(handle).GotoState(layer, uint32_t(state), false, normalizedTime, 0.0f, 0.0f);
}

// Takes the layer before the state, the reverse of the play and cross-fade calls. Both are
// int32_t, so the compiler will not notice a swap.
bool HasStateInternal(PlayableHandle* handle, int32_t layer, int32_t state) { return Controller(handle).HasState(layer, uint32_t(state)); }

// A parameter call by name or by id: the status, reported unless done.
struct ParameterKey
{
    // Set for both kinds of key and the only thing used for the lookup; for a name it holds the
    // hash.
    uint32_t id;
    bool byName;
    // Used only for the error report, and null when the key was made from an id.
    ScriptObject* name;
};

// Names the parameter the way the caller did: by its text for a name key, by number for an id key.
// The name is converted to UTF-8 only on this error path, so successful calls do not pay for it.
void Report(const AnimatorControllerPlayable& playable, uint32_t status, const ParameterKey& key)
{
    if (status == kParameterDone)
        return;
    if (key.byName)
        playable.ReportParameterError(status, Bindings::NameUTF8(key.name).c_str());
    else
        playable.ReportParameterErrorById(status, key.id);
}

// Uses the same function that script reaches as StringToHash, so a name and its hash taken
// beforehand lead to the same parameter.
ParameterKey ByName(ScriptObject* name) { return ParameterKey{ uint32_t(AnimatorStringToHash(name)), true, name }; }
ParameterKey ById(int32_t id) { return ParameterKey{ uint32_t(id), false, nullptr }; }

// The accessor is a template argument, so one body serves float, bool and integer, and a setter of
// the wrong value type does not compile.
template<class T, uint32_t (AnimatorControllerPlayable::*Set)(uint32_t, const T&)>
void SetParameter(PlayableHandle* handle, const ParameterKey& key, T value)
{
    // The key is an argument, so for a name the hashing is already done when the handle is checked
    // here.
    AnimatorControllerPlayable& playable = Controller(handle);
    // The setter runs first, as its status is an argument of Report.
    Report(playable, (playable.*Set)(key.id, value), key);
}

template<class T, uint32_t (AnimatorControllerPlayable::*Get)(uint32_t, T&) const>
T GetParameter(PlayableHandle* handle, const ParameterKey& key)
{
    AnimatorControllerPlayable& playable = Controller(handle);
    // Starts at zero (0.0f, false or 0), which is what the caller gets if the accessor fails
    // without writing and Report returns.
    T value{};
    Report(playable, (playable.*Get)(key.id, value), key);
    return value;
}

// Triggers carry no value, so setting and resetting have the same signature and share this body.
template<uint32_t (AnimatorControllerPlayable::*Write)(uint32_t)>
void WriteTrigger(PlayableHandle* handle, const ParameterKey& key)
{
    AnimatorControllerPlayable& playable = Controller(handle);
    Report(playable, (playable.*Write)(key.id), key);
}

bool ControlledByCurve(PlayableHandle* handle, const ParameterKey& key)
{
    AnimatorControllerPlayable& playable = Controller(handle);
    const uint32_t status = playable.IsParameterControlledByCurve(key.id);
    // Here this status is the answer and not an error, so it is taken out before Report, which
    // would treat it as a failure. A done status passes Report silently and gives false; any other
    // is reported and also gives false.
    if (status == kParameterControlledByCurve)
        return true;
    Report(playable, status, key);
    return false;
}

using Self = AnimatorControllerPlayable;

// Each operation has a String and an ID form that differ only in how the key is built. Setting
// "Speed" by name and setting it by StringToHash("Speed") reach SetFloat with the same id; a
// failure is reported by name in the first case and by number in the second.
void SetFloatString(PlayableHandle* h, ScriptObject* name, float value) { SetParameter<float, &Self::SetFloat>(h, ByName(name), value); }
void SetFloatID(PlayableHandle* h, int32_t id, float value) { SetParameter<float, &Self::SetFloat>(h, ById(id), value); }
float GetFloatString(PlayableHandle* h, ScriptObject* name) { return GetParameter<float, &Self::GetFloat>(h, ByName(name)); }
float GetFloatID(PlayableHandle* h, int32_t id) { return GetParameter<float, &Self::GetFloat>(h, ById(id)); }
void SetBoolString(PlayableHandle* h, ScriptObject* name, bool value) { SetParameter<bool, &Self::SetBool>(h, ByName(name), value); }
void SetBoolID(PlayableHandle* h, int32_t id, bool value) { SetParameter<bool, &Self::SetBool>(h, ById(id), value); }
bool GetBoolString(PlayableHandle* h, ScriptObject* name) { return GetParameter<bool, &Self::GetBool>(h, ByName(name)); }
bool GetBoolID(PlayableHandle* h, int32_t id) { return GetParameter<bool, &Self::GetBool>(h, ById(id)); }
void SetIntegerString(PlayableHandle* h, ScriptObject* name, int32_t value) { SetParameter<int32_t, &Self::SetInteger>(h, ByName(name), value); }
void SetIntegerID(PlayableHandle* h, int32_t id, int32_t value) { SetParameter<int32_t, &Self::SetInteger>(h, ById(id), value); }
int32_t GetIntegerString(PlayableHandle* h, ScriptObject* name) { return GetParameter<int32_t, &Self::GetInteger>(h, ByName(name)); }
int32_t GetIntegerID(PlayableHandle* h, int32_t id) { return GetParameter<int32_t, &Self::GetInteger>(h, ById(id)); }
// Both trigger operations take only a key; the template argument decides between setting and
// resetting.
void SetTriggerString(PlayableHandle* h, ScriptObject* name) { WriteTrigger<&Self::SetTrigger>(h, ByName(name)); }
void SetTriggerID(PlayableHandle* h, int32_t id) { WriteTrigger<&Self::SetTrigger>(h, ById(id)); }
void ResetTriggerString(PlayableHandle* h, ScriptObject* name) { WriteTrigger<&Self::ResetTrigger>(h, ByName(name)); }
void ResetTriggerID(PlayableHandle* h, int32_t id) { WriteTrigger<&Self::ResetTrigger>(h, ById(id)); }
bool IsParameterControlledByCurveString(PlayableHandle* h, ScriptObject* name) { return ControlledByCurve(h, ByName(name)); }
bool IsParameterControlledByCurveID(PlayableHandle* h, int32_t id) { return ControlledByCurve(h, ById(id)); }
}

void RegisterAnimatorControllerPlayableBindings()
{
// The name must be a string literal, because it is joined to the class prefix by literal
// concatenation. The macro also adds the namespace, so only functions of ControllerPlayableCalls
// can be registered through it.
#define TARVO_CONTROLLER_CALL(name, function) \
    RegisterInternalCall("TarvoEngine.Experimental.Director.AnimatorControllerPlayable::" name, &ControllerPlayableCalls::function)
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_GetAnimatorControllerInternal", GetAnimatorControllerInternal);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_GetLayerCountInternal", GetLayerCountInternal);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_GetLayerNameInternal", GetLayerNameInternal);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_GetLayerIndexInternal", GetLayerIndexInternal);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_GetLayerWeightInternal", GetLayerWeightInternal);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_SetLayerWeightInternal", SetLayerWeightInternal);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_GetCurrentAnimatorStateInfoInternal", GetCurrentAnimatorStateInfoInternal);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_GetNextAnimatorStateInfoInternal", GetNextAnimatorStateInfoInternal);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_GetAnimatorTransitionInfoInternal", GetAnimatorTransitionInfoInternal);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_GetCurrentAnimatorClipInfoInternal", GetCurrentAnimatorClipInfoInternal);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_GetAnimatorClipInfoInternal", GetAnimatorClipInfoInternal);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_GetAnimatorClipInfoCountInternal", GetAnimatorClipInfoCountInternal);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_GetNextAnimatorClipInfoInternal", GetNextAnimatorClipInfoInternal);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_ResolveHashInternal", ResolveHashInternal);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_IsInTransitionInternal", IsInTransitionInternal);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_GetParameterCountInternal", GetParameterCountInternal);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_GetParametersArrayInternal", GetParametersArrayInternal);
    // Registered without the macro: the function is not one of ControllerPlayableCalls, its name
    // has no INTERNAL_CALL_ prefix, and it takes no handle.
    RegisterInternalCall("TarvoEngine.Experimental.Director.AnimatorControllerPlayable::StringToHash", &AnimatorStringToHash);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_CrossFadeInFixedTimeInternal", CrossFadeInFixedTimeInternal);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_CrossFadeInternal", CrossFadeInternal);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_PlayInFixedTimeInternal", PlayInFixedTimeInternal);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_PlayInternal", PlayInternal);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_HasStateInternal", HasStateInternal);
    // From here on each parameter operation is entered twice, once for names and once for ids. The
    // two take different argument types, so a String name must not be paired with an ID function.
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_SetFloatString", SetFloatString);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_SetFloatID", SetFloatID);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_GetFloatString", GetFloatString);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_GetFloatID", GetFloatID);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_SetBoolString", SetBoolString);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_SetBoolID", SetBoolID);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_GetBoolString", GetBoolString);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_GetBoolID", GetBoolID);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_SetIntegerString", SetIntegerString);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_SetIntegerID", SetIntegerID);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_GetIntegerString", GetIntegerString);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_GetIntegerID", GetIntegerID);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_SetTriggerString", SetTriggerString);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_SetTriggerID", SetTriggerID);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_ResetTriggerString", ResetTriggerString);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_ResetTriggerID", ResetTriggerID);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_IsParameterControlledByCurveString", IsParameterControlledByCurveString);
    TARVO_CONTROLLER_CALL("INTERNAL_CALL_IsParameterControlledByCurveID", IsParameterControlledByCurveID);
#undef TARVO_CONTROLLER_CALL
}
