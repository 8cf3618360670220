/*
 * Collects a response body in memory under a lock, reports progress from how full the buffer is,
 * and destroys a handler with its last reference.
 */
#include "Runtime/Network/WebRequest/DownloadHandler.h"

#include <cstring>
#include "Runtime/Core/Memory/Memory.h"

void DownloadHandler::Release()
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        DeleteWithLabel(this, kMemWebRequest);
}

uint32_t DownloadHandlerBuffer::ReceiveData(const void* bytes, uint32_t length)
{
    m_DataMutex.Lock();
    size_t start = m_Data.size();
    m_Data.resize_uninitialized(start + length);
    // An unchanged size means the buffer could not grow; 0 tells the caller no bytes were taken.
    if (m_Data.size() != start + length)
    {
        m_DataMutex.Unlock();
        return 0;
    }
    std::memcpy(m_Data.data() + start, bytes, length);
    m_ReceivedBytes += length;
    m_DataMutex.Unlock();
    return length;
}

void DownloadHandlerBuffer::ReceiveContentLength(uint64_t length)
{
    m_DataMutex.Lock();
    m_Data.reserve(length < kMaxContentReservation ? length : kMaxContentReservation);
    m_DataMutex.Unlock();
}

float DownloadHandlerBuffer::GetProgress() const
{
    if (IsDone())
        return 1.0f;
    if (m_Data.capacity() == 0)
        return 0.0f;
    float progress = static_cast<float>(m_Data.size()) / static_cast<float>(m_Data.capacity());
    return progress > 1.0f ? 1.0f : progress;
}
