/*
 * Serves each block from an mmap region of its own, with the data pushed up against the last page,
 * which the guard mode protects. Allocate sizes the region, ReserveRegion maps and guards it, and
 * a header before the data records what the other methods need: Deallocate rebuilds the region's
 * bounds from it, and GetPtrSize and Contains read it without a lock. The lock covers only the
 * statistics; the address hint is atomic.
 */
#include "Runtime/Core/Memory/DebugAllocator.h"
#include <algorithm>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include "Runtime/Core/Memory/LeakCheckRoots.h"

// The 16 bytes just before the data.
struct DebugBlockHeader
{
    uint64_t size;
    uint16_t regionOffset;   // from the region start to the data
    uint16_t regionExtra;    // region size minus the requested size
    uint32_t magic;
};
static_assert(sizeof(DebugBlockHeader) == 16, "the header fills the 16 bytes before the data");

// Copies the header out, since small data alignments can leave it misaligned for direct access.
static DebugBlockHeader ReadHeader(const void* data)
{
    DebugBlockHeader header;
    memcpy(&header, static_cast<const char*>(data) - sizeof(header), sizeof(header));
    return header;
}

static uint64_t RoundUp(uint64_t value, uint64_t multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

DebugAllocator::DebugAllocator(const char* name)
    : BaseAllocator(name)
    , m_PageSize(getpagesize())
    , m_Granularity(m_PageSize)
    , m_NextAddress(0)
{
    // Start the address hint just above where the system places mappings now.
    void* probe = mmap(nullptr, m_PageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe != MAP_FAILED)
    {
        m_NextAddress = reinterpret_cast<uint64_t>(probe) + m_PageSize;
        munmap(probe, m_PageSize);
    }
}

void* DebugAllocator::ReserveRegion(size_t length)
{
    const int kAttempts = 33;
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        // With page granularity, attempt 0 advances the hint by the region length, attempt 1 by
        // one page more and attempt 2 by three more, so a crowded range is soon left behind. The
        // atomic add gives concurrent callers different ranges.
        uint64_t step = RoundUp(length - m_PageSize + (m_PageSize << attempt), m_Granularity);
        uint64_t wished = m_NextAddress.fetch_add(step);
        void* region = mmap(reinterpret_cast<void*>(wished), length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (region == MAP_FAILED)
            continue;
        // A mapping far below the hint could land on a region freed earlier.
        if (reinterpret_cast<uint64_t>(region) + m_Granularity >= wished)
        {
            char* guard = static_cast<char*>(region) + length - m_PageSize;
            if (m_GuardMode == kGuardNoAccess)
            {
                mprotect(guard, m_PageSize, PROT_NONE);
                madvise(guard, m_PageSize, MADV_DONTNEED);
            }
            else if (m_GuardMode == kGuardReadOnly)
                mprotect(guard, m_PageSize, PROT_READ);
            return region;
        }
        munmap(region, length);
    }
    return nullptr;
}

void* DebugAllocator::Allocate(size_t size, size_t alignment)
{
    uint64_t wanted;
    if (__builtin_add_overflow(size, alignment + 2 * m_PageSize + 15, &wanted))
        return nullptr;
    // Rounding down still leaves size + alignment + 16 bytes before the guard page, so the header
    // fits even after the data is aligned down. With 4096-byte pages, 100 bytes at alignment 16
    // turn 8323 into 8192; the data starts at 3984 and ends 12 bytes before the guard.
    const uint64_t regionSize = wanted / m_PageSize * m_PageSize;
    // The header keeps the offsets in 16 bits: alignments that big are refused.
    if (regionSize - size > UINT16_MAX)
        return nullptr;
    char* region = static_cast<char*>(ReserveRegion(regionSize));
    if (region == nullptr)
        return nullptr;
    uintptr_t end = reinterpret_cast<uintptr_t>(region) + regionSize - m_PageSize - size;
    char* data = reinterpret_cast<char*>(end / alignment * alignment);
    // The data offset is smaller than regionSize - size, so the check above covers both 16-bit
    // fields.
    DebugBlockHeader header = {size, static_cast<uint16_t>(data - region), static_cast<uint16_t>(regionSize - size), kMagic};
    memcpy(data - sizeof(header), &header, sizeof(header));
    BeginLeakScanOf(data, size);
    ScopedMutexLock lock(m_Lock);
    AddBlockStatistics(size, regionSize, regionSize - size);
    return data;
}

void DebugAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    // Copied out because munmap takes the header away with the block.
    const DebugBlockHeader header = ReadHeader(pointer);
    const uint64_t regionSize = header.size + header.regionExtra;
    {
        ScopedMutexLock lock(m_Lock);
        RemoveBlockStatistics(header.size, regionSize, header.regionExtra);
    }
    // The scan has to end while the pages are still mapped.
    EndLeakScanOf(pointer, header.size);
    munmap(static_cast<char*>(pointer) - header.regionOffset, regionSize);
}

void* DebugAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    // The block moves even when it shrinks. If the new region cannot be had, the result is null
    // and the old block stays valid.
    void* block = Allocate(size, alignment);
    if (pointer != nullptr && block != nullptr)
    {
        memcpy(block, pointer, std::min<size_t>(ReadHeader(pointer).size, size));
        Deallocate(pointer);
    }
    return block;
}

bool DebugAllocator::Contains(const void* pointer) const
{
    if (pointer == nullptr)
        return false;
    uint32_t magic;
    // The magic is the header's last field, so it occupies the four bytes right before the data.
    memcpy(&magic, static_cast<const char*>(pointer) - sizeof(magic), sizeof(magic));
    return magic == kMagic;
}

size_t DebugAllocator::GetPtrSize(const void* pointer) const
{
    return pointer == nullptr ? 0 : ReadHeader(pointer).size;
}
