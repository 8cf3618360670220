/*
 * Builds and shares the table that says which script method answers which engine message. A
 * request first searches the manager's map by class and execution order; on a miss the class is
 * classified, its methods are gathered by name, and the fixed slots and then the slots of the
 * engine's message list are filled. A class that cannot be used as a script gets a cache with its
 * type code and an empty table. Rejected methods are logged against the requesting object and
 * leave their slot null. References are counted through the map, or on the cache itself when there
 * is no map to use.
 */
#include "Runtime/Mono/MonoScript/MonoScriptCache.h"

#include <algorithm>
#include <cstring>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/ManagedAttributeManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript/ScriptCacheMap.h"
#include "Runtime/Scripting/ScriptTransferCache.h"
#include "Runtime/Mono/NativeTypeClassMaps.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
// Script errors are errors of the scripting kind.
constexpr int32_t kLogModeScriptError = 0x804;

// Declared ahead because the table of checks below takes their addresses.
ScriptingMethod CheckRenderImage(ScriptingMethod method, const ScriptClass* klass, const Object* requester);
ScriptingMethod CheckSerializeNetworkView(ScriptingMethod method, const ScriptClass* klass, const Object* requester);
ScriptingMethod CheckNetworkInstantiate(ScriptingMethod method, const ScriptClass* klass, const Object* requester);
ScriptingMethod CheckAudioFilterRead(ScriptingMethod method, const ScriptClass* klass, const Object* requester);

// The position in this array is the slot number, and s_SlotChecks runs parallel to it, so an entry
// cannot move alone. "Start" and "Main" stand twice: one slot of each pair also takes a coroutine,
// the other does not. The array is not constant because RegisterMethodSignatureCheck replaces
// entries.
const char* s_SlotNames[kFixedMessageSlotCount] = { "Update", "LateUpdate", "FixedUpdate", "Awake", "__internalAwake", "Start", "Main",
    "OnRenderObject", "OnEnable", "OnDisable", "OnDisableINTERNAL", "Start", "Main", "OnRenderImage", "OnDrawGizmos", "OnGUI", "OnValidate",
    "OnSerializeNetworkView", "OnNetworkInstantiate", "OnDestroy", "OnAudioFilterRead", "OnDidApplyAnimationProperties" };

// A null entry means the default rule of FillFixedSlots: no parameters, and a coroutine just where
// the slot allows it. Entries past the end of the initializer are null too.
MethodSignatureCheck s_SlotChecks[kFixedMessageSlotCount] = { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, &CheckRenderImage, nullptr, nullptr, nullptr, &CheckSerializeNetworkView, &CheckNetworkInstantiate,
    nullptr, &CheckAudioFilterRead };

int32_t RequesterID(const Object* requester)
{
    return requester != nullptr ? requester->GetInstanceID() : 0;
}

void LogScriptError(const core::string& message, const Object* requester)
{
    LogMessage(message.c_str(), 0, "", 0, kLogModeScriptError, RequesterID(requester), 0, nullptr);
}

ScriptingMethod CheckRenderImage(ScriptingMethod method, const ScriptClass* klass, const Object* requester)
{
    const ScriptClass* texture = Scripting::FindEngineClassByName("RenderTexture");
    const ScriptClass* expected[] = { texture, texture };
    return CheckMethodSignature(method, klass, expected, 2, requester);
}

ScriptingMethod CheckSerializeNetworkView(ScriptingMethod method, const ScriptClass* klass, const Object* requester)
{
    const ScriptClass* expected[] = { Scripting::FindEngineClassByName("BitStream"), Scripting::FindEngineClassByName("NetworkMessageInfo") };
    // The second parameter is optional. A method with one parameter is checked against BitStream
    // alone; any other count is checked against two, so a method with none or three is rejected.
    return CheckMethodSignature(method, klass, expected, Scripting::GetMethodParamCount(method.method) == 1 ? 1 : 2, requester);
}

ScriptingMethod CheckNetworkInstantiate(ScriptingMethod method, const ScriptClass* klass, const Object* requester)
{
    const ScriptClass* expected[] = { Scripting::FindEngineClassByName("NetworkMessageInfo") };
    return CheckMethodSignature(method, klass, expected, 1, requester);
}

ScriptingMethod CheckAudioFilterRead(ScriptingMethod method, const ScriptClass* klass, const Object* requester)
{
    const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
    const ScriptClass* expected[] = { corlib.singleArray, corlib.int32 };
    return CheckMethodSignature(method, klass, expected, 2, requester);
}

// Gives an empty string for a null class, so the result can go straight into a "%s".
const char* ClassName(const ScriptClass* klass)
{
    return klass != nullptr ? Scripting::GetClassName(klass) : "";
}

// The first match wins, so the order matters: an abstract class derived from MonoBehaviour is
// reported as abstract, not as a behaviour. Interfaces share the code of abstract classes here.
int32_t Classify(const ScriptClass* klass)
{
    if (klass == nullptr)
        return kScriptTypeScriptMissing;
    if (Scripting::ClassIsAbstract(klass) || Scripting::ClassIsInterface(klass))
        return kScriptTypeClassIsAbstract;
    if (Scripting::ClassIsGeneric(klass) || Scripting::ClassIsGenericInstance(klass))
        return kScriptTypeClassIsGeneric;
    const EngineScriptClasses& engine = GetEngineScriptClasses();
    const ScriptClass* behaviour = engine.Class(kEngineScript_MonoBehaviour);
    const ScriptClass* scriptable = engine.Class(kEngineScript_ScriptableObject);
    // An engine class that was not found is skipped; without both of them a concrete class ends as
    // derived from nothing.
    if (behaviour != nullptr && Scripting::HasParent(klass, behaviour))
        return kScriptTypeMonoBehaviourDerived;
    if (scriptable != nullptr && Scripting::HasParent(klass, scriptable))
        return kScriptTypeScriptableObjectDerived;
    return kScriptTypeNothingDerived;
}

// The instance methods of the class and its bases up to the engine Object
// class, the class's own first: the first of a name is the one a name
// lookup answers (a derived class hides its base, the first declared
// overload wins).
// A class's instance methods and its bases', found by name: the most
// derived of a name wins. Sorted by name once (stably, so the most derived
// stays first of its name), since a cache looks up every message name of
// the engine's list, and a walk per name compared each against every
// method of the class and all its bases.
class MethodsByName
{
public:
    explicit MethodsByName(const ScriptClass* klass) : m_Methods(kMemTempAlloc)
    {
        const ScriptClass* objectClass = GetEngineScriptClasses().Class(kEngineScript_Object);
        dynamic_array<const ScriptMethodInfo*> own(kMemTempAlloc);
        // Goes from the class towards its bases, which puts the most derived methods first in the
        // list. The engine Object class is still included; a class that does not derive from it is
        // followed to its last parent.
        for (const ScriptClass* current = klass; current != nullptr; current = Scripting::GetClassParent(current))
        {
            own.clear();
            Scripting::CollectMethods(current, own);
            // Static methods are left out, so they neither fill a slot nor hide an instance method
            // of a base.
            for (const ScriptMethodInfo* method : own)
                if (Scripting::MethodIsInstance(method))
                    m_Methods.push_back(NamedMethod{ Scripting::GetMethodName(method), method });
            if (current == objectClass)
                break;
        }
        // If the class declares Update and its base declares Awake and Update, the order becomes
        // the base's Awake, the class's Update, the base's Update. An unstable sort could swap the
        // two Updates and make the base's method answer.
        std::stable_sort(m_Methods.begin(), m_Methods.end(), [](const NamedMethod& a, const NamedMethod& b) { return strcmp(a.name, b.name) < 0; });
    }

    ScriptingMethod Find(const char* name) const
    {
        // Lands on the first entry of an equal run, which is the most derived one.
        const NamedMethod* found =
            std::lower_bound(m_Methods.begin(), m_Methods.end(), name, [](const NamedMethod& method, const char* key) { return strcmp(method.name, key) < 0; });
        // The search gives an insertion point when the name is absent, so the name has to be
        // compared once more.
        if (found != m_Methods.end() && strcmp(found->name, name) == 0)
            return ScriptingMethod{ found->method, 1 };
        return ScriptingMethod();
    }

private:
    struct NamedMethod
    {
        // Points at the name the method lookup returned; no copy is made.
        const char* name;
        const ScriptMethodInfo* method;
    };
    dynamic_array<NamedMethod> m_Methods;
};

// Compares for the exact return type: a method declared to return a class that implements
// IEnumerator does not count as a coroutine.
bool ReturnsEnumerator(const ScriptMethodInfo* method)
{
    const ScriptClass* enumerator = GetCorlibScriptClasses().iEnumerator;
    return enumerator != nullptr && Scripting::GetMethodReturnType(method) == enumerator;
}

void FillFixedSlots(MonoScriptCache& cache, const MethodsByName& methods, const Object* requester)
{
    const char* className = ClassName(cache.klass);
    for (int32_t slot = 0; slot < kFixedMessageSlotCount; ++slot)
    {
        const char* name = s_SlotNames[slot];
        // A slot registered with a null name is switched off.
        if (name == nullptr)
            continue;
        ScriptingMethod found = methods.Find(name);
        if (found.IsNull())
            continue;
        // A slot with its own check skips the parameter and coroutine tests below. The check logs
        // its own error and returns a null method on rejection, which leaves the slot empty.
        if (s_SlotChecks[slot] != nullptr)
            cache.methods[size_t(slot)] = s_SlotChecks[slot](found, cache.klass, requester);
        else if (Scripting::GetMethodParamCount(found.method) > 0)
            LogScriptError(Format("Script error (%s): %s() can not take parameters.", className, name), requester);
        else if (ReturnsEnumerator(found.method))
        {
            // A Start that returns an IEnumerator fills kStartSlot and leaves
            // kStartWithoutCoroutineSlot empty without an error, while a plain Start fills both;
            // Main works the same way. An Update that returns one is logged and dropped.
            if (slot == kStartSlot || slot == kMainSlot)
                cache.methods[size_t(slot)] = found;
            else if (slot != kStartWithoutCoroutineSlot && slot != kMainWithoutCoroutineSlot)
                LogScriptError(Format("Script error (%s): %s() can not be a coroutine.", className, name), requester);
        }
        else
            cache.methods[size_t(slot)] = found;
    }
}

// Needs a message with a parameterType, which the caller has tested, because the record is read
// without a null check.
bool AcceptsMessageParameter(const MessageIdentifier& message, const ScriptClass* parameter)
{
    const TypeRecord* data = message.parameterType;
    if (message.parameterClassName != nullptr && Scripting::FindEngineClassByName(message.parameterClassName) == parameter)
        return true;
    // A parameter of the root object type can take whatever the message carries.
    if (parameter == GetCorlibScriptClasses().object)
        return true;
    if (data == &TypeRecords::MonoObject)
        return true;
    // A record of size 0 has to match the parameter's native type exactly; derivation is not
    // considered.
    if (data->size == 0)
        return Scripting::FindNativeTypeForClass(parameter) == data;
    const TypeRecord* native = Scripting::NativeTypeOfScriptClass(parameter);
    // The data's type must be the parameter's native type or derive from it. A method may
    // therefore ask for a base of what is sent, but not for something more derived.
    return native != nullptr && data->IsDerivedFrom(native);
}

void LogMessageError(const MessageIdentifier& message, const char* reason, const Object* requester)
{
    LogScriptError(Format("Script error: %s\n%s\nThe message will be ignored.", message.name, reason), requester);
}

// The slot of a message is kFixedMessageSlotCount plus its index in the engine's list, so the
// third identifier (i = 2) sits at kFixedMessageSlotCount + 2. Identifiers that are skipped keep
// their empty slot, which holds the later indices in place.
void FillMessageSlots(MonoScriptCache& cache, const MethodsByName& methods, const Object* requester)
{
    const MessageList& list = GetMessageList();
    for (size_t i = 0; i < list.identifiers.size(); ++i)
    {
        const MessageIdentifier& message = *list.identifiers[i];
        if (!message.HasOption(kSendToScripts))
            continue;
        ScriptingMethod found = methods.Find(message.name);
        if (found.IsNull())
            continue;
        // Just a warning: the method goes on through the tests and can still fill its slot.
        if (strcmp(message.name, "OnLevelWasLoaded") == 0)
            WarningString(Format("%s was found on %s\n%s", message.name, ClassName(cache.klass),
                "This message has been deprecated and will be removed in a later version of Tarvo.\nAdd a delegate to "
                "SceneManager.sceneLoaded instead to get notifications after scene loading has completed").c_str(),
                RequesterID(requester));
        const int32_t parameters = Scripting::GetMethodParamCount(found.method);
        if (parameters >= 2)
        {
            LogMessageError(message, "The message must have 0 or 1 parameters.", requester);
            continue;
        }
        // Must come before the type test, which reads parameterType. A method without parameters
        // passes all three tests even when the message carries data; it simply does not receive
        // it.
        if (parameters == 1 && message.parameterType == nullptr)
        {
            LogMessageError(message, "The message may not have any parameters.", requester);
            continue;
        }
        if (parameters == 1 && !AcceptsMessageParameter(message, Scripting::GetMethodParamType(found.method, 0)))
        {
            LogMessageError(message, Format("This message parameter has to be of type: %s", message.parameterType->className).c_str(), requester);
            continue;
        }
        cache.methods[kFixedMessageSlotCount + i] = found;
        // Indices fold into 32 bits: message 35 sets bit 3, as message 3 does. A set bit therefore
        // means that one of several fast messages is handled and the slot has to be looked at; a
        // clear bit means none of them is.
        if (message.HasOption(kFastMessage))
            cache.messageMask |= 1u << (uint32_t(message.messageIndex) % 32u);
    }
}
}

// Starts with one reference, which belongs to whoever asked for the cache. The table is empty and
// the type uninitialized until BuildMonoScriptCache fills them in.
MonoScriptCache::MonoScriptCache(const ScriptClass* klass_, int32_t executionOrder_)
    : refCount(1)
    , klass(klass_)
    , methods(kMemScriptManager)
    , scriptType(kScriptTypeNotInitialized)
    , key(ScriptCacheKey(klass_))
    , executionOrder(executionOrder_)
{
}

MonoScriptCache::~MonoScriptCache()
{
    // The transfer cache is owned by this object and goes with it.
    DestroyScriptTransferCache(transferCache.load(std::memory_order_acquire));
}

ScriptingMethod MonoScriptCache::GetMethod(int32_t slot) const
{
    // The sign is tested before the cast, which would turn -1 into a huge index. A cache with an
    // unusable script type has an empty table, so each slot answers a null method.
    return slot >= 0 && size_t(slot) < methods.size() ? methods[size_t(slot)] : ScriptingMethod();
}

void MonoScriptCache::Retain()
{
    // A cache that is in no map is counted through the manager's map if there is a manager; the
    // bare counter is the last resort.
    ScriptCacheMap* target = map;
    if (target == nullptr)
        if (MonoManager* manager = GetMonoManagerPtr())
            target = &manager->GetScriptCaches();
    if (target != nullptr)
        target->Retain(*this);
    else
        refCount.fetch_add(1);
}

void MonoScriptCache::Release()
{
    if (map != nullptr)
        map->ReleaseScriptCache(*this);
    else if (refCount.fetch_sub(1) == 1)
        DeleteMonoScriptCache(this);
}

// Changes the tables shared by all classes, but just for caches built later; existing ones keep
// their methods. The name is stored as a pointer and has to stay alive. A null check brings back
// the default rule, and a slot out of range is ignored.
void MonoScriptCache::RegisterMethodSignatureCheck(int32_t slot, MethodSignatureCheck check, const char* name)
{
    if (slot < 0 || slot >= kFixedMessageSlotCount)
        return;
    s_SlotChecks[slot] = check;
    s_SlotNames[slot] = name;
}

core::string GetScriptTypeErrorMessage(int32_t code, const char* fullClassName)
{
    const char* name = fullClassName != nullptr && fullClassName[0] != '\0' ? fullClassName : "Unknown";
    switch (code)
    {
        case kScriptTypeNotInitialized: return Format("The class named '%s' is not yet initialized!", name);
        case kScriptTypeNothingDerived: return Format("The class named '%s' is not derived from MonoBehaviour or ScriptableObject!", name);
        case kScriptTypeClassNotFound: return Format("The class named '%s' does not exist!", name);
        case kScriptTypeClassIsAbstract: return Format("The class named '%s' is abstract. The script class can't be abstract!", name);
        case kScriptTypeClassIsInterface: return Format("The class named '%s' is an interface. The script can't be an interface!", name);
        case kScriptTypeClassIsGeneric: return Format("The class named '%s' is generic. Generic MonoBehaviours are not supported!", name);
        case kScriptTypeScriptMissing: return core::string("The referenced script on this Behaviour is missing!");
        // The valid script types land here as well: an empty string means there is nothing to
        // report.
        default: return core::string();
    }
}

ScriptingMethod CheckMethodSignature(ScriptingMethod method, const ScriptClass* klass, const ScriptClass* const* expected, int32_t count,
    const Object* requester)
{
    const char* methodName = Scripting::GetMethodName(method.method);
    // The count is tested first because the loop below asks for the type of parameters 0 to count
    // - 1.
    if (Scripting::GetMethodParamCount(method.method) != count)
    {
        LogScriptError(Format("%sThe function must have exactly %i parameters.\n%s", Format("Script error (%s): %s.\n", ClassName(klass), methodName).c_str(),
            count, "The function will be ignored."), requester);
        return ScriptingMethod();
    }
    const ScriptClass* objectClass = GetCorlibScriptClasses().object;
    for (int32_t i = 0; i < count; ++i)
    {
        const ScriptClass* parameter = Scripting::GetMethodParamType(method.method, i);
        // The test runs from the expected class to the declared one, so a parameter may be a base
        // of what the engine passes. An expected class that was not found is null, and then a
        // plain object parameter is the one thing accepted.
        if (parameter == objectClass || (expected[i] != nullptr && Scripting::IsSubclassOf(expected[i], parameter)))
            continue;
        // The message lists the whole expected signature, joined by " and ", not just the
        // parameter that failed.
        core::string types;
        for (int32_t j = 0; j < count; ++j)
        {
            if (j > 0)
                types += " and ";
            types += expected[j] != nullptr ? Scripting::GetTypeName(expected[j]).c_str() : "";
        }
        LogScriptError(Format("Script error(%s): %s.\nThe function parameters have to be of type: %s.\nThe function will be ignored.",
            ClassName(klass), methodName, types.c_str()), requester);
        // One wrong parameter rejects the method; the null result is what the caller puts into the
        // slot.
        return ScriptingMethod();
    }
    return method;
}

MonoScriptCache* BuildMonoScriptCache(const ScriptClass* klass, const Object* requester, int32_t executionOrder)
{
    MonoScriptCache* cache = NewWithLabel<MonoScriptCache>(kMemScriptManager, klass, executionOrder);
    // Classification and the attribute query run script metadata and code,
    // also on the loading thread.
    Scripting::AttachCurrentThreadIfNeeded();
    // Stays open until the return, so the filling and the callback below run inside it too.
    ScriptAccessScope access;
    cache->scriptType = Classify(klass);
    // An unusable class stops here with an empty table, its execution order as passed in, and no
    // callback.
    if (!IsValidScriptType(cache->scriptType))
        return cache;
    // Both fill steps write by index, so the table has its full size, with null methods, before
    // they run.
    cache->methods.resize_initialized(kFixedMessageSlotCount + GetMessageList().identifiers.size(), ScriptingMethod());
    const MethodsByName methods(klass);
    FillFixedSlots(*cache, methods, requester);
    FillMessageSlots(*cache, methods, requester);
    // Order 0 counts as not set and takes the class's default; any other value from the script
    // wins over it.
    if (cache->executionOrder == 0)
        cache->executionOrder = ManagedAttributeManager::GetDefaultExecutionOrderFor(klass);
    // Comes last so that listeners see a filled cache. It is not yet in the manager's map at this
    // point.
    GetGlobalCallbacks().didBuildScriptCache.Invoke(cache);
    return cache;
}

MonoScriptCache* GetOrCreateMonoScriptCache(const ScriptClass* klass, const Object* requester, int32_t executionOrder)
{
    MonoManager* manager = GetMonoManagerPtr();
    // Without a manager there is nothing to share through: each call builds a cache of its own,
    // which counts its own references.
    if (manager == nullptr)
        return BuildMonoScriptCache(klass, requester, executionOrder);
    ScriptCacheMap& caches = manager->GetScriptCaches();
    if (MonoScriptCache* found = caches.FindScriptCache(klass, executionOrder))
        return found;
    // Built outside the lock: building runs script code.
    return caches.RegisterScriptCache(BuildMonoScriptCache(klass, requester, executionOrder));
}
