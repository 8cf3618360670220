/*
 * Hands out contiguous pieces of one allocation and takes them back in reservation order. Reserve
 * advances the write position and Release the read position. When a reservation jumps to the
 * start, the wrap position marks where the tail data ends, and the wrapped count tells both
 * methods which range is in use.
 */
#include "Runtime/Graphics/AsyncUpload/AsyncUploadRing.h"
#include <algorithm>
#include "Runtime/Core/Memory/Memory.h"

bool AsyncUploadRing::Create(uint32_t size)
{
    Destroy();
    m_Data = static_cast<uint8_t*>(MallocWithLabel(size, 16, kMemGfxDevice, kAllocateOptionMayFail));
    if (m_Data == nullptr)
        return false;
    m_Size = size;
    return true;
}

void AsyncUploadRing::Destroy()
{
    if (m_Data != nullptr)
        FreeWithLabel(m_Data, kMemGfxDevice);
    m_Data = nullptr;
    m_Size = 0;
    m_ReadPosition = 0;
    m_WritePosition = 0;
    m_WrappedCount = 0;
    m_WrapPosition = 0;
}

uint8_t* AsyncUploadRing::Reserve(uint32_t n)
{
    const uint32_t read = m_ReadPosition.load(), write = m_WritePosition.load();
    uint32_t free = 0, position = write;
    if (m_WrappedCount.load() > 0)
        free = read > write ? read - write - 1 : 0;
    else if (read <= write)
    {
        const uint32_t tail = m_Size - write;
        const uint32_t head = read < write ? read : m_Size;
        // With size 64, read 40 and write 48, a request for 32 finds 16 at the tail and 40 at the
        // head, so it lands at offset 0.
        if (tail >= n || head < n)
            free = tail;
        else
        {
            free = head;
            position = 0;
        }
    }
    // The null check matters for a request of 0 bytes, which passes the size test without a
    // buffer.
    if (free < n || m_Data == nullptr)
        return nullptr;
    if (position == 0 && write != 0)
    {
        m_WrapPosition.store(write);
        m_WritePosition.store(0);
        m_WrappedCount.fetch_add(1);
    }
    m_WritePosition.fetch_add(n);
    return m_Data + position;
}

void AsyncUploadRing::Release(uint32_t n)
{
    const uint32_t read = m_ReadPosition.load(), write = m_WritePosition.load();
    uint32_t amount;
    if (m_WrappedCount.load() == 0)
        amount = std::min(n, write - read);
    else if (read >= m_WrapPosition.load() && write != 0)
    {
        // The tail is used up, so reading resumes at 0.
        m_ReadPosition.store(0);
        m_WrappedCount.fetch_sub(1);
        amount = std::min(n, write);
    }
    else
        amount = std::min(n, m_WrapPosition.load() - read);
    m_ReadPosition.fetch_add(amount);
}
