#include "Runtime/Core/Threads/CurrentThread.h"

// Stored by a static initialiser (the process's first thread runs it) and
// again by start-up, so the answer is right before start-up runs too.
static ThreadID s_MainThreadID = pthread_self();

ThreadID GetCurrentThreadID()
{
    return pthread_self();
}

void SetMainThreadID(ThreadID id)
{
    s_MainThreadID = id;
}

ThreadID GetMainThreadID()
{
    return s_MainThreadID;
}

bool CurrentThreadIsMainThread()
{
    return pthread_equal(pthread_self(), s_MainThreadID) != 0;
}
