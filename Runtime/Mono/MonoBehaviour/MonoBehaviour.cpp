/*
 * Connects a native behaviour with its script object: it puts the behaviour into the update,
 * render and GUI lists its script has methods for, and passes the engine's calls on to those
 * methods. Registration queues Start, joins the lists and then calls Awake and the enable method;
 * an update that comes before the queued Start runs Start first. Script code may destroy the
 * behaviour in the middle of a call, so the instance ID is read beforehand and IsAliveAfterCall is
 * asked before members are used again.
 */
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Platform/ScriptRuntime/Invocation/ScriptVoidInvocation.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Mono/ScriptExceptionLogging.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/IMGUIModule.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Behaviours/BehaviourManager.h"
#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"

namespace
{
// Any of the fixed-step, after-Update and frame-start delayed-call passes.
constexpr uint32_t kDelayedStartMode = kDelayedCallFixedStep | kDelayedCallFrame | kDelayedCallFrameStart;
// Already due.
constexpr float kDelayedStartDelay = -10.0f;
// AwakeAfterLoad after the animation system applied values.
constexpr int32_t kAwakeModeAnimationApplied = 0x10;
}

MonoBehaviour::MonoBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_Script(0)
    , m_DidAwake(false)
    , m_DidStart(false)
    , m_UseGUILayout(true)
    , m_IsDestroying(false)
    , m_Methods(nullptr)
    , m_UpdateNode(this)
    , m_ScriptCache(nullptr)
    , m_Name(kMemString)
    , m_FixedUpdateNode(this)
    , m_LateUpdateNode(this)
    , m_OnRenderObjectNode(this)
    , m_GUINode(this)
    , m_GUIState(nullptr)
    , m_GUIQueryResult(1)
    , m_AudioCustomFilter(nullptr)
{
}

MonoBehaviour::~MonoBehaviour()
{
    // The nodes are members, so they must leave their lists before their memory goes. After
    // CleanupBeforeDestroy this finds nothing left to do.
    UnlinkUpdateLists();
    ReleaseScriptCache();
    // Made on demand by GetControlIDList under the same memory label.
    DeleteWithLabel(m_GUIState, kMemDynamicArray);
}

const TypeRecord* MonoBehaviour::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* MonoBehaviour::GetStaticTypeRecord()
{
    return &TypeRecords::MonoBehaviour;
}

const char* MonoBehaviour::GetName() const
{
    // A behaviour on a game object shares the name its base class gives; only one without a game
    // object uses m_Name. SetName makes the same choice, so both sides agree.
    return GetGameObject() != nullptr ? Behaviour::GetName() : m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    if (GetGameObject() != nullptr)
        Behaviour::SetName(name);
    else
        m_Name = name != nullptr ? name : "";
}

bool MonoBehaviour::HasActiveGameObject() const
{
    return GetGameObject() != nullptr && GetGameObject()->IsActive();
}

// Tells whether members may still be used after script code ran. The caller must have read the ID
// before the call, since reading it from a destroyed behaviour would itself touch freed memory.
bool MonoBehaviour::IsAliveAfterCall(const MonoBehaviour* behaviour, int32_t instanceID)
{
    // The live object of the ID is cast and compared; the given pointer is
    // never converted or dereferenced before that: a destroyed behaviour's
    // memory is gone.
    const Object* found = FindObjectInMemory(instanceID);
    if (found == nullptr || !found->IsDerivedFrom(&TypeRecords::MonoBehaviour) || static_cast<const MonoBehaviour*>(found) != behaviour)
        return false;
    // The native object alone is not enough: it also counts as gone when it has lost its script
    // object or when that object no longer points back to it.
    ScriptingObjectPtr instance = behaviour->GetInstance();
    return instance != nullptr && Scripting::GetWrapperNativePtr(instance) == behaviour;
}

int32_t MonoBehaviour::GetExecutionOrder() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->executionOrder : 0;
}

bool MonoBehaviour::IsScriptableObjectScript() const
{
    return m_ScriptCache != nullptr && m_ScriptCache->scriptType == kScriptTypeScriptableObjectDerived;
}

// The method table belongs to the cache, so the pointer to it is dropped before the reference is.
// Both are null afterwards, which makes a second call harmless.
void MonoBehaviour::ReleaseScriptCache()
{
    m_Methods = nullptr;
    if (m_ScriptCache != nullptr)
        m_ScriptCache->Release();
    m_ScriptCache = nullptr;
}

void MonoBehaviour::UnlinkUpdateLists()
{
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_OnRenderObjectNode.RemoveFromList();
    // Being in the GUI list goes together with an entry in the render manager, so that entry is
    // removed only for a linked node.
    if (m_GUINode.IsInList())
    {
        m_GUINode.RemoveFromList();
        if (RenderManager* renderManager = GetRenderManagerPtr())
            renderManager->RemoveGUIBehaviour(this);
    }
}

void MonoBehaviour::CleanupBeforeDestroy()
{
    // A record outliving its owner would resume into freed memory.
    StopAllCoroutines();
    UnlinkUpdateLists();
    ReleaseAudioFilter();
    // After the coroutines and lists, since nothing can call into the script through m_Methods
    // once this is done.
    ReleaseScriptCache();
    Behaviour::CleanupBeforeDestroy();
}

// Runs the two start methods once in the life of the behaviour, whichever comes first: the queued
// call, an update, a GUI pass or a render pass.
void MonoBehaviour::CallDelayedStartIfNeeded()
{
    if (m_DidStart)
        return;
    // Set before the calls: script code that leads back here during Main or Start must not start
    // the behaviour a second time.
    m_DidStart = true;
    const int32_t instanceID = GetInstanceID();
    if (HasMethod(kMainSlot))
    {
        CallMethodOrStartCoroutine(GetMethod(kMainSlot));
        // The first method may have destroyed the behaviour; the second must then not be looked up
        // in it.
        if (!IsAliveAfterCall(this, instanceID))
            return;
    }
    if (HasMethod(kStartSlot))
        CallMethodOrStartCoroutine(GetMethod(kStartSlot));
}

// Inlined into each of the three update messages, so that the slot is a
// constant and a pass's virtual call lands on the checks themselves.
[[gnu::always_inline]] inline void MonoBehaviour::CallUpdateMethod(int32_t slot)
{
    // Every behaviour every frame: the script object is read once, and
    // again only after Start, which may have replaced it.
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return;
    // True only until the first start. An update that gets here ahead of the delayed call does the
    // start itself, so the update method does not run on a behaviour that was not started.
    if (__builtin_expect(!m_DidStart, 0))
    {
        const int32_t instanceID = GetInstanceID();
        CallDelayedStartIfNeeded();
        if (!IsAliveAfterCall(this, instanceID))
            return;
        instance = GetInstance();
    }
    // The game object before the method: its active state may need
    // computing, a call that the method, read after it, then need not
    // survive in a saved register.
    if (!HasActiveGameObject())
        return;
    const ScriptingMethod method = GetMethod(slot);
    if (method.IsNull())
        return;
    // Thousands of behaviours a frame, nearly all with methods without a
    // result: those are called here directly, with the same guarding;
    // CallMethodOn takes the others.
    if (__builtin_expect(ScriptRuntime::IsInvocableAsVoid(method.method), 1))
    {
        // Read before the call: the method may destroy this behaviour.
        const int32_t instanceID = GetInstanceID();
        if (ScriptObject* exception = ScriptRuntime::InvokeVoidMethod(method.method, instance))
            LogCallException(exception, instanceID);
        return;
    }
    CallMethodOn(instance, method);
}

// Takes the ID and not the behaviour's state, because the method that threw may also have
// destroyed the behaviour.
void MonoBehaviour::LogCallException(ScriptObject* exception, int32_t instanceID)
{
    Scripting::LogException(ToScriptingObject(exception), instanceID);
}

void MonoBehaviour::Update()
{
    CallUpdateMethod(kUpdateSlot);
}

void MonoBehaviour::LateUpdate()
{
    CallUpdateMethod(kLateUpdateSlot);
}

void MonoBehaviour::FixedUpdate()
{
    CallUpdateMethod(kFixedUpdateSlot);
}

// Returns false when there is no script object, GUI method or IMGUI module, and also when the
// behaviour is destroyed by its own start.
bool MonoBehaviour::DoGUI(bool useLayout, int32_t skinMode, int32_t displayIndex)
{
    if (GetInstance() == nullptr || !HasMethod(kGUISlot))
        return false;
    const int32_t instanceID = GetInstanceID();
    CallDelayedStartIfNeeded();
    IIMGUI* imgui = GetIIMGUI();
    if (imgui == nullptr || !IsAliveAfterCall(this, instanceID))
        return false;
    return imgui->DoGUI(displayIndex, GetControlIDList(), useLayout, skinMode, GetMethod(kGUISlot).method, nullptr, instanceID);
}

// Allocated on first use, so a behaviour that draws no GUI has none; it is kept until the
// destructor.
ControlIDList& MonoBehaviour::GetControlIDList()
{
    if (m_GUIState == nullptr)
        m_GUIState = NewWithLabel<ControlIDList>(kMemDynamicArray);
    return *m_GUIState;
}

void MonoBehaviour::StartGUIBehaviour(Behaviour& behaviour)
{
    if (MonoBehaviour* script = dynamic_cast<MonoBehaviour*>(&behaviour))
        if (script->GetInstance() != nullptr)
            script->CallDelayedStartIfNeeded();
}

void MonoBehaviour::CallOnRenderObject()
{
    if (GetInstance() == nullptr)
        return;
    const int32_t instanceID = GetInstanceID();
    CallDelayedStartIfNeeded();
    // The slot and the active state are read only after the start, which may have destroyed the
    // behaviour or deactivated its game object.
    if (IsAliveAfterCall(this, instanceID) && HasMethod(kRenderObjectSlot) && HasActiveGameObject())
        CallMethod(GetMethod(kRenderObjectSlot));
}

// The callback RegisterWithManager queues. It does nothing when the object is not a behaviour or
// has no script object, and nothing when an update has already done the start.
int MonoBehaviour::DelayedStartCall(Object* object, void*)
{
    if (MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(object))
        if (behaviour->GetInstance() != nullptr)
            behaviour->CallDelayedStartIfNeeded();
    return 0;
}

// Links only into the lists for which the script has a method, so a pass does not visit behaviours
// that would ignore it. The order is read once here; a later change of it does not move nodes
// already linked.
void MonoBehaviour::AddToUpdateLists()
{
    const int32_t order = GetExecutionOrder();
    if (HasMethod(kUpdateSlot))
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    if (HasMethod(kFixedUpdateSlot))
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    if (HasMethod(kLateUpdateSlot))
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    if (HasMethod(kRenderObjectSlot))
        if (RenderManager* renderManager = GetRenderManagerPtr())
            renderManager->AddOnRenderObjectBehaviour(m_OnRenderObjectNode);
    if (HasMethod(kGUISlot))
    {
        if (IIMGUI* imgui = GetIIMGUI())
        {
            m_GUIQueryResult = imgui->GetGUITargetDisplays(GetScriptClass());
            imgui->AddGUIBehaviour(m_GUINode);
            if (RenderManager* renderManager = GetRenderManagerPtr())
            {
                // Removed before it is added, so that registering again leaves one entry and not
                // two.
                renderManager->RemoveGUIBehaviour(this);
                renderManager->AddGUIBehaviour(this);
            }
        }
        else
            PrintToConsole("OnGUI function detected on MonoBehaviour, but not called, because IMGUI module is stripped.\n");
    }
}

void MonoBehaviour::CallAwake()
{
    // Set before any script code runs, so that a registration or load triggered from within Awake
    // does not call it again.
    m_DidAwake = true;
    const int32_t instanceID = GetInstanceID();
    if (!CallSlotIfPresent(kInternalAwakeSlot, instanceID))
        return;
    // When the call of Awake returns false the behaviour is switched off, provided Awake did not
    // destroy it.
    if (HasMethod(kAwakeSlot) && !CallMethod(GetMethod(kAwakeSlot)) && IsAliveAfterCall(this, instanceID))
        SetEnabled(false);
}

void MonoBehaviour::RegisterWithManager()
{
    if (GetInstance() == nullptr)
        return;
    const int32_t instanceID = GetInstanceID();
    // Start and Main share the one delayed call, since CallDelayedStartIfNeeded runs both. The
    // negative delay makes it due in the next pass that fits the mode.
    if (HasMethod(kStartSlot) || HasMethod(kMainSlot))
        if (DelayedCallManager* calls = GetDelayedCallManager())
            calls->CallDelayed(&DelayedStartCall, instanceID, nullptr, nullptr, kDelayedStartMode, kDelayedStartDelay, 0.0f);
    // Done before Awake and the enable method. If one of them disables the behaviour,
    // UnregisterFromManager finds the links and the queued start in place and can undo them.
    AddToUpdateLists();
    if (!m_DidAwake)
    {
        CallAwake();
        // Awake may have destroyed or disabled the behaviour, CallAwake itself does the latter on
        // failure. In both cases the enable method must not follow.
        if (!IsAliveAfterCall(this, instanceID) || !GetEnabled())
            return;
    }
    if (HasMethod(kEnableSlot) && HasActiveGameObject())
    {
        CallMethod(GetMethod(kEnableSlot));
        if (!IsAliveAfterCall(this, instanceID) || !GetEnabled())
            return;
    }
    AddImageEffect();
    SetAudioFilterBypass(false);
}

void MonoBehaviour::UnregisterFromManager()
{
    // Comes first, before the disable methods run, so the lists hold no link to a behaviour that
    // those methods destroy.
    UnlinkUpdateLists();
    RemoveImageEffect();
    const int32_t instanceID = GetInstanceID();
    if (!IsAliveAfterCall(this, instanceID))
        return;
    // Without an Awake there was no enable call to balance, so the disable methods are left out. A
    // false result means they destroyed the behaviour.
    if (m_DidAwake && !CallDisable())
        return;
    if (HasMethod(kStartSlot) || HasMethod(kMainSlot))
        if (DelayedCallManager* calls = GetDelayedCallManager())
            calls->CancelCallDelayed(instanceID, &DelayedStartCall, nullptr, nullptr);
    SetAudioFilterBypass(true);
}

void MonoBehaviour::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if (GameObject* gameObject = GetGameObject())
        gameObject->SetSupportedMessagesDirty();
    if (GetInstance() == nullptr)
    {
        Behaviour::AwakeAfterLoad(mode);
        return;
    }
    const int32_t instanceID = GetInstanceID();
    // The animation message comes before any Awake handling, and a behaviour it destroys is not
    // loaded further.
    if ((mode & kAwakeModeAnimationApplied) != 0 && HasActiveGameObject() && !CallSlotIfPresent(kDidApplyAnimationPropertiesSlot, instanceID))
        return;
    // Awake is not called here for an enabled, active behaviour: RegisterWithManager calls it
    // while m_DidAwake is still false.
    if (GetEnabled() && HasActiveGameObject())
    {
        Behaviour::AwakeAfterLoad(mode);
        return;
    }
    const bool scriptable = IsScriptableObjectScript();
    // What is left is disabled, inactive or a scriptable object. A disabled behaviour on an active
    // object still gets its Awake but no enable call, one on an inactive object gets neither yet,
    // and a scriptable object gets both here.
    if (!m_DidAwake && (HasActiveGameObject() || scriptable))
    {
        CallAwake();
        if (!IsAliveAfterCall(this, instanceID) || (scriptable && !CallSlotIfPresent(kEnableSlot, instanceID)))
            return;
    }
    Behaviour::AwakeAfterLoad(mode);
}

void MonoBehaviour::OnComponentDestroying()
{
    // Reached again when script code destroys the behaviour from within its own destruction; a
    // second pass would call the destroy method twice.
    if (m_IsDestroying)
    {
        ErrorString("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour");
        return;
    }
    m_IsDestroying = true;
    // A behaviour that never had its Awake gets no destroy call either.
    if (GetInstance() == nullptr || !m_DidAwake)
        return;
    const int32_t instanceID = GetInstanceID();
    // A scriptable object gets its disable calls here, ahead of the destroy method.
    if (IsScriptableObjectScript() && !CallDisable())
        return;
    if (IsAliveAfterCall(this, instanceID) && HasMethod(kDestroySlot))
        CallMethod(GetMethod(kDestroySlot));
}

// True means the behaviour still exists and the caller may go on; false means that it was
// destroyed by its own disable methods.
bool MonoBehaviour::WillUnloadScriptableObject()
{
    if (GetInstance() == nullptr || m_Script == 0 || !IsScriptableObjectScript())
        return true;
    return CallDisable();
}

bool MonoBehaviour::CallDisable()
{
    const int32_t instanceID = GetInstanceID();
    // The second slot is tried only if the behaviour survived the first.
    return CallSlotIfPresent(kDisableSlot, instanceID) && CallSlotIfPresent(kDisableInternalSlot, instanceID);
}

// A missing method counts as success: the result says whether the caller may keep using the
// behaviour, not whether something was called.
bool MonoBehaviour::CallSlotIfPresent(int32_t slot, int32_t instanceID)
{
    if (!HasMethod(slot))
        return true;
    CallMethod(GetMethod(slot));
    return IsAliveAfterCall(this, instanceID);
}

void MonoBehaviour::ContextualReset()
{
    // Resets only while the game world is not running, so a reset cannot overwrite the state of a
    // running game.
    if (GetInstance() != nullptr && !IsGameWorldRunning())
        CallMethodByName("Reset");
}

uint32_t MonoBehaviour::GetMessageMask() const
{
    // The table is the script cache's, which holds the mask made with it.
    if (GetInstance() == nullptr || m_Methods == nullptr)
        return 0;
    // Read without a check of its own: m_Methods points into the cache and ReleaseScriptCache
    // clears the two together, so a method table implies a cache.
    return m_ScriptCache->messageMask;
}
