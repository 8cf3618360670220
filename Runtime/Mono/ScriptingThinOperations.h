#pragma once
// The thin operations: engine code's one door to the script runtime. Each
// forwards to the runtime and adds only what its comment says.
#include <cstdint>
#include "Platform/ScriptRuntime/LivenessWalk.h"
#include "Runtime/Mono/ScriptingObjects.h"

struct ScriptMethodInfo;
struct ScriptFieldInfo;
struct ScriptDomain;
struct ScriptThread;

namespace Scripting
{
    // Objects and classes.
    const ScriptClass* GetObjectClass(ScriptingObjectPtr object);
    // No constructor; null when the allocation raised.
    ScriptingObjectPtr NewObject(const ScriptClass* klass);
    // Null for a null class.
    ScriptingObjectPtr NewObjectOrNull(const ScriptClass* klass);
    // Always null: the typed null result of a binding with nothing to return.
    inline ScriptingObjectPtr NullObjectOfClass(const ScriptClass*) { return nullptr; }
    // The registered parameterless constructor chain; the exception, if any, goes to exception.
    void RunDefaultConstructor(ScriptingObjectPtr object, ScriptingObjectPtr* exception);
    // The value's data starts 16 bytes after the object start.
    void* UnboxValue(ScriptingObjectPtr box);
    // A box of the value type holding a copy of the data; null when the
    // allocation raised.
    ScriptingObjectPtr BoxValue(const ScriptClass* valueClass, const void* data);
    const char* GetClassName(const ScriptClass* klass);
    const char* GetClassNamespace(const ScriptClass* klass);
    const ScriptClass* GetClassParent(const ScriptClass* klass);
    bool ClassIsAbstract(const ScriptClass* klass);
    bool ClassIsInterface(const ScriptClass* klass);
    bool ClassIsValueType(const ScriptClass* klass);
    bool ClassIsEnum(const ScriptClass* klass);
    // True when klass is other, derives from it or implements it.
    bool IsSubclassOf(const ScriptClass* klass, const ScriptClass* other);
    // The base-class chain only.
    bool HasParent(const ScriptClass* klass, const ScriptClass* other);
    // Null in, null out.
    const ScriptClass* ClassFromSystemType(ScriptingObjectPtr type);
    ScriptingObjectPtr GetSystemTypeOfClass(const ScriptClass* klass);
    const ScriptClass* GetArrayClass(const ScriptClass* elementClass);

    // Members.
    const ScriptFieldInfo* GetFieldByName(const ScriptClass* klass, const char* name);
    int32_t GetMethodParamCount(const ScriptMethodInfo* method);
    bool MethodIsInstance(const ScriptMethodInfo* method);

    // Method lookup by name: the class's own methods in order, a method
    // matching when its name is name and paramCount is -1 or its count.
    // Flags bit 0 rejects static methods, bit 1 instance methods, bit 2
    // methods with parameters; unless bit 3 (this class only) is set, the
    // search goes on in the base class.
    const ScriptMethodInfo* GetMethodByNameWithFlags(const ScriptClass* klass, const char* name, int32_t paramCount, uint32_t flags);
    inline const ScriptMethodInfo* GetMethodByName(const ScriptClass* klass, const char* name, int32_t paramCount)
    {
        return GetMethodByNameWithFlags(klass, name, paramCount, 0);
    }

    // The corlib List`1 and Dictionary`2 classes (and their instances).
    bool IsCorlibList(const ScriptClass* klass);
    bool IsCorlibDictionary(const ScriptClass* klass);
    // A corlib list's element count field, found by its role; null otherwise.
    const ScriptFieldInfo* GetListSizeField(const ScriptClass* klass);
    // A corlib list's item array field, found by its role; null otherwise.
    const ScriptFieldInfo* GetListItemsField(const ScriptClass* klass);

    // Threads and the collector.
    ScriptDomain* GetDomain();
    // Null when the calling thread is not attached.
    ScriptThread* GetCurrentThread();
    bool IsCurrentThreadAttached();
    void AttachThread();
    void DetachThread();
    // Attaches the calling thread unless it is the main thread or attached;
    // it stays attached.
    void AttachCurrentThreadIfNeeded();
    void CollectGarbage();
    // The walk of what live script objects reference, for the unused-asset
    // scan: begin (null when no walk can start now), roots, end.
    ScriptLivenessWalk* LivenessBegin(const ScriptClass* filterClass, ScriptLivenessCallback callback, void* userData);
    void LivenessFromStatics(ScriptLivenessWalk* walk);
    void LivenessFromRoot(ScriptLivenessWalk* walk, ScriptingObjectPtr root);
    void LivenessEnd(ScriptLivenessWalk* walk);

    // Invocation: convert false passes the argument pointers as they are;
    // convert true passes them as objects (boxed values), count of them.
    ScriptingObjectPtr InvokeMethod(const ScriptMethodInfo* method, void* target, void** arguments, int32_t count,
        ScriptingObjectPtr* exception, bool convert);
}
