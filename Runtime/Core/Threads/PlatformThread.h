#pragma once
// The POSIX side of Thread: creation with a stack size, the thread entry,
// scheduling priorities and joining.
#include <cstddef>
#include <cstdint>
#include <pthread.h>

class Thread;

// Thread priorities: 0 lowest, 1 below normal, 2 normal (the priority the
// thread was created with), 4 highest; any other value counts as 0.
enum ThreadPriority : int32_t
{
    kLowPriority = 0,
    kBelowNormalPriority = 1,
    kNormalPriority = 2,
    kHighPriority = 4
};

// The scheduling priority for a thread priority, given the current policy's
// minimum and maximum and the priority the thread was created with.
int MapThreadPriority(int32_t priority, int minimum, int maximum, int defaultPriority);

// Longest thread name the system takes, without the terminating NUL.
const size_t kMaxThreadNameLength = 15;

class PlatformThread
{
public:
    // Starts thread's body on a new thread; stackSize 0 takes the system
    // default. When the system refuses, no handle is kept.
    void Create(Thread* thread, size_t stackSize, int32_t processor);
    // Joins and clears the handle; errors are logged under the thread's name.
    void Join(const Thread* thread);
    // Applies the thread's priority when its scheduling priority differs.
    void UpdatePriority(const Thread* thread);
    bool HasHandle() const { return m_Handle != 0; }

private:
    static void* Entry(void* argument);

    pthread_t m_Handle = 0;
    int32_t m_DefaultPriority = 0;
    // Stored only: this platform does not pin threads to processors.
    int32_t m_Processor = 0;
};
