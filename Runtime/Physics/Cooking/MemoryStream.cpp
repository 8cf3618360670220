/*
 * Keeps separate read and write positions over one block of bytes, so data can be appended and
 * then read from the start without a rewind. A stream either owns and grows its block or borrows
 * the caller's, and a borrowed one refuses every write.
 */
#include "Runtime/Physics/Cooking/MemoryStream.h"

#include <cstring>
#include "Runtime/Core/Memory/Memory.h"

namespace
{
const uint32_t kStreamGrowth = 4096;
}

MemoryStream::MemoryStream(MemoryLabel label)
    : m_OwnsBuffer(true), m_Label(label), m_ReadPosition(0), m_WrittenLength(0), m_Capacity(0), m_Buffer(nullptr)
{
}

// Casting const away is harmless because write returns early for borrowed bytes and the destructor
// does not free them.
MemoryStream::MemoryStream(const uint8_t* bytes, uint32_t length, MemoryLabel label)
    : m_OwnsBuffer(false), m_Label(label), m_ReadPosition(0), m_WrittenLength(length), m_Capacity(length), m_Buffer(const_cast<uint8_t*>(bytes))
{
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer && m_Buffer != nullptr)
        FreeWithLabel(m_Buffer, m_Label);
}

uint32_t MemoryStream::write(const void* source, uint32_t count)
{
    if (!m_OwnsBuffer)
        return 0;
    // An exact fit also grows: 4000 written plus 96 into 4096 allocates 8192. The sum is taken in
    // 64 bits so it cannot wrap. Growing replaces the block, so pointers from GetData go stale.
    if (uint64_t(m_WrittenLength) + count >= m_Capacity)
    {
        const uint64_t capacity = uint64_t(m_Capacity) + (count <= kStreamGrowth ? kStreamGrowth : 2ull * count);
        if (capacity > UINT32_MAX)
            return 0;
        uint8_t* buffer = static_cast<uint8_t*>(MallocWithLabel(size_t(capacity), 16, m_Label));
        if (buffer == nullptr)
            return 0;
        if (m_Buffer != nullptr)
        {
            std::memcpy(buffer, m_Buffer, m_WrittenLength);
            FreeWithLabel(m_Buffer, m_Label);
        }
        m_Buffer = buffer;
        m_Capacity = uint32_t(capacity);
    }
    if (count != 0)
        std::memcpy(m_Buffer + m_WrittenLength, source, count);
    m_WrittenLength += count;
    return count;
}

uint32_t MemoryStream::read(void* destination, uint32_t count)
{
    // Cannot underflow, since the read position never passes the written length.
    const uint32_t available = m_WrittenLength - m_ReadPosition;
    const uint32_t copied = count < available ? count : available;
    if (copied != 0)
        std::memcpy(destination, m_Buffer + m_ReadPosition, copied);
    m_ReadPosition += copied;
    return copied;
}
