#pragma once
// Tests that hold script AsyncOperation objects: giving an object's
// reference back before the test ends.
#include "Runtime/Scripting/Bindings/AsyncOperationBindings.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"

// Drops the object's reference to its operation and clears its pointer, as
// its finalizer does, so that a later collection finalizing the object finds
// nothing left to release.
inline void DestroyAsyncOperationObject(ScriptObject* object)
{
    RegisterAsyncOperationBindings();
    CallInternal<void(ScriptObject*)>("TarvoEngine.AsyncOperation::InternalDestroy()", object);
}
