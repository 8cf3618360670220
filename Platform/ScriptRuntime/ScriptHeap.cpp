#include "Platform/ScriptRuntime/ScriptHeap.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <sanitizer/asan_interface.h>
#include "Platform/ScriptRuntime/ScriptHeapPages.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
    using ScriptHeap::kPageSize;

    enum SlotFlags : uint8_t
    {
        kSlotAllocated = 1,
        kSlotMarked = 2,
        kSlotFinalizationDone = 4,
        // Freed, holding the trap pattern, not handed out before the next sweep.
        kSlotQuarantined = 8,
        // The sweep work of the object's class (ScriptHeap::SweepWork << 4):
        // the sweep reads no object without it.
        kSlotDestroy = 16,
        kSlotFinalize = 32,
        // The byte past the last slot: never free, so the inline path's test
        // of the cursor's flag also stops it at the end of the run.
        kSlotEnd = 128
    };

    // One page of a size class, or the run of pages of one large object.
    struct PageRun
    {
        char* start;
        size_t byteCount;
        size_t slotSize;
        uint32_t slotCount;
        uint32_t liveCount;
        uint32_t quarantinedCount;
        uint32_t freeCursor; // no free slot below it
        // Slots taken below it are in liveCount and the owner's bytesTaken;
        // those from it up to freeCursor were taken by the owner's inline
        // path, which counts nothing (every other move of the cursor happens
        // under the mutex, after counting).
        uint32_t countedCursor;
        // Slots below it may have held data since the page was cleared:
        // the highest the cursor reached before a sweep reset it.
        uint32_t writtenSlots;
        int32_t sizeClass;   // -1 for a large object
        bool owned;          // one of a thread's allocation runs
        uint8_t* flags;      // one byte per slot, then kSlotEnd and zeros up to a multiple of 8
        // ceil(2^32 / slotSize): a slot index by multiplication, exact for
        // offsets inside a small page (a large object has one slot).
        uint64_t slotReciprocal;
    };

    // The page map: the run holding each 64 KB of the address space, in two
    // levels so a look-up is two loads. Runs start 64 KB aligned.
    constexpr unsigned kPageShift = 16;
    constexpr unsigned kLeafBits = 16;
    constexpr unsigned kAddressBits = 47;
    constexpr size_t kLeafCount = size_t(1) << (kAddressBits - kPageShift - kLeafBits);
    struct PageMapLeaf
    {
        PageRun* runs[size_t(1) << kLeafBits];
    };

    using ScriptHeap::kSizeClassCount;
    using ScriptHeap::kSizeClasses;
    constexpr size_t kCachedPageLimit = 256;

    // A kept page and how much of it, from its start, may be other than zero.
    struct CachedPage
    {
        char* memory;
        size_t writtenBytes;
    };

    // A thread's own allocation runs: a page per size class from which only
    // that thread takes slots, without the heap's mutex. Allocation happens on
    // the main thread or inside an access scope, so a collection (holding the
    // safepoint lock exclusively) never runs beside one; the sweep hands every
    // thread's runs back first. Plain data, so the thread reaches it directly.
    struct ThreadRuns
    {
        PageRun* runs[kSizeClassCount];
        // Bytes taken from the runs, not yet folded into the heap's totals
        // (read under the mutex, written by the owner only).
        std::atomic<size_t> bytesTaken;
        ThreadRuns* next;
        ThreadRuns* previous;
        bool registered;
    };
    constinit thread_local ThreadRuns t_Runs{};

    struct HeapState
    {
        Mutex mutex;
        // Sorted by start: the walk order of sweeps and visits.
        dynamic_array<PageRun*> runs{ kMemGarbageCollector };
        PageMapLeaf* pageMap[kLeafCount] = {};
        dynamic_array<PageRun*> classPages[kSizeClassCount];
        // No page below it has a free slot that no thread owns.
        size_t allocationPage[kSizeClassCount] = {};
        // Every thread that has had allocation runs and not yet exited.
        ThreadRuns* threads = nullptr;
        // The page runs' memory, from the system.
        ScriptHeapPages systemPages;
        // Emptied small pages, poisoned, kept for reuse: fresh memory costs
        // a page fault per 4 KB on first touch. A reused page is cleared
        // when it is taken again, as far as its last run wrote.
        dynamic_array<CachedPage> cachedPages{ kMemGarbageCollector };
        size_t bytesInUse = 0;
        size_t bytesSinceSweep = 0;
        // Non-null while freed slots are quarantined: fills a freed slot.
        void (*fillFreed)(void* memory, size_t size) = nullptr;

        HeapState()
        {
            for (dynamic_array<PageRun*>& pages : classPages)
                pages = dynamic_array<PageRun*>(kMemGarbageCollector);
        }
    };

    HeapState& State()
    {
        // Lives for the whole process: objects may be looked up until exit.
        static HeapState* s_State = NewWithLabel<HeapState>(kMemGarbageCollector);
        return *s_State;
    }

    size_t FindRunIndex(const HeapState& state, const void* address)
    {
        // The index of the last run starting at or below address, or size().
        size_t low = 0, high = state.runs.size();
        const char* p = static_cast<const char*>(address);
        while (low < high)
        {
            const size_t middle = (low + high) / 2;
            if (state.runs[middle]->start <= p)
                low = middle + 1;
            else
                high = middle;
        }
        return low == 0 ? state.runs.size() : low - 1;
    }

    PageRun* FindRun(const HeapState& state, const void* address)
    {
        const uintptr_t page = reinterpret_cast<uintptr_t>(address) >> kPageShift;
        if (page >= (uintptr_t(1) << (kAddressBits - kPageShift)))
            return nullptr;
        const PageMapLeaf* leaf = state.pageMap[page >> kLeafBits];
        return leaf != nullptr ? leaf->runs[page & ((uintptr_t(1) << kLeafBits) - 1)] : nullptr;
    }

    // Points every 64 KB of the run at it (run) or at nothing (null); false
    // when a leaf of the map cannot be had or the memory lies past the map.
    bool SetPageMapEntries(HeapState& state, const char* start, size_t byteCount, PageRun* run)
    {
        const uintptr_t first = reinterpret_cast<uintptr_t>(start) >> kPageShift;
        const uintptr_t end = first + (byteCount >> kPageShift);
        if (end > (uintptr_t(1) << (kAddressBits - kPageShift)))
            return false;
        for (uintptr_t page = first; page < end; ++page)
        {
            PageMapLeaf*& leaf = state.pageMap[page >> kLeafBits];
            if (leaf == nullptr)
            {
                if (run == nullptr)
                    continue;
                leaf = static_cast<PageMapLeaf*>(MallocWithLabel(sizeof(PageMapLeaf), 16, kMemGarbageCollector, kAllocateOptionMayFail));
                if (leaf == nullptr)
                    return false;
                memset(leaf, 0, sizeof(PageMapLeaf));
            }
            leaf->runs[page & ((uintptr_t(1) << kLeafBits) - 1)] = run;
        }
        return true;
    }

    void ReleasePageMap(HeapState& state)
    {
        for (PageMapLeaf*& leaf : state.pageMap)
        {
            FreeWithLabel(leaf, kMemGarbageCollector);
            leaf = nullptr;
        }
    }

    uint32_t SlotIndex(const PageRun& run, const void* address)
    {
        if (run.sizeClass < 0)
            return 0;
        const uint64_t offset = static_cast<uint64_t>(static_cast<const char*>(address) - run.start);
        return static_cast<uint32_t>((offset * run.slotReciprocal) >> 32);
    }

    // Memory given back is poisoned; a run made on a reused page clears its
    // first writtenBytes. Small pages past the cache are retired: the system
    // may take their memory, and until it does, reusing them costs no page
    // faults.
    void ReleasePageMemory(HeapState& state, char* memory, size_t byteCount, size_t writtenBytes)
    {
        if (byteCount == kPageSize && state.cachedPages.size() < kCachedPageLimit)
        {
            state.cachedPages.push_back(CachedPage{ memory, writtenBytes });
            return;
        }
        if (byteCount == kPageSize)
        {
            state.systemPages.Retire(memory);
            return;
        }
        ASAN_UNPOISON_MEMORY_REGION(memory, byteCount);
        state.systemPages.Unmap(memory, byteCount);
    }

    // A page to reuse, cleared by its new run: a cached one, else a retired
    // one (its content unknown, so all of it is cleared); null memory when
    // there is neither.
    CachedPage TakeReusedPage(HeapState& state)
    {
        if (state.cachedPages.empty())
            return CachedPage{ state.systemPages.TakeRetired(), kPageSize };
        const CachedPage page = state.cachedPages.back();
        state.cachedPages.pop_back();
        return page;
    }

    void ReleaseCachedPages(HeapState& state)
    {
        for (const CachedPage& page : state.cachedPages)
        {
            ASAN_UNPOISON_MEMORY_REGION(page.memory, kPageSize);
            state.systemPages.Unmap(page.memory, kPageSize);
        }
        state.cachedPages.clear_dealloc();
        state.systemPages.UnmapSpare();
    }

    // The flags of slotCount slots and the end mark, in whole words.
    uint32_t FlagByteCount(uint32_t slotCount) { return (slotCount + 8) & ~7u; }

    // Every slot free.
    void ClearFlags(PageRun& run)
    {
        memset(run.flags, 0, FlagByteCount(run.slotCount));
        run.flags[run.slotCount] = kSlotEnd;
    }

    PageRun* NewRun(HeapState& state, size_t byteCount, size_t slotSize, int32_t sizeClass)
    {
        CachedPage page = byteCount == kPageSize ? TakeReusedPage(state) : CachedPage{ nullptr, 0 };
        if (page.memory == nullptr)
            page = CachedPage{ state.systemPages.MapZeroed(byteCount), 0 };
        char* memory = page.memory;
        if (memory == nullptr)
            return nullptr;
        const uint32_t slotCount = static_cast<uint32_t>(byteCount / slotSize);
        uint8_t* flags = static_cast<uint8_t*>(MallocWithLabel(FlagByteCount(slotCount), 16, kMemGarbageCollector, kAllocateOptionMayFail));
        PageRun* run = flags != nullptr ? NewWithLabel<PageRun>(kMemGarbageCollector) : nullptr;
        if (run == nullptr || !SetPageMapEntries(state, memory, byteCount, run))
        {
            SetPageMapEntries(state, memory, byteCount, nullptr);
            DeleteWithLabel(run, kMemGarbageCollector);
            FreeWithLabel(flags, kMemGarbageCollector);
            ReleasePageMemory(state, memory, byteCount, page.writtenBytes);
            return nullptr;
        }
        // A reused page is zeroed here rather than when freed: it is written
        // again soon after, while its lines are still cached. Past what its
        // last run wrote it is zero still, as is memory fresh from the system.
        ASAN_UNPOISON_MEMORY_REGION(memory, page.writtenBytes);
        memset(memory, 0, page.writtenBytes);
        ASAN_POISON_MEMORY_REGION(memory, byteCount);
        *run = PageRun{ memory, byteCount, slotSize, slotCount, 0, 0, 0, 0, 0, sizeClass, false, flags, ((uint64_t(1) << 32) + slotSize - 1) / slotSize };
        ClearFlags(*run);

        const size_t position = state.runs.empty() ? 0 : FindRunIndex(state, memory) + 1;
        const size_t insertAt = position > state.runs.size() ? 0 : position;
        state.runs.push_back(nullptr);
        for (size_t i = state.runs.size() - 1; i > insertAt; --i)
            state.runs[i] = state.runs[i - 1];
        state.runs[insertAt] = run;
        return run;
    }

    // Slots are handed out at the cursor only, so what a small run wrote lies
    // below the highest cursor; a large object may have written all of its run.
    size_t WrittenBytes(const PageRun& run)
    {
        if (run.sizeClass < 0)
            return run.byteCount;
        return std::max(run.writtenSlots, run.freeCursor) * run.slotSize;
    }

    void DeleteRun(HeapState& state, PageRun* run)
    {
        const size_t index = FindRunIndex(state, run->start);
        for (size_t i = index; i + 1 < state.runs.size(); ++i)
            state.runs[i] = state.runs[i + 1];
        state.runs.pop_back();
        SetPageMapEntries(state, run->start, run->byteCount, nullptr);
        ReleasePageMemory(state, run->start, run->byteCount, WrittenBytes(*run));
        FreeWithLabel(run->flags, kMemGarbageCollector);
        DeleteWithLabel(run, kMemGarbageCollector);
    }

    // The flags of eight slots at once (flag arrays are padded with zeros).
    constexpr uint64_t kEachByte = 0x0101010101010101ull;
    uint32_t FlagWordCount(const PageRun& run) { return (run.slotCount + 7) / 8; }
    uint64_t LoadFlagWord(const PageRun& run, uint32_t word)
    {
        uint64_t flags;
        memcpy(&flags, run.flags + word * 8, sizeof(flags));
        return flags;
    }
    void StoreFlagWord(PageRun& run, uint32_t word, uint64_t flags) { memcpy(run.flags + word * 8, &flags, sizeof(flags)); }

    // The slot flagged as allocated and its memory opened; counting it is the
    // caller's.
    __attribute__((always_inline)) inline char* HandOutSlot(PageRun& run, uint32_t slot, uint8_t sweepWork)
    {
        run.flags[slot] = static_cast<uint8_t>(kSlotAllocated | (sweepWork << 4));
        char* memory = run.start + slot * run.slotSize;
        ASAN_UNPOISON_MEMORY_REGION(memory, run.slotSize);
        return memory;
    }

    __attribute__((always_inline)) inline char* TakeSlot(PageRun& run, uint32_t slot, uint8_t sweepWork)
    {
        ++run.liveCount;
        return HandOutSlot(run, slot, sweepWork);
    }

    // The first free slot (flag byte zero) at or above cursor, or the slot
    // count. After a sweep the survivors hold most slots of a page, so they
    // are passed eight flags at a time: the lowest zero byte of a word is its
    // lowest byte whose top bit survives (x - 1...1) & ~x & 8...8 (the
    // borrows reach only bytes above a zero one). The flags past the last
    // whole word go one by one.
    uint32_t FirstFreeSlotFrom(const PageRun& run, uint32_t cursor)
    {
        for (; cursor + 8 <= run.slotCount; cursor += 8)
        {
            uint64_t flags;
            memcpy(&flags, run.flags + cursor, sizeof(flags));
            if (const uint64_t zeroBytes = (flags - kEachByte) & ~flags & (kEachByte << 7))
                return cursor + static_cast<uint32_t>(__builtin_ctzll(zeroBytes)) / 8;
        }
        while (cursor < run.slotCount && run.flags[cursor] != 0)
            ++cursor;
        return cursor;
    }

    // The first free slot at or above the page's cursor, null when none is.
    __attribute__((always_inline)) inline char* TakeFreeSlot(PageRun& run, uint8_t sweepWork)
    {
        // Most takes find the cursor's own slot free: a fresh page, or a run
        // of slots the sweep freed.
        if (run.freeCursor < run.slotCount && run.flags[run.freeCursor] != 0)
            run.freeCursor = FirstFreeSlotFrom(run, run.freeCursor + 1);
        return run.freeCursor < run.slotCount ? TakeSlot(run, run.freeCursor++, sweepWork) : nullptr;
    }

    void NoteBytesTaken(ThreadRuns& mine, size_t byteCount)
    {
        mine.bytesTaken.store(mine.bytesTaken.load(std::memory_order_relaxed) + byteCount, std::memory_order_relaxed);
    }

    // The owner's cursor, read by other threads (under the mutex) while the
    // owner's inline path moves it.
    uint32_t LoadFreeCursor(const PageRun& run)
    {
        return std::atomic_ref<const uint32_t>(run.freeCursor).load(std::memory_order_relaxed);
    }

    // Slots the owner took inline and has not counted yet.
    uint32_t UncountedTakes(const PageRun& run) { return LoadFreeCursor(run) - run.countedCursor; }

    // Under the mutex, by the owner: the inline takes go into the counts.
    void CountTakes(ThreadRuns& mine, PageRun& run)
    {
        const uint32_t taken = UncountedTakes(run);
        run.liveCount += taken;
        NoteBytesTaken(mine, taken * run.slotSize);
        run.countedCursor = run.freeCursor;
    }

    // Under the mutex: the thread's runs go back to the shared pages and its
    // bytes into the totals.
    void HandBackRuns(HeapState& state, ThreadRuns& thread)
    {
        for (size_t sizeClass = 0; sizeClass < kSizeClassCount; ++sizeClass)
            if (PageRun* run = thread.runs[sizeClass])
            {
                CountTakes(thread, *run);
                run->owned = false;
                thread.runs[sizeClass] = nullptr;
                state.allocationPage[sizeClass] = 0;
            }
        const size_t taken = thread.bytesTaken.exchange(0, std::memory_order_relaxed);
        state.bytesInUse += taken;
        state.bytesSinceSweep += taken;
    }

    void HandBackAllRuns(HeapState& state)
    {
        for (ThreadRuns* thread = state.threads; thread != nullptr; thread = thread->next)
            HandBackRuns(state, *thread);
    }

    size_t BytesTakenByThreads(const HeapState& state)
    {
        size_t total = 0;
        for (const ThreadRuns* thread = state.threads; thread != nullptr; thread = thread->next)
        {
            total += thread->bytesTaken.load(std::memory_order_relaxed);
            for (const PageRun* run : thread->runs)
                if (run != nullptr)
                    total += UncountedTakes(*run) * run->slotSize;
        }
        return total;
    }

    void ReleaseCurrentThreadRuns();

    // Hands the thread's runs back when it exits.
    struct ThreadRunsRelease
    {
        ~ThreadRunsRelease() { ReleaseCurrentThreadRuns(); }
    };

    void RegisterCurrentThread(HeapState& state)
    {
        static thread_local ThreadRunsRelease s_Release;
        (void)&s_Release;
        ThreadRuns& mine = t_Runs;
        mine.registered = true;
        mine.previous = nullptr;
        mine.next = state.threads;
        if (state.threads != nullptr)
            state.threads->previous = &mine;
        state.threads = &mine;
    }

    // Under the mutex: a page of the size class with a free slot becomes the
    // calling thread's run for it, and the first slot is taken from it.
    char* RefillRun(HeapState& state, int32_t sizeClass, uint8_t sweepWork)
    {
        ThreadRuns& mine = t_Runs;
        if (!mine.registered)
            RegisterCurrentThread(state);
        if (PageRun* full = mine.runs[sizeClass])
        {
            CountTakes(mine, *full);
            full->owned = false;
        }
        mine.runs[sizeClass] = nullptr;
        dynamic_array<PageRun*>& pages = state.classPages[sizeClass];
        size_t& current = state.allocationPage[sizeClass];
        PageRun* run = nullptr;
        char* memory = nullptr;
        for (; current < pages.size() && memory == nullptr; ++current)
            if (!pages[current]->owned && (memory = TakeFreeSlot(*pages[current], sweepWork)) != nullptr)
                run = pages[current];
        if (run == nullptr)
        {
            run = NewRun(state, kPageSize, kSizeClasses[sizeClass], sizeClass);
            if (run == nullptr)
                return nullptr;
            pages.push_back(run);
            current = pages.size();
            memory = TakeSlot(*run, run->freeCursor++, sweepWork);
        }
        run->owned = true;
        run->countedCursor = run->freeCursor;
        mine.runs[sizeClass] = run;
        NoteBytesTaken(mine, run->slotSize);
        return memory;
    }

    // Without quarantine the slot is left to the caller to zero and poison
    // (ZeroFreedSlots), so that neighbours are cleared in one go.
    void FreeSlot(HeapState& state, PageRun& run, uint32_t slot, void (*onFree)(ScriptObject*))
    {
        char* memory = run.start + slot * run.slotSize;
        if (onFree != nullptr && (run.flags[slot] & kSlotDestroy) != 0)
            onFree(reinterpret_cast<ScriptObject*>(memory));
        if (state.fillFreed != nullptr)
        {
            state.fillFreed(memory, run.slotSize);
            ASAN_POISON_MEMORY_REGION(memory, run.slotSize);
            run.flags[slot] = kSlotQuarantined;
            ++run.quarantinedCount;
        }
        else
            run.flags[slot] = 0;
        --run.liveCount;
        state.bytesInUse -= run.slotSize;
    }

    // Slots [first, end) were freed without quarantine: free memory is zeroed
    // and poisoned.
    void ZeroFreedSlots(PageRun& run, uint32_t first, uint32_t end)
    {
        if (first == end)
            return;
        char* memory = run.start + first * run.slotSize;
        const size_t byteCount = (end - first) * run.slotSize;
        memset(memory, 0, byteCount);
        ASAN_POISON_MEMORY_REGION(memory, byteCount);
    }

    // A slot freed by the previous sweep becomes free memory: zeroed again.
    void ReleaseQuarantinedSlot(PageRun& run, uint32_t slot)
    {
        char* memory = run.start + slot * run.slotSize;
        ASAN_UNPOISON_MEMORY_REGION(memory, run.slotSize);
        memset(memory, 0, run.slotSize);
        ASAN_POISON_MEMORY_REGION(memory, run.slotSize);
        run.flags[slot] = 0;
        --run.quarantinedCount;
    }

    bool IsEmpty(const PageRun& run) { return run.liveCount == 0 && run.quarantinedCount == 0; }

    // Calls visit for each object whose flags under mask are exactly the
    // given ones (flags include kSlotAllocated), skipping words without it.
    template<class Visit>
    void ForEachSlotWithFlags(PageRun& run, uint8_t mask, uint8_t flags, Visit&& visit)
    {
        const uint8_t required = flags & mask;
        for (uint32_t word = 0; word < FlagWordCount(run); ++word)
        {
            if ((LoadFlagWord(run, word) & (required * kEachByte)) == 0)
                continue;
            const uint32_t end = word * 8 + 8 < run.slotCount ? word * 8 + 8 : run.slotCount;
            for (uint32_t slot = word * 8; slot < end; ++slot)
                if ((run.flags[slot] & mask) == required)
                    visit(slot);
        }
    }

    // A run in which nothing survived and nothing is quarantined: destroys
    // run and the slots become free, their memory left as it is, since the
    // empty run's memory is given back.
    void FreeWholeRun(HeapState& state, PageRun& run, void (*onFree)(ScriptObject*))
    {
        if (onFree != nullptr)
            ForEachSlotWithFlags(run, kSlotAllocated | kSlotDestroy, kSlotAllocated | kSlotDestroy,
                [&](uint32_t slot) { onFree(reinterpret_cast<ScriptObject*>(run.start + slot * run.slotSize)); });
        ASAN_POISON_MEMORY_REGION(run.start, run.byteCount);
        ClearFlags(run);
        state.bytesInUse -= run.liveCount * run.slotSize;
        run.liveCount = 0;
    }

    bool AnySlotWith(const PageRun& run, uint8_t bits)
    {
        for (uint32_t word = 0; word < FlagWordCount(run); ++word)
            if ((LoadFlagWord(run, word) & (bits * kEachByte)) != 0)
                return true;
        return false;
    }

    // Frees the unmarked objects of the run and clears the marks. Freed
    // memory is zeroed, consecutive slots in one go, or under quarantine
    // filled and kept; slots quarantined by the previous sweep become free.
    void SweepRun(HeapState& state, PageRun& run, void (*onFree)(ScriptObject*))
    {
        run.writtenSlots = std::max(run.writtenSlots, run.freeCursor);
        run.freeCursor = 0;
        run.countedCursor = 0;
        if (state.fillFreed == nullptr && !AnySlotWith(run, kSlotMarked | kSlotQuarantined))
        {
            FreeWholeRun(state, run, onFree);
            return;
        }
        // The first of the slots freed just before the current one, unzeroed.
        uint32_t freedFrom = 0;
        for (uint32_t word = 0; word < FlagWordCount(run); ++word)
        {
            const uint64_t flags = LoadFlagWord(run, word);
            const uint64_t allocated = flags & (kSlotAllocated * kEachByte);
            const uint64_t marked = (flags >> 1) & kEachByte;
            const bool plain = state.fillFreed == nullptr && (flags & (kSlotQuarantined * kEachByte)) == 0;
            if (plain && (allocated & ~marked) == 0)
            {
                // Nothing freed here: the stretch of freed slots ends.
                ZeroFreedSlots(run, freedFrom, word * 8);
                freedFrom = word * 8 + 8;
                StoreFlagWord(run, word, flags & ~(kSlotMarked * kEachByte));
                continue;
            }
            const uint32_t end = word * 8 + 8 < run.slotCount ? word * 8 + 8 : run.slotCount;
            for (uint32_t slot = word * 8; slot < end; ++slot)
            {
                const uint8_t slotFlags = run.flags[slot];
                const bool freed = (slotFlags & (kSlotAllocated | kSlotMarked)) == kSlotAllocated;
                if (freed)
                    FreeSlot(state, run, slot, onFree);
                if (!freed || state.fillFreed != nullptr)
                {
                    ZeroFreedSlots(run, freedFrom, slot);
                    freedFrom = slot + 1;
                }
                if ((slotFlags & kSlotMarked) != 0)
                    run.flags[slot] &= ~kSlotMarked;
                else if ((slotFlags & kSlotQuarantined) != 0)
                    ReleaseQuarantinedSlot(run, slot);
            }
        }
        ZeroFreedSlots(run, freedFrom < run.slotCount ? freedFrom : run.slotCount, run.slotCount);
    }

    PageRun* RunOfObject(const HeapState& state, const ScriptObject* object, uint32_t* slot)
    {
        PageRun* run = FindRun(state, object);
        if (run != nullptr)
            *slot = SlotIndex(*run, object);
        return run;
    }

    // Objects whose flags under mask are exactly as given (kSlotAllocated
    // among them).
    void ForEachWithFlags(uint8_t mask, uint8_t flags, void (*visit)(ScriptObject* object, void* context), void* context)
    {
        HeapState& state = State();
        for (size_t r = 0; r < state.runs.size(); ++r)
        {
            PageRun& run = *state.runs[r];
            ForEachSlotWithFlags(run, mask, flags, [&](uint32_t slot) { visit(reinterpret_cast<ScriptObject*>(run.start + slot * run.slotSize), context); });
        }
    }

    void ReleaseCurrentThreadRuns()
    {
        HeapState& state = State();
        ScopedMutexLock lock(state.mutex);
        ThreadRuns& mine = t_Runs;
        HandBackRuns(state, mine);
        if (mine.previous != nullptr)
            mine.previous->next = mine.next;
        else
            state.threads = mine.next;
        if (mine.next != nullptr)
            mine.next->previous = mine.previous;
        mine.registered = false;
    }

    void RemoveEmptyPages(HeapState& state)
    {
        for (size_t sizeClass = 0; sizeClass < kSizeClassCount; ++sizeClass)
        {
            dynamic_array<PageRun*>& pages = state.classPages[sizeClass];
            size_t kept = 0;
            for (size_t i = 0; i < pages.size(); ++i)
            {
                if (IsEmpty(*pages[i]))
                    DeleteRun(state, pages[i]);
                else
                    pages[kept++] = pages[i];
            }
            pages.resize_uninitialized(kept);
            state.allocationPage[sizeClass] = 0;
        }
    }
}

namespace
{
    // The slot at the cursor of the thread's run is taken (or there is no
    // run): the run past its cursor, then the shared pages. Under the mutex,
    // so that a reader of the byte counts never sees the cursor skip slots
    // it has not counted.
    __attribute__((noinline)) void* AllocateSmallPastCursor(int32_t sizeClass, uint8_t sweepWork)
    {
        ThreadRuns& mine = t_Runs;
        HeapState& state = State();
        ScopedMutexLock lock(state.mutex);
        if (PageRun* run = mine.runs[sizeClass])
        {
            CountTakes(mine, *run);
            char* memory = TakeFreeSlot(*run, sweepWork);
            // The slots it passed were not free: none of them is a take.
            run->countedCursor = run->freeCursor;
            if (memory != nullptr)
            {
                NoteBytesTaken(mine, run->slotSize);
                return memory;
            }
        }
        return RefillRun(state, sizeClass, sweepWork);
    }

    __attribute__((noinline)) void* AllocateLarge(size_t size, uint8_t sweepWork)
    {
        if (size > (size_t(1) << 40))
            return nullptr;
        HeapState& state = State();
        ScopedMutexLock lock(state.mutex);
        const size_t byteCount = (size + kPageSize - 1) & ~(kPageSize - 1);
        PageRun* run = NewRun(state, byteCount, byteCount, -1);
        if (run == nullptr)
            return nullptr;
        state.bytesInUse += run->slotSize;
        state.bytesSinceSweep += run->slotSize;
        return TakeSlot(*run, 0, sweepWork);
    }

    // Every small object comes through here: the free slot at the cursor of
    // the thread's own run is taken inline, and every other path stays out
    // of line so that this one saves no registers.
    __attribute__((always_inline)) inline void* TakeSmall(int32_t sizeClass, uint8_t sweepWork)
    {
        PageRun* run = t_Runs.runs[sizeClass];
        if (__builtin_expect(run != nullptr && run->flags[run->freeCursor] == 0, 1))
        {
            // Counted later, per run (CountTakes). The cursor is stored
            // last: the store may alias what the hand-out reads.
            const uint32_t slot = run->freeCursor;
            char* memory = HandOutSlot(*run, slot, sweepWork);
            std::atomic_ref<uint32_t>(run->freeCursor).store(slot + 1, std::memory_order_relaxed);
            return memory;
        }
        return AllocateSmallPastCursor(sizeClass, sweepWork);
    }
}

namespace ScriptHeap
{
    void* Allocate(size_t size, uint8_t sweepWork)
    {
        if (__builtin_expect(size <= kLargestSmallObject, 1))
            return TakeSmall(SmallSizeClassOf(size), sweepWork);
        return AllocateLarge(size, sweepWork);
    }

    void* AllocateSmallWithoutSweepWork(int32_t sizeClass)
    {
        return TakeSmall(sizeClass, 0);
    }

    ScriptObject* FindObject(const void* address)
    {
        HeapState& state = State();
        ScopedMutexLock lock(state.mutex);
        PageRun* run = FindRun(state, address);
        if (run == nullptr)
            return nullptr;
        const uint32_t slot = SlotIndex(*run, address);
        if (slot >= run->slotCount || (run->flags[slot] & kSlotAllocated) == 0)
            return nullptr;
        return reinterpret_cast<ScriptObject*>(run->start + slot * run->slotSize);
    }

    bool IsInHeap(const void* address)
    {
        HeapState& state = State();
        ScopedMutexLock lock(state.mutex);
        return FindRun(state, address) != nullptr;
    }

    size_t GetSlotSize(const ScriptObject* object)
    {
        HeapState& state = State();
        ScopedMutexLock lock(state.mutex);
        PageRun* run = FindRun(state, object);
        return run != nullptr ? run->slotSize : 0;
    }

    bool Mark(const ScriptObject* object)
    {
        uint32_t slot = 0;
        PageRun* run = RunOfObject(State(), object, &slot);
        if (run == nullptr || slot >= run->slotCount || (run->flags[slot] & (kSlotAllocated | kSlotMarked)) != kSlotAllocated)
            return false;
        run->flags[slot] |= kSlotMarked;
        return true;
    }

    bool IsMarked(const ScriptObject* object)
    {
        uint32_t slot = 0;
        PageRun* run = RunOfObject(State(), object, &slot);
        return run != nullptr && (run->flags[slot] & kSlotMarked) != 0;
    }

    void SetFinalizationDone(const ScriptObject* object)
    {
        uint32_t slot = 0;
        if (PageRun* run = RunOfObject(State(), object, &slot))
            run->flags[slot] |= kSlotFinalizationDone;
    }

    void ClearMarks()
    {
        HeapState& state = State();
        ScopedMutexLock lock(state.mutex);
        for (size_t r = 0; r < state.runs.size(); ++r)
        {
            PageRun& run = *state.runs[r];
            for (uint32_t word = 0; word < FlagWordCount(run); ++word)
                StoreFlagWord(run, word, LoadFlagWord(run, word) & ~(kSlotMarked * kEachByte));
        }
    }

    void ForEachUnmarkedToFinalize(void (*visit)(ScriptObject* object, void* context), void* context)
    {
        ForEachWithFlags(kSlotAllocated | kSlotMarked | kSlotFinalize | kSlotFinalizationDone, kSlotAllocated | kSlotFinalize, visit, context);
    }

    void ForEachMarked(void (*visit)(ScriptObject* object, void* context), void* context)
    {
        ForEachWithFlags(kSlotAllocated | kSlotMarked, kSlotAllocated | kSlotMarked, visit, context);
    }

    void Sweep(void (*onFree)(ScriptObject* object))
    {
        HeapState& state = State();
        ScopedMutexLock lock(state.mutex);
        HandBackAllRuns(state);
        for (size_t r = 0; r < state.runs.size();)
        {
            PageRun& run = *state.runs[r];
            SweepRun(state, run, onFree);
            if (run.sizeClass < 0 && IsEmpty(run))
                DeleteRun(state, &run);
            else
                ++r;
        }
        RemoveEmptyPages(state);
        state.bytesSinceSweep = 0;
    }

    void ReleaseAll(void (*onFree)(ScriptObject* object))
    {
        HeapState& state = State();
        ScopedMutexLock lock(state.mutex);
        HandBackAllRuns(state);
        for (size_t r = 0; r < state.runs.size(); ++r)
        {
            PageRun& run = *state.runs[r];
            for (uint32_t slot = 0; slot < run.slotCount; ++slot)
            {
                if ((run.flags[slot] & kSlotAllocated) == 0)
                    continue;
                FreeSlot(state, run, slot, onFree);
                if (state.fillFreed == nullptr)
                    ZeroFreedSlots(run, slot, slot + 1);
            }
        }
        while (!state.runs.empty())
            DeleteRun(state, state.runs.back());
        ReleaseCachedPages(state);
        ReleasePageMap(state);
        for (size_t sizeClass = 0; sizeClass < kSizeClassCount; ++sizeClass)
        {
            state.classPages[sizeClass].clear_dealloc();
            state.allocationPage[sizeClass] = 0;
        }
        state.bytesSinceSweep = 0;
    }

    void SetQuarantine(void (*fillFreed)(void* memory, size_t size))
    {
        HeapState& state = State();
        ScopedMutexLock lock(state.mutex);
        state.fillFreed = fillFreed;
    }

    size_t GetBytesInUse()
    {
        HeapState& state = State();
        ScopedMutexLock lock(state.mutex);
        return state.bytesInUse + BytesTakenByThreads(state);
    }

    size_t GetBytesAllocatedSinceSweep()
    {
        HeapState& state = State();
        ScopedMutexLock lock(state.mutex);
        return state.bytesSinceSweep + BytesTakenByThreads(state);
    }

    size_t GetPageCount()
    {
        HeapState& state = State();
        ScopedMutexLock lock(state.mutex);
        return state.runs.size();
    }
}
