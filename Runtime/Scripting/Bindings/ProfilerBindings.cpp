#include "Runtime/Scripting/Bindings/ProfilerBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/Animation/PlayableHandle.h"

namespace
{
    // Every allocator's allocated bytes added up.
    int64_t GetTotalAllocatedMemoryLong() { return static_cast<int64_t>(GetMemoryManager().GetTotalAllocatedMemory()); }

    bool IsValidInternal(PlayableHandle* handle) { return handle != nullptr && handle->IsValid(); }
}

void RegisterProfilerBindings()
{
    RegisterInternalCall("TarvoEngine.Profiling.Profiler::GetTotalAllocatedMemoryLong", &GetTotalAllocatedMemoryLong);
}

void RegisterPlayableHandleBindings()
{
    RegisterInternalCall("TarvoEngine.Experimental.Director.PlayableHandle::INTERNAL_CALL_IsValidInternal", &IsValidInternal);
}
