/*
 * Ties an engine object to its script wrapper in both directions, and finds or makes that wrapper
 * on request. The native pointer lives in the wrapper's first field and is stored atomically,
 * while the object's own handle leads back to the wrapper. A request tries the handle first, then
 * walks up the type chain for a class, allocates, and links under the instance-ID map lock, where
 * a second look at the handle settles races.
 */
#include "Runtime/Mono/ScriptingWrappers.h"

#include "Runtime/Mono/NativeTypeClassMaps.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

namespace
{
    Object** NativePtrSlot(ScriptingObjectPtr wrapper) { return ScriptObjectFirstField<Object*>(wrapper); }
}

namespace Scripting
{
    void StoreWrapperNativePtr(ScriptingObjectPtr wrapper, Object* object)
    {
        if (wrapper != nullptr)
            __atomic_store_n(NativePtrSlot(wrapper), object, __ATOMIC_RELEASE);
    }

    int32_t GetInstanceIDFromObject(ScriptingObjectPtr wrapper)
    {
        const Object* object = GetWrapperNativePtr(wrapper);
        return object != nullptr ? object->GetInstanceID() : 0;
    }

    ScriptingObjectPtr LinkWrapperToObject(ScriptingObjectPtr wrapper, Object& object)
    {
        InstanceIDMapLock lock;
        // Looked up again under the lock: another thread may have linked a wrapper since the
        // caller's own check, and the later thread must take that one.
        if (ScriptingObjectPtr live = object.GetScriptingObjectHandle().GetTarget())
            return live;
        // The pointer is stored before the object's handle shows the wrapper, because
        // GetScriptingWrapper reads that handle without taking this lock.
        StoreWrapperNativePtr(wrapper, &object);
        object.SetScriptWrapper(wrapper);
        return wrapper;
    }

    ScriptingObjectPtr NewWrapperForObject(const ScriptClass* klass, Object& object)
    {
        // Allocate first: the lock is never held across an allocation.
        ScriptingObjectPtr wrapper = NewObject(klass);
        return wrapper != nullptr ? LinkWrapperToObject(wrapper, object) : nullptr;
    }

    ScriptingObjectPtr GetScriptingWrapper(Object* object)
    {
        if (object == nullptr)
            return nullptr;
        if (ScriptingObjectPtr live = object->GetScriptingObjectHandle().GetTarget())
            return live;
        const TypeRecord* type = object->GetTypeRecord();
        const TypeRecord* behaviour = GetTypeRegistry().FindTypeByName("MonoBehaviour");
        if (type == behaviour)
            return nullptr;
        const TypeRecord* objectType = Object::GetStaticTypeRecord();
        // Stops before Object itself, so a type with no class of its own or on a nearer base gets
        // null, not a plain Object wrapper.
        for (; type != nullptr && type != objectType; type = type->base)
            if (const ScriptClass* klass = ScriptClassOfNativeType(type))
                return NewWrapperForObject(klass, *object);
        return nullptr;
    }

    ScriptingObjectPtr GetScriptingWrapperForInstanceID(int32_t instanceID)
    {
        return instanceID != 0 ? GetScriptingWrapper(InstanceIDToObject(instanceID)) : nullptr;
    }
}
