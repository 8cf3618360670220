#pragma once
// Where a transfer pushes the response body. Filled on the transport's
// callback thread and read on the main thread: the done flag is published
// with release and read with acquire, and the body's bytes change only under
// the buffer's lock, which readers of partial data take too.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Threads/Mutex.h"

class DownloadHandler
{
public:
    DownloadHandler() = default;
    DownloadHandler(const DownloadHandler&) = delete;
    DownloadHandler& operator=(const DownloadHandler&) = delete;
    virtual ~DownloadHandler() = default;

    virtual uint32_t ReceiveData(const void* bytes, uint32_t length) = 0;
    virtual void ReceiveContentLength(uint64_t length) = 0;
    virtual void CompleteContent() = 0;
    virtual const uint8_t* GetData() const = 0;
    virtual uint64_t GetContentLength() const = 0;
    virtual uint64_t GetSize() const = 0;
    virtual float GetProgress() const = 0;
    virtual bool IsDone() const { return m_Done.load(std::memory_order_acquire); }

    void SetResponseReceived() { m_ResponseReceived.store(true, std::memory_order_release); }
    bool GetResponseReceived() const { return m_ResponseReceived.load(std::memory_order_acquire); }
    uint64_t GetReceivedBytes() const { return m_ReceivedBytes; }

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // The last release destroys the handler.
    void Release();

protected:
    void SetDone() { m_Done.store(true, std::memory_order_release); }
    uint64_t m_ReceivedBytes = 0;

private:
    std::atomic<bool> m_ResponseReceived{ false };
    std::atomic<bool> m_Done{ false };
    std::atomic<int32_t> m_RefCount{ 1 };
};

// A body in memory. The content-length hint reserves the buffer, capped so a
// server's announcement cannot make it take more than kMaxContentReservation
// before any byte arrives.
class DownloadHandlerBuffer : public DownloadHandler
{
public:
    static constexpr uint64_t kMaxContentReservation = 64ull * 1024 * 1024;

    uint32_t ReceiveData(const void* bytes, uint32_t length) override;
    void ReceiveContentLength(uint64_t length) override;
    void CompleteContent() override { SetDone(); }
    const uint8_t* GetData() const override { return m_Data.data(); }
    uint64_t GetContentLength() const override { return m_Data.capacity(); }
    uint64_t GetSize() const override { return m_Data.size(); }
    // 1 when done, 0 without capacity, else size / capacity (at most 1).
    float GetProgress() const override;

    // Partial data is read between these.
    void LockData() { m_DataMutex.Lock(); }
    void UnlockData() { m_DataMutex.Unlock(); }

private:
    dynamic_array<uint8_t> m_Data{ kMemWebRequest };
    Mutex m_DataMutex;
};
