#include "Runtime/Scripting/Bindings/AsyncOperationObjects.h"

#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Player/Preload/AsyncOperation.h"

namespace
{
    // The class's one field, right after the object header.
    AsyncOperation** PointerField(ScriptingObjectPtr object) { return reinterpret_cast<AsyncOperation**>(reinterpret_cast<char*>(object) + 16); }
}

namespace Scripting
{
    ScriptingObjectPtr NewAsyncOperationObject(AsyncOperation* operation)
    {
        if (operation == nullptr)
            return nullptr;
        const ScriptClass* klass = GetEngineScriptClasses().Class(kEngineScript_AsyncOperation);
        const bool hasPointerField = klass != nullptr && GetClassInstanceSize(klass) >= 16 + static_cast<int32_t>(sizeof(AsyncOperation*));
        ScriptingObjectPtr object = hasPointerField ? NewObject(klass) : nullptr;
        if (object == nullptr)
        {
            operation->Release();
            return nullptr;
        }
        *PointerField(object) = operation;
        return object;
    }

    AsyncOperation* GetAsyncOperationOfObject(ScriptingObjectPtr object) { return object != nullptr ? *PointerField(object) : nullptr; }
}
