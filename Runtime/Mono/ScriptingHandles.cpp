/*
 * Ties a native handle record to a script object in both directions, reusing the live object when
 * there is one.
 */
#include "Runtime/Mono/ScriptingHandles.h"

#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

namespace Scripting
{
    ScriptingObjectPtr GetOrCreateObjectForHandle(ScriptingObjectHandle& record, const ScriptClass* klass)
    {
        if (ScriptingObjectPtr live = record.GetTarget())
            return live;
        record.Release();
        ScriptingObjectPtr object = NewObject(klass);
        // The record stays released here, so a later call simply tries again.
        if (object == nullptr)
            return nullptr;
        *ScriptObjectFirstField<ScriptingObjectHandle*>(object) = &record;
        record.AcquireStrong(object);
        return object;
    }
}
