/*
 * Keeps a decoder's byte source and failure state; Open reads the header at once, so a memory
 * source has to be set before ReadHeader, not before Open, which replaces the reader.
 */
#include "Runtime/GfxDevice/Image/ImageDecoder.h"
#include <cstring>

bool ImageDecoder::Open(void* userData, ReadFunction read)
{
    m_ReadUserData = userData;
    m_Read = read;
    return ReadHeader();
}

void ImageDecoder::SetMemorySource(const uint8_t* data, size_t size)
{
    m_MemoryData = data;
    // A null pointer counts as empty, so later reads return 0.
    m_MemoryRemaining = data != nullptr ? size : 0;
    m_ReadUserData = this;
    m_Read = MemoryReadCallback;
}

void ImageDecoder::MarkFailed()
{
    m_Failed = true;
    m_Width = 0;
    m_Height = 0;
    m_LeastEncodedBytes = 0;
}

size_t MemoryReadCallback(void* userData, void* destination, size_t byteCount)
{
    ImageDecoder& decoder = *static_cast<ImageDecoder*>(userData);
    const size_t count = byteCount < decoder.m_MemoryRemaining ? byteCount : decoder.m_MemoryRemaining;
    if (count != 0)
        std::memcpy(destination, decoder.m_MemoryData, count);
    decoder.m_MemoryData += count;
    decoder.m_MemoryRemaining -= count;
    return count;
}
