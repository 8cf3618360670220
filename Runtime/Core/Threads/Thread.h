#pragma once
// Named worker thread with a priority, a stack size and a per-thread
// temporary allocator. Run it, let its body poll IsQuitRequested, and join it
// with WaitForExit before it is destroyed or run again.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Threads/PlatformThread.h"

// A sleep request as the system takes it.
struct ThreadSleepTime
{
    int64_t seconds;
    int64_t microseconds;
};

// Whole seconds from the single-precision floor, the rest in whole
// microseconds: -0.5 gives {-1, 500000}, which the system rejects at once.
ThreadSleepTime SplitSleepTime(double seconds);

class Thread
{
public:
    typedef void* (*EntryFunction)(void* userData);

    Thread() = default;
    // Releases nothing: the thread must have been joined.
    ~Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void Run(EntryFunction entry, void* userData, size_t stackSize = 0, int32_t processor = 0);
    // Asks the body to quit first when signalQuit and the thread is running.
    void WaitForExit(bool signalQuit = true);
    void SignalQuit();

    bool IsRunning() const { return m_Running.load(std::memory_order_relaxed); }
    bool IsQuitRequested() const { return m_QuitRequested.load(std::memory_order_relaxed); }

    // Applied at once to a running thread when it changes.
    void SetPriority(int32_t priority);
    int32_t GetPriority() const { return m_Priority; }
    // The name is not copied; the system sees at most its first 15 bytes.
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }
    void SetTempAllocatorSize(uint64_t size) { m_TempAllocatorSize = size; }
    uint64_t GetTempAllocatorSize() const { return m_TempAllocatorSize; }

    // Sleep(0) yields the processor.
    static void Sleep(double seconds);

private:
    friend class PlatformThread;

    PlatformThread m_Thread;
    void* m_UserData = nullptr;
    EntryFunction m_Entry = nullptr;
    std::atomic<bool> m_Running{ false };
    std::atomic<bool> m_QuitRequested{ false };
    int32_t m_Priority = kNormalPriority;
    uint64_t m_TempAllocatorSize = 0x10000;
    const char* m_Name = nullptr;
};
