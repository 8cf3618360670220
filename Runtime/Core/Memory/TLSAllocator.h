#pragma once
// The one allocator behind TempAlloc: it stands for every thread's stack
// allocator. Requests go to the calling thread's stack, found through a
// thread-local pointer; statistics are the sums over the registered stacks.
// Only one instance is meant to exist, since the binding is per thread, not
// per instance.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

template<class T>
class TLSAllocator : public BaseAllocator
{
public:
    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;
    TLSAllocator(const TLSAllocator&) = delete;
    TLSAllocator& operator=(const TLSAllocator&) = delete;

    // Null on a thread without a stack: the caller then uses TempOverflow.
    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    // False on a thread without a stack.
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;
    // Whether the calling thread has a stack.
    bool IsAvailable() const override;

    uint64_t GetUsedBytes() const override;
    uint64_t GetReservedBytes() const override;
    uint64_t GetBookkeepingBytes() const override;

    // Binds `allocator` to the calling thread and registers it for the
    // statistics; the TLS allocator owns it from then on.
    void ThreadInitialize(StackAllocator* allocator) override;
    // Unbinds the calling thread's stack, destroys it and frees it under the
    // Manager label.
    void ThreadCleanup() override;
    void FrameMaintenance(bool cleanup) override;

    // The calling thread's stack, null when it has none.
    static T* GetCurrentAllocator();

    enum { kMaxThreadAllocators = 128 };

private:
    template<class Statistic>
    uint64_t SumOverThreads(Statistic statistic) const;

    static thread_local T* s_CurrentAllocator;

    T* m_ThreadAllocators[kMaxThreadAllocators] = {};
    mutable Mutex m_Mutex;
};

// The TLS allocator's frame maintenance only forwards to the thread's stack.
template<class T>
constexpr bool kHasFrameMaintenance<TLSAllocator<T>> = kHasFrameMaintenance<T>;
