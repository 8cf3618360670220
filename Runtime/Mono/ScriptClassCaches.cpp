/*
 * Resolves the script classes and methods that native code uses and ties them to the life of the
 * script domain. The engine registry is built on first use, which also puts its build and release
 * functions on the shared callback lists. InitScriptClassCaches runs the rebuild list and then
 * fills the corlib record; ReleaseScriptClassCaches runs the release list. Both lists outlive a
 * release, so the next init builds everything again.
 */
#include "Runtime/Mono/ScriptClassCaches.h"

#include <cstring>
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Runtime/Core/Logging/StackTrace.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

namespace
{
    constexpr const char* kEngineAssembly = "TarvoEngine.dll";
    constexpr int kMaxCacheCallbacks = 64;
    // The runtime's fixed domain name.
    constexpr const char* kDomainName = "Tarvo Child Domain";

    struct EngineEntry
    {
        const char* nameSpace;
        const char* className;
        const char* method;
        bool optional;
    };

    // The header expands the same macro list into EngineScriptClassEntry, so row i here and enum
    // value i are the same entry. The lookups below rely on that shared order.
    constexpr EngineEntry kEngineEntries[] = {
#define TARVO_ENGINE_SCRIPT_CLASS_ROW(entry, nameSpace, className, method, optional) { nameSpace, className, method, optional },
        TARVO_ENGINE_SCRIPT_CLASSES(TARVO_ENGINE_SCRIPT_CLASS_ROW)
#undef TARVO_ENGINE_SCRIPT_CLASS_ROW
    };
    // Adding or removing a registry row stops the build until this number is changed as well.
    static_assert(sizeof(kEngineEntries) / sizeof(kEngineEntries[0]) == 161, "the registry has 161 entries");

    struct CallbackList
    {
        ScriptClassCacheCallback callbacks[kMaxCacheCallbacks] = {};
        int count = 0;

        // A callback already listed, a null one, or one that comes when 64 are held leaves the
        // list unchanged, without a message.
        void Add(ScriptClassCacheCallback callback)
        {
            for (int i = 0; i < count; ++i)
                if (callbacks[i] == callback)
                    return;
            if (callback != nullptr && count < kMaxCacheCallbacks)
                callbacks[count++] = callback;
        }
    };

    struct CacheState
    {
        CallbackList rebuild;
        CallbackList release;
    };

    // Created on the first call, so a subsystem can register before anything else here has run.
    CacheState& State()
    {
        static CacheState* s_State = NewWithLabel<CacheState>(kMemScriptManager);
        return *s_State;
    }

    void BuildEngineScriptClasses();

    void ReleaseEngineScriptClasses()
    {
        DeleteWithLabel(ScriptClassCacheState::g_EngineClasses, kMemScriptManager);
        // The null makes the next GetEngineScriptClasses build afresh. The reportedMissing flags
        // went with the old registry, so missing required entries are logged again.
        ScriptClassCacheState::g_EngineClasses = nullptr;
    }

    void BuildEngineScriptClasses()
    {
        EngineScriptClasses*& engine = ScriptClassCacheState::g_EngineClasses;
        // An existing registry is refilled in place: references handed out earlier stay valid and
        // the reportedMissing flags carry over.
        if (engine == nullptr)
            engine = NewWithLabel<EngineScriptClasses>(kMemScriptManager);
        for (int i = 0; i < kEngineScriptClassEntryCount; ++i)
        {
            const EngineEntry& entry = kEngineEntries[i];
            // A required entry that is missing gives true on the first build and is logged; its
            // flag is then set, so the second build gets false and takes the silent lookup.
            const bool report = !entry.optional && !engine->reportedMissing[i];
            if (entry.method == nullptr)
            {
                engine->classes[i] = report ? Scripting::FindRequiredClass(kEngineAssembly, entry.nameSpace, entry.className)
                                            : Scripting::FindClass(kEngineAssembly, entry.nameSpace, entry.className);
                // The old flag is kept by the OR. Without it, a second build, where report is
                // false, would clear the flag and the third would log again.
                engine->reportedMissing[i] = engine->reportedMissing[i] || (report && engine->classes[i] == nullptr);
                continue;
            }
            // The class lookup is silent even for a required entry, because FindRequiredMethod
            // below already logs one message whether the class or the method is missing.
            engine->classes[i] = Scripting::FindClass(kEngineAssembly, entry.nameSpace, entry.className);
            engine->methods[i] = report ? Scripting::FindRequiredMethod(kEngineAssembly, entry.nameSpace, entry.className, entry.method)
                                        : Scripting::FindMethod(kEngineAssembly, entry.nameSpace, entry.className, entry.method);
            engine->reportedMissing[i] = engine->reportedMissing[i] || (report && engine->methods[i] == nullptr);
        }
    }
}

void RegisterScriptClassCacheCallbacks(ScriptClassCacheCallback rebuild, ScriptClassCacheCallback release)
{
    // The lists are checked separately: a known release function paired with a new rebuild
    // function adds to the rebuild list only.
    State().rebuild.Add(rebuild);
    State().release.Add(release);
}

const CorlibScriptClasses& GetCorlibScriptClasses()
{
    // Before the scripting manager loads, every entry is null.
    static const CorlibScriptClasses s_None;
    // The record is chosen on each call, so a reference taken before the manager exists stays on
    // the empty record and does not switch over later.
    const MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetCorlibScriptClasses() : s_None;
}

EngineScriptClasses* ScriptClassCacheState::g_EngineClasses = nullptr;

const EngineScriptClasses& BuildEngineScriptClassesOnFirstUse()
{
    BuildEngineScriptClasses();
    // Registration repeats whenever the registry is built again through this path after a release;
    // the duplicate check in Add keeps one copy of each.
    RegisterScriptClassCacheCallbacks(&BuildEngineScriptClasses, &ReleaseEngineScriptClasses);
    return *ScriptClassCacheState::g_EngineClasses;
}

const EngineScriptClasses* FindEngineScriptClasses() { return ScriptClassCacheState::g_EngineClasses; }

const ScriptMethodInfo* FindEngineScriptMethod(const char* className, const char* methodName)
{
    for (int i = 0; i < kEngineScriptClassEntryCount; ++i)
    {
        const EngineEntry& entry = kEngineEntries[i];
        // The namespace is not compared, so the first row with this class and method name wins.
        // The registry is touched only on a match, so an unknown name does not cause it to be
        // built.
        if (entry.method != nullptr && strcmp(entry.className, className) == 0 && strcmp(entry.method, methodName) == 0)
            return GetEngineScriptClasses().Method(EngineScriptClassEntry(i));
    }
    return nullptr;
}

void InitScriptClassCaches(CorlibScriptClasses& c)
{
    CacheState& state = State();
    // The count is read again on each pass. If a callback uses the engine registry for the first
    // time, BuildEngineScriptClasses is appended during the loop and also runs before it ends.
    for (int i = 0; i < state.rebuild.count; ++i)
        state.rebuild.callbacks[i]();
    // On a first start no callback may have built the registry yet, in which case this call does.
    // It must follow the loop so that a registry built earlier has been refreshed.
    const ScriptClass* engineObject = GetEngineScriptClasses().Class(kEngineScript_Object);
    c.engineImage = engineObject != nullptr ? ScriptLookup::GetImage(engineObject) : nullptr;
    // Each failed corlib lookup logs a message and leaves null in its field; the remaining fields
    // are still filled.
    c.enumClass = Scripting::FindCorlibClass("System", "Enum");
    c.iEnumerator = Scripting::FindCorlibClass("System.Collections", "IEnumerator");
    c.object = Scripting::FindCorlibClass("System", "Object");
    c.valueType = Scripting::FindCorlibClass("System", "ValueType");
    c.attribute = Scripting::FindCorlibClass("System", "Attribute");
    c.intPtr = Scripting::FindCorlibClass("System", "IntPtr");
    c.uInt16 = Scripting::FindCorlibClass("System", "UInt16");
    c.uInt32 = Scripting::FindCorlibClass("System", "UInt32");
    c.uInt64 = Scripting::FindCorlibClass("System", "UInt64");
    c.int16 = Scripting::FindCorlibClass("System", "Int16");
    c.int32 = Scripting::FindCorlibClass("System", "Int32");
    c.int64 = Scripting::FindCorlibClass("System", "Int64");
    c.boolean = Scripting::FindCorlibClass("System", "Boolean");
    c.multicastDelegate = Scripting::FindCorlibClass("System", "MulticastDelegate");
    c.attributeUsageAttribute = Scripting::FindCorlibClass("System", "AttributeUsageAttribute");
    c.hashtable = Scripting::FindCorlibClass("System.Collections", "Hashtable");
    c.arrayList = Scripting::FindCorlibClass("System.Collections", "ArrayList");
    c.dateTime = Scripting::FindCorlibClass("System", "DateTime");
    c.iDictionary = Scripting::FindCorlibClass("System.Collections", "IDictionary");
    c.iList = Scripting::FindCorlibClass("System.Collections", "IList");
    c.sByte = Scripting::FindCorlibClass("System", "SByte");
    c.byte = Scripting::FindCorlibClass("System", "Byte");
    c.charClass = Scripting::FindCorlibClass("System", "Char");
    c.string = Scripting::FindCorlibClass("System", "String");
    c.single = Scripting::FindCorlibClass("System", "Single");
    // The array class is derived from the element class, so a missing Single leaves this null too.
    c.singleArray = c.single != nullptr ? Scripting::GetArrayClass(c.single) : nullptr;
    c.doubleClass = Scripting::FindCorlibClass("System", "Double");
    c.iEnumeratorMoveNext = Scripting::FindCorlibMethod("System.Collections", "IEnumerator", "MoveNext");
    c.iEnumeratorGetCurrent = Scripting::FindCorlibMethod("System.Collections", "IEnumerator", "get_Current");
    c.iDisposableDispose = Scripting::FindCorlibMethod("System", "IDisposable", "Dispose");
}

bool InitializeScriptRuntime(const char* configFolder, const char* dataFolder, int argumentCount, const char* const* arguments)
{
    // The runtime's one unhandled-exception behaviour ends the failing thread
    // only: there is no policy to set.
    ScriptRuntime::SetCommandLine(argumentCount, arguments);
    ScriptRuntime::SetConfigFolder(configFolder);
    ScriptRuntime::SetDataFolder(dataFolder);
    // The command line and both folders are set before this call. Success is read back from
    // IsInitialized afterwards.
    ScriptRuntime::Initialize(kDomainName);
    return ScriptRuntime::IsInitialized();
}

void ReleaseScriptClassCaches()
{
    CacheState& state = State();
    // Runs in the order of registration and leaves the list as it is, so these callbacks run again
    // at the next release.
    for (int i = 0; i < state.release.count; ++i)
        state.release.callbacks[i]();
}

void ShutdownScriptRuntime()
{
    SetStackTraceProvider(nullptr);
    // Release callbacks run while the runtime is still up; stopping it first would leave them
    // working on a runtime that is gone.
    ReleaseScriptClassCaches();
    ScriptRuntime::Shutdown();
}
