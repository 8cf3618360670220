#pragma once
// The checks every Ref makes, with their fast paths inline: where a Ref is
// made (the current stack needs no look-up), whether the calling thread may
// touch script objects, and (debug and sanitizer builds) whether the object
// was freed.
#include "Platform/ScriptRuntime/ExecutableThreadLocal.h"

class ScriptObject;

// Debug and sanitizer builds check every Ref access against freed objects.
#if !defined(NDEBUG) || defined(TARVO_SANITIZE)
#define TARVO_REF_ACCESS_CHECKS_FREED 1
#else
#define TARVO_REF_ACCESS_CHECKS_FREED 0
#endif

namespace ScriptRefChecks
{
    // The calling thread's stack, [low, high), once the thread asked for it.
    extern TARVO_EXECUTABLE_THREAD_LOCAL const char* t_StackLow;
    extern TARVO_EXECUTABLE_THREAD_LOCAL const char* t_StackHigh;
    // True while the calling thread may touch script objects: the main
    // thread once it was seen, an attached thread inside an access scope.
    // A bool, which the int stores of script code cannot alias, so that
    // the compiler keeps one load for a run of accesses.
    extern TARVO_EXECUTABLE_THREAD_LOCAL bool t_AccessAllowed;
    // The memory of the object whose construction runs on this thread.
    extern TARVO_EXECUTABLE_THREAD_LOCAL const char* t_PhaseOneStart;
    extern TARVO_EXECUTABLE_THREAD_LOCAL const char* t_PhaseOneEnd;

    // Records the Ref's offset while a class's phase 1 runs in scratch
    // memory; otherwise checks that it lives in the script heap.
    void NoteRefConstructedOffStack(const void* ref);
    // Whether the calling thread is the main thread. It only reads, so the
    // compiler may keep what a caller loaded before the access check in
    // registers after it.
    [[gnu::pure]] bool IsMainThreadForAccess();
    // Stops the program naming the access rule the calling thread broke.
    [[noreturn, gnu::cold]] void StopForAccess(const char* what);
    // Stops the program when the object is a quarantined freed slot.
    void CheckNotFreed(const ScriptObject* object);
    // Logs the broken rule as an assert, repeats it on stderr (the program's
    // last words) and stops the program.
    [[noreturn]] void StopForRule(const char* message);
}

// Every Ref constructor calls it: the collector sees Refs only in script
// objects and, conservatively, on the stack.
inline void NoteRefConstructed(const void* ref)
{
    const char* p = static_cast<const char*>(ref);
    if (p >= ScriptRefChecks::t_StackLow && p < ScriptRefChecks::t_StackHigh)
        return;
    if (p >= ScriptRefChecks::t_PhaseOneStart && p < ScriptRefChecks::t_PhaseOneEnd)
        return;
    ScriptRefChecks::NoteRefConstructedOffStack(ref);
}

// Off the main thread, script objects are touched inside an access scope.
inline void CheckScriptAccess(const char* what)
{
    if (__builtin_expect(!ScriptRefChecks::t_AccessAllowed, 0))
    {
        // The main thread is allowed once seen; any other thread stops here.
        // Neither path writes what the caller holds, and the flag is a
        // bool: under type-based aliasing the caller's int and pointer data
        // cannot alias its store, so a loop of accesses keeps the fields it
        // loaded across the check. Char and uint8_t data can alias it, which
        // costs only a reload.
        if (!ScriptRefChecks::IsMainThreadForAccess())
            ScriptRefChecks::StopForAccess(what);
        ScriptRefChecks::t_AccessAllowed = true;
    }
}

// Every store of a reference into a Ref: the one place a write barrier
// would go.
inline void StoreScriptReference(ScriptObject** slot, ScriptObject* value)
{
    *slot = value;
}
