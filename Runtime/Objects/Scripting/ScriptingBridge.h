#pragma once
// The seam between engine objects and the script bridge. Engine code reaches
// script objects only through the operations declared here; they forward to
// the installed bridge. Until a bridge installs itself there are no script
// objects: handles stay none and the operations do nothing.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"

class Object;
struct TypeRecord;
// A script object; its layout belongs to the script runtime.
struct ScriptingObject;
typedef ScriptingObject* ScriptingObjectPtr;
// A script class of the script runtime.
class ScriptClass;
// A method of a script class.
struct ScriptMethodInfo;

// Receives script objects in batches: an array and its count.
typedef void (*ScriptingObjectBatchCallback)(const ScriptingObjectPtr* objects, size_t count, void* userData);

// What the component rules read of a script class's MonoScript.
struct MonoScriptInfo
{
    // The MonoScript's name.
    core::string name;
    // 0: attachable; -1 not compiled (or no class record), -3 file and class
    // names differ, -4 abstract, -5 an interface, -6 generic, other values:
    // no MonoBehaviour.
    int32_t status = 0;
    bool isEditorScript = false;
};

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
    // once collected, or when there is no handle). Inline: every script call
    // on a native object reads its script object through here.
    ScriptingObjectPtr GetTarget() const;

    // Kind 1 takes a weak handle and keeps no pointer; any other kind a
    // strong handle that keeps the object, cached. A null object gives no
    // handle; the kind is stored either way. Without a bridge the record
    // stays as it is.
    void Acquire(ScriptingObjectPtr target, int32_t handleKind);
    void AcquireStrong(ScriptingObjectPtr target) { Acquire(target, kScriptingHandleStrong); }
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
    // A weak handle that reads null once the object is collected.
    virtual uint64_t NewWeakHandle(ScriptingObjectPtr object)
    {
        (void)object;
        return kScriptingHandleInvalid;
    }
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
    // The same without an argument (for example the displays-updated and
    // low-memory notices of the engine script classes).
    virtual void InvokeEngineStaticMethodWithoutArgument(const char* className, const char* methodName)
    {
        (void)className;
        (void)methodName;
    }
    // The same with 32-bit integer arguments (scene handles and load modes
    // of the scene manager's events).
    virtual void InvokeEngineStaticMethodWithIntegers(const char* className, const char* methodName, const int32_t* arguments, int32_t count)
    {
        (void)className;
        (void)methodName;
        (void)arguments;
        (void)count;
    }
    // Starts the script runtime over the managed-code folder; false when it
    // could not start. The runtime lives in-process, so there is nothing to
    // start until the bridge does more.
    virtual bool InitializeScriptRuntime(const char* managedFolder)
    {
        (void)managedFolder;
        return true;
    }
    // Ends the script runtime at player shutdown, after every object is gone.
    virtual void CleanupScriptRuntime() {}
    // The script support records of engine start-up (the execution order
    // table among them), made once the classes are registered and freed
    // once every object is destroyed.
    virtual void CreateExecutionOrderTable() {}
    virtual void DestroyExecutionOrderTable() {}
    // At shutdown, before the plain destruction passes: the script behaviour
    // that no update manager holds is about to be unloaded.
    virtual void WillUnloadScriptableObject(Object& behaviour) { (void)behaviour; }
    // Whether the script behaviour's own destruction is under way.
    virtual bool IsBehaviourBeingDestroyed(Object& behaviour)
    {
        (void)behaviour;
        return false;
    }
    // The class name (without namespace) of the behaviour's script, when its
    // script object is loaded; false otherwise.
    virtual bool GetScriptClassName(Object& behaviour, core::string& name)
    {
        (void)behaviour;
        (void)name;
        return false;
    }
    // Script components. A script class is the runtime's ScriptClass; its
    // MonoScript is the bridge's business and is described by a record.
    // The MonoBehaviour class of the engine's script API; null when absent.
    virtual const ScriptClass* GetMonoBehaviourClass() { return nullptr; }
    // The class of the MonoScript whose class has the name; null when none.
    virtual const ScriptClass* FindScriptClassByName(const char* className)
    {
        (void)className;
        return nullptr;
    }
    // False when the class has no MonoScript.
    virtual bool FindMonoScriptForClass(const ScriptClass* klass, MonoScriptInfo& info)
    {
        (void)klass;
        (void)info;
        return false;
    }
    // Makes a MonoScript for a class that has none.
    virtual void CreateMonoScriptForClass(const ScriptClass* klass) { (void)klass; }
    // The class itself or the base class that carries the one-per-GameObject
    // attribute; null when none does.
    virtual const ScriptClass* GetDisallowMultipleClass(const ScriptClass* klass)
    {
        (void)klass;
        return nullptr;
    }
    // Appends the classes the class's require-component attributes name, in
    // order; an entry may be null.
    virtual void GetRequiredComponentTypes(const ScriptClass* klass, dynamic_array<const ScriptClass*>& out)
    {
        (void)klass;
        (void)out;
    }
    // The script class that stands for the engine class; null when none.
    virtual const ScriptClass* ScriptClassOfNativeType(const TypeRecord* type)
    {
        (void)type;
        return nullptr;
    }
    // The class of the behaviour's script object; null while it has none.
    virtual const ScriptClass* GetBehaviourScriptClass(Object& behaviour)
    {
        (void)behaviour;
        return nullptr;
    }
    // Gives a new behaviour its script: the class's MonoScript when there is
    // one, else the class alone. The script may destroy the behaviour.
    virtual void SetBehaviourScript(Object& behaviour, const ScriptClass* klass)
    {
        (void)behaviour;
        (void)klass;
    }
    // Gives a behaviour cloned from source the source's script (or, without
    // one, its script class) before any data is copied into it, so that both
    // serialize the same fields.
    virtual void CopyScriptFrom(Object& clone, Object& source)
    {
        (void)clone;
        (void)source;
    }
    // The script SendMessage on the GameObject: the method of every script
    // component that has it, with the argument. False when no component
    // received it.
    virtual bool SendMessage(Object& gameObject, const char* methodName, ScriptingObjectPtr argument)
    {
        (void)gameObject;
        (void)methodName;
        (void)argument;
        return false;
    }
    // The script class of a MonoScript object; null when it has none.
    virtual const ScriptClass* GetScriptClass(Object& script)
    {
        (void)script;
        return nullptr;
    }
    // Gives a behaviour produced for loading its stored script: the script
    // object's instance ID (kept as the behaviour's script identifier) and,
    // when that object is a loaded MonoScript, the script and its class
    // (else both null).
    virtual void SetScriptAndInstantiate(Object& behaviour, int32_t scriptInstanceID, const ScriptClass* klass, Object* script)
    {
        (void)behaviour;
        (void)scriptInstanceID;
        (void)klass;
        (void)script;
    }
    // The class a script type object stands for; null when none.
    virtual const ScriptClass* GetClassFromTypeObject(ScriptingObjectPtr typeObject)
    {
        (void)typeObject;
        return nullptr;
    }
    // The object's script wrapper, made on first request; null when none.
    virtual ScriptingObjectPtr GetScriptingWrapper(Object& object)
    {
        (void)object;
        return nullptr;
    }
    // The text of a script string, which is not null.
    virtual core::string ScriptStringToUTF8(ScriptingObjectPtr string)
    {
        (void)string;
        return core::string();
    }
    // Raise NullReferenceException or the engine's script exception with the
    // message in the calling script; a bridge's raise does not return.
    virtual void RaiseNullException(const char* message) { (void)message; }
    virtual void RaiseTarvoException(const char* message) { (void)message; }
    // The engine object a script wrapper stands for; null for null and for
    // a wrapper whose object is gone.
    virtual Object* GetNativeObjectFromWrapper(ScriptingObjectPtr wrapper)
    {
        (void)wrapper;
        return nullptr;
    }
    // The instance ID of the engine object behind a script object; 0 when
    // it wraps none.
    virtual int32_t GetInstanceIDFromObject(ScriptingObjectPtr object)
    {
        (void)object;
        return 0;
    }

    // The unused-asset scan. Reports, in batches, the live script objects
    // of the class that wraps Object, reached from the script statics.
    virtual void WalkLiveObjectWrappers(ScriptingObjectBatchCallback callback, void* userData)
    {
        (void)callback;
        (void)userData;
    }
    // The same walk from the behaviour's script object and from each script
    // object the behaviour keeps in its list of script references.
    virtual void WalkBehaviourScriptReferences(Object& behaviour, ScriptingObjectBatchCallback callback, void* userData)
    {
        (void)behaviour;
        (void)callback;
        (void)userData;
    }
    // The instance ID of the behaviour's MonoScript; 0 when it has none.
    virtual int32_t GetBehaviourScriptInstanceID(Object& behaviour)
    {
        (void)behaviour;
        return 0;
    }
    // Tells the behaviour's script object that the behaviour is unloaded.
    virtual void NotifyBehaviourWillUnload(Object& behaviour) { (void)behaviour; }

    // Static methods named by data. The class of a loaded assembly; null
    // when none has it.
    virtual const ScriptClass* FindClassInAssembly(const char* assemblyName, const char* nameSpace, const char* className)
    {
        (void)assemblyName;
        (void)nameSpace;
        (void)className;
        return nullptr;
    }
    // The method of that name and parameter count in the class or its base
    // classes; null when none.
    virtual const ScriptMethodInfo* GetMethodByName(const ScriptClass* klass, const char* methodName, int32_t parameterCount)
    {
        (void)klass;
        (void)methodName;
        (void)parameterCount;
        return nullptr;
    }
    // Calls a static method without arguments; an exception it throws is
    // logged with its stack trace and goes no further.
    virtual void InvokeStaticMethod(const ScriptMethodInfo* method) { (void)method; }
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
    // False without a bridge.
    bool IsBehaviourBeingDestroyed(Object& behaviour);
    bool GetScriptClassName(Object& behaviour, core::string& name);
    // Null without a bridge.
    Object* GetNativeObjectFromWrapper(ScriptingObjectPtr wrapper);
}

inline ScriptingObjectPtr ScriptingObjectHandle::GetTarget() const
{
    return kind == kScriptingHandleStrong ? object : Scripting::GetHandleTarget(handle);
}
