/*
 * Keeps one script wrapper for each native record that is not an engine object. The record's
 * handle finds the wrapper, the wrapper's first field finds the record, and release cuts both. No
 * lock is taken here.
 */
#include "Runtime/Mono/TrackedObjectWrappers.h"

#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

namespace
{
    void** TrackedPtrSlot(ScriptingObjectPtr wrapper) { return ScriptObjectFirstField<void*>(wrapper); }
}

namespace Scripting
{
    ScriptingObjectPtr GetTrackedObjectWrapper(ScriptingObjectHandle* record, const ScriptClass* klass, void* native)
    {
        if (record == nullptr || klass == nullptr)
            return nullptr;
        if (ScriptingObjectPtr live = record->GetTarget())
            return live;
        ScriptingObjectPtr wrapper = NewObjectOrNull(klass);
        if (wrapper == nullptr)
            return nullptr;
        // Set before the handle takes the wrapper, so a wrapper found through the record already
        // has its pointer.
        __atomic_store_n(TrackedPtrSlot(wrapper), native, __ATOMIC_RELEASE);
        record->AcquireStrong(wrapper);
        return wrapper;
    }

    void* GetTrackedNativePtr(ScriptingObjectPtr wrapper)
    {
        return wrapper != nullptr ? __atomic_load_n(TrackedPtrSlot(wrapper), __ATOMIC_ACQUIRE) : nullptr;
    }

    void ReleaseTrackedObjectWrapper(ScriptingObjectHandle& record)
    {
        // Cleared while the handle still leads to the wrapper; script code may hold the wrapper
        // longer than the record lives.
        if (ScriptingObjectPtr wrapper = record.GetTarget())
            __atomic_store_n(TrackedPtrSlot(wrapper), nullptr, __ATOMIC_RELEASE);
        record.Release();
    }
}
