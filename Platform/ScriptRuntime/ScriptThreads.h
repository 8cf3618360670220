#pragma once
// Threads that touch script objects, and the scopes that tell the collector
// what a thread is doing.
#include <cstdint>
#include "Runtime/Core/Threads/CurrentThread.h"

class ScriptObject;

// One per attached thread (the main thread is attached at start-up).
struct ScriptThread
{
    ThreadID id;
    // The script exception being thrown on this thread: a root.
    ScriptObject* exceptionInFlight;
    ScriptThread* next;
    ScriptThread* previous;
};

namespace ScriptRuntime
{
    // Null when the calling thread is not attached.
    ScriptThread* GetCurrentThread();
    ScriptThread* AttachCurrentThread();
    void DetachCurrentThread();
    bool IsCurrentThreadAttached();

    // The calling thread's exception in flight (null when none or not attached).
    void SetExceptionInFlight(ScriptObject* exception);
}

// Off the main thread, script objects are touched only inside one of these
// (the shared side of the safepoint lock). Keep it short and never wait in it
// for the main thread: a collection waits for every open scope. Scopes nest.
// On the main thread it does nothing.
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
// collection also scans that stack and its registers conservatively.
class ScriptFrameScope
{
public:
    ScriptFrameScope();
    ~ScriptFrameScope();
    ScriptFrameScope(const ScriptFrameScope&) = delete;
    ScriptFrameScope& operator=(const ScriptFrameScope&) = delete;

    static bool IsOpenOnCurrentThread();
};

namespace ScriptThreads
{
    // For the collector.
    void ForEachExceptionInFlight(void (*visit)(ScriptObject* object, void* context), void* context);
    // The calling thread's stack: [low, high).
    void GetCurrentStackBounds(const char** low, const char** high);
}
