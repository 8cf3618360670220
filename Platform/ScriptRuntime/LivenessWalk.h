#pragma once
// The liveness walk: which objects of a class script code can still reach
// from statics and from given roots. It never starts from handles (every
// engine object holds its wrapper through a strong handle, so everything
// would look referenced), frees nothing and changes no handle. Main thread
// only; collections wait until it ends.
#include <cstddef>

class ScriptObject;
class ScriptClass;
struct ScriptLivenessWalk;

// Receives the reachable objects of the filter class in batches; each object
// is reported once per walk.
typedef void (*ScriptLivenessCallback)(ScriptObject* const* objects, size_t count, void* userData);

namespace ScriptRuntime
{
    // Null when no walk can start now (off the main thread, inside a
    // collection or another walk).
    ScriptLivenessWalk* LivenessBegin(const ScriptClass* filterClass, ScriptLivenessCallback callback, void* userData);
    void LivenessFromStatics(ScriptLivenessWalk* walk);
    void LivenessFromRoot(ScriptLivenessWalk* walk, ScriptObject* root);
    // Reports the last batch and ends the walk.
    void LivenessEnd(ScriptLivenessWalk* walk);

    // Begin, from statics, end.
    void LivenessWalk(const ScriptClass* filterClass, ScriptLivenessCallback callback, void* userData);
}
