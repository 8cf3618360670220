#pragma once
// The link between an engine Object and its script wrapper: the wrapper's
// first field (at 16, after the object header) is the native pointer.
#include "Runtime/Mono/ScriptingObjects.h"

class Object;

namespace Scripting
{
    // Null for a null wrapper.
    Object* GetWrapperNativePtr(ScriptingObjectPtr wrapper);
    // The store itself (the bridge's SetWrapperNativePtr).
    void StoreWrapperNativePtr(ScriptingObjectPtr wrapper, Object* object);
}
