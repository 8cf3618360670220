#include "Platform/ScriptRuntime/ScriptThreads.h"

#include <pthread.h>
#include "Platform/ScriptRuntime/RefChecks.h"
#include "Platform/ScriptRuntime/SafepointLock.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
    struct ThreadList
    {
        Mutex mutex;
        ScriptThread* head = nullptr;
    };

    ThreadList& Threads()
    {
        static ThreadList* s_List = NewWithLabel<ThreadList>(kMemScriptingNativeRuntime);
        return *s_List;
    }

    thread_local ScriptThread* t_Thread = nullptr;
    thread_local int t_FrameDepth = 0;
    // Scopes nest; only the outermost takes the lock, since a waiting
    // collection keeps new shared holders out.
    thread_local int t_AccessDepth = 0;
}

namespace ScriptRuntime
{
    ScriptThread* GetCurrentThread() { return t_Thread; }
    bool IsCurrentThreadAttached() { return t_Thread != nullptr; }

    ScriptThread* AttachCurrentThread()
    {
        if (t_Thread != nullptr)
            return t_Thread;
        ScriptThread* thread = NewWithLabel<ScriptThread>(kMemScriptingNativeRuntime);
        if (thread == nullptr)
            return nullptr;
        *thread = ScriptThread{ GetCurrentThreadID(), nullptr, nullptr, nullptr };
        ThreadList& list = Threads();
        ScopedMutexLock lock(list.mutex);
        thread->next = list.head;
        if (list.head != nullptr)
            list.head->previous = thread;
        list.head = thread;
        t_Thread = thread;
        return thread;
    }

    void DetachCurrentThread()
    {
        ScriptThread* thread = t_Thread;
        if (thread == nullptr)
            return;
        {
            ThreadList& list = Threads();
            ScopedMutexLock lock(list.mutex);
            if (thread->previous != nullptr)
                thread->previous->next = thread->next;
            else
                list.head = thread->next;
            if (thread->next != nullptr)
                thread->next->previous = thread->previous;
        }
        t_Thread = nullptr;
        DeleteWithLabel(thread, kMemScriptingNativeRuntime);
    }

    void SetExceptionInFlight(ScriptObject* exception)
    {
        if (t_Thread != nullptr)
            __atomic_store_n(&t_Thread->exceptionInFlight, exception, __ATOMIC_RELEASE);
    }
}

ScriptAccessScope::ScriptAccessScope()
    : m_Locked(!CurrentThreadIsMainThread() && t_AccessDepth++ == 0)
{
    if (!m_Locked)
        return;
    if (t_Thread == nullptr)
        ScriptRefChecks::StopForRule("A ScriptAccessScope was opened on a thread that is not attached to the script runtime: attach the thread "
            "(ScriptRuntime::AttachCurrentThread) before touching script objects off the main thread");
    ScriptSafepoint::Lock().ReadLock();
    ScriptRefChecks::t_AccessAllowed = true;
}

ScriptAccessScope::~ScriptAccessScope()
{
    if (CurrentThreadIsMainThread())
        return;
    --t_AccessDepth;
    if (m_Locked)
    {
        ScriptRefChecks::t_AccessAllowed = false;
        ScriptSafepoint::Lock().ReadUnlock();
    }
}

ScriptFrameScope::ScriptFrameScope() { ++t_FrameDepth; }
ScriptFrameScope::~ScriptFrameScope() { --t_FrameDepth; }
bool ScriptFrameScope::IsOpenOnCurrentThread() { return t_FrameDepth > 0; }

namespace ScriptThreads
{
    void ForEachExceptionInFlight(void (*visit)(ScriptObject* object, void* context), void* context)
    {
        ThreadList& list = Threads();
        ScopedMutexLock lock(list.mutex);
        for (ScriptThread* thread = list.head; thread != nullptr; thread = thread->next)
            if (ScriptObject* exception = __atomic_load_n(&thread->exceptionInFlight, __ATOMIC_ACQUIRE))
                visit(exception, context);
    }

    void GetCurrentStackBounds(const char** low, const char** high)
    {
        using ScriptRefChecks::t_StackHigh;
        using ScriptRefChecks::t_StackLow;
        if (t_StackHigh == nullptr)
        {
            pthread_attr_t attributes;
            void* address = nullptr;
            size_t size = 0;
            if (pthread_getattr_np(pthread_self(), &attributes) == 0)
            {
                pthread_attr_getstack(&attributes, &address, &size);
                pthread_attr_destroy(&attributes);
            }
            t_StackLow = static_cast<const char*>(address);
            t_StackHigh = t_StackLow + size;
        }
        *low = t_StackLow;
        *high = t_StackHigh;
    }
}
