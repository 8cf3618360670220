/*
 * Keeps a file's bytes in separately allocated blocks, found by dividing a position by the block
 * size, so growth adds blocks instead of moving data. Reads, writes and size changes take the same
 * mutex, and m_Size alone decides where the file ends, whatever blocks exist. LockBuffer keeps
 * that mutex after it returns true, so each successful call has to be paired with UnlockBuffer.
 */
#include "Runtime/Files/Memory/MultiBlocksMemoryFileData.h"
#include <cstring>

namespace
{
const size_t kBlockAlignment = 16;
// With the default block size, 64 entries cover 512 KiB before the pointer list has to grow.
const size_t kReservedBlockEntries = 64;
}

MultiBlocksMemoryFileData* MultiBlocksMemoryFileData::Create(MemoryLabel label, uint64_t blockSize)
{
    return NewWithLabel<MultiBlocksMemoryFileData>(label, label, blockSize);
}

// A block size of 0 would be a division by zero in later calls, so it becomes the default.
MultiBlocksMemoryFileData::MultiBlocksMemoryFileData(MemoryLabel label, uint64_t blockSize)
    : MemoryFileData(label)
    , m_BlockSize(blockSize != 0 ? blockSize : kDefaultBlockSize)
    , m_Blocks(label)
    , m_Size(0)
{
    m_Blocks.reserve(kReservedBlockEntries);
}

MultiBlocksMemoryFileData::~MultiBlocksMemoryFileData()
{
    FreeBlocksFrom(0);
}

// Blocks start zeroed: bytes of a block that no write reached read as zeros.
uint8_t* MultiBlocksMemoryFileData::AllocateBlock()
{
    uint8_t* block = static_cast<uint8_t*>(MallocWithLabel(m_BlockSize, kBlockAlignment, GetLabel(), kAllocateOptionNone, __FILE__, __LINE__));
    if (block != nullptr)
        memset(block, 0, m_BlockSize);
    return block;
}

// Callers hold m_Mutex, except the destructor. An index past the end does nothing: the resize may
// only shrink the list, since growing it here would add uninitialized pointers.
void MultiBlocksMemoryFileData::FreeBlocksFrom(size_t index)
{
    for (size_t i = index; i < m_Blocks.size(); ++i)
        FreeWithLabel(m_Blocks[i], GetLabel());
    if (index < m_Blocks.size())
        m_Blocks.resize_uninitialized(index);
}

uint64_t MultiBlocksMemoryFileData::ReadLocked(uint64_t position, uint64_t size, uint8_t* destination) const
{
    // This test also keeps m_Size - position below from wrapping round.
    if (position >= m_Size)
        return 0;
    const uint64_t count = size < m_Size - position ? size : m_Size - position;
    for (uint64_t done = 0; done < count;)
    {
        const uint64_t at = position + done;
        const uint64_t index = at / m_BlockSize;
        const uint64_t offset = at % m_BlockSize;
        // Each piece ends at a block boundary or at the end of the request. With 8192-byte blocks,
        // 10 bytes from position 8190 are 2 bytes of block 0 and then 8 of block 1.
        const uint64_t piece = count - done < m_BlockSize - offset ? count - done : m_BlockSize - offset;
        if (index < m_Blocks.size() && m_Blocks[index] != nullptr)
            memcpy(destination + done, m_Blocks[index] + offset, piece);
        else
            memset(destination + done, 0, piece);
        done += piece;
    }
    return count;
}

uint64_t MultiBlocksMemoryFileData::Read(uint64_t position, uint64_t size, void* destination)
{
    ScopedMutexLock lock(m_Mutex);
    return ReadLocked(position, size, static_cast<uint8_t*>(destination));
}

uint64_t MultiBlocksMemoryFileData::Write(uint64_t position, uint64_t size, const void* source)
{
    ScopedMutexLock lock(m_Mutex);
    if (size == 0 || position + size < position)
        return 0;
    const uint64_t end = position + size;
    // An end exactly on a boundary gives one entry more than needed: 8192 gives 2. The spare entry
    // stays null and costs only a pointer.
    const uint64_t entries = end / m_BlockSize + 1;
    if (entries > m_Blocks.size())
    {
        m_Blocks.resize_initialized(entries, nullptr);
        // A list that could not grow shows only in its size; nothing has been written yet.
        if (m_Blocks.size() != entries)
            return 0;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    uint64_t done = 0;
    while (done < size)
    {
        const uint64_t at = position + done;
        const uint64_t index = at / m_BlockSize;
        const uint64_t offset = at % m_BlockSize;
        const uint64_t piece = size - done < m_BlockSize - offset ? size - done : m_BlockSize - offset;
        if (m_Blocks[index] == nullptr && (m_Blocks[index] = AllocateBlock()) == nullptr)
            break;
        memcpy(m_Blocks[index] + offset, bytes + done, piece);
        done += piece;
    }
    // After a failed allocation, done counts just the bytes stored, so the file grows no further
    // than those. A write inside the file leaves the size alone.
    if (done != 0 && position + done > m_Size)
        m_Size = position + done;
    return done;
}

void MultiBlocksMemoryFileData::SetSize(uint64_t size)
{
    ScopedMutexLock lock(m_Mutex);
    // Rounds up to whole blocks: 0 keeps 0, 8192 keeps 1 and 8193 keeps 2.
    const uint64_t keep = size / m_BlockSize + (size % m_BlockSize != 0 ? 1 : 0);
    if (keep < m_Blocks.size())
        FreeBlocksFrom(keep);
    // Bytes cut off must not come back when the file grows again.
    if (size < m_Size && size % m_BlockSize != 0 && keep != 0 && keep <= m_Blocks.size() && m_Blocks[keep - 1] != nullptr)
    {
        const uint64_t offset = size % m_BlockSize;
        memset(m_Blocks[keep - 1] + offset, 0, m_BlockSize - offset);
    }
    // Growing allocates nothing; ReadLocked gives zeros for blocks that are missing.
    m_Size = size;
}

uint64_t MultiBlocksMemoryFileData::Size()
{
    ScopedMutexLock lock(m_Mutex);
    return m_Size;
}

bool MultiBlocksMemoryFileData::LockBuffer(uint8_t** buffer)
{
    // The mutex stays held on success, also for an empty file with its null buffer. On failure it
    // is already released, so UnlockBuffer must not follow.
    m_Mutex.Lock();
    *buffer = nullptr;
    if (m_Size == 0)
        return true;
    // A file within one block is handed out in place, so changes reach the store. A larger file,
    // or one whose first block is missing, is handed out as a copy that UnlockBuffer frees without
    // writing it back.
    if (m_Size <= m_BlockSize && !m_Blocks.empty() && m_Blocks[0] != nullptr)
    {
        *buffer = m_Blocks[0];
        return true;
    }
    uint8_t* copy = static_cast<uint8_t*>(MallocWithLabel(m_Size, kBlockAlignment, GetLabel(), kAllocateOptionNone, __FILE__, __LINE__));
    if (copy == nullptr)
    {
        m_Mutex.Unlock();
        return false;
    }
    ReadLocked(0, m_Size, copy);
    *buffer = copy;
    return true;
}

void MultiBlocksMemoryFileData::UnlockBuffer(uint8_t* buffer)
{
    if (buffer != nullptr && (m_Blocks.empty() || buffer != m_Blocks[0]))
        FreeWithLabel(buffer, GetLabel());
    m_Mutex.Unlock();
}

MemoryFileData* MultiBlocksMemoryFileData::Clone()
{
    ScopedMutexLock lock(m_Mutex);
    // The clone is allocated under kMemFile, not under this store's label. Missing blocks stay
    // missing in it.
    MultiBlocksMemoryFileData* clone = Create(kMemFile, m_BlockSize);
    if (clone == nullptr)
        return nullptr;
    clone->m_Blocks.resize_initialized(m_Blocks.size(), nullptr);
    if (clone->m_Blocks.size() != m_Blocks.size())
    {
        clone->Release();
        return nullptr;
    }
    for (size_t i = 0; i < m_Blocks.size(); ++i)
    {
        if (m_Blocks[i] == nullptr)
            continue;
        clone->m_Blocks[i] = clone->AllocateBlock();
        if (clone->m_Blocks[i] == nullptr)
        {
            // Dropping the only reference destroys the unfinished clone along with the blocks
            // copied so far.
            clone->Release();
            return nullptr;
        }
        memcpy(clone->m_Blocks[i], m_Blocks[i], m_BlockSize);
    }
    clone->m_Size = m_Size;
    return clone;
}
