#include <cstdlib>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptHeap.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Logging/LogAssert.h"

bool RecordRefOffset(const void* ref);

namespace
{
    // The memory of the object whose phase 1 runs on this thread: its Refs
    // need no page-map look-up.
    thread_local const char* t_PhaseOneStart = nullptr;
    thread_local const char* t_PhaseOneEnd = nullptr;
}

void NoteScriptMemoryForPhaseOne(const void* memory, size_t size)
{
    t_PhaseOneStart = static_cast<const char*>(memory);
    t_PhaseOneEnd = t_PhaseOneStart + size;
}

thread_local constinit RefCheckedStack t_RefCheckedStack = { nullptr, nullptr };

void NoteRefConstructedChecked(const void* ref)
{
    if (RecordRefOffset(ref))
        return;
#if !defined(TARVO_SCRIPT_UNCHECKED_REFS)
    // The collector sees Refs only in script objects and, conservatively, on
    // the stack: anywhere else the object could be freed under it.
    const char* low = nullptr;
    const char* high = nullptr;
    ScriptThreads::GetCurrentStackBounds(&low, &high);
    const char* p = static_cast<const char*>(ref);
    if (p >= low && p < high)
    {
        t_RefCheckedStack = { low, high };
        return;
    }
    if ((p >= t_PhaseOneStart && p < t_PhaseOneEnd) || ScriptHeap::IsInHeap(ref))
        return;
    AssertString("A Ref was made outside the script heap and the current stack: keep script objects in native memory through a handle, a ScriptPin or a StaticRef");
    abort();
#endif
}
