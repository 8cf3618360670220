#pragma once
// The pixel-buffer output of a player item: the frame shown at an item
// time, as a BGRA pixel buffer of its own.
#include <cstdint>
#include <memory>
#include <vector>
#include "Platform/CoreVideo/CVPixelBuffer.h"
#include "Platform/Video/CMTime.h"

class AVPlayerItem;

// What the output is asked to produce: the compatibility flags are taken,
// the buffers are plain memory either way.
typedef CVPixelBufferAttributes VideoPixelBufferAttributes;

class AVPlayerItemVideoOutput
{
public:
    // Null for a pixel format other than BGRA, the only one made here.
    static std::shared_ptr<AVPlayerItemVideoOutput> WithPixelBufferAttributes(const VideoPixelBufferAttributes& attributes);

    // The item time shown at the host time.
    CMTime ItemTimeForHostTime(double hostTime) const;
    // True when the frame at the time is not the one copied last.
    bool HasNewPixelBufferForItemTime(CMTime time);
    // The frame at the time; null without an item or a frame.
    std::shared_ptr<CVPixelBuffer> CopyPixelBufferForItemTime(CMTime time, CMTime* displayTime);

    // For the item.
    void AttachToItem(const std::shared_ptr<AVPlayerItem>& item) { m_Item = item; }

private:
    AVPlayerItemVideoOutput() = default;

    std::weak_ptr<AVPlayerItem> m_Item;
    double m_LastCopiedFrameTime = -1.0;
};
