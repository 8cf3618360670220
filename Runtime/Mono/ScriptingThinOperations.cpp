/*
 * Gives engine code plain functions over the script runtime: creating and boxing objects, class
 * and method queries, threads, garbage collection, liveness walks and invocation. Most forward in
 * one line after converting between the engine's object pointers and the runtime's. The rest turn
 * script exceptions into null or an out parameter, so the caller needs no catch of its own for
 * them.
 */
#include "Runtime/Mono/ScriptingThinOperations.h"

#include <cstring>
#include "Platform/ScriptRuntime/Corlib/Collections/ListView.h"
#include "Platform/ScriptRuntime/LivenessWalk.h"
#include "Platform/ScriptRuntime/Invocation/ScriptInvocation.h"
#include "Platform/ScriptRuntime/Metadata/ScriptGenerics.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"

namespace
{
    // True only for an instance made from the named corlib definition, compared by record
    // identity. A class that merely derives from List<T> doesn't match, nor does a class of the
    // same name from another image.
    bool IsCorlibInstanceOf(const ScriptClass* klass, const char* name, int32_t arity)
    {
        const ScriptClassMetadata* metadata = GetMetadata(klass);
        return metadata != nullptr && metadata->kind == kScriptKindGenericInstance &&
               metadata->genericDefinition == ScriptGenerics::FindOrCreateDefinition(kCorlibImageName, "System.Collections.Generic", name, arity);
    }
}

namespace Scripting
{
    const ScriptClass* GetObjectClass(ScriptingObjectPtr object) { return object != nullptr ? ToScriptObject(object)->GetClass() : nullptr; }

    // Allocates without running a constructor; RunDefaultConstructor is the separate step for
    // that.
    ScriptingObjectPtr NewObject(const ScriptClass* klass)
    {
        try
        {
            return ToScriptingObject(NewObjectWithoutConstructor(klass));
        }
        catch (ScriptObject*)
        {
            // The exception is swallowed here, so its in-flight mark must go too, or the runtime
            // would still think one is pending.
            ScriptRuntime::SetExceptionInFlight(nullptr);
            return nullptr;
        }
    }

    ScriptingObjectPtr NewObjectOrNull(const ScriptClass* klass) { return klass != nullptr ? NewObject(klass) : nullptr; }

    // Writes the out parameter on success as well, as null, so callers needn't preset it. With no
    // out parameter the exception is dropped unreported.
    void RunDefaultConstructor(ScriptingObjectPtr object, ScriptingObjectPtr* exception)
    {
        ScriptObject* thrown = nullptr;
        ScriptRuntime::RunDefaultConstructor(ToScriptObject(object), &thrown);
        if (exception != nullptr)
            *exception = ToScriptingObject(thrown);
    }

    // The value starts right after the 16-byte object header. The box must not be null: the sum
    // would then be a non-null pointer to nothing.
    void* UnboxValue(ScriptingObjectPtr box) { return reinterpret_cast<char*>(box) + 16; }

    // Returns null when the allocation fails, and then copies nothing.
    ScriptingObjectPtr BoxValue(const ScriptClass* valueClass, const void* data)
    {
        ScriptingObjectPtr box = NewObject(valueClass);
        // The instance size includes the header, so 16 comes off: a size of 28 copies 12 bytes.
        // The data must hold at least that many.
        if (box != nullptr)
            memcpy(UnboxValue(box), data, size_t(valueClass->instanceSize) - 16);
        return box;
    }
    const char* GetClassName(const ScriptClass* klass) { return klass->name; }
    const char* GetClassNamespace(const ScriptClass* klass) { return klass->nameSpace; }
    const ScriptClass* GetClassParent(const ScriptClass* klass) { return klass->parent; }
    bool ClassIsAbstract(const ScriptClass* klass) { return klass->HasFlag(kScriptClassAbstract); }
    bool ClassIsInterface(const ScriptClass* klass) { return klass->IsInterface(); }
    bool ClassIsValueType(const ScriptClass* klass) { return klass->IsValueType(); }
    bool ClassIsEnum(const ScriptClass* klass) { return ScriptLookup::IsEnum(klass); }
    bool IsSubclassOf(const ScriptClass* klass, const ScriptClass* other) { return klass != nullptr && klass->IsSubclassOf(other, true); }
    bool HasParent(const ScriptClass* klass, const ScriptClass* other) { return ScriptLookup::HasParent(klass, other); }

    // The leading :: picks the runtime's global function rather than this one of the same name.
    const ScriptClass* ClassFromSystemType(ScriptingObjectPtr type) { return ::ClassFromSystemType(ToScriptObject(type)); }

    ScriptingObjectPtr GetSystemTypeOfClass(const ScriptClass* klass)
    {
        return klass != nullptr ? ToScriptingObject(Type::Of(klass).GetObject()) : nullptr;
    }

    const ScriptClass* GetArrayClass(const ScriptClass* elementClass) { return elementClass->GetArrayClass(); }
    const ScriptFieldInfo* GetFieldByName(const ScriptClass* klass, const char* name) { return ScriptLookup::FindField(klass, name); }
    int32_t GetMethodParamCount(const ScriptMethodInfo* method) { return method->GetParameterCount(); }
    bool MethodIsInstance(const ScriptMethodInfo* method) { return !method->IsStatic(); }

    // The low three bits of the flags are passed on as a filter, and bit 8 restricts the search to
    // the class's own methods. Flags 9 thus means an own-method search with filter 1; higher bits
    // are ignored.
    const ScriptMethodInfo* GetMethodByNameWithFlags(const ScriptClass* klass, const char* name, int32_t paramCount, uint32_t flags)
    {
        // The runtime has no uninstantiated generic methods: nothing to skip.
        const uint32_t filter = flags & 7u;
        if ((flags & 8u) != 0)
            return ScriptLookup::FindOwnMethod(klass, name, paramCount, filter);
        return ScriptLookup::FindMethod(klass, name, paramCount, filter);
    }

    bool IsCorlibList(const ScriptClass* klass) { return IsCorlibInstanceOf(klass, "List", 1); }
    bool IsCorlibDictionary(const ScriptClass* klass) { return IsCorlibInstanceOf(klass, "Dictionary", 2); }
    // The List check comes first, so ListView is asked only about real List instances; for other
    // classes both getters give null.
    const ScriptFieldInfo* GetListSizeField(const ScriptClass* klass) { return IsCorlibList(klass) ? ListView::GetCountField(klass) : nullptr; }
    const ScriptFieldInfo* GetListItemsField(const ScriptClass* klass) { return IsCorlibList(klass) ? ListView::GetItemsField(klass) : nullptr; }

    ScriptDomain* GetDomain() { return ScriptRuntime::GetDomain(); }
    ScriptThread* GetCurrentThread() { return ScriptRuntime::GetCurrentThread(); }
    bool IsCurrentThreadAttached() { return ScriptRuntime::IsCurrentThreadAttached(); }
    void AttachThread() { ScriptRuntime::AttachCurrentThread(); }
    void DetachThread() { ScriptRuntime::DetachCurrentThread(); }

    // The main thread is left alone even when it isn't attached. Repeated calls on another thread
    // attach it once, as long as it stays attached.
    void AttachCurrentThreadIfNeeded()
    {
        if (!CurrentThreadIsMainThread() && !ScriptRuntime::IsCurrentThreadAttached())
            ScriptRuntime::AttachCurrentThread();
    }

    void CollectGarbage() { ScriptRuntime::FullGarbageCollect(); }

    // The returned walk is what the calls below take: add statics or roots to it, then finish with
    // LivenessEnd.
    ScriptLivenessWalk* LivenessBegin(const ScriptClass* filterClass, ScriptLivenessCallback callback, void* userData)
    {
        return ScriptRuntime::LivenessBegin(filterClass, callback, userData);
    }

    void LivenessFromStatics(ScriptLivenessWalk* walk) { ScriptRuntime::LivenessFromStatics(walk); }
    void LivenessFromRoot(ScriptLivenessWalk* walk, ScriptingObjectPtr root) { ScriptRuntime::LivenessFromRoot(walk, ToScriptObject(root)); }
    void LivenessEnd(ScriptLivenessWalk* walk) { ScriptRuntime::LivenessEnd(walk); }

    // Runs a method and reports a script exception through the out parameter, which is null when
    // nothing was thrown.
    ScriptingObjectPtr InvokeMethod(const ScriptMethodInfo* method, void* target, void** arguments, int32_t count,
        ScriptingObjectPtr* exception, bool convert)
    {
        ScriptObject* thrown = nullptr;
        // With convert, the arguments are script object pointers and the count goes along with
        // them. Without it, they are passed through as they are and the count isn't used.
        ScriptObject* result = convert
            ? ScriptRuntime::InvokeMethodWithObjects(method, target, reinterpret_cast<ScriptObject**>(arguments), count, &thrown)
            : ScriptRuntime::InvokeMethod(method, target, arguments, &thrown);
        if (exception != nullptr)
            *exception = ToScriptingObject(thrown);
        return ToScriptingObject(result);
    }
}
