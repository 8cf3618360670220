#pragma once
// The native side of the script Resources class's internal calls: loads by
// resource path, the built-in resources and the unused-asset unload.
#include "Runtime/Mono/ScriptingObjects.h"

// The built-in resource of the script type and path for scripts: a null
// type raises NullReferenceException "(null)", an empty path
// ArgumentException "Invalid path"; the resource is asked for under the
// engine type of the class or its nearest engine base, and its wrapper is
// returned only when the wrapper's class fits the requested one.
ScriptingObjectPtr GetBuiltinResourceForScripting(ScriptingObjectPtr type, ScriptingObjectPtr path);

// Registers them; the start-up registration lists call it.
void RegisterResourcesBindings();
