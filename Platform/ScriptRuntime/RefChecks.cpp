/*
 * Keeps the per-thread state that the inline Ref checks read, and the slow paths they fall into. A
 * new Ref is first compared with the thread's stack and the memory last allocated on it; only when
 * both miss does the code here look further. An access check that fails ends in StopForAccess,
 * which picks the message and hands it to StopForRule, where the process aborts.
 */
#include "Platform/ScriptRuntime/RefChecks.h"

#include <cstdio>
#include <cstdlib>
#include "Platform/ScriptRuntime/FreedMemoryTraps.h"
#include "Platform/ScriptRuntime/ScriptHeap.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/CoreString.h"

bool RecordRefOffset(const void* ref);

namespace ScriptRefChecks
{
    // While both bounds are null, no address passes the half-open test, so every Ref of the thread
    // takes the longer path.
    TARVO_EXECUTABLE_THREAD_LOCAL const char* t_StackLow = nullptr;
    TARVO_EXECUTABLE_THREAD_LOCAL const char* t_StackHigh = nullptr;
    TARVO_EXECUTABLE_THREAD_LOCAL bool t_AccessAllowed = false;
    TARVO_EXECUTABLE_THREAD_LOCAL const char* t_PhaseOneStart = nullptr;
    TARVO_EXECUTABLE_THREAD_LOCAL const char* t_PhaseOneEnd = nullptr;
}

// Refs made inside this memory need no page-map look-up.
void NoteScriptMemoryForPhaseOne(const void* memory, size_t size)
{
    // One range per thread, replaced by each allocation: 40 bytes at 0x1000 give [0x1000, 0x1028).
    // Refs in an earlier object still pass, through the heap look-up.
    ScriptRefChecks::t_PhaseOneStart = static_cast<const char*>(memory);
    ScriptRefChecks::t_PhaseOneEnd = ScriptRefChecks::t_PhaseOneStart + size;
}

namespace ScriptRefChecks
{
    void StopForRule(const char* message)
    {
        AssertString(message);
        fprintf(stderr, "%s\n", message);
        abort();
    }

    void NoteRefConstructedOffStack(const void* ref)
    {
        // Asked first, because scratch memory may lie outside both places accepted below.
        if (RecordRefOffset(ref))
            return;
        // The collector sees Refs only in script objects and, conservatively,
        // on the stack: anywhere else the object could be freed under it.
        const char* low = nullptr;
        const char* high = nullptr;
        ScriptThreads::GetCurrentStackBounds(&low, &high);
        const char* p = static_cast<const char*>(ref);
        if ((p >= low && p < high) || ScriptHeap::IsInHeap(ref))
            return;
        StopForRule("A Ref was made outside the script heap and the current stack: keep script objects in native memory through a handle, a ScriptPin or a StaticRef");
    }

    bool IsMainThreadForAccess() { return CurrentThreadIsMainThread(); }

    void StopForAccess(const char* what)
    {
        // Attachment is tested first, since an unattached thread has to attach before a scope can
        // help it.
        const core::string message = !ScriptRuntime::IsCurrentThreadAttached()
            ? core::string("A thread that is not attached to the script runtime ") + what +
                ": off the main thread, attach the thread (ScriptRuntime::AttachCurrentThread) and touch script objects only inside a ScriptAccessScope"
            : core::string("A thread ") + what + " outside a ScriptAccessScope: off the main thread, script objects are touched only inside an access scope";
        StopForRule(message.c_str());
    }

    void CheckNotFreed(const ScriptObject* object)
    {
        // Reads the object's class, so the object must not be null.
        if (object->GetClass() == GetFreedObjectClass())
            TrapFreedObjectUse();
    }
}
