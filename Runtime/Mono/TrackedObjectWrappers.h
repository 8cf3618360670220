#pragma once
// Script wrappers of native records that are not engine objects (a legacy
// animation state): the record keeps its one wrapper alive through a strong
// handle in its handle record, and the wrapper's first field (at 16, where
// an engine object's wrapper keeps its object) points back at the record.
#include "Runtime/Mono/ScriptingObjects.h"

struct ScriptingObjectHandle;

namespace Scripting
{
    // The record's wrapper: the existing one, else a new object of the
    // class (no constructor) pointing at native, kept by the record. Null
    // for a null record or class, or when allocation failed.
    ScriptingObjectPtr GetTrackedObjectWrapper(ScriptingObjectHandle* record, const ScriptClass* klass, void* native);
    // The record a wrapper points at; null for a null wrapper or one whose
    // record is gone.
    void* GetTrackedNativePtr(ScriptingObjectPtr wrapper);
    // The record is going: its wrapper stops pointing at it (script calls
    // on it then raise), and the handle is released.
    void ReleaseTrackedObjectWrapper(ScriptingObjectHandle& record);
}
