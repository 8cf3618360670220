#pragma once
// Identity of the calling thread and of the main thread.
#include <pthread.h>

typedef pthread_t ThreadID;

ThreadID GetCurrentThreadID();
// Start-up records the main thread before anything asks.
void SetMainThreadID(ThreadID id);
ThreadID GetMainThreadID();
bool CurrentThreadIsMainThread();
