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
    bool recorded;
    {
        ScopedMutexLock lock(m_Lock);
        AddBlockStatistics(size, size + kBlockOverhead, kBlockOverhead);
        recorded = m_PageTable.Insert(data);
    }
    // The block is still served; only the owner search will not find it.
    if (!recorded)
        ErrorString("Using memoryadresses from more that 16GB of memory");
}

template<class LLAllocator>
void TarvoDefaultAllocator<LLAllocator>::UnregisterBlock(const void* data, size_t size)
{
    ScopedMutexLock lock(m_Lock);
    RemoveBlockStatistics(size, size + kBlockOverhead, kBlockOverhead);
    m_PageTable.Remove(data);
}

template<class LLAllocator>
void* TarvoDefaultAllocator<LLAllocator>::Allocate(size_t size, size_t alignment)
{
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
    if (pointer == nullptr)
        return;
    UnregisterBlock(pointer, AllocationHeader::GetSize(pointer));
    LLAllocator::Free(AllocationHeader::GetSystemBlock(pointer));
}

template<class LLAllocator>
void* TarvoDefaultAllocator<LLAllocator>::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    size_t systemSize;
    if (!AllocationHeader::SystemSize(size, alignment, &systemSize))
        return nullptr;
    const size_t oldSize = AllocationHeader::GetSize(pointer);
    const size_t oldPad = AllocationHeader::GetPad(pointer);
    const size_t kept = std::min(oldSize, size);
    // The system block keeps the data at its old offset; when a smaller
    // alignment shrinks the block, it must still reach past the kept bytes.
    systemSize = std::max(systemSize, oldPad + AllocationHeader::kHeaderSize + kept);
    UnregisterBlock(pointer, oldSize);
    char* systemBlock = static_cast<char*>(LLAllocator::Realloc(AllocationHeader::GetSystemBlock(pointer), systemSize));
    if (systemBlock == nullptr)
    {
        RegisterBlock(pointer, oldSize);
        return nullptr;
    }
    // Move the data when the new address needs another pad.
    const size_t pad = AllocationHeader::PadFor(systemBlock, alignment);
    if (pad != oldPad)
        memmove(systemBlock + pad + AllocationHeader::kHeaderSize, systemBlock + oldPad + AllocationHeader::kHeaderSize, kept);
    void* data = AllocationHeader::WriteWithPad(systemBlock, pad, size);
    RegisterBlock(data, size);
    return data;
}

template<class LLAllocator>
bool TarvoDefaultAllocator<LLAllocator>::Contains(const void* pointer) const
{
    ScopedMutexLock lock(m_Lock);
    return m_PageTable.Contains(pointer);
}

template<class LLAllocator>
size_t TarvoDefaultAllocator<LLAllocator>::GetPtrSize(const void* pointer) const
{
    return AllocationHeader::GetSize(pointer);
}

template<class LLAllocator>
uint64_t TarvoDefaultAllocator<LLAllocator>::GetBookkeepingBytes() const
{
    return m_BookkeepingBytes + m_PageTable.GetTableBytes();
}

template class TarvoDefaultAllocator<LowLevelAllocator>;
