/*
 * Serves small requests from m_Small and the rest as single blocks from LLAllocator with a header
 * in front of the data. Calls that free or resize a pointer first find out whether it is a slot of
 * m_Small, and only otherwise treat it as a system block. System blocks are recorded in
 * m_PageTable under m_Lock, so that Contains and TryDeallocate can recognise them, and are counted
 * through m_Small, which thereby holds the statistics for both kinds.
 */
#include "Runtime/Core/Memory/TarvoDefaultAllocator.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/AllocationHeader.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"

template<class LLAllocator>
TarvoDefaultAllocator<LLAllocator>::TarvoDefaultAllocator(const char* name)
    : BaseAllocator(name)
    , m_PageTable(AllocationPageTable::kReleaseEmptyTables)
{
}

template<class LLAllocator>
void TarvoDefaultAllocator<LLAllocator>::RegisterBlock(const void* data, size_t size)
{
    // Carried out of the inner scope so that counting and logging run without m_Lock held.
    bool recorded;
    {
        ScopedMutexLock lock(m_Lock);
        recorded = m_PageTable.Insert(data);
    }
    m_Small.CountBlock(static_cast<int64_t>(size), 1);
    // The block is still served; only the owner search will not find it.
    if (!recorded)
        ErrorString("Using memoryadresses from more that 16GB of memory");
}

template<class LLAllocator>
void TarvoDefaultAllocator<LLAllocator>::UnregisterBlock(const void* data, size_t size)
{
    {
        ScopedMutexLock lock(m_Lock);
        m_PageTable.Remove(data);
    }
    m_Small.CountBlock(-static_cast<int64_t>(size), -1);
}

template<class LLAllocator>
void* TarvoDefaultAllocator<LLAllocator>::Allocate(size_t size, size_t alignment)
{
    // When the heap has no slab to give, the request falls through to the system path. A small
    // size therefore does not prove that a block is a slot.
    if (SmallBlockHeap::Serves(size, alignment))
        if (void* data = m_Small.Allocate(size))
            return data;
    size_t systemSize;
    if (!AllocationHeader::SystemSize(size, alignment, &systemSize))
        return nullptr;
    void* systemBlock = LLAllocator::Malloc(systemSize);
    if (systemBlock == nullptr)
        return nullptr;
    void* data = AllocationHeader::Write(systemBlock, size, alignment);
    RegisterBlock(data, size);
    return data;
}

template<class LLAllocator>
void TarvoDefaultAllocator<LLAllocator>::Deallocate(void* pointer)
{
    if (pointer == nullptr || m_Small.TryDeallocate(pointer))
        return;
    // The block leaves the table before it is freed. Once freed, its address may be handed to
    // another thread at once, and a late removal would delete that thread's entry.
    UnregisterBlock(pointer, AllocationHeader::GetSize(pointer));
    LLAllocator::Free(AllocationHeader::GetSystemBlock(pointer));
}

template<class LLAllocator>
bool TarvoDefaultAllocator<LLAllocator>::TryDeallocate(void* pointer)
{
    if (pointer == nullptr || m_Small.TryDeallocate(pointer))
        return true;
    size_t size;
    {
        // Lookup, removal and reading the size share one lock, so of two threads freeing the same
        // system block only one gets past the lookup. The header is read only after the table has
        // confirmed the pointer.
        ScopedMutexLock lock(m_Lock);
        if (!m_PageTable.Contains(pointer))
            return false;
        m_PageTable.Remove(pointer);
        size = AllocationHeader::GetSize(pointer);
    }
    m_Small.CountBlock(-static_cast<int64_t>(size), -1);
    LLAllocator::Free(AllocationHeader::GetSystemBlock(pointer));
    return true;
}

// A small block keeps its slot while the new size needs the same slot size;
// otherwise it moves.
template<class LLAllocator>
void* TarvoDefaultAllocator<LLAllocator>::ReallocateSmall(void* pointer, size_t size, size_t alignment)
{
    if (SmallBlockHeap::Serves(size, alignment) && m_Small.TryResize(pointer, size))
        return pointer;
    // The new block may be a slot or a system block. If there is none, the old one stays untouched
    // and still belongs to the caller.
    void* block = Allocate(size, alignment);
    if (block == nullptr)
        return nullptr;
    // Growing from 100 to 5000 bytes copies 100, shrinking from 3000 to 20 copies 20.
    memcpy(block, pointer, std::min(size, AllocationHeader::GetSize(pointer)));
    m_Small.TryDeallocate(pointer);
    return block;
}

template<class LLAllocator>
void* TarvoDefaultAllocator<LLAllocator>::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    if (m_Small.Contains(pointer))
        return ReallocateSmall(pointer, size, alignment);
    // From here on the block stays a system block, even when the new size would fit a slot.
    size_t systemSize;
    if (!AllocationHeader::SystemSize(size, alignment, &systemSize))
        return nullptr;
    // Size and pad are read now because the old header may be gone after Realloc.
    const size_t oldSize = AllocationHeader::GetSize(pointer);
    const size_t oldPad = AllocationHeader::GetPad(pointer);
    const size_t kept = std::min(oldSize, size);
    // The system block keeps the data at its old offset; when a smaller
    // alignment shrinks the block, it must still reach past the kept bytes.
    systemSize = std::max(systemSize, oldPad + AllocationHeader::kHeaderSize + kept);
    // Realloc may release the old address, which another thread could then receive, so the entry
    // goes first. On failure the old block is still valid and is registered again with its old
    // size.
    UnregisterBlock(pointer, oldSize);
    char* systemBlock = static_cast<char*>(LLAllocator::Realloc(AllocationHeader::GetSystemBlock(pointer), systemSize));
    if (systemBlock == nullptr)
    {
        RegisterBlock(pointer, oldSize);
        return nullptr;
    }
    // Move the data when the new address needs another pad.
    const size_t pad = AllocationHeader::PadFor(systemBlock, alignment);
    // The two ranges can overlap, for instance when the pad changes by 16 and 100 bytes are kept,
    // hence memmove. It must run before the header is written, which could otherwise land on bytes
    // not yet moved.
    if (pad != oldPad)
        memmove(systemBlock + pad + AllocationHeader::kHeaderSize, systemBlock + oldPad + AllocationHeader::kHeaderSize, kept);
    void* data = AllocationHeader::WriteWithPad(systemBlock, pad, size);
    RegisterBlock(data, size);
    return data;
}

template<class LLAllocator>
bool TarvoDefaultAllocator<LLAllocator>::Contains(const void* pointer) const
{
    // The heap answers without a lock, so m_Lock is taken only for pointers that are not its live
    // blocks.
    if (m_Small.Contains(pointer))
        return true;
    ScopedMutexLock lock(m_Lock);
    return m_PageTable.Contains(pointer);
}

template<class LLAllocator>
size_t TarvoDefaultAllocator<LLAllocator>::GetPtrSize(const void* pointer) const
{
    // Slots and system blocks share the header layout, so no lookup is needed. The pointer must be
    // a live block of this allocator, as the memory in front of it is read unchecked.
    return AllocationHeader::GetSize(pointer);
}

template<class LLAllocator>
uint64_t TarvoDefaultAllocator<LLAllocator>::GetReservedBytes() const
{
    // Computed from the live blocks, so free slots in the slabs are not part of the figure.
    return GetUsedBytes() + uint64_t(GetAllocationCount()) * kBlockOverhead;
}

template<class LLAllocator>
uint64_t TarvoDefaultAllocator<LLAllocator>::GetBookkeepingBytes() const
{
    // Unlike the reserved figure, this one includes the memory of the page table itself.
    return uint64_t(GetAllocationCount()) * kBlockOverhead + m_PageTable.GetTableBytes();
}

template class TarvoDefaultAllocator<LowLevelAllocator>;
