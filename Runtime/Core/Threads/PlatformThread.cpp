#include "Runtime/Core/Threads/PlatformThread.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/AtomicOperations.h"
#include "Runtime/Core/Threads/Thread.h"
#include <cstdio>
#include <cstring>
#include <dlfcn.h>

int MapThreadPriority(int32_t priority, int minimum, int maximum, int defaultPriority)
{
    switch (priority)
    {
        case kHighPriority: return maximum;
        case kNormalPriority: return defaultPriority;
        case kBelowNormalPriority: return minimum + (defaultPriority - minimum) / 2;
        default: return minimum;
    }
}

// Looked up at run time: not every system has it.
static void SetCurrentThreadName(const char* name)
{
    typedef int (*SetNameFunction)(pthread_t, const char*);
    SetNameFunction setName = reinterpret_cast<SetNameFunction>(dlsym(RTLD_DEFAULT, "pthread_setname_np"));
    if (setName == nullptr)
        return;
    // Longer names are refused outright, so keep what fits.
    char shortName[kMaxThreadNameLength + 1];
    const size_t length = strnlen(name, kMaxThreadNameLength);
    memcpy(shortName, name, length);
    shortName[length] = '\0';
    setName(pthread_self(), shortName);
}

void* PlatformThread::Entry(void* argument)
{
    Thread* thread = static_cast<Thread*>(argument);
    GetMemoryManager().ThreadInitialize(thread->m_TempAllocatorSize);
    if (thread->m_Name != nullptr)
        SetCurrentThreadName(thread->m_Name);
    void* result = thread->m_Entry(thread->m_UserData);
    // The owner may destroy the Thread as soon as it sees running cleared:
    // nothing below touches it.
    thread->m_Running.store(false, std::memory_order_relaxed);
    MemoryBarrier();
    GetMemoryManager().ThreadCleanup();
    return result;
}

void PlatformThread::Create(Thread* thread, size_t stackSize, int32_t processor)
{
    m_DefaultPriority = 0;
    m_Processor = processor;

    pthread_attr_t attributes;
    pthread_attr_t* usedAttributes = nullptr;
    if (stackSize != 0)
    {
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, stackSize);
        usedAttributes = &attributes;
    }
    const int created = pthread_create(&m_Handle, usedAttributes, &Entry, thread);
    if (usedAttributes != nullptr)
        pthread_attr_destroy(usedAttributes);
    if (created != 0)
    {
        // Nothing runs: keep no handle, so a later join cannot touch an
        // undefined one, and let the owner see the thread is not running.
        m_Handle = 0;
        thread->m_Running = false;
        return;
    }

    int policy;
    sched_param parameters;
    if (pthread_getschedparam(m_Handle, &policy, &parameters) == 0)
        m_DefaultPriority = parameters.sched_priority;
    if (thread->m_Priority != kNormalPriority)
        UpdatePriority(thread);
}

void PlatformThread::UpdatePriority(const Thread* thread)
{
    int policy;
    sched_param parameters;
    if (m_Handle == 0 || pthread_getschedparam(m_Handle, &policy, &parameters) != 0)
        return;
    const int priority = MapThreadPriority(thread->m_Priority, sched_get_priority_min(policy), sched_get_priority_max(policy), m_DefaultPriority);
    if (priority == parameters.sched_priority)
        return;
    parameters.sched_priority = priority;
    pthread_setschedparam(m_Handle, policy, &parameters);
}

void PlatformThread::Join(const Thread* thread)
{
    char message[256];
    const bool joinsItself = m_Handle != 0 && pthread_equal(m_Handle, pthread_self());
    if (joinsItself)
    {
        snprintf(message, sizeof(message), "***Thread '%s' tried to join itself!***", thread->m_Name != nullptr ? thread->m_Name : "");
        LogMessage(message, 0, __FILE__, __LINE__, kLogModeError, 0, 0, nullptr);
    }
    if (m_Handle != 0)
    {
        const int result = pthread_join(m_Handle, nullptr);
        if (result != 0)
        {
            snprintf(message, sizeof(message), "Error joining threads: %d", result);
            LogMessage(message, 0, __FILE__, __LINE__, kLogModeError, 0, 0, nullptr);
        }
    }
    // The handle is dropped below, so nobody could join this thread any more:
    // let the system reclaim it when it ends.
    if (joinsItself)
        pthread_detach(m_Handle);
    m_Handle = 0;
}
