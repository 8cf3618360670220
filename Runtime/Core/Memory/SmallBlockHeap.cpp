#include "Runtime/Core/Memory/SmallBlockHeap.h"
#include <atomic>
#include <cstring>
#include <new>
#include "Runtime/Core/Memory/AllocationHeader.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"

// ---- Slabs, slots and size classes ----

// The first cache line holds what every free reads; the fields the class
// lock guards sit on the next, so a thread writing one slab's lists does not
// take the line away from threads checking their blocks of it.
struct SmallBlockHeap::Slab
{
    // Generation of the owning heap: never reused, so a slab left behind by
    // a destroyed heap belongs to no other.
    uint64_t heap;
    uint32_t sizeClass;
    uint32_t slotSize;
    uint32_t slotCount;
    // ceil(2^32 / slotSize): offset * slotMagic >> 32 is offset / slotSize
    // for every offset inside a slab.
    uint32_t slotMagic;
    // Slots from here on were never handed out; their bytes, pad word
    // included, are whatever the memory held. Read by any thread.
    uint32_t bumpIndex;
    // Slots out of the shared lists: live or in some thread's cache.
    alignas(64) uint32_t usedSlots;
    void* freeList;
    Slab* next;
    Slab* previous;
};

namespace
{
    constexpr size_t kClassSizes[SmallBlockHeap::kClassCount] = {
        16, 32, 48, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512,
        640, 768, 896, 1024, 1280, 1536, 1792, 2048, 2560, 3072, 3584, 4096};

    // Slots start past the slab header; each is the pad word, the pad
    // length, the size header, then the data.
    constexpr size_t kFirstSlot = 128;
    constexpr size_t kSlotHeader = 16;
    static_assert(sizeof(SmallBlockHeap::Slab) <= kFirstSlot, "the slab header fits before the first slot");
    // A live slot's pad word holds the pad filler; a free one holds 0.
    constexpr uint32_t kSlotLive = 0xAAAAAAAAu;
    constexpr uint32_t kSlotFree = 0;

    struct ClassTable
    {
        uint8_t ofGranule[SmallBlockHeap::kMaxSize / 16 + 1];
        constexpr ClassTable() : ofGranule()
        {
            size_t c = 0;
            for (size_t granule = 0; granule <= SmallBlockHeap::kMaxSize / 16; ++granule)
            {
                while (kClassSizes[c] < granule * 16)
                    ++c;
                ofGranule[granule] = static_cast<uint8_t>(c);
            }
        }
    };
    constexpr ClassTable kClassTable;

    int32_t ClassOf(size_t size) { return kClassTable.ofGranule[(size + 15) / 16]; }
    size_t SlotSizeOf(int32_t sizeClass) { return kClassSizes[sizeClass] + kSlotHeader; }

    // Cache sizes: about 64 KB of slots per class, at least 16 and at most 128.
    struct CacheLimits
    {
        uint32_t ofClass[SmallBlockHeap::kClassCount];
        constexpr CacheLimits() : ofClass()
        {
            for (size_t c = 0; c < SmallBlockHeap::kClassCount; ++c)
            {
                const size_t slots = 64 * 1024 / (kClassSizes[c] + kSlotHeader);
                ofClass[c] = static_cast<uint32_t>(slots < 16 ? 16 : slots > 128 ? 128 : slots);
            }
        }
    };
    constexpr CacheLimits kCacheLimits;
    uint32_t CacheLimit(int32_t sizeClass) { return kCacheLimits.ofClass[sizeClass]; }

    uint32_t* PadWordOf(const void* data) { return reinterpret_cast<uint32_t*>(const_cast<char*>(static_cast<const char*>(data)) - kSlotHeader); }
    uint32_t LoadPadWord(const void* data) { return __atomic_load_n(PadWordOf(data), __ATOMIC_RELAXED); }
    void StorePadWord(void* data, uint32_t value) { __atomic_store_n(PadWordOf(data), value, __ATOMIC_RELAXED); }

    void WriteSizeHeader(void* data, size_t size)
    {
        const uint64_t header = (static_cast<uint64_t>(size) << 1) | 1;
        memcpy(static_cast<char*>(data) - 8, &header, sizeof(header));
    }

    SmallBlockHeap::Slab* SlabAt(const void* pointer)
    {
        return reinterpret_cast<SmallBlockHeap::Slab*>(reinterpret_cast<uintptr_t>(pointer) & ~uintptr_t(SmallBlockHeap::kSlabSize - 1));
    }

    char* SlotData(SmallBlockHeap::Slab* slab, size_t slot)
    {
        return reinterpret_cast<char*>(slab) + kFirstSlot + slot * slab->slotSize + kSlotHeader;
    }

    void*& NextOf(void* data) { return *static_cast<void**>(data); }

    // ---- The process-wide map of slab addresses ----
    // One bit per 64 KB of the 48-bit address space: address bits 32-47
    // pick a leaf of 64 K bits, bits 16-31 the bit. Leaves are made on first
    // use and kept, so a lookup never meets a freed table.
    constexpr unsigned kSlabShift = 16;
    constexpr size_t kLeafWords = (size_t(1) << 16) / 64;
    std::atomic<uint64_t*> s_SlabMap[size_t(1) << 16];

    uint64_t* SlabMapLeaf(uintptr_t address, bool create)
    {
        std::atomic<uint64_t*>& entry = s_SlabMap[(address >> 32) & 0xFFFF];
        uint64_t* leaf = entry.load(std::memory_order_acquire);
        if (leaf != nullptr || !create)
            return leaf;
        uint64_t* created = static_cast<uint64_t*>(LowLevelAllocator::Calloc(kLeafWords, sizeof(uint64_t)));
        if (created == nullptr)
            return nullptr;
        if (entry.compare_exchange_strong(leaf, created, std::memory_order_acq_rel))
            return created;
        LowLevelAllocator::Free(created);
        return leaf;
    }

    uint64_t SlabBit(uintptr_t address) { return uint64_t(1) << ((address >> kSlabShift) & 63); }
    size_t SlabWord(uintptr_t address) { return ((address >> kSlabShift) & 0xFFFF) / 64; }

    bool MarkSlab(const void* slab, bool present)
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(slab);
        uint64_t* leaf = SlabMapLeaf(address, present);
        if (leaf == nullptr)
            return false;
        if (present)
            __atomic_fetch_or(&leaf[SlabWord(address)], SlabBit(address), __ATOMIC_RELEASE);
        else
            __atomic_fetch_and(&leaf[SlabWord(address)], ~SlabBit(address), __ATOMIC_RELEASE);
        return true;
    }

    bool IsSlab(uintptr_t address)
    {
        if (address >> 48)
            return false;
        const uint64_t* leaf = SlabMapLeaf(address, false);
        return leaf != nullptr && (__atomic_load_n(&leaf[SlabWord(address)], __ATOMIC_ACQUIRE) & SlabBit(address)) != 0;
    }

    void Unlink(SmallBlockHeap::Slab*& list, SmallBlockHeap::Slab* slab)
    {
        if (slab->previous != nullptr)
            slab->previous->next = slab->next;
        else
            list = slab->next;
        if (slab->next != nullptr)
            slab->next->previous = slab->previous;
        slab->next = slab->previous = nullptr;
    }

    void PushFront(SmallBlockHeap::Slab*& list, SmallBlockHeap::Slab* slab)
    {
        slab->previous = nullptr;
        slab->next = list;
        if (list != nullptr)
            list->previous = slab;
        list = slab;
    }
}

// ---- Thread records ----

struct alignas(64) SmallBlockHeap::ThreadRecord
{
    struct FreeList
    {
        void* head;
        uint32_t count;
    };
    // Written by the owning thread, read by any thread.
    int64_t usedBytes;
    int64_t allocationCount;
    // Own used bytes past which the peak must be looked at again; written by
    // whichever thread looks at it.
    int64_t peakLimit;
    bool owned;
    ThreadRecord* next;
    FreeList lists[kClassCount];
};

namespace
{
    void* PopCached(SmallBlockHeap::ThreadRecord::FreeList& list)
    {
        void* data = list.head;
        list.head = NextOf(data);
        --list.count;
        return data;
    }

    void MarkLive(void* data, size_t size)
    {
        WriteSizeHeader(data, size);
        StorePadWord(data, kSlotLive);
    }

    // Heaps with a cache slot; a thread's slot entry is valid while its
    // generation matches the heap's.
    constexpr int32_t kMaxHeaps = 64;
    struct HeapSlot
    {
        SmallBlockHeap* heap;
        uint64_t generation;
    };
    HeapSlot s_Heaps[kMaxHeaps];
    uint64_t s_NextGeneration = 0;

    struct CacheSlot
    {
        SmallBlockHeap::ThreadRecord* record;
        uint64_t generation;
    };
    constinit thread_local CacheSlot t_CacheSlots[kMaxHeaps] = {};
    // Set once the thread's caches went back: what it frees later goes
    // straight to the shared slabs.
    constinit thread_local bool t_CachesReturned = false;

    // Guards s_Heaps. Never destroyed: threads may end after static
    // destruction began.
    Mutex& HeapsLock()
    {
        alignas(Mutex) static unsigned char storage[sizeof(Mutex)];
        static Mutex* const lock = new (storage) Mutex();
        return *lock;
    }

    template<class T>
    T LoadRelaxed(const T& value) { return __atomic_load_n(&value, __ATOMIC_RELAXED); }
    template<class T>
    void StoreRelaxed(T& target, T value) { __atomic_store_n(&target, value, __ATOMIC_RELAXED); }
}

// Gives every cache of a thread back when the thread ends.
struct ThreadCacheReturn
{
    bool armed = false;
    ~ThreadCacheReturn()
    {
        t_CachesReturned = true;
        ScopedMutexLock lock(HeapsLock());
        for (int32_t i = 0; i < kMaxHeaps; ++i)
        {
            CacheSlot& slot = t_CacheSlots[i];
            if (slot.record != nullptr && s_Heaps[i].generation == slot.generation)
                s_Heaps[i].heap->ReleaseRecord(slot.record);
            slot = CacheSlot{};
        }
    }
};

namespace
{
    thread_local ThreadCacheReturn t_CacheReturn;
}

SmallBlockHeap::SmallBlockHeap()
{
    ScopedMutexLock lock(HeapsLock());
    m_Generation = ++s_NextGeneration;
    for (int32_t i = 0; i < kMaxHeaps; ++i)
        if (s_Heaps[i].heap == nullptr)
        {
            s_Heaps[i] = HeapSlot{this, m_Generation};
            m_Slot = i;
            break;
        }
}

SmallBlockHeap::~SmallBlockHeap()
{
    {
        ScopedMutexLock lock(HeapsLock());
        if (m_Slot >= 0)
            s_Heaps[m_Slot] = HeapSlot{};
    }
    while (m_Records != nullptr)
    {
        ThreadRecord* record = m_Records;
        m_Records = record->next;
        for (int32_t c = 0; c < int32_t(kClassCount); ++c)
            Flush(*record, c, record->lists[c].count);
        LowLevelAllocator::Free(record);
    }
    for (SizeClass& sizeClass : m_Classes)
        for (Slab* slab = sizeClass.partial; slab != nullptr;)
        {
            Slab* next = slab->next;
            if (slab->usedSlots == 0)
                ReleaseSlab(slab);
            slab = next;
        }
    // Slabs with live blocks stay: those blocks may still be read.
}

// ---- Shared slabs (under the class lock) ----

SmallBlockHeap::Slab* SmallBlockHeap::NewSlab(int32_t sizeClass)
{
    void* memory = LowLevelAllocator::AlignedMalloc(kSlabSize, kSlabSize);
    if (memory == nullptr)
        return nullptr;
    const uint32_t slotSize = static_cast<uint32_t>(SlotSizeOf(sizeClass));
    const uint32_t slotMagic = static_cast<uint32_t>(((uint64_t(1) << 32) + slotSize - 1) / slotSize);
    Slab* slab = new (memory) Slab{m_Generation, uint32_t(sizeClass), slotSize, uint32_t((kSlabSize - kFirstSlot) / slotSize), slotMagic, 0, 0, nullptr, nullptr, nullptr};
    if (!MarkSlab(slab, true))
    {
        LowLevelAllocator::Free(memory);
        return nullptr;
    }
    return slab;
}

void SmallBlockHeap::ReleaseSlab(Slab* slab)
{
    Unlink(m_Classes[slab->sizeClass].partial, slab);
    MarkSlab(slab, false);
    LowLevelAllocator::Free(slab);
}

void* SmallBlockHeap::TakeFromSlabs(int32_t sizeClass)
{
    SizeClass& shared = m_Classes[sizeClass];
    Slab* slab = shared.partial;
    if (slab == nullptr)
    {
        slab = NewSlab(sizeClass);
        if (slab == nullptr)
            return nullptr;
        PushFront(shared.partial, slab);
        ++shared.emptySlabs;
    }
    void* data;
    if (slab->freeList != nullptr)
    {
        data = slab->freeList;
        slab->freeList = NextOf(data);
    }
    else
    {
        // A slot's first hand-out starts it free, with the pad length in
        // place for its life, before the slot counts as handed out.
        data = SlotData(slab, slab->bumpIndex);
        uint32_t* pad = PadWordOf(data);
        pad[0] = kSlotFree;
        pad[1] = 8;
        __atomic_store_n(&slab->bumpIndex, slab->bumpIndex + 1, __ATOMIC_RELEASE);
    }
    if (slab->usedSlots++ == 0)
        --shared.emptySlabs;
    if (slab->usedSlots == slab->slotCount)
    {
        Unlink(shared.partial, slab);
        PushFront(shared.full, slab);
    }
    return data;
}

void SmallBlockHeap::ReturnToSlab(void* data)
{
    Slab* slab = SlabAt(data);
    SizeClass& shared = m_Classes[slab->sizeClass];
    NextOf(data) = slab->freeList;
    slab->freeList = data;
    if (slab->usedSlots-- == slab->slotCount)
    {
        Unlink(shared.full, slab);
        PushFront(shared.partial, slab);
    }
    // One empty slab per class stays for the next request.
    if (slab->usedSlots == 0 && ++shared.emptySlabs > 1)
    {
        --shared.emptySlabs;
        ReleaseSlab(slab);
    }
}

// ---- Thread caches ----

SmallBlockHeap::ThreadRecord* SmallBlockHeap::CurrentRecord()
{
    if (m_Slot < 0)
        return nullptr;
    const CacheSlot& slot = t_CacheSlots[m_Slot];
    if (slot.generation == m_Generation)
        return slot.record;
    return t_CachesReturned ? nullptr : AttachThread();
}

SmallBlockHeap::ThreadRecord* SmallBlockHeap::AttachThread()
{
    ThreadRecord* record = nullptr;
    {
        ScopedMutexLock lock(m_RecordLock);
        for (ThreadRecord* candidate = m_Records; candidate != nullptr && record == nullptr; candidate = candidate->next)
            if (!candidate->owned)
                record = candidate;
        if (record == nullptr)
        {
            void* memory = LowLevelAllocator::AlignedMalloc(sizeof(ThreadRecord), alignof(ThreadRecord));
            if (memory == nullptr)
                return nullptr;
            record = new (memory) ThreadRecord{};
            record->next = m_Records;
            m_Records = record;
        }
        record->owned = true;
    }
    t_CacheSlots[m_Slot] = CacheSlot{record, m_Generation};
    t_CacheReturn.armed = true;  // the first touch arms the thread-end hook
    return record;
}

void SmallBlockHeap::ReleaseRecord(ThreadRecord* record)
{
    for (int32_t c = 0; c < int32_t(kClassCount); ++c)
        Flush(*record, c, record->lists[c].count);
    ScopedMutexLock lock(m_RecordLock);
    record->owned = false;
}

void SmallBlockHeap::ReturnThreadCache()
{
    if (m_Slot < 0)
        return;
    CacheSlot& slot = t_CacheSlots[m_Slot];
    if (slot.generation == m_Generation)
        ReleaseRecord(slot.record);
    slot = CacheSlot{};
}

bool SmallBlockHeap::Refill(ThreadRecord& record, int32_t sizeClass)
{
    ThreadRecord::FreeList& list = record.lists[sizeClass];
    const uint32_t batch = CacheLimit(sizeClass) / 2;
    ScopedMutexLock lock(m_Classes[sizeClass].lock);
    for (uint32_t i = 0; i < batch; ++i)
    {
        void* data = TakeFromSlabs(sizeClass);
        if (data == nullptr)
            break;
        NextOf(data) = list.head;
        list.head = data;
        ++list.count;
    }
    return list.head != nullptr;
}

void SmallBlockHeap::Flush(ThreadRecord& record, int32_t sizeClass, uint32_t count)
{
    if (count == 0)
        return;
    ThreadRecord::FreeList& list = record.lists[sizeClass];
    ScopedMutexLock lock(m_Classes[sizeClass].lock);
    for (uint32_t i = 0; i < count && list.head != nullptr; ++i)
        ReturnToSlab(PopCached(list));
}

// ---- Statistics ----

void SmallBlockHeap::CountShared(int64_t usedDelta, int32_t countDelta)
{
    m_SharedUsedBytes.fetch_add(usedDelta, std::memory_order_relaxed);
    m_SharedAllocationCount.fetch_add(countDelta, std::memory_order_relaxed);
    if (usedDelta > 0)
        UpdatePeak();
}

inline bool SmallBlockHeap::CountOnRecord(ThreadRecord& record, int64_t usedDelta, int32_t countDelta)
{
    const int64_t used = record.usedBytes + usedDelta;
    StoreRelaxed(record.usedBytes, used);
    StoreRelaxed(record.allocationCount, record.allocationCount + countDelta);
    return used > LoadRelaxed(record.peakLimit);
}

inline void SmallBlockHeap::Count(ThreadRecord* record, int64_t usedDelta, int32_t countDelta)
{
    if (record == nullptr)
        CountShared(usedDelta, countDelta);
    else if (CountOnRecord(*record, usedDelta, countDelta))
        UpdatePeak();
}

void SmallBlockHeap::CountBlock(int64_t usedDelta, int32_t countDelta)
{
    Count(CurrentRecord(), usedDelta, countDelta);
}

int64_t SmallBlockHeap::SumUsedBytes(int64_t* recordCount) const
{
    int64_t total = m_SharedUsedBytes.load(std::memory_order_relaxed);
    for (const ThreadRecord* record = m_Records; record != nullptr; record = record->next)
    {
        total += LoadRelaxed(record->usedBytes);
        ++*recordCount;
    }
    return total;
}

void SmallBlockHeap::UpdatePeak()
{
    ScopedMutexLock lock(m_RecordLock);
    int64_t records = 0;
    const int64_t total = SumUsedBytes(&records);
    if (total > int64_t(m_PeakUsedBytes))
        m_PeakUsedBytes = uint64_t(total);
    // Shares of the distance to the peak: while no thread passes its share,
    // the sum cannot pass the peak.
    const int64_t share = (int64_t(m_PeakUsedBytes) - total) / (records > 0 ? records : 1);
    for (ThreadRecord* record = m_Records; record != nullptr; record = record->next)
        StoreRelaxed(record->peakLimit, LoadRelaxed(record->usedBytes) + share);
}

uint64_t SmallBlockHeap::GetUsedBytes() const
{
    ScopedMutexLock lock(m_RecordLock);
    int64_t records = 0;
    return uint64_t(SumUsedBytes(&records));
}

int32_t SmallBlockHeap::GetAllocationCount() const
{
    ScopedMutexLock lock(m_RecordLock);
    int64_t count = m_SharedAllocationCount.load(std::memory_order_relaxed);
    for (const ThreadRecord* record = m_Records; record != nullptr; record = record->next)
        count += LoadRelaxed(record->allocationCount);
    return int32_t(count);
}

uint64_t SmallBlockHeap::GetPeakUsedBytes() const
{
    ScopedMutexLock lock(m_RecordLock);
    int64_t records = 0;
    const int64_t total = SumUsedBytes(&records);
    return total > int64_t(m_PeakUsedBytes) ? uint64_t(total) : m_PeakUsedBytes;
}

// ---- Blocks ----

inline SmallBlockHeap::Slab* SmallBlockHeap::LiveSlabOf(const void* pointer) const
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    if (!IsSlab(address))
        return nullptr;
    Slab* slab = SlabAt(pointer);
    if (slab->heap != m_Generation)
        return nullptr;
    const size_t offset = address - reinterpret_cast<uintptr_t>(slab);
    if (offset < kFirstSlot + kSlotHeader)
        return nullptr;
    const size_t slotOffset = offset - kFirstSlot - kSlotHeader;
    const size_t slot = (slotOffset * slab->slotMagic) >> 32;
    if (slot * slab->slotSize != slotOffset || slot >= __atomic_load_n(&slab->bumpIndex, __ATOMIC_ACQUIRE))
        return nullptr;
    return LoadPadWord(pointer) == kSlotLive ? slab : nullptr;
}

// The calling thread's record when it is already attached, else null.
inline SmallBlockHeap::ThreadRecord* SmallBlockHeap::AttachedRecord() const
{
    if (m_Slot < 0)
        return nullptr;
    const CacheSlot& slot = t_CacheSlots[m_Slot];
    return slot.generation == m_Generation ? slot.record : nullptr;
}

template<class T>
T SmallBlockHeap::UpdatePeakAndReturn(T result)
{
    UpdatePeak();
    return result;
}

// Every path but a cached slot on an attached thread: attaching, refilling,
// and a thread without a record.
void* SmallBlockHeap::AllocateUncached(size_t size)
{
    const int32_t sizeClass = ClassOf(size);
    ThreadRecord* record = CurrentRecord();
    void* data;
    if (record == nullptr)
    {
        ScopedMutexLock lock(m_Classes[sizeClass].lock);
        data = TakeFromSlabs(sizeClass);
        if (data == nullptr)
            return nullptr;
    }
    else
    {
        ThreadRecord::FreeList& list = record->lists[sizeClass];
        if (list.head == nullptr && !Refill(*record, sizeClass))
            return nullptr;
        data = PopCached(list);
    }
    MarkLive(data, size);
    Count(record, static_cast<int64_t>(size), 1);
    return data;
}

// The usual request makes no call: the slot comes off the thread's cache and
// only passing the peak limit leaves this path.
void* SmallBlockHeap::Allocate(size_t size)
{
    ThreadRecord* record = AttachedRecord();
    if (record == nullptr)
        return AllocateUncached(size);
    ThreadRecord::FreeList& list = record->lists[ClassOf(size)];
    if (list.head == nullptr)
        return AllocateUncached(size);
    void* data = PopCached(list);
    // The next request reads the next slot's link.
    __builtin_prefetch(list.head);
    MarkLive(data, size);
    if (CountOnRecord(*record, static_cast<int64_t>(size), 1))
        return UpdatePeakAndReturn(data);
    return data;
}

bool SmallBlockHeap::TryDeallocate(void* pointer)
{
    Slab* slab = LiveSlabOf(pointer);
    if (slab == nullptr)
        return false;
    const int64_t size = static_cast<int64_t>(AllocationHeader::GetSize(pointer));
    StorePadWord(pointer, kSlotFree);
    ThreadRecord* record = CurrentRecord();
    if (record == nullptr)
    {
        {
            ScopedMutexLock lock(m_Classes[slab->sizeClass].lock);
            ReturnToSlab(pointer);
        }
        CountShared(-size, -1);
        return true;
    }
    ThreadRecord::FreeList& list = record->lists[slab->sizeClass];
    NextOf(pointer) = list.head;
    list.head = pointer;
    const uint32_t limit = CacheLimit(slab->sizeClass);
    if (++list.count > limit)
        Flush(*record, slab->sizeClass, limit / 2);
    if (CountOnRecord(*record, -size, -1))
        return UpdatePeakAndReturn(true);
    return true;
}

bool SmallBlockHeap::Contains(const void* pointer) const
{
    return LiveSlabOf(pointer) != nullptr;
}

bool SmallBlockHeap::TryResize(void* pointer, size_t size)
{
    Slab* slab = LiveSlabOf(pointer);
    if (slab == nullptr || size > kMaxSize || ClassOf(size) != int32_t(slab->sizeClass))
        return false;
    const int64_t oldSize = static_cast<int64_t>(AllocationHeader::GetSize(pointer));
    WriteSizeHeader(pointer, size);
    Count(CurrentRecord(), static_cast<int64_t>(size) - oldSize, 0);
    return true;
}
