#pragma once
// The one process-wide object that turns a memory label into an allocator.
// It creates the engine's standard allocators at start-up, routes every
// request to its label's allocator, finds the owner of a pointer freed under
// another label, gives each thread its temporary stack, and writes the
// out-of-memory report. Before start-up and after shut-down every request
// is served by its bootstrap heap, "ALLOC_FALLBACK".
//
// Allocate, Reallocate and Deallocate run on any thread without a
// manager-wide lock: the routing tables are written only at start-up and
// shut-down, on the main thread. The manager never allocates for itself; it
// and its allocators live in a static arena.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/SmallBlockHeap.h"
#include "Runtime/Core/Threads/Mutex.h"

class BaseAllocator;
class StackAllocator;
template<class T> class TLSAllocator;
template<class T> class DynamicHeapAllocator;
class LowLevelAllocator;

class MemoryManager
{
public:
    MemoryManager();
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    // Labels outside 0-643, and custom labels whose slot is free, are served
    // as Default. A small request of a label routed to a default allocator
    // goes straight to that allocator's small-block heap.
    void* Allocate(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
    {
        if (SmallBlockHeap* smallBlocks = SmallBlocksFor(label, size, alignment))
            if (void* pointer = smallBlocks->Allocate(size == 0 ? 1 : size))
                return pointer;
        return AllocateRouted(size, alignment, label, options, file, line);
    }
    void* Reallocate(void* pointer, size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
    void Deallocate(void* pointer, MemoryLabel label)
    {
        if (SmallBlockHeap* smallBlocks = SmallBlocksFor(label, 1, 16))
            if (smallBlocks->TryDeallocate(pointer))
                return;
        DeallocateRouted(pointer, label);
    }
    // The full route, for requests the small-block heap does not serve.
    void* AllocateRouted(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
    void DeallocateRouted(void* pointer, MemoryLabel label);

    // The allocator a label routes to; null for a free custom slot.
    BaseAllocator* GetAllocator(MemoryLabel label) const;
    // The label to allocate data under that other threads will free.
    MemoryLabel GetCrossThreadLabel(MemoryLabel label) const;
    // Null when no allocator owns the pointer.
    BaseAllocator* FindOwningAllocator(const void* pointer);

    // Start-up on the main thread: creates the standard allocators and the
    // main thread's 1 MB temporary stack, once.
    static void InitializeMainThreadAllocators();
    // Per-thread start and end; ThreadCleanup on the main thread shuts the
    // manager down to its bootstrap heap.
    void ThreadInitialize(size_t tempSize = kThreadTempSize);
    void ThreadCleanup();

    void FrameMaintenance(bool cleanup);
    void ThreadTempFrameMaintenance();
    uint64_t GetTotalAllocatedMemory();

    void NotifyScanBegin() {}
    void NotifyScanEnd() {}

    // Prints the out-of-memory report; the request still returns null.
    void ReportOutOfMemory(size_t size, size_t alignment, MemoryLabel label, int line, const char* file);

    enum : size_t
    {
        kMaxAllocators = 16,
        kThreadTempSize = 64 * 1024,
        kMainThreadTempSize = 1024 * 1024,
        kFallbackPoolSize = 1024 * 1024,
        kTempJobBlockSize = 256 * 1024,
        kTempJobMaxBlocks = 64,
        kReportBufferSize = 32768,
        kReportStackBufferSize = 512,
        kReportLineSize = 256
    };

private:
    typedef DynamicHeapAllocator<LowLevelAllocator> FallbackAllocator;
    struct LabelEntry
    {
        BaseAllocator* allocator;
        MemoryLabel alias;  // 0: none
        // The small-block heap of a default allocator the label routes to:
        // small requests go straight to it.
        SmallBlockHeap* smallBlocks;
    };

    void InitializeAllocators();
    void SetUpDebugAllocator();
    void SetUpDefaultAllocators();
    template<class A>
    void Register(A* allocator);
    void Register(BaseAllocator* allocator, bool hasFrameMaintenance);
    void RouteLabel(MemoryLabel label, BaseAllocator* allocator, SmallBlockHeap* smallBlocks = nullptr);
    void RouteLabels(const MemoryLabel* labels, size_t count, BaseAllocator* allocator, SmallBlockHeap* smallBlocks = nullptr);
    void RouteAllLabels(BaseAllocator* allocator, SmallBlockHeap* smallBlocks = nullptr);
    void Shutdown();

    BaseAllocator* RouteFor(MemoryLabel label) const;
    // The small-block heap that serves a request of this label, size and
    // alignment the same way its routed allocator would; null when the
    // request needs the full route. Any alignment from 1 to 16 is raised to
    // 16, which the heap serves; such a request cannot overflow.
    SmallBlockHeap* SmallBlocksFor(MemoryLabel label, size_t size, size_t alignment) const
    {
        if (static_cast<uint32_t>(label) >= kMemLabelCount || alignment - 1 >= 16 || size > SmallBlockHeap::kMaxSize || !IsActive())
            return nullptr;
        return m_Labels[label].smallBlocks;
    }
    BaseAllocator* CustomSlotAllocator(MemoryLabel label) const;
    void DeallocateFromOwner(void* pointer);
    bool IsActive() const { return m_Active.load(std::memory_order_acquire); }

    BaseAllocator* m_Allocators[kMaxAllocators] = {};
    int32_t m_AllocatorCount = 0;
    // The registered allocators with frame maintenance of their own, in
    // registration order: the others' does nothing, and the walk runs every
    // frame.
    BaseAllocator* m_FrameMaintained[kMaxAllocators] = {};
    int32_t m_FrameMaintainedCount = 0;
    bool m_AllocatorsInitialized = false;
    std::atomic<bool> m_Active{false};
    bool m_SingleAllocatorMode = false;
    TLSAllocator<StackAllocator>* m_ThreadTempAllocator = nullptr;
    FallbackAllocator* m_FallbackAllocator = nullptr;
    // Slot i serves label 132 + i: above kMemCustomLabelCount the value is
    // the slot's allocator, else a free-list link.
    uint64_t m_CustomSlots[kMemCustomLabelCount];
    uint64_t m_CustomFreeHead = 0;
    LabelEntry m_Labels[kMemLabelCount] = {};
    mutable Mutex m_CustomLabelLock;
};

// The singleton; the first call (the first allocation anywhere) creates it
// through CreateMemoryManager, later calls only read the pointer.
MemoryManager& CreateMemoryManager();
extern std::atomic<MemoryManager*> g_MemoryManager;
inline MemoryManager& GetMemoryManager()
{
    MemoryManager* manager = g_MemoryManager.load(std::memory_order_acquire);
    return manager != nullptr ? *manager : CreateMemoryManager();
}
