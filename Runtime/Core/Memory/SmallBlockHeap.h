#pragma once
// The small-block side of a default allocator and the statistics of the
// whole allocator. Small requests (up to kMaxSize bytes at 16-byte alignment)
// take slots of one size class from 64 KB slabs; in front of each class every
// thread keeps a cache of free slots, so the usual request takes no lock. A
// slot freed on another thread goes to that thread's cache: slots of one
// heap are interchangeable, and a heap serves exactly one allocator, so a
// cached slot never leaves the labels that allocator serves.
//
// Each slot carries the allocator's block layout (a pad of 8 whose first
// word says whether the slot is live, then the u64 size header, then the
// data), so the allocator reads sizes the same way for every block. A
// process-wide map of slab addresses answers, without a lock and without
// touching foreign memory, whether a pointer lies in a slab; the slot's live
// word then makes Contains exact.
//
// Statistics are counted where a block crosses the cache boundary: each
// thread adds to its own record, and a read sums the records, so cached
// slots are never counted as used. The peak is looked at again whenever a
// thread passes its share of the distance to the last peak, which keeps it
// exact whenever one thread allocates at a time.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Threads/Mutex.h"

class SmallBlockHeap
{
public:
    SmallBlockHeap();
    // Slabs that still hold live blocks stay allocated (their blocks may
    // still be read); every other slab goes back to the system.
    ~SmallBlockHeap();
    SmallBlockHeap(const SmallBlockHeap&) = delete;
    SmallBlockHeap& operator=(const SmallBlockHeap&) = delete;

    enum : size_t { kMaxSize = 4096, kSlabSize = 64 * 1024 };
    static bool Serves(size_t size, size_t alignment) { return size <= kMaxSize && alignment <= 16; }

    // Null only when the system has no slab to give.
    void* Allocate(size_t size);
    // Frees the pointer when it is a live block of this heap.
    bool TryDeallocate(void* pointer);
    bool Contains(const void* pointer) const;
    // Changes a live block's size in place when the new size needs the same
    // slot size.
    bool TryResize(void* pointer, size_t size);

    // Counts a block the allocator serves outside the slabs.
    void CountBlock(int64_t usedDelta, int32_t countDelta);
    int32_t GetAllocationCount() const;
    uint64_t GetUsedBytes() const;
    uint64_t GetPeakUsedBytes() const;

    // Gives the calling thread's cached slots back to the shared slabs.
    void ReturnThreadCache();

    enum : size_t { kClassCount = 28 };
    struct ThreadRecord;
    struct Slab;

private:
    friend struct ThreadCacheReturn;

    // Under the class lock.
    Slab* NewSlab(int32_t sizeClass);
    void ReleaseSlab(Slab* slab);
    void* TakeFromSlabs(int32_t sizeClass);
    void ReturnToSlab(void* data);

    bool Refill(ThreadRecord& record, int32_t sizeClass);
    void Flush(ThreadRecord& record, int32_t sizeClass, uint32_t count);
    // The calling thread's record, null when it cannot have one.
    ThreadRecord* CurrentRecord();
    ThreadRecord* AttachedRecord() const;
    void* AllocateUncached(size_t size);
    // Calls UpdatePeak, then hands result back: the hot paths end in it
    // without keeping their own state across a call.
    template<class T>
    T UpdatePeakAndReturn(T result);
    ThreadRecord* AttachThread();
    void ReleaseRecord(ThreadRecord* record);

    void Count(ThreadRecord* record, int64_t usedDelta, int32_t countDelta);
    // Counts on the thread's own record; true when the peak must be looked at.
    static bool CountOnRecord(ThreadRecord& record, int64_t usedDelta, int32_t countDelta);
    // Counts a request of a thread without a record.
    void CountShared(int64_t usedDelta, int32_t countDelta);
    // Under the record lock.
    int64_t SumUsedBytes(int64_t* recordCount) const;
    void UpdatePeak();
    // The slab of a live block of this heap, else null.
    Slab* LiveSlabOf(const void* pointer) const;

    // The shared slabs of one slot size.
    struct SizeClass
    {
        Mutex lock;
        Slab* partial = nullptr;
        Slab* full = nullptr;
        uint32_t emptySlabs = 0;
    };

    uint64_t m_Generation;
    int32_t m_Slot = -1;
    SizeClass m_Classes[kClassCount];
    // Records of every thread that used the heap; requests of a thread
    // without one count here.
    ThreadRecord* m_Records = nullptr;
    std::atomic<int64_t> m_SharedUsedBytes{0};
    std::atomic<int64_t> m_SharedAllocationCount{0};
    mutable Mutex m_RecordLock;
    uint64_t m_PeakUsedBytes = 0;
};
