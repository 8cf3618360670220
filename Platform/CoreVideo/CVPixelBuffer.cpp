/*
 * Makes pixel buffers either around rows that another holder owns, which stay read-only, or with
 * new zeroed rows that can be written.
 */
#include "Platform/CoreVideo/CVPixelBuffer.h"

CVPixelBuffer::CVPixelBuffer(int32_t width, int32_t height, std::shared_ptr<const std::vector<uint8_t>> rows)
    : m_Width(width), m_Height(height), m_Rows(std::move(rows))
{
}

CVReturn CVPixelBufferCreate(int32_t width, int32_t height, uint32_t pixelFormat, const CVPixelBufferAttributes& attributes,
    std::shared_ptr<CVPixelBuffer>& buffer)
{
    // Cleared first, so every refusal leaves the caller with null.
    buffer = nullptr;
    if (pixelFormat != kCVPixelFormatType_32BGRA || attributes.pixelFormat != kCVPixelFormatType_32BGRA)
        return kCVReturnInvalidPixelFormat;
    if (width <= 0 || height <= 0 || width > kCVPixelBufferMaxSide || height > kCVPixelBufferMaxSide)
        return kCVReturnInvalidSize;
    std::shared_ptr<CVPixelBuffer> made(new CVPixelBuffer());
    made->m_Width = width;
    made->m_Height = height;
    made->m_Writable = std::make_shared<std::vector<uint8_t>>(size_t(width) * size_t(height) * 4);
    // Both pointers share one allocation: bytes written through m_Writable are those
    // GetBaseAddress shows.
    made->m_Rows = made->m_Writable;
    buffer = std::move(made);
    return kCVReturnSuccess;
}
