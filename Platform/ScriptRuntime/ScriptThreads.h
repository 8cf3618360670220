#pragma once
// Threads that touch script objects, and the scopes that tell the collector
// what a thread is doing.
#include <cstddef>
#include <cstdint>
#include "Platform/ScriptRuntime/ExecutableThreadLocal.h"
#include "Runtime/Core/Threads/CurrentThread.h"

class ScriptObject;

// One per attached thread (the main thread is attached at start-up).
struct ScriptThread
{
    ThreadID id;
    // The script exception being thrown on this thread: a root.
    ScriptObject* exceptionInFlight;
    // The words of the thread's registers and stack when it last left its
    // outermost access scope. Between scopes a thread cannot reach a script
    // object it did not hold then, so this copy stands for its stack as
    // roots of the collections that run meanwhile (a collection waits for
    // threads inside a scope). Written by the thread inside its scope only.
    uintptr_t* keptStack;
    size_t keptStackWords;
    size_t keptStackCapacity;
    ScriptThread* next;
    ScriptThread* previous;
};

namespace ScriptRuntime
{
    // Null when the calling thread is not attached.
    ScriptThread* GetCurrentThread();
    ScriptThread* AttachCurrentThread();
    // Script objects the thread's stack held when it left its last scope
    // stay alive until it attaches again or ends: a Ref kept across a
    // detach still reads its object after the next attach.
    void DetachCurrentThread();
    bool IsCurrentThreadAttached();

    // The calling thread's exception in flight (null when none or not attached).
    void SetExceptionInFlight(ScriptObject* exception);
}

// Off the main thread, script objects are touched only inside one of these
// (the shared side of the safepoint lock). Keep it short and never wait in it
// for the main thread: a collection waits for every open scope. Scopes nest;
// leaving the outermost keeps a copy of the thread's stack for the collector
// (see ScriptThread::keptStack), so Refs on it stay valid into the next
// scope. On the main thread it does nothing.
class ScriptAccessScope
{
public:
    ScriptAccessScope();
    ~ScriptAccessScope();
    ScriptAccessScope(const ScriptAccessScope&) = delete;
    ScriptAccessScope& operator=(const ScriptAccessScope&) = delete;

private:
    bool m_Locked;
};

// Marks script frames on the main thread's stack: while one is open, a
// collection also scans that stack and its registers conservatively. Every
// invocation opens one, so it is a counter kept inline.
class ScriptFrameScope
{
public:
    ScriptFrameScope() { ++t_Depth; }
    ~ScriptFrameScope() { --t_Depth; }
    ScriptFrameScope(const ScriptFrameScope&) = delete;
    ScriptFrameScope& operator=(const ScriptFrameScope&) = delete;

    static bool IsOpenOnCurrentThread() { return t_Depth > 0; }

private:
    // __thread rather than thread_local: a plain word needs no
    // initialisation wrapper around each access.
    static TARVO_EXECUTABLE_THREAD_LOCAL int t_Depth;
};

namespace ScriptThreads
{
    typedef void (*RangeVisitor)(const char* low, const char* high, void* context);

    // For the collector.
    void ForEachExceptionInFlight(void (*visit)(ScriptObject* object, void* context), void* context);
    // The kept stacks of the attached threads. Callers hold the safepoint
    // lock exclusively.
    void ForEachKeptStack(RangeVisitor visit, void* context);
    // The calling thread's registers (spilled to memory), then its stack from
    // this call's frame up; visit runs below both.
    void VisitCurrentStack(RangeVisitor visit, void* context);
    // The calling thread's stack: [low, high).
    void GetCurrentStackBounds(const char** low, const char** high);
}
