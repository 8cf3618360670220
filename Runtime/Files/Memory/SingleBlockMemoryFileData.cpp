/*
 * Keeps a file's bytes in one buffer that is either owned or borrowed from the caller. Public
 * calls take the mutex and then rely on Reserve for capacity and Resize for zero filling, neither
 * of which locks. The size never exceeds the capacity, and bytes beyond the size have no defined
 * content until a write or Resize covers them.
 */
#include "Runtime/Files/Memory/SingleBlockMemoryFileData.h"
#include <cstring>

namespace
{
const size_t kBufferAlignment = 16;
}

SingleBlockMemoryFileData* SingleBlockMemoryFileData::Create(MemoryLabel label, void* data, uint64_t size, bool takeOwnership)
{
    SingleBlockMemoryFileData* store = NewWithLabel<SingleBlockMemoryFileData>(label, label, data, size, takeOwnership);
    // The constructor can't report a failed reservation, so it shows here as a capacity below the
    // requested size.
    if (store != nullptr && data == nullptr && size != 0 && store->m_Capacity < size)
    {
        store->Release();
        return nullptr;
    }
    return store;
}

SingleBlockMemoryFileData::SingleBlockMemoryFileData(MemoryLabel label, void* data, uint64_t size, bool takeOwnership)
    : MemoryFileData(label)
    , m_Data(nullptr)
    , m_Size(0)
    , m_Capacity(0)
    , m_Borrowed(false)
{
    if (data != nullptr && size != 0)
    {
        m_Data = static_cast<uint8_t*>(data);
        m_Size = size;
        m_Capacity = size;
        m_Borrowed = !takeOwnership;
    }
    else if (size != 0)
    {
        Reserve(size);
    }
}

SingleBlockMemoryFileData::~SingleBlockMemoryFileData()
{
    if (!m_Borrowed)
        FreeWithLabel(m_Data, GetLabel());
}

bool SingleBlockMemoryFileData::Reserve(uint64_t capacity)
{
    // Borrowed memory skips this shortcut, since it must be moved even when it is large enough.
    if (capacity <= m_Capacity && !m_Borrowed)
        return true;
    if (capacity < m_Capacity)
        capacity = m_Capacity;
    uint8_t* block;
    if (m_Borrowed)
    {
        block = static_cast<uint8_t*>(MallocWithLabel(capacity, kBufferAlignment, GetLabel(), kAllocateOptionNone, __FILE__, __LINE__));
        if (block != nullptr && m_Size != 0)
            memcpy(block, m_Data, m_Size);
    }
    else
    {
        block = static_cast<uint8_t*>(ReallocWithLabel(m_Data, capacity, kBufferAlignment, GetLabel(), kAllocateOptionNone, __FILE__, __LINE__));
    }
    // On failure the fields keep their old values, so the store still describes its previous
    // buffer.
    if (block == nullptr)
        return false;
    m_Data = block;
    m_Capacity = capacity;
    m_Borrowed = false;
    return true;
}

// The caller holds the mutex and has reserved size bytes. Shrinking keeps the capacity.
void SingleBlockMemoryFileData::Resize(uint64_t size)
{
    if (size > m_Size)
        memset(m_Data + m_Size, 0, size - m_Size);
    m_Size = size;
}

uint64_t SingleBlockMemoryFileData::Read(uint64_t position, uint64_t size, void* destination)
{
    ScopedMutexLock lock(m_Mutex);
    if (position >= m_Size)
        return 0;
    // Comparing with the remainder avoids adding position and size, which could overflow.
    const uint64_t count = size < m_Size - position ? size : m_Size - position;
    memcpy(destination, m_Data + position, count);
    return count;
}

uint64_t SingleBlockMemoryFileData::Write(uint64_t position, uint64_t size, const void* source)
{
    ScopedMutexLock lock(m_Mutex);
    if (size == 0 || position + size < position)
        return 0;
    uint64_t count = size;
    if (m_Borrowed)
    {
        if (position >= m_Capacity)
            return 0;
        // With a borrowed capacity of 100, writing 20 bytes at 90 stores 10 and returns 10.
        if (count > m_Capacity - position)
            count = m_Capacity - position;
    }
    else if (position + size > m_Capacity)
    {
        // Doubling keeps repeated appends from reallocating each time: from capacity 100, a write
        // ending at 101 reserves 200, one ending at 500 reserves 500.
        const uint64_t doubled = m_Capacity <= UINT64_MAX / 2 ? 2 * m_Capacity : UINT64_MAX;
        if (!Reserve(position + size > doubled ? position + size : doubled))
            return 0;
    }
    // A write past the end first zeroes the gap, which would otherwise expose undefined bytes.
    if (position > m_Size)
        Resize(position);
    memcpy(m_Data + position, source, count);
    if (position + count > m_Size)
        m_Size = position + count;
    return count;
}

void SingleBlockMemoryFileData::SetSize(uint64_t size)
{
    ScopedMutexLock lock(m_Mutex);
    if (size > m_Capacity && !Reserve(size))
        return;
    Resize(size);
}

uint64_t SingleBlockMemoryFileData::Size()
{
    ScopedMutexLock lock(m_Mutex);
    return m_Size;
}

bool SingleBlockMemoryFileData::LockBuffer(uint8_t** buffer)
{
    // The mutex stays held until UnlockBuffer, so the pointer can't be invalidated by another
    // thread's write or resize.
    m_Mutex.Lock();
    *buffer = m_Size != 0 ? m_Data : nullptr;
    return true;
}

void SingleBlockMemoryFileData::UnlockBuffer(uint8_t*)
{
    m_Mutex.Unlock();
}

MemoryFileData* SingleBlockMemoryFileData::Clone()
{
    ScopedMutexLock lock(m_Mutex);
    // Create only reserves, leaving the clone's size 0, so it is set after the copy. The clone
    // owns its memory even when this store borrows.
    SingleBlockMemoryFileData* clone = Create(kMemFile, nullptr, m_Size, false);
    if (clone != nullptr && m_Size != 0)
    {
        memcpy(clone->m_Data, m_Data, m_Size);
        clone->m_Size = m_Size;
    }
    return clone;
}
