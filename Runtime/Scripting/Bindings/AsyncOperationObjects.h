#pragma once
// The script objects that stand for native asynchronous operations.
#include "Runtime/Mono/ScriptingObjects.h"

class AsyncOperation;

namespace Scripting
{
    // A new script AsyncOperation (its constructor not run) whose pointer
    // field holds the operation. It takes over the caller's one reference:
    // the object keeps it, or, when no object can be made, it is released.
    // Null in, null out.
    ScriptingObjectPtr NewAsyncOperationObject(AsyncOperation* operation);
    // The operation an AsyncOperation script object holds; null for none.
    AsyncOperation* GetAsyncOperationOfObject(ScriptingObjectPtr object);
}
