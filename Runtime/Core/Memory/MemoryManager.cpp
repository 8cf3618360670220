/*
 * Serves the requests that the inline small-block path passes on, by normalising them, choosing an
 * allocator from the label and falling back to a search by address when the label does not match
 * the block. Objects are placed in a static arena, and the constructor routes every label to the
 * fallback heap. The main thread's first ThreadInitialize then builds the allocators, fills the
 * label table and sets m_Active last, which opens the routed paths. ThreadCleanup on the main
 * thread closes them again before the allocators are destroyed.
 */
#include "Runtime/Core/Memory/MemoryManager.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/DebugAllocator.h"
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Runtime/Core/Memory/TarvoDefaultAllocator.h"
#include "Runtime/Core/Memory/ThreadsafeLinearAllocator.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Utilities/CommandLine.h"

namespace
{
    typedef TarvoDefaultAllocator<LowLevelAllocator> DefaultAllocator;
    typedef DynamicHeapAllocator<LowLevelAllocator> FallbackHeap;
    typedef TLSAllocator<StackAllocator> ThreadTempAllocator;

    // The manager and every allocator it creates live in one static arena,
    // placed in creation order and never freed.
    constexpr size_t kArenaAlignment = 64;
    // Rounds up to a multiple of 64: 100 becomes 163 with its low six bits cleared, which is 128,
    // while 64 stays 64.
    constexpr size_t ArenaSlot(size_t size) { return (size + kArenaAlignment - 1) & ~(kArenaAlignment - 1); }

    // The default and the debug set-up exclude each other.
    constexpr size_t kDefaultSetUpSize = 4 * ArenaSlot(sizeof(DefaultAllocator)) + ArenaSlot(sizeof(ThreadsafeLinearAllocator)) + ArenaSlot(sizeof(IphoneNewLabelAllocator));
    // These sums mirror the ArenaNew calls in the set-up methods. An allocator added there needs
    // its slot added here, or ArenaNew traps at start-up.
    constexpr size_t kDebugSetUpSize = ArenaSlot(sizeof(DebugAllocator));
    constexpr size_t kArenaSize = ArenaSlot(sizeof(MemoryManager)) + ArenaSlot(sizeof(FallbackHeap)) + std::max(kDefaultSetUpSize, kDebugSetUpSize) + ArenaSlot(sizeof(ThreadTempAllocator));

    // The aligned base together with offsets that are multiples of 64 keeps each placed object
    // aligned.
    alignas(kArenaAlignment) unsigned char s_Arena[kArenaSize];
    size_t s_ArenaUsed = 0;

    // Takes no lock. Calls come from the one-time construction of the manager and from start-up on
    // the main thread.
    template<class T, class... Args>
    T* ArenaNew(Args&&... args)
    {
        static_assert(alignof(T) <= kArenaAlignment, "the arena places objects at its own alignment");
        if (kArenaSize - s_ArenaUsed < ArenaSlot(sizeof(T)))
            __builtin_trap();  // start-up cannot go on without its allocators
        void* place = s_Arena + s_ArenaUsed;
        // The slot is claimed before the constructor runs, because MemoryManager's constructor
        // calls ArenaNew itself. Claimed afterwards, the fallback heap would be placed on top of
        // the manager.
        s_ArenaUsed += ArenaSlot(sizeof(T));
        return new (place) T(std::forward<Args>(args)...);
    }

    const char* const kOutOfMemory = "Could not allocate memory: System out of memory!\n";
    const char* const kMemoryOverview = "Memory overview\n\n";

    // Checks that the request's arithmetic cannot overflow and raises the
    // alignment to at least 16.
    bool NormaliseRequest(size_t size, size_t* alignment, int options)
    {
        // Gives the alignment minus one, at least 15, for a power of two: 8 gives 7 | 15 = 15 and
        // so 16, while 32 gives 31 and stays 32. Zero wraps to the largest value, so a request of
        // one byte or more fails the overflow check below.
        const size_t alignmentMask = (*alignment - 1) | 15;
        size_t total;
        if (__builtin_add_overflow(size, alignmentMask, &total) || __builtin_add_overflow(total, size_t(65537), &total))
        {
            // A caller that accepts failure gets only a warning in the log. Both kinds of caller
            // receive null.
            const int32_t mode = (options & kAllocateOptionMayFail) ? kLogModeWarning : kLogModeGraveError;
            LogMessage("Overflow in memory allocator.", 0, "", 0, mode, 0, 0, nullptr);
            return false;
        }
        *alignment = alignmentMask + 1;
        return true;
    }

    bool IsTemporaryLabel(MemoryLabel label)
    {
        // Relies on the temporary labels having consecutive values, so a label inserted between
        // these two counts as temporary as well.
        return label >= kMemTempLabels && label <= kMemTempOverflow;
    }
}

// Constant initialisation means no start-up code can reset the pointer after another file's static
// constructor has already allocated and created the manager.
constinit std::atomic<MemoryManager*> g_MemoryManager{nullptr};

MemoryManager& CreateMemoryManager()
{
    // Thread-safe one-time construction that allocates nothing.
    static MemoryManager* const manager = ArenaNew<MemoryManager>();
    // Stored only once construction is complete, and paired with the acquire load in
    // GetMemoryManager. Threads that race here store the same pointer. The constructor must not
    // call GetMemoryManager, since that would re-enter the initialisation of the static above.
    g_MemoryManager.store(manager, std::memory_order_release);
    return *manager;
}

MemoryManager::MemoryManager()
{
    // Links the free slots into a list: slot 0 holds 1, slot 1 holds 2, and the last holds
    // kMemCustomLabelCount, which is no valid index and so ends the list.
    for (size_t i = 0; i < kMemCustomLabelCount; ++i)
        m_CustomSlots[i] = i + 1;
    m_FallbackAllocator = ArenaNew<FallbackHeap>(kFallbackPoolSize, 0, true, "ALLOC_FALLBACK");
    RouteAllLabels(m_FallbackAllocator);
}

// ---- Routing ----

BaseAllocator* MemoryManager::CustomSlotAllocator(MemoryLabel label) const
{
    // The index is not checked, so callers must pass a label from the custom range.
    const uint64_t slot = m_CustomSlots[label - kMemFirstCustomLabel];
    return slot > kMemCustomLabelCount ? reinterpret_cast<BaseAllocator*>(slot) : nullptr;
}

BaseAllocator* MemoryManager::GetAllocator(MemoryLabel label) const
{
    if (label < 0 || label >= kMemLabelLimit)
        return nullptr;
    if (label >= kMemFirstCustomLabel)
        return CustomSlotAllocator(label);
    // Overrides the table for built-in labels, TempAlloc included. Custom labels were handled
    // above and keep their own allocators.
    if (m_SingleAllocatorMode && m_AllocatorCount > 0)
        return m_Allocators[0];
    return m_Labels[label].allocator;
}

// Never null for a caller, as Default has a route from the constructor onwards. Label 700, for
// example, gets null from GetAllocator and is served as Default.
BaseAllocator* MemoryManager::RouteFor(MemoryLabel label) const
{
    BaseAllocator* allocator = GetAllocator(label);
    return allocator != nullptr ? allocator : GetAllocator(kMemDefault);
}

// After start-up TempAlloc becomes TempJobAlloc here, because a block on one thread's temporary
// stack does not suit a free from another thread. Other labels have no alias and come back
// unchanged, as do labels out of range.
MemoryLabel MemoryManager::GetCrossThreadLabel(MemoryLabel label) const
{
    if (label >= 0 && label < kMemLabelCount && m_Labels[label].alias != 0)
        return m_Labels[label].alias;
    return label;
}

void* MemoryManager::AllocateRouted(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    // An empty request still gets a block of its own, so null can only mean failure.
    if (size == 0)
        size = 1;
    if (!NormaliseRequest(size, &alignment, options))
        return nullptr;
    // On this path a failure returns null without an out-of-memory report.
    if (!IsActive())
        return m_FallbackAllocator->Allocate(size, alignment);
    if (label == kMemTempAlloc)
    {
        // Null on a thread without a stack; a full stack overflows by itself.
        if (m_ThreadTempAllocator != nullptr)
            if (void* pointer = m_ThreadTempAllocator->Allocate(size, alignment))
                return pointer;
        // The changed label also appears in the report, so a failed TempAlloc request is reported
        // as TempOverflow.
        label = kMemTempOverflow;
    }
    void* pointer = RouteFor(label)->Allocate(size, alignment);
    if (pointer == nullptr && !(options & kAllocateOptionMayFail))
        ReportOutOfMemory(size, alignment, label, line, file);
    return pointer;
}

void* MemoryManager::Reallocate(void* pointer, size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    if (pointer == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    // Resizing to zero frees the block, and the null returned here is not an error.
    if (size == 0)
    {
        Deallocate(pointer, label);
        return nullptr;
    }
    // A refused size leaves the old block untouched and still owned by the caller.
    if (!NormaliseRequest(size, &alignment, options))
        return nullptr;
    if (!IsActive())
        return m_FallbackAllocator->Reallocate(pointer, size, alignment);

    BaseAllocator* allocator;
    // Picks the allocator by the same rule as AllocateRouted, so that a temporary block is resized
    // where it was allocated.
    if (label == kMemTempAlloc && m_ThreadTempAllocator != nullptr && m_ThreadTempAllocator->IsAvailable())
        allocator = m_ThreadTempAllocator;
    else
    {
        // A thread without a stack keeps its TempAlloc blocks in TempOverflow.
        if (label == kMemTempAlloc)
            label = kMemTempOverflow;
        allocator = RouteFor(label);
    }
    // Temporary blocks stay with their allocator; a regular block is resized
    // in place only by the allocator that owns it.
    if (IsTemporaryLabel(label) || allocator->Contains(pointer))
    {
        void* result = allocator->Reallocate(pointer, size, alignment);
        if (result == nullptr && !(options & kAllocateOptionMayFail))
            ReportOutOfMemory(size, alignment, label, line, file);
        return result;
    }
    // Move the block to the label's allocator. Without an owner its size is
    // unknown, so it cannot be moved.
    BaseAllocator* owner = FindOwningAllocator(pointer);
    if (owner == nullptr)
        return nullptr;
    // Allocated before the old block is released, so a failure leaves the caller's data intact.
    void* block = Allocate(size, alignment, label, options, file, line);
    if (block == nullptr)
        return nullptr;
    // Copies only what both blocks can hold: growing from 100 to 300 bytes copies 100, and so does
    // shrinking from 300 to 100. The old size must be read before the owner frees the block.
    memcpy(block, pointer, std::min(owner->GetPtrSize(pointer), size));
    owner->Deallocate(pointer);
    return block;
}

void MemoryManager::DeallocateRouted(void* pointer, MemoryLabel label)
{
    if (pointer == nullptr)
        return;
    // The label is ignored while the manager is inactive, and the owner is found by address.
    if (!IsActive())
    {
        DeallocateFromOwner(pointer);
        return;
    }
    if (label == kMemTempAlloc)
    {
        // A refusal means the block did not come from this thread's stack, so it is freed under
        // the label that AllocateRouted falls back to.
        if (m_ThreadTempAllocator != nullptr && m_ThreadTempAllocator->TryDeallocate(pointer))
            return;
        label = kMemTempOverflow;
    }
    BaseAllocator* allocator = RouteFor(label);
    // Temporary labels are trusted to match the block. Other labels may be wrong, so their
    // allocator is asked first and the slower owner search runs only when it refuses.
    if (IsTemporaryLabel(label))
        allocator->Deallocate(pointer);
    else if (!allocator->TryDeallocate(pointer))
        DeallocateFromOwner(pointer);
}

// A pointer without an owner goes to the C library's free while the manager is active. When
// inactive it is left alone, because Shutdown may have destroyed the allocator it came from, and
// free must not receive such a block.
void MemoryManager::DeallocateFromOwner(void* pointer)
{
    if (BaseAllocator* owner = FindOwningAllocator(pointer))
        owner->Deallocate(pointer);
    else if (IsActive())
        free(pointer);
}

// Searches the registered allocators in registration order, then the fallback heap, the custom
// slots and the thread's temporary allocator.
BaseAllocator* MemoryManager::FindOwningAllocator(const void* pointer)
{
    for (int32_t i = 0; i < m_AllocatorCount; ++i)
        if (m_Allocators[i]->IsAvailable() && m_Allocators[i]->Contains(pointer))
            return m_Allocators[i];
    if (m_FallbackAllocator->Contains(pointer))
        return m_FallbackAllocator;
    {
        // The lock covers only the walk over the custom slots.
        ScopedMutexLock lock(m_CustomLabelLock);
        for (int32_t label = kMemFirstCustomLabel; label < kMemLabelLimit; ++label)
        {
            BaseAllocator* allocator = CustomSlotAllocator(static_cast<MemoryLabel>(label));
            if (allocator != nullptr && allocator->Contains(pointer))
                return allocator;
        }
    }
    if (m_ThreadTempAllocator != nullptr && m_ThreadTempAllocator->Contains(pointer))
        return m_ThreadTempAllocator;
    return nullptr;
}

// ---- Start-up and shut-down ----

template<class A>
void MemoryManager::Register(A* allocator)
{
    // The answer depends on the static type of the pointer passed in, not on the object behind it.
    Register(allocator, kHasFrameMaintenance<A>);
}

void MemoryManager::Register(BaseAllocator* allocator, bool hasFrameMaintenance)
{
    if (m_AllocatorCount >= static_cast<int32_t>(kMaxAllocators))
        __builtin_trap();
    // Position matters: slot 0 serves all built-in labels in single-allocator mode, and Shutdown
    // destroys in reverse order.
    m_Allocators[m_AllocatorCount++] = allocator;
    // Needs no bound check of its own, since this list never outgrows the one above and has the
    // same capacity.
    if (hasFrameMaintenance)
        m_FrameMaintained[m_FrameMaintainedCount++] = allocator;
}

// Both fields change together, because a heap left over from an earlier route would keep taking
// small requests past the new allocator. The alias is not touched.
void MemoryManager::RouteLabel(MemoryLabel label, BaseAllocator* allocator, SmallBlockHeap* smallBlocks)
{
    m_Labels[label].allocator = allocator;
    m_Labels[label].smallBlocks = smallBlocks;
}

void MemoryManager::RouteLabels(const MemoryLabel* labels, size_t count, BaseAllocator* allocator, SmallBlockHeap* smallBlocks)
{
    for (size_t i = 0; i < count; ++i)
        RouteLabel(labels[i], allocator, smallBlocks);
}

void MemoryManager::RouteAllLabels(BaseAllocator* allocator, SmallBlockHeap* smallBlocks)
{
    for (int32_t label = 0; label < kMemLabelCount; ++label)
        RouteLabel(static_cast<MemoryLabel>(label), allocator, smallBlocks);
}

void MemoryManager::SetUpDebugAllocator()
{
    DebugAllocator* allocator = ArenaNew<DebugAllocator>("ALLOC_DEBUG");
    const auto value = GetFirstValueForArgument("debugallocator");
    DebugAllocator::GuardMode mode = DebugAllocator::kGuardNoAccess;
    // Only the first character counts, so "10" selects read-only guards. No value, or any other
    // one, keeps no-access.
    if (!value.empty() && value[0] == '0')
        mode = DebugAllocator::kGuardNone;
    else if (!value.empty() && value[0] == '1')
        mode = DebugAllocator::kGuardReadOnly;
    allocator->SetGuardMode(mode);
    Register(allocator);
    // No small-block heap is passed, so small requests also take the full route and reach the
    // debug allocator.
    RouteAllLabels(allocator);
    // GetAllocator then uses m_Allocators[0], which is why this allocator is registered before the
    // thread temporary one.
    m_SingleAllocatorMode = true;
}

void MemoryManager::SetUpDefaultAllocators()
{
    DefaultAllocator* defaultAllocator = ArenaNew<DefaultAllocator>("ALLOC_DEFAULT");
    Register(defaultAllocator);
    // Must come first, as it overwrites every route. The calls below then redirect single labels.
    RouteAllLabels(defaultAllocator, &defaultAllocator->GetSmallBlocks());

    ThreadsafeLinearAllocator* tempJob = ArenaNew<ThreadsafeLinearAllocator>(int(kTempJobBlockSize), int(kTempJobMaxBlocks), "ALLOC_TEMP_JOB");
    Register(tempJob);
    // Also drops the default allocator's small-block heap for this label.
    RouteLabel(kMemTempJobAlloc, tempJob);

    BaseAllocator* newDelete = ArenaNew<IphoneNewLabelAllocator>();
    Register(newDelete);
    RouteLabel(kMemNewDelete, newDelete);

    DefaultAllocator* gameObject = ArenaNew<DefaultAllocator>("ALLOC_GAMEOBJECT");
    Register(gameObject);
    // The heap passed must belong to the same allocator, otherwise small and large blocks of one
    // label would have different owners.
    RouteLabel(kMemBaseObject, gameObject, &gameObject->GetSmallBlocks());

    static const MemoryLabel kGfxLabels[] = {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry, kMemBatchedGeometry, kMemTexture};
    DefaultAllocator* gfx = ArenaNew<DefaultAllocator>("ALLOC_GFX");
    Register(gfx);
    RouteLabels(kGfxLabels, sizeof(kGfxLabels) / sizeof(kGfxLabels[0]), gfx, &gfx->GetSmallBlocks());

    static const MemoryLabel kProfilerLabels[] = {kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString};
    DefaultAllocator* profiler = ArenaNew<DefaultAllocator>("ALLOC_PROFILER");
    Register(profiler);
    RouteLabels(kProfilerLabels, sizeof(kProfilerLabels) / sizeof(kProfilerLabels[0]), profiler, &profiler->GetSmallBlocks());
}

void MemoryManager::InitializeAllocators()
{
    if (HasCommandLineArgument("debugallocator"))
        SetUpDebugAllocator();
    else if (!m_SingleAllocatorMode)
        SetUpDefaultAllocators();

    // Comes after both set-ups, whose RouteAllLabels would otherwise overwrite the TempAlloc
    // route.
    ThreadTempAllocator* threadTemp = ArenaNew<ThreadTempAllocator>("ALLOC_TEMP_THREAD");
    Register(threadTemp);
    RouteLabel(kMemTempAlloc, threadTemp);
    m_Labels[kMemTempAlloc].alias = kMemTempJobAlloc;
    m_ThreadTempAllocator = threadTemp;

    // Stays true after Shutdown, so the allocators are never built a second time in the arena.
    m_AllocatorsInitialized = true;
    // Written last with release order, so a thread that sees true also sees the finished tables.
    m_Active.store(true, std::memory_order_release);
}

void MemoryManager::InitializeMainThreadAllocators()
{
    MemoryManager& manager = GetMemoryManager();
    // A repeated call does nothing, which keeps the main thread from getting a second stack.
    if (!manager.m_AllocatorsInitialized)
        manager.ThreadInitialize(kMainThreadTempSize);
}

void MemoryManager::ThreadInitialize(size_t tempSize)
{
    const bool mainThread = CurrentThreadIsMainThread();
    if (mainThread && !m_AllocatorsInitialized)
        InitializeAllocators();
    // With the debug allocator no thread gets a stack, so TempAlloc requests fall through to
    // TempOverflow and reach the debug allocator. A thread started before the main thread's set-up
    // also goes without one.
    if (m_SingleAllocatorMode || m_ThreadTempAllocator == nullptr)
        return;
    // The thread temporary allocator frees the stack under Manager when the
    // thread ends.
    void* memory = Allocate(sizeof(StackAllocator), 16, kMemManager, kAllocateOptionNone, "", 0);
    // The thread still works without a stack, with its temporary blocks served from TempOverflow.
    if (memory == nullptr)
        return;
    const MemoryLabel overflowLabel = mainThread ? kMemTempJobAlloc : kMemTempOverflow;
    m_ThreadTempAllocator->ThreadInitialize(new (memory) StackAllocator(tempSize, overflowLabel, "ALLOC_TEMP_THREAD"));
}

void MemoryManager::ThreadCleanup()
{
    // Runs before Shutdown, while the allocators still exist to release what they hold for this
    // thread.
    for (int32_t i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->ThreadCleanup();
    if (CurrentThreadIsMainThread())
        Shutdown();
}

// Other threads must have stopped using the manager by now, because the tables are changed without
// a lock.
void MemoryManager::Shutdown()
{
    m_ThreadTempAllocator = nullptr;
    // Cleared before any destructor runs, so new requests go to the fallback heap and the inline
    // small-block path is closed.
    m_Active.store(false, std::memory_order_release);
    // Destructors only: the arena is not reused.
    for (int32_t i = m_AllocatorCount - 1; i >= 0; --i)
    {
        m_Allocators[i]->~BaseAllocator();
        m_Allocators[i] = nullptr;
    }
    m_AllocatorCount = 0;
    m_FrameMaintainedCount = 0;
    // Also clears the small-block pointers into destroyed allocators. With the count at zero,
    // single-allocator mode no longer overrides this table.
    RouteAllLabels(m_FallbackAllocator);
}

// ---- Maintenance and statistics ----

void MemoryManager::FrameMaintenance(bool cleanup)
{
    for (int32_t i = 0; i < m_FrameMaintainedCount; ++i)
        m_FrameMaintained[i]->FrameMaintenance(cleanup);
}

void MemoryManager::ThreadTempFrameMaintenance()
{
    // Null before start-up and after Shutdown, when the call does nothing.
    if (m_ThreadTempAllocator != nullptr)
        m_ThreadTempAllocator->FrameMaintenance(false);
}

// The fallback heap is not registered, so its bytes are not part of the total.
uint64_t MemoryManager::GetTotalAllocatedMemory()
{
    uint64_t total = 0;
    for (int32_t i = 0; i < m_AllocatorCount; ++i)
        total += m_Allocators[i]->GetUsedBytes();
    ScopedMutexLock lock(m_CustomLabelLock);
    for (int32_t label = kMemFirstCustomLabel; label < kMemLabelLimit; ++label)
        if (BaseAllocator* allocator = CustomSlotAllocator(static_cast<MemoryLabel>(label)))
            total += allocator->GetUsedBytes();
    return total;
}

// ---- Out-of-memory report ----

void MemoryManager::ReportOutOfMemory(size_t size, size_t alignment, MemoryLabel label, int line, const char* file)
{
    char stackBuffer[kReportStackBufferSize];
    // May fail, which keeps a failed request for the report buffer from starting another report.
    // The 512-byte stack buffer then takes its place.
    char* heapBuffer = static_cast<char*>(Allocate(kReportBufferSize, 16, kMemTempAlloc, kAllocateOptionMayFail, "", 0));
    char* text = heapBuffer != nullptr ? heapBuffer : stackBuffer;
    const size_t capacity = heapBuffer != nullptr ? size_t(kReportBufferSize) : sizeof(stackBuffer);

    // Shows the request after normalisation: a size of 0 appears as 1 and an alignment of 8 as 16.
    const int written = snprintf(text, capacity, "%sTrying to allocate: %zuB with %zu alignment. MemoryLabel: %s\nAllocation happend at: Line:%d in %s\n",
        kOutOfMemory, size, alignment, GetMemoryLabelName(label), line, file != nullptr ? file : "");
    // snprintf returns the length the full text needs, so a value at or above the capacity means
    // it was cut off. Only the fixed message is printed then.
    if (written < 0 || size_t(written) >= capacity)
    {
        PrintToConsole("%s", kOutOfMemory);
        LogMessage(kOutOfMemory, 0, "", 0, kLogModeFatalError, 0, 0, nullptr);
        Deallocate(heapBuffer, kMemTempAlloc);
        return;
    }
    size_t length = size_t(written);
    // The heading has 17 characters, so at least 18 bytes must be free to hold its terminator too.
    if (heapBuffer != nullptr && capacity - length > strlen(kMemoryOverview))
    {
        memcpy(text + length, kMemoryOverview, strlen(kMemoryOverview) + 1);
        length += strlen(kMemoryOverview);
        for (int32_t i = 0; i < m_AllocatorCount; ++i)
        {
            const BaseAllocator* allocator = m_Allocators[i];
            char entry[kReportLineSize];
            const int lineLength = snprintf(entry, sizeof(entry), "[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n",
                allocator->GetName(), size_t(allocator->GetUsedBytes()), size_t(allocator->GetPeakUsedBytes()), size_t(allocator->GetReservedBytes()));
            // An entry that does not fit its line buffer is skipped, and the remaining allocators
            // are still listed.
            if (lineLength < 0 || size_t(lineLength) >= sizeof(entry))
                continue;
            // Leaves room for the terminator: at length 32700 of 32768 a line of 67 characters
            // fits, while one of 68 ends the list.
            if (length + lineLength >= capacity)
                break;
            memcpy(text + length, entry, size_t(lineLength) + 1);
            length += lineLength;
        }
    }
    // Passed as an argument, not as the format, because a file path may contain percent signs.
    PrintToConsole("%s", text);
    LogMessage(text, 0, "", 0, kLogModeFatalError, 0, 0, nullptr);
    Deallocate(heapBuffer, kMemTempAlloc);
}
