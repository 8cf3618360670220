#pragma once
// The seam between engine objects and the script bridge. Engine code reaches
// script objects only through the operations declared here; they forward to
// the installed bridge. Until a bridge installs itself there are no script
// objects: handles stay none and the operations do nothing.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

class Object;
struct TypeRecord;
// A script object; its layout belongs to the script runtime.
struct ScriptingObject;
typedef ScriptingObject* ScriptingObjectPtr;

enum ScriptingHandleKind : int32_t
{
    kScriptingHandleNone = 0,
    kScriptingHandleWeak = 1,
    kScriptingHandleStrong = 2
};

constexpr uint64_t kScriptingHandleInvalid = ~uint64_t(0);

// A native record's link to a script object: a runtime handle that keeps it
// alive (strong, object cached) or observes it (weak).
struct ScriptingObjectHandle
{
    uint64_t handle = kScriptingHandleInvalid;
    int32_t kind = kScriptingHandleNone;
    ScriptingObjectPtr object = nullptr;

    bool HasHandle() const { return handle != kScriptingHandleInvalid; }
    // The cached object of a strong handle, else the handle's target (null
    // once collected, or when there is no handle).
    ScriptingObjectPtr GetTarget() const;

    // Takes a strong handle on the object and caches it; a null object gives
    // no handle. Without a bridge the record stays as it is.
    void AcquireStrong(ScriptingObjectPtr target);
    // Frees the handle unless none, then resets to none.
    void Release();
};

// What a script bridge supplies to the object model.
class ScriptingBridge
{
public:
    virtual ~ScriptingBridge() = default;

    // A strong handle that pins the object.
    virtual uint64_t NewStrongHandle(ScriptingObjectPtr object) = 0;
    virtual void FreeHandle(uint64_t handle) = 0;
    // The handle's object, null once it was collected.
    virtual ScriptingObjectPtr GetHandleTarget(uint64_t handle) = 0;
    // Stores the wrapper's pointer to its native object; null marks the
    // wrapper as destroyed.
    virtual void SetWrapperNativePtr(ScriptingObjectPtr wrapper, Object* object) = 0;
    // The script execution order of the object of that instance ID and
    // class: a behaviour's script order; 0 for every other class.
    virtual int32_t GetExecutionOrder(int32_t instanceID, const TypeRecord* type)
    {
        (void)instanceID;
        (void)type;
        return 0;
    }
    // The full class name of the behaviour's script, when its script object
    // is loaded; false otherwise.
    virtual bool GetScriptFullClassName(Object& behaviour, core::string& name)
    {
        (void)behaviour;
        (void)name;
        return false;
    }
    // Calls the static method of the engine script class with the object's
    // script wrapper as its one argument; exceptions are logged by the call.
    virtual void InvokeEngineStaticMethod(const char* className, const char* methodName, Object& argument)
    {
        (void)className;
        (void)methodName;
        (void)argument;
    }
};

// Null until a script bridge installs itself.
ScriptingBridge* GetScriptingBridge();
// Installs (or, with null, removes) the process-wide bridge; main thread,
// while no script object exists.
void SetScriptingBridge(ScriptingBridge* bridge);

namespace Scripting
{
    // Null without a bridge or for no handle.
    ScriptingObjectPtr GetHandleTarget(uint64_t handle);
    // Does nothing without a bridge or for a null wrapper.
    void SetWrapperNativePtr(ScriptingObjectPtr wrapper, Object* object);
    // 0 without a bridge.
    int32_t GetExecutionOrder(int32_t instanceID, const TypeRecord* type);
    // False without a bridge.
    bool GetScriptFullClassName(Object& behaviour, core::string& name);
}
