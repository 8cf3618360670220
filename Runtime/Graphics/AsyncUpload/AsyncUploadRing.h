#pragma once
// The ring buffer streamed texture data is read into: one writer reserves
// space for each read, one reader releases it after the upload, both on the
// thread that owns the graphics API; positions and counters are atomics.
#include <atomic>
#include <cstdint>

class AsyncUploadRing
{
public:
    AsyncUploadRing() = default;
    ~AsyncUploadRing() { Destroy(); }
    AsyncUploadRing(const AsyncUploadRing&) = delete;
    AsyncUploadRing& operator=(const AsyncUploadRing&) = delete;

    // size bytes (a power of two), aligned to 16; false when memory runs out.
    bool Create(uint32_t size);
    void Destroy();
    bool IsCreated() const { return m_Data != nullptr; }
    uint32_t GetSize() const { return m_Size; }

    // n contiguous bytes after the last reservation, or from the start when
    // only the space before the reader fits them; null when neither fits.
    uint8_t* Reserve(uint32_t n);
    // Gives back the oldest reservation of n bytes.
    void Release(uint32_t n);

    uint32_t GetReadPosition() const { return m_ReadPosition.load(); }
    uint32_t GetWritePosition() const { return m_WritePosition.load(); }
    int32_t GetWrappedCount() const { return m_WrappedCount.load(); }
    const uint8_t* GetData() const { return m_Data; }

private:
    uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    std::atomic<uint32_t> m_ReadPosition{ 0 };
    std::atomic<uint32_t> m_WritePosition{ 0 };
    std::atomic<int32_t> m_WrappedCount{ 0 };
    std::atomic<uint32_t> m_WrapPosition{ 0 };
};
