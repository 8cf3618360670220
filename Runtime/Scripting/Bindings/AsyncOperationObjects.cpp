/*
 * Ties a native operation to a script object by storing its address in the object's first field,
 * and reads it back from there. One reference travels with the address: from the caller to the
 * object, or to Release when no object comes about.
 */
#include "Runtime/Scripting/Bindings/AsyncOperationObjects.h"

#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Player/Preload/AsyncOperation.h"

namespace Scripting
{
    ScriptingObjectPtr NewAsyncOperationObject(AsyncOperation* operation)
    {
        if (operation == nullptr)
            return nullptr;
        const ScriptClass* klass = GetEngineScriptClasses().Class(kEngineScript_AsyncOperation);
        // The instance must have room for one pointer behind the ScriptObject header; otherwise
        // the write to the first field below would land outside the object.
        const bool hasPointerField = klass != nullptr && GetClassInstanceSize(klass) >= static_cast<int32_t>(sizeof(ScriptObject) + sizeof(AsyncOperation*));
        ScriptingObjectPtr object = hasPointerField ? NewObject(klass) : nullptr;
        if (object == nullptr)
        {
            operation->Release();
            return nullptr;
        }
        *ScriptObjectFirstField<AsyncOperation*>(object) = operation;
        return object;
    }

    AsyncOperation* GetAsyncOperationOfObject(ScriptingObjectPtr object) { return object != nullptr ? *ScriptObjectFirstField<AsyncOperation*>(object) : nullptr; }
}
