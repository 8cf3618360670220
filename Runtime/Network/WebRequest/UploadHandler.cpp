/*
 * Ends a handler's life by reference count and serves a request body from a buffer the raw handler
 * owns. The constructor fills the buffer, Read moves a position through it, and GetProgress is
 * computed from that position.
 */
#include "Runtime/Network/WebRequest/UploadHandler.h"

#include <cstring>
#include "Runtime/Core/Memory/Memory.h"

void UploadHandler::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 marks the last reference.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        DeleteWithLabel(this, kMemWebRequest);
}

UploadHandlerRaw::UploadHandlerRaw(const void* body, uint64_t length)
{
    if (body == nullptr || length == 0)
        return;
    m_Data = static_cast<uint8_t*>(MallocWithLabel(length, 16, kMemWebRequest));
    if (m_Data == nullptr)
        return;
    std::memcpy(m_Data, body, length);
    // Set only once the copy exists, so a failed allocation looks the same as no body.
    m_Length = length;
}

UploadHandlerRaw::~UploadHandlerRaw()
{
    if (m_Data != nullptr)
        FreeWithLabel(m_Data, kMemWebRequest);
    m_Data = nullptr;
    m_Length = 0;
    m_Position = 0;
}

uint32_t UploadHandlerRaw::Read(void* destination, uint32_t elementSize, uint32_t count)
{
    if (m_Data == nullptr || m_Length == 0)
        return kReadFailed;
    if (m_Position >= m_Length)
        return 0;
    uint64_t wanted = static_cast<uint64_t>(elementSize) * count;
    uint64_t bytes = wanted < m_Length - m_Position ? wanted : m_Length - m_Position;
    // Keeps a huge read from returning kReadFailed as its byte count; the rest stays for the next
    // call.
    if (bytes >= kReadFailed)
        bytes = kReadFailed - 1;
    std::memcpy(destination, m_Data + m_Position, bytes);
    m_Position += bytes;
    return static_cast<uint32_t>(bytes);
}

float UploadHandlerRaw::GetProgress() const
{
    if (m_Length == 0)
        return 1.0f;
    return static_cast<float>(m_Position) / static_cast<float>(m_Length);
}
