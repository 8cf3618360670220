#pragma once
// The class caches built once the script images are loaded: the base
// library's common classes, the engine's registry of classes and methods
// that native code calls back, and the callbacks other subsystems register
// to build their own caches.
#include "Runtime/Mono/EngineScriptClassList.h"
#include "Runtime/Mono/ScriptingObjects.h"

class ScriptImage;
struct ScriptMethodInfo;

struct CorlibScriptClasses
{
    // The image of the registry's Object class.
    const ScriptImage* engineImage = nullptr;
    const ScriptClass* enumClass = nullptr;
    const ScriptClass* iEnumerator = nullptr;
    const ScriptClass* object = nullptr;
    const ScriptClass* valueType = nullptr;
    const ScriptClass* attribute = nullptr;
    const ScriptClass* intPtr = nullptr;
    const ScriptClass* uInt16 = nullptr;
    const ScriptClass* uInt32 = nullptr;
    const ScriptClass* uInt64 = nullptr;
    const ScriptClass* int16 = nullptr;
    const ScriptClass* int32 = nullptr;
    const ScriptClass* int64 = nullptr;
    const ScriptClass* boolean = nullptr;
    const ScriptClass* multicastDelegate = nullptr;
    const ScriptClass* attributeUsageAttribute = nullptr;
    const ScriptClass* hashtable = nullptr;
    const ScriptClass* arrayList = nullptr;
    const ScriptClass* dateTime = nullptr;
    const ScriptClass* iDictionary = nullptr;
    const ScriptClass* iList = nullptr;
    const ScriptClass* sByte = nullptr;
    const ScriptClass* byte = nullptr;
    const ScriptClass* charClass = nullptr;
    const ScriptClass* string = nullptr;
    const ScriptClass* single = nullptr;
    const ScriptClass* singleArray = nullptr;
    const ScriptClass* doubleClass = nullptr;
    const ScriptMethodInfo* iEnumeratorMoveNext = nullptr;
    const ScriptMethodInfo* iEnumeratorGetCurrent = nullptr;
    const ScriptMethodInfo* iDisposableDispose = nullptr;
};

enum EngineScriptClassEntry
{
#define TARVO_ENGINE_SCRIPT_CLASS_ENUM(entry, nameSpace, className, method, optional) kEngineScript_##entry,
    TARVO_ENGINE_SCRIPT_CLASSES(TARVO_ENGINE_SCRIPT_CLASS_ENUM)
#undef TARVO_ENGINE_SCRIPT_CLASS_ENUM
    kEngineScriptClassEntryCount
};

// One slot per entry: its class and, for method entries, the method.
struct EngineScriptClasses
{
    const ScriptClass* classes[kEngineScriptClassEntryCount] = {};
    const ScriptMethodInfo* methods[kEngineScriptClassEntryCount] = {};
    // Required entries already reported missing: a rebuild of the same
    // registry does not report them again.
    bool reportedMissing[kEngineScriptClassEntryCount] = {};

    const ScriptClass* Class(EngineScriptClassEntry entry) const { return classes[entry]; }
    const ScriptMethodInfo* Method(EngineScriptClassEntry entry) const { return methods[entry]; }
};

typedef void (*ScriptClassCacheCallback)();

// Appends each callback unless already there (at most 64 each); the
// rebuild list runs in InitScriptClassCaches.
void RegisterScriptClassCacheCallbacks(ScriptClassCacheCallback rebuild, ScriptClassCacheCallback release);

// The scripting manager's record; all null while there is none.
const CorlibScriptClasses& GetCorlibScriptClasses();
namespace ScriptClassCacheState
{
    // The engine registry once built; null before and once released.
    // Read inline: every coroutine step asks for it.
    extern EngineScriptClasses* g_EngineClasses;
}
// Builds the registry and registers its rebuild and release.
const EngineScriptClasses& BuildEngineScriptClassesOnFirstUse();
// Built on the first call.
inline const EngineScriptClasses& GetEngineScriptClasses()
{
    if (__builtin_expect(ScriptClassCacheState::g_EngineClasses != nullptr, 1))
        return *ScriptClassCacheState::g_EngineClasses;
    return BuildEngineScriptClassesOnFirstUse();
}
// The registry once built; null before (never builds it).
const EngineScriptClasses* FindEngineScriptClasses();
// The registry's method entry of that class and method name; null when the
// registry has no such entry or its method is missing.
const ScriptMethodInfo* FindEngineScriptMethod(const char* className, const char* methodName);

// Runs the rebuild callbacks, then fills the corlib classes (building the
// engine registry on first use); the scripting manager's awake step.
void InitScriptClassCaches(CorlibScriptClasses& corlib);
// Runs the release callbacks: the script domain is going away.
void ReleaseScriptClassCaches();

// The script runtime's start with the command line and folders (the shell
// passes the data folder's Managed folder for both); false when it failed.
bool InitializeScriptRuntime(const char* configFolder, const char* dataFolder, int argumentCount, const char* const* arguments);
// Releases the class caches, then stops the runtime.
void ShutdownScriptRuntime();
