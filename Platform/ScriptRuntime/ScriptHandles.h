#pragma once
// Handles: 32-bit ids through which engine code keeps (strong) or observes
// (weak) a script object across frames. A strong handle is a root; a weak
// one reads null once its target is unreachable. A freed or stale id reads
// null, never a newer object.
#include <cstdint>

class ScriptObject;

typedef uint32_t ScriptHandle;
constexpr ScriptHandle kNoScriptHandle = 0xFFFFFFFFu;

namespace ScriptRuntime
{
    // kNoScriptHandle for a null object or when no id is left.
    ScriptHandle NewStrongHandle(ScriptObject* object);
    ScriptHandle NewWeakHandle(ScriptObject* object);
    ScriptObject* GetHandleTarget(ScriptHandle handle);
    // Ignores kNoScriptHandle and ids that are not live.
    void FreeHandle(ScriptHandle handle);
}

// For the collector, which holds the safepoint lock.
namespace ScriptHandleTable
{
    void ForEachStrongTarget(void (*visit)(ScriptObject* object, void* context), void* context);
    // Clears every weak handle whose target fails isLive.
    void ClearWeakHandles(bool (*isLive)(const ScriptObject* object));
    void FreeAll();
}
