/*
 * Defines the interface a body source offers and an implementation backed by memory. A handler is
 * shared by reference count, and reading advances a position that Rewind sets back to the start.
 */
#pragma once
// Where a transfer reads the request body from.
#include <atomic>
#include <cstdint>

class UploadHandler
{
public:
    UploadHandler() = default;
    UploadHandler(const UploadHandler&) = delete;
    UploadHandler& operator=(const UploadHandler&) = delete;
    virtual ~UploadHandler() = default;

    // What Read answers when the handler holds no body.
    static constexpr uint32_t kReadFailed = 4294967295u;

    virtual void Rewind() = 0;
    // Returns the bytes copied, at most elementSize * count, and 0 once the body is spent.
    virtual uint32_t Read(void* destination, uint32_t elementSize, uint32_t count) = 0;
    virtual uint64_t GetRemaining() const = 0;
    virtual const uint8_t* GetData() const = 0;
    virtual uint64_t GetPosition() const = 0;
    virtual float GetProgress() const = 0;
    virtual void OnBytesSent(uint64_t) {}

    // Relaxed order is enough because the caller must already hold a reference.
    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();

private:
    // Starts at 1, the creator's own reference.
    std::atomic<int32_t> m_RefCount{ 1 };
};

// A copy of the body made at construction.
class UploadHandlerRaw : public UploadHandler
{
public:
    UploadHandlerRaw(const void* body, uint64_t length);
    ~UploadHandlerRaw() override;

    void Rewind() override { m_Position = 0; }
    uint32_t Read(void* destination, uint32_t elementSize, uint32_t count) override;
    uint64_t GetRemaining() const override { return m_Position < m_Length ? m_Length - m_Position : 0; }
    // Points at the start of the body whatever the position, and is null without a body.
    const uint8_t* GetData() const override { return m_Data; }
    uint64_t GetPosition() const override { return m_Position; }
    // position / length, 1 without a body.
    float GetProgress() const override;

protected:
    uint64_t GetLength() const { return m_Length; }

private:
    uint8_t* m_Data = nullptr;
    uint64_t m_Length = 0;
    // Stays between 0 and m_Length, as Read never advances past the end.
    uint64_t m_Position = 0;
};
