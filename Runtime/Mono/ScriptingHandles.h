#pragma once
// Handle records of native records that are not engine objects.
#include "Runtime/Mono/ScriptingObjects.h"

namespace Scripting
{
    // The record's live object; otherwise its dead handle is released and a
    // new object of the class (no constructor) is held strongly, with the
    // record's address in its first field. Null when allocation failed.
    ScriptingObjectPtr GetOrCreateObjectForHandle(ScriptingObjectHandle& record, const ScriptClass* klass);
}
