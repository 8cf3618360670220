#pragma once
// The link between an engine Object and its script wrapper: the wrapper's
// first field (at 16, after the object header) is the native pointer, and
// the object holds the wrapper through a strong handle.
#include <cstdint>
#include "Runtime/Mono/ScriptingObjects.h"

class Object;

namespace Scripting
{
    // Null for a null wrapper. Inline: every internal call on an object
    // reads it first.
    inline Object* GetWrapperNativePtr(ScriptingObjectPtr wrapper)
    {
        return wrapper != nullptr ? __atomic_load_n(ScriptObjectFirstField<Object*>(wrapper), __ATOMIC_ACQUIRE) : nullptr;
    }
    // The store itself (the bridge's SetWrapperNativePtr).
    void StoreWrapperNativePtr(ScriptingObjectPtr wrapper, Object* object);
    // 0 for a null or unlinked wrapper.
    int32_t GetInstanceIDFromObject(ScriptingObjectPtr wrapper);

    // Under the instance-ID map lock: the object's live wrapper when it has
    // one (the given wrapper stays unlinked and is collected), else the
    // given wrapper, linked both ways.
    ScriptingObjectPtr LinkWrapperToObject(ScriptingObjectPtr wrapper, Object& object);
    // A new wrapper of the class (no constructor) linked to the object, or
    // the one another thread linked first; null when allocation failed.
    ScriptingObjectPtr NewWrapperForObject(const ScriptClass* klass, Object& object);
    // The object's wrapper, made on first request from the script class of
    // its type or nearest base below Object; null for null, for exactly a
    // MonoBehaviour (its script instance is made elsewhere) and for types
    // without a class.
    ScriptingObjectPtr GetScriptingWrapper(Object* object);
    // 0 gives null; otherwise the object of the ID, loaded when needed.
    ScriptingObjectPtr GetScriptingWrapperForInstanceID(int32_t instanceID);
}
