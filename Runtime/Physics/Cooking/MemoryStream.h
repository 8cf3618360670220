#pragma once
// A growable byte buffer that cooking writes into and mesh creation reads
// back from. Reads never go past the written bytes.
#include <cstdint>
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Physics/Library/Meshes.h"

class MemoryStream final : public PhysicsLib::OutputStream, public PhysicsLib::InputStream
{
public:
    // Empty, owning the buffer it grows.
    explicit MemoryStream(MemoryLabel label = kMemTempAlloc);
    // Reads the caller's bytes, which must outlive the stream.
    MemoryStream(const uint8_t* bytes, uint32_t length, MemoryLabel label);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // Grows by 4096 bytes for writes of up to 4096, else by twice the
    // write; 0 when the buffer would pass 4 GiB.
    uint32_t write(const void* source, uint32_t count) override;
    // Copies min(count, written length - read position) bytes.
    uint32_t read(void* destination, uint32_t count) override;

    const uint8_t* GetData() const { return m_Buffer; }
    uint32_t GetLength() const { return m_WrittenLength; }
    uint32_t GetCapacity() const { return m_Capacity; }

private:
    bool m_OwnsBuffer;
    MemoryLabel m_Label;
    uint32_t m_ReadPosition;
    uint32_t m_WrittenLength;
    uint32_t m_Capacity;
    uint8_t* m_Buffer;
};
