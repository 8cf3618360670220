#pragma once
// A view that shows a player: its layer is a player layer, whose player the
// view's player property reads and writes. The player goes first when the
// view goes.
#include <memory>
#include "Platform/Host/HostView.h"
#include "Platform/Video/AVPlayerLayer.h"

class VideoPlayerView : public HostView
{
public:
    ~VideoPlayerView() override { m_Layer.SetPlayer(nullptr); }

    const std::shared_ptr<AVPlayer>& player() const { return m_Layer.GetPlayer(); }
    void setPlayer(const std::shared_ptr<AVPlayer>& player) { m_Layer.SetPlayer(player); }
    AVPlayerLayer& GetLayer() { return m_Layer; }

private:
    AVPlayerLayer m_Layer;
};
