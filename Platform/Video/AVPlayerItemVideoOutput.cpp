/*
 * Turns host times into item times and fetches the item's frame for a given time. The item is held
 * weakly, so once it is removed or gone the calls yield an invalid time, false or null. Both frame
 * calls go through CopyFrameForTime, which may decode.
 */
#include "Platform/Video/AVPlayerItemVideoOutput.h"

#include "Platform/Host/HostClock.h"
#include "Platform/Video/AVPlayerItem.h"

std::shared_ptr<AVPlayerItemVideoOutput> AVPlayerItemVideoOutput::WithPixelBufferAttributes(const VideoPixelBufferAttributes& attributes)
{
    if (attributes.pixelFormat != kCVPixelFormatType_32BGRA)
        return nullptr;
    return std::shared_ptr<AVPlayerItemVideoOutput>(new AVPlayerItemVideoOutput());
}

CMTime AVPlayerItemVideoOutput::ItemTimeForHostTime(double hostTime) const
{
    const std::shared_ptr<AVPlayerItem> item = m_Item.lock();
    if (item == nullptr)
        return kCMTimeInvalid;
    const CMTime now = item->GetCurrentTime();
    // With the item at 5 s and rate 2, a host time 0.1 s ahead gives 5.2 s; a paused item gives
    // its current time.
    return CMTimeMakeWithSeconds(CMTimeGetSeconds(now) + (hostTime - GetHostTime()) * double(item->GetRate()), now.timescale);
}

bool AVPlayerItemVideoOutput::HasNewPixelBufferForItemTime(CMTime time)
{
    const std::shared_ptr<AVPlayerItem> item = m_Item.lock();
    MediaVideoFrame frame;
    // Asking does not mark the frame as taken, so the answer stays true for it until
    // CopyPixelBufferForItemTime records its time.
    return item != nullptr && CMTimeIsValid(time) && item->CopyFrameForTime(CMTimeGetSeconds(time), frame) && frame.time != m_LastCopiedFrameTime;
}

std::shared_ptr<CVPixelBuffer> AVPlayerItemVideoOutput::CopyPixelBufferForItemTime(CMTime time, CMTime* displayTime)
{
    const std::shared_ptr<AVPlayerItem> item = m_Item.lock();
    MediaVideoFrame frame;
    if (item == nullptr || !CMTimeIsValid(time) || !item->CopyFrameForTime(CMTimeGetSeconds(time), frame))
        return nullptr;
    m_LastCopiedFrameTime = frame.time;
    if (displayTime != nullptr)
        *displayTime = CMTimeMakeWithSeconds(frame.time, time.timescale);
    return std::make_shared<CVPixelBuffer>(frame.width, frame.height, std::move(frame.bgra));
}
