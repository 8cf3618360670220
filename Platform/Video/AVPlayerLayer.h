#pragma once
// The layer a player shows its movie in. The host has no compositor, so
// nothing draws it: it holds its player and hands out the frame the player
// shows now, which is what a screen would show. Main thread.
#include <memory>
#include "Platform/CoreVideo/CVPixelBuffer.h"

class AVPlayer;
class AVPlayerItem;
class AVPlayerItemVideoOutput;

class AVPlayerLayer
{
public:
    ~AVPlayerLayer();

    const std::shared_ptr<AVPlayer>& GetPlayer() const { return m_Player; }
    void SetPlayer(const std::shared_ptr<AVPlayer>& player);

    // The current item's frame at the player's time; null without a player,
    // an item or a decoded frame.
    std::shared_ptr<CVPixelBuffer> CopyCurrentFrame();

private:
    void DetachOutput();

    std::shared_ptr<AVPlayer> m_Player;
    std::shared_ptr<AVPlayerItemVideoOutput> m_Output;
    std::weak_ptr<AVPlayerItem> m_OutputItem;
};
