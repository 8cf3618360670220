/*
 * Frees the native group behind a script CullingGroup through a destroy function installed from
 * outside. Dispose and FinalizerFailure share one freeing path; the finalizer's call logs an error
 * before taking it.
 */
#include "Runtime/Scripting/Bindings/CullingGroupBindings.h"

#include <cstdint>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
    // One function serves every group; installing another replaces it, and null uninstalls it.
    CullingGroupDestroyFunction s_DestroyCullingGroup = nullptr;

    // The script object keeps its native group's address in its first field;
    // clearing it makes a second call free nothing.
    void FreeNativeGroup(ScriptObject* self)
    {
        if (self == nullptr)
            return;
        // A reference and not a copy, so that the assignment of 0 below reaches the script
        // object's own field.
        intptr_t& group = *ScriptObjectFirstField<intptr_t>(ToScriptingObject(self));
        if (group != 0 && s_DestroyCullingGroup != nullptr)
            s_DestroyCullingGroup(reinterpret_cast<void*>(group));
        group = 0;
    }

    void Dispose(ScriptObject* self) { FreeNativeGroup(self); }

    void FinalizerFailure(ScriptObject* self)
    {
        // Logged ahead of the freeing, so the message is already out if the destroy function fails
        // on this thread.
        ErrorString("Culling group was not disposed. You have to call Dispose explicitly from the main thread. This will likely result in a crash.");
        FreeNativeGroup(self);
    }
}

void SetCullingGroupDestroyFunction(CullingGroupDestroyFunction destroy)
{
    s_DestroyCullingGroup = destroy;
}

void RegisterCullingGroupBindings()
{
    RegisterInternalCall("TarvoEngine.CullingGroup::Dispose", &Dispose);
    RegisterInternalCall("TarvoEngine.CullingGroup::FinalizerFailure", &FinalizerFailure);
}
