/*
 * Pulls the player's current frame on demand through a video output that is made for an item when
 * first needed and reused while that item stays current. The output and its item change together,
 * so a new player, a new item or destruction first takes the output off the old item.
 */
#include "Platform/Video/AVPlayerLayer.h"

#include "Platform/Video/AVPlayer.h"
#include "Platform/Video/AVPlayerItem.h"
#include "Platform/Video/AVPlayerItemVideoOutput.h"

AVPlayerLayer::~AVPlayerLayer()
{
    DetachOutput();
}

void AVPlayerLayer::SetPlayer(const std::shared_ptr<AVPlayer>& player)
{
    if (player == m_Player)
        return;
    DetachOutput();
    m_Player = player;
}

void AVPlayerLayer::DetachOutput()
{
    // The item is held weakly: one that has already gone needs no removal, and just the two
    // members are cleared.
    if (std::shared_ptr<AVPlayerItem> item = m_OutputItem.lock())
        item->RemoveOutput(m_Output);
    m_Output.reset();
    m_OutputItem.reset();
}

std::shared_ptr<CVPixelBuffer> AVPlayerLayer::CopyCurrentFrame()
{
    const std::shared_ptr<AVPlayerItem> item = m_Player != nullptr ? m_Player->GetCurrentItem() : nullptr;
    if (item == nullptr)
        return nullptr;
    // The player may have moved on to another item since the last frame.
    if (m_Output == nullptr || m_OutputItem.lock() != item)
    {
        DetachOutput();
        m_Output = AVPlayerItemVideoOutput::WithPixelBufferAttributes(VideoPixelBufferAttributes());
        item->AddOutput(m_Output);
        m_OutputItem = item;
    }
    return m_Output->CopyPixelBufferForItemTime(item->GetCurrentTime(), nullptr);
}
