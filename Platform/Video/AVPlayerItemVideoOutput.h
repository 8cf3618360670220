#pragma once
// The pixel-buffer output of a player item: the frame shown at an item
// time, as a BGRA pixel buffer of its own.
#include <cstdint>
#include <memory>
#include <vector>
#include "Platform/Video/CMTime.h"

class AVPlayerItem;

constexpr uint32_t kCVPixelFormatType_32BGRA = 0x42475241; // 'BGRA'

struct CVPixelBuffer
{
    int32_t width = 0;
    int32_t height = 0;
    size_t bytesPerRow = 0;
    uint32_t pixelFormat = kCVPixelFormatType_32BGRA;
    // The decoded frame's rows, shared with the decoder until both let go.
    std::shared_ptr<const std::vector<uint8_t>> storage;

    const uint8_t* GetBaseAddress() const { return storage != nullptr ? storage->data() : nullptr; }
};

// What the output is asked to produce.
struct VideoPixelBufferAttributes
{
    uint32_t pixelFormat = kCVPixelFormatType_32BGRA;
    // The compatibility flag asked for (OpenGL ES or Metal); the buffers
    // here are plain memory either way.
    bool openGLESCompatibility = false;
    bool metalCompatibility = false;
    bool ioSurfaceProperties = false;
};

class AVPlayerItemVideoOutput
{
public:
    // Null for a pixel format other than BGRA, the only one made here.
    static std::shared_ptr<AVPlayerItemVideoOutput> WithPixelBufferAttributes(const VideoPixelBufferAttributes& attributes);

    const VideoPixelBufferAttributes& GetAttributes() const { return m_Attributes; }
    // The item time shown at the host time.
    CMTime ItemTimeForHostTime(double hostTime) const;
    // True when the frame at the time is not the one copied last.
    bool HasNewPixelBufferForItemTime(CMTime time);
    // The frame at the time; null without an item or a frame.
    std::shared_ptr<CVPixelBuffer> CopyPixelBufferForItemTime(CMTime time, CMTime* displayTime);

    // For the item.
    void AttachToItem(const std::shared_ptr<AVPlayerItem>& item) { m_Item = item; }

private:
    explicit AVPlayerItemVideoOutput(const VideoPixelBufferAttributes& attributes) : m_Attributes(attributes) {}

    VideoPixelBufferAttributes m_Attributes;
    std::weak_ptr<AVPlayerItem> m_Item;
    double m_LastCopiedFrameTime = -1.0;
};
