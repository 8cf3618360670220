/*
 * Sends each request to the stack bound to the calling thread, found through a thread-local
 * pointer without a lock, and sums the statistics of the registered stacks under m_Mutex. A thread
 * must call ThreadInitialize before it can be served, and ThreadCleanup itself to give the stack
 * up. The binding is held twice, in s_CurrentAllocator and in t_TempStack, and both are set and
 * cleared together.
 */
#include "Runtime/Core/Memory/TLSAllocator.h"
#include <atomic>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/StackAllocator.h"

namespace
{
    // Counts live instances across the process; a further one is reported but still constructed.
    std::atomic<int> s_TLSAllocatorInstances{0};
}

template<class T>
thread_local T* TLSAllocator<T>::s_CurrentAllocator = nullptr;

// Points into the bound stack, so it is valid only as long as that stack. With constinit no
// dynamic initialiser runs for it.
constinit thread_local TempStackState* t_TempStack = nullptr;

template<class T>
TLSAllocator<T>::TLSAllocator(const char* name)
    : BaseAllocator(name)
{
    if (s_TLSAllocatorInstances.fetch_add(1) != 0)
        ErrorString("Only one instance of the TLS allocator is allowed because of TLS implementation");
}

template<class T>
TLSAllocator<T>::~TLSAllocator()
{
    s_TLSAllocatorInstances.fetch_sub(1);
}

template<class T>
T* TLSAllocator<T>::GetCurrentAllocator()
{
    return s_CurrentAllocator;
}

template<class T>
void* TLSAllocator<T>::Allocate(size_t size, size_t alignment)
{
    T* allocator = s_CurrentAllocator;
    return allocator != nullptr ? allocator->Allocate(size, alignment) : nullptr;
}

template<class T>
void* TLSAllocator<T>::Reallocate(void* pointer, size_t size, size_t alignment)
{
    T* allocator = s_CurrentAllocator;
    return allocator != nullptr ? allocator->Reallocate(pointer, size, alignment) : nullptr;
}

template<class T>
void TLSAllocator<T>::Deallocate(void* pointer)
{
    if (T* allocator = s_CurrentAllocator)
        allocator->Deallocate(pointer);
}

template<class T>
bool TLSAllocator<T>::TryDeallocate(void* pointer)
{
    T* allocator = s_CurrentAllocator;
    // With a stack bound the answer is true for whatever pointer comes in, because the stack
    // passes foreign ones on to its overflow allocator.
    if (allocator == nullptr)
        return false;
    allocator->Deallocate(pointer);
    return true;
}

template<class T>
bool TLSAllocator<T>::Contains(const void* pointer) const
{
    T* allocator = s_CurrentAllocator;
    return allocator != nullptr && allocator->Contains(pointer);
}

template<class T>
size_t TLSAllocator<T>::GetPtrSize(const void* pointer) const
{
    T* allocator = s_CurrentAllocator;
    return allocator != nullptr ? allocator->GetPtrSize(pointer) : 0;
}

template<class T>
bool TLSAllocator<T>::IsAvailable() const
{
    return s_CurrentAllocator != nullptr;
}

// The sums run under the lock: a thread that ends destroys its stack, which
// must not happen while another thread reads it.
template<class T>
template<class Statistic>
uint64_t TLSAllocator<T>::SumOverThreads(Statistic statistic) const
{
    ScopedMutexLock lock(m_Mutex);
    uint64_t sum = 0;
    for (T* allocator : m_ThreadAllocators)
    {
        // Slots are cleared in place when threads end, so gaps can lie between registered stacks.
        if (allocator != nullptr)
            sum += (allocator->*statistic)();
    }
    return sum;
}

template<class T>
uint64_t TLSAllocator<T>::GetUsedBytes() const
{
    return SumOverThreads(&T::GetUsedBytes);
}

template<class T>
uint64_t TLSAllocator<T>::GetReservedBytes() const
{
    return SumOverThreads(&T::GetReservedBytes);
}

template<class T>
uint64_t TLSAllocator<T>::GetBookkeepingBytes() const
{
    return SumOverThreads(&T::GetBookkeepingBytes);
}

template<class T>
void TLSAllocator<T>::ThreadInitialize(StackAllocator* allocator)
{
    // The allocator must not be null, as its state is taken at once. The binding belongs to this
    // thread alone and needs no lock.
    s_CurrentAllocator = allocator;
    t_TempStack = allocator->GetState();
    ScopedMutexLock lock(m_Mutex);
    for (T*& slot : m_ThreadAllocators)
    {
        if (slot == nullptr)
        {
            slot = allocator;
            return;
        }
    }
    // A thread past the table's size still has its stack; it is only left
    // out of the statistics.
}

template<class T>
void TLSAllocator<T>::ThreadCleanup()
{
    T* allocator = s_CurrentAllocator;
    if (allocator == nullptr)
        return;
    // The thread loses its binding first, then the table its entry, and only then is the stack
    // destroyed. Taking the lock waits for a running sum to finish with the stack, and later sums
    // no longer find it.
    s_CurrentAllocator = nullptr;
    t_TempStack = nullptr;
    {
        ScopedMutexLock lock(m_Mutex);
        for (T*& slot : m_ThreadAllocators)
        {
            // A stack that never got a slot matches nothing here and is simply deleted below.
            if (slot == allocator)
            {
                slot = nullptr;
                break;
            }
        }
    }
    DeleteWithLabel(allocator, kMemManager);
}

template<class T>
void TLSAllocator<T>::FrameMaintenance(bool cleanup)
{
    if (T* allocator = s_CurrentAllocator)
        allocator->FrameMaintenance(cleanup);
}

// The members are defined in this source file, so other files can link only to the instantiation
// made here.
template class TLSAllocator<StackAllocator>;
