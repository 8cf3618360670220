#pragma once
// A movie full screen over the game through the older movie framework's
// player controller, the engine paused meanwhile. Optionally a touch ends
// it. It ends in finish: the views go, the engine resumes. Main thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include "Classes/Video/CancelOnTouchView.h"
#include "Platform/Host/HostView.h"
#include "Platform/Video/VideoURL.h"

class MPMoviePlayerController;
struct HostNotification;

class MPVideoPlayback : public std::enable_shared_from_this<MPVideoPlayback>
{
public:
    // Pauses the engine and starts the movie on the next run-loop turn.
    static std::shared_ptr<MPVideoPlayback> initAndPlay(const VideoURL& url, const HostColor& bgColor, int64_t controls, int64_t scaling, bool cancelOnTouch);
    ~MPVideoPlayback();

    void actuallyStartTheMovie(const VideoURL& url);
    void finish();

    const std::shared_ptr<MPMoviePlayerController>& GetMoviePlayer() const { return moviePlayer; }
    CancelOnTouchView* GetCancelOnTouchView() const { return cancelOnTouchView.get(); }
    int64_t GetScalingMode() const { return scalingMode; }

    // The playback a touch or the status bar refers to; whoever starts one
    // stores it here first.
    static std::shared_ptr<MPVideoPlayback> currentMovieSlot;

private:
    MPVideoPlayback() = default;
    static void moviePlayBackDidFinish(void* self, const HostNotification& notification);
    static void sourceTypeAvailable(void* self, const HostNotification& notification);
    static void mediaTypesAvailable(void* self, const HostNotification& notification);
    static void naturalSizeAvailable(void* self, const HostNotification& notification);
    static void audioRouteChanged(void* self, const HostNotification& notification);
    static void viewDidLayoutSubviews(void* self, const HostNotification& notification);
    bool IsFromPlayer(const HostNotification& notification) const;

    std::shared_ptr<MPMoviePlayerController> moviePlayer;
    std::unique_ptr<CancelOnTouchView> cancelOnTouchView;
    HostColor bgColor;
    int64_t controlMode = 0;
    int64_t scalingMode = 0;
    bool cancelOnTouch = false;
    bool listening = false;
    std::recursive_mutex m_Lock;
};
