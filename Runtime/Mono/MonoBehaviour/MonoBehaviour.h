#pragma once
// MonoBehaviour (class ID 114): the component whose behaviour comes from a
// script class. It binds one native object to one script object of that
// class, keeps the class's shared method table and turns the engine's life
// cycle into the script messages. The same class carries ScriptableObject
// scripts: they have no GameObject and hear only Awake, OnEnable, OnDisable
// and OnDestroy.
//
// A script call may destroy the behaviour, so every step after one checks
// that the behaviour is still alive (through its instance ID, never through
// a pointer that may be gone) and re-reads the script object through the
// handle.
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Mono/MonoBehaviour/Coroutine.h"
#include "Runtime/Mono/MonoScript/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Objects/Modules/IMGUIModule.h"
#include "Runtime/Player/Behaviours/BehaviourListNode.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

class AudioCustomFilter;
class Camera;
namespace AudioKit { class DSP; }
class MonoScript;
class ScriptObject;
struct MessageData;

class MonoBehaviour : public Behaviour
{
public:
    // Enabled, unregistered and unbound.
    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode);
    ~MonoBehaviour() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    // The camera hook the class installs: the enabled, registered script
    // components of the camera's GameObject add their "OnRenderImage"
    // handlers to it again.
    static void AddCameraImageEffects(Camera& camera);
    // Stops the coroutines, unlinks the update lists and releases the cache.
    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // Calls the script's "Reset" while the world is not running.
    void ContextualReset() override;
    // The GameObject's name, or m_Name without one.
    const char* GetName() const override;
    void SetName(const char* name) override;
    bool HasInstanceTypeTree() const override { return true; }
    // The fast messages the script answers, one bit each.
    uint32_t GetMessageMask() const override;
    // OnDisable (ScriptableObject scripts) and OnDestroy, once Awake ran.
    void OnComponentDestroying() override;
    // Stops every coroutine, then leaves the managers.
    void Deactivate(DeactivateMode mode) override;
    bool HasEnabledFlag() const override { return true; }
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    // Schedules Start, joins the update lists, runs Awake and OnEnable.
    void RegisterWithManager() override;
    // Leaves the lists, runs OnDisable, cancels a pending Start.
    void UnregisterFromManager() override;

    // The Behaviour fields, m_Script ("PPtr<MonoScript>"), m_Name. Reading
    // rebinds to the script read.
    DECLARE_OBJECT_SERIALIZE()

    // Binding.
    void SetScript(int32_t scriptInstanceID, ScriptingObjectPtr instance = nullptr);
    void SetScriptFromClass(const ScriptClass* klass, ScriptingObjectPtr instance = nullptr);
    // A fresh clone takes the source's script.
    void CopyScriptFrom(const MonoBehaviour& source);
    void SetScriptClass(const ScriptClass* klass, ScriptingObjectPtr instance, MonoScript* script);
    // Drops the old script object and cache, takes the new cache and makes
    // (or links) the script object.
    void RebuildMonoInstance(const ScriptClass* klass, ScriptingObjectPtr instance, MonoScript* script);

    // Object production of a loaded behaviour: keeps the stored script's ID
    // and binds to the script (null while it is not loaded). Runs under the
    // persistent manager's locks: loads nothing.
    void SetScriptAndInstantiate(int32_t scriptInstanceID, const ScriptClass* klass, MonoScript* script);

    int32_t GetScriptInstanceID() const { return m_Script; }
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    // Inline: component queries ask it of every script component they pass.
    const ScriptClass* GetScriptClass() const { return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr; }
    // From the loaded MonoScript, else the cached class; "" without both.
    core::string GetScriptClassName() const;
    core::string GetScriptFullClassName() const;
    // The cache's order; 0 without a cache.
    int32_t GetExecutionOrder() const;
    // The script object, read through the handle. Inline: a message sent
    // asks it of every behaviour it passes.
    ScriptingObjectPtr GetInstance() const { return GetScriptingObjectHandle().GetTarget(); }
    bool IsScriptableObjectScript() const;
    bool IsDestroying() const { return m_IsDestroying; }
    bool DidAwake() const { return m_DidAwake; }
    bool DidStart() const { return m_DidStart; }
    bool GetUseGUILayout() const { return m_UseGUILayout; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }

    // The script audio filter (MonoBehaviourAudioFilter.cpp): the unit of
    // the behaviour's filter from the audio module, the filter made first
    // when the script reads audio ("OnAudioFilterRead") and the GameObject
    // is active; null without the module or such a script.
    AudioKit::DSP* GetOrCreateAudioFilterDSP();
    AudioCustomFilter* GetAudioCustomFilter() const { return m_AudioCustomFilter; }
    // The filter's unit follows the behaviour's enabled state.
    void SetAudioFilterBypass(bool bypass);
    ScriptingMethod GetAudioFilterReadMethod() const { return GetMethod(kAudioFilterReadSlot); }

    // Per-frame entry: the delayed Start once, then the slot's method while
    // the GameObject is active.
    void CallUpdateMethod(int32_t slot);
    // The GUI module's entry: the delayed Start once, then OnGUI through the
    // module for the display's current event. False without a script
    // object, an OnGUI method or the module; else whether the event ended
    // as used.
    virtual bool DoGUI(bool useLayout, int32_t skinMode, int32_t displayIndex);
    // The ids of this behaviour's GUI passes; made on first use.
    ControlIDList& GetControlIDList();
    // The displays whose events reach OnGUI, one bit each, as the module
    // answered for the script class.
    int32_t GetGUIDisplayMask() const { return m_GUIQueryResult; }
    // The render manager's start step for a GUI behaviour: the delayed
    // Start when it has not run.
    static void StartGUIBehaviour(Behaviour& behaviour);
    // The render manager's entry.
    void CallOnRenderObject();
    // The camera's image-filter callback: the delayed Start, then
    // "OnRenderImage" with the two textures' script objects.
    void RenderImageFilter(Object* source, Object* destination);
    // Before the object is unloaded: OnDisable and OnDisableINTERNAL of a
    // ScriptableObject script. Returns whether it is still alive.
    bool WillUnloadScriptableObject();

    // Invocation: a parameterless call on the script object (false only
    // when it threw); a method with parameters is not called.
    bool CallMethod(ScriptingMethod method);
    // The call with at most one argument. A parameterless method drops the
    // argument; a method of one parameter gets it converted by the engine's
    // rules, else through the script side's member call; any other count
    // logs and calls nothing. The exception goes to exception, unlogged.
    ScriptingObjectPtr InvokeMethodWithArgument(ScriptingMethod method, ScriptingObjectPtr argument, ScriptingObjectPtr* exception);
    // The call of Start and of messages by name: the exception is logged,
    // a returned enumerator runs as a coroutine. The coroutine still
    // running after its first step, else null.
    Coroutine* CallMethodOrStartCoroutine(ScriptingMethod method, ScriptingObjectPtr argument = nullptr);
    // A coroutine on the result when the method is declared to return
    // exactly an IEnumerator; null otherwise or when it finished at once.
    Coroutine* TryStartCoroutineFromResult(ScriptingMethod method, ScriptingObjectPtr result);
    // Finds the parameterless method in the class and its bases and calls
    // it; false when there is none.
    bool CallMethodByName(const char* name);
    // The instance method of that name; empty without a script object.
    ScriptingMethod FindMethod(const char* name) const;

    // A new behaviour made by code (a ScriptableObject): Reset, then awoken
    // as created from code, so its script hears Awake and OnEnable.
    void ResetAndAwake();

    // Delayed invokes by method name, keyed by the behaviour's instance ID.
    // A repeat rate of 0 runs once; any other rate not above 0.00001 raises
    // the engine's script exception.
    void InvokeDelayed(const char* methodName, float time, float repeatRate);
    void CancelInvoke(const char* methodName);
    void CancelAllInvokes();
    bool IsInvoking(const char* methodName) const;
    bool IsInvokingAny() const;

    // An engine message reaching the script's method for it, with the
    // message's argument; messages for enabled behaviours only skip a
    // disabled one. A returned enumerator runs as a coroutine.
    void HandleNotificationMessage(int32_t messageIndex, const MessageData& data);
    bool CanHandleNotificationMessage(int32_t messageIndex) const;

    // Coroutines. Creation links the record at the front of the list and
    // runs its first step: false when the enumerator cannot be stepped or
    // that step threw; the record is handed out only while it still runs.
    bool CreateCoroutine(ScriptingObjectPtr enumerator, ScriptingMethod method, Coroutine** coroutine);
    // Both need an active GameObject; the script Coroutine object or null.
    ScriptingObjectPtr StartCoroutineFromScript(ScriptingObjectPtr enumerator);
    ScriptingObjectPtr StartCoroutineByName(const char* name, ScriptingObjectPtr value);
    // A script Coroutine object (no constructor) pointing at the record,
    // which it keeps until finalized; null for null.
    static ScriptingObjectPtr CreateCoroutineWrapper(Coroutine* coroutine);
    // Each cancels the matching pending continuations of this behaviour,
    // then cleans up: the oldest coroutine started by that method name, the
    // oldest running the enumerator, the record, or all of them.
    void StopCoroutineByName(const char* name);
    void StopCoroutineByEnumerator(ScriptingObjectPtr enumerator);
    void StopCoroutineByObject(Coroutine* coroutine);
    void StopAllCoroutines();
    // Unlinks the record and takes its owner away; gives back the hold of
    // what it waits for (a coroutine or an operation).
    void CleanupCoroutine(Coroutine* coroutine);

private:
    // Inline: the update messages ask for a constant slot.
    ScriptingMethod GetMethod(int32_t slot) const
    {
        return m_Methods != nullptr && slot >= 0 && size_t(slot) < m_Methods->size() ? (*m_Methods)[size_t(slot)] : ScriptingMethod();
    }
    bool HasMethod(int32_t slot) const { return !GetMethod(slot).IsNull(); }
    bool HasActiveGameObject() const;
    // CallMethod on the script object already read.
    bool CallMethodOn(ScriptingObjectPtr instance, ScriptingMethod method);
    // Logs what a script call threw, with the instance ID the behaviour had
    // before the call (which may have destroyed it); out of the per-frame path.
    [[gnu::cold, gnu::noinline]] static void LogCallException(ScriptObject* exception, int32_t instanceID);
    // Whether the behaviour of that ID is still the given one and its script
    // object still links to it. Static: a call may have destroyed the
    // behaviour, and then no member of it may run.
    static bool IsAliveAfterCall(const MonoBehaviour* behaviour, int32_t instanceID);
    // The same for a call on every message: when no object was destroyed
    // since the count was noted (before the call, with the behaviour alive),
    // the behaviour is still mapped to its ID and the look-up is skipped.
    // Inline: every message sent by name ends with it.
    static bool IsAliveAfterCall(const MonoBehaviour* behaviour, int32_t instanceID, uint64_t destructionsBefore)
    {
        if (ObjectDestructionCount() != destructionsBefore)
            return IsAliveAfterCall(behaviour, instanceID);
        // The script may still have replaced or released the script object.
        ScriptingObjectPtr instance = behaviour->GetInstance();
        return instance != nullptr && Scripting::GetWrapperNativePtr(instance) == behaviour;
    }
    void CallDelayedStartIfNeeded();
    void CallAwake();
    // OnDisable, then OnDisableINTERNAL; false once the behaviour is gone.
    bool CallDisable();
    // Calls the slot's method when it has one; false when the behaviour did
    // not survive the call.
    bool CallSlotIfPresent(int32_t slot, int32_t instanceID);
    void AddToUpdateLists();
    void UnlinkUpdateLists();
    // The "OnRenderImage" handler registered with, or removed from, the
    // camera on the same GameObject (MonoBehaviourImageEffects.cpp).
    void AddImageEffect();
    void RemoveImageEffect();
    void ReleaseScriptCache();
    void ReleaseAudioFilter();
    void WarnMissingScript() const;
    void CreateScriptInstance(const ScriptClass* klass, ScriptingObjectPtr instance);
    static int DelayedStartCall(Object* object, void* userData);
    static int DelayedInvokeCallback(Object* object, void* userData);

    // What an update pass reads comes first, so that a call touches the
    // cache line of the base fields and the one after it only.
    int32_t m_Script;
    bool m_DidAwake;
    bool m_DidStart;
    bool m_UseGUILayout;
    bool m_IsDestroying;
    const dynamic_array<ScriptingMethod>* m_Methods;
    BehaviourListNode m_UpdateNode;
    MonoScriptCache* m_ScriptCache;
    core::string m_Name;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    // In the render manager's "OnRenderObject" list.
    BehaviourListNode m_OnRenderObjectNode;
    // Newest first.
    IntrusiveList<Coroutine> m_ActiveCoroutines;
    // In the GUI module's list of OnGUI behaviours.
    GUIBehaviourNode m_GUINode;
    ControlIDList* m_GUIState;
    int32_t m_GUIQueryResult;
    AudioCustomFilter* m_AudioCustomFilter;
};

// Attaches the class's factory and its class hooks (the "m_Enabled"
// animation binding); the start-up registration lists call it.
void RegisterMonoBehaviourClass();
// Makes the class's script components answer the engine messages their
// scripts implement; from the class's initialize hook.
void RegisterMonoBehaviourMessageHandlers();
