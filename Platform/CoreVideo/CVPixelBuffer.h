#pragma once
// Pixel buffers as the media framework and the texture cache trade them:
// BGRA rows in plain memory, shared by every holder.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

typedef int32_t CVReturn;
constexpr CVReturn kCVReturnSuccess = 0;
constexpr CVReturn kCVReturnError = -6660;
constexpr CVReturn kCVReturnInvalidArgument = -6661;
constexpr CVReturn kCVReturnInvalidPixelFormat = -6680;
constexpr CVReturn kCVReturnInvalidSize = -6681;

constexpr uint32_t kCVPixelFormatType_32BGRA = 0x42475241; // 'BGRA'

// A side above this is refused.
constexpr int32_t kCVPixelBufferMaxSide = 16384;

// What a pixel buffer is asked to be compatible with.
struct CVPixelBufferAttributes
{
    uint32_t pixelFormat = kCVPixelFormatType_32BGRA;
    bool openGLESCompatibility = false;
    bool metalCompatibility = false;
    bool ioSurfaceProperties = false;
};

class CVPixelBuffer
{
public:
    // Rows another holder made (a decoded frame): shared, never written.
    CVPixelBuffer(int32_t width, int32_t height, std::shared_ptr<const std::vector<uint8_t>> rows);

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    size_t GetBytesPerRow() const { return size_t(m_Width) * 4; }
    uint32_t GetPixelFormat() const { return kCVPixelFormatType_32BGRA; }
    const uint8_t* GetBaseAddress() const { return m_Rows != nullptr ? m_Rows->data() : nullptr; }
    // Null for rows another holder made.
    uint8_t* GetWritableBaseAddress() { return m_Writable != nullptr ? m_Writable->data() : nullptr; }

private:
    friend CVReturn CVPixelBufferCreate(int32_t, int32_t, uint32_t, const CVPixelBufferAttributes&, std::shared_ptr<CVPixelBuffer>&);
    CVPixelBuffer() = default;

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::shared_ptr<const std::vector<uint8_t>> m_Rows;
    std::shared_ptr<std::vector<uint8_t>> m_Writable;
};

// A new buffer of zeroed BGRA rows. BGRA is the only format made; a side of
// 0 or above kCVPixelBufferMaxSide is refused.
CVReturn CVPixelBufferCreate(int32_t width, int32_t height, uint32_t pixelFormat, const CVPixelBufferAttributes& attributes,
    std::shared_ptr<CVPixelBuffer>& buffer);
