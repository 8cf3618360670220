#pragma once
// A movie full screen over the game through the player view controller of
// the framework loaded at run time, driven by a VideoPlayer, the engine
// paused meanwhile. Optionally a touch ends it. It ends in finish (the
// movie's end, a player error, or the controller's dismissal): the
// controller is dismissed, the engine resumes. Main thread.
#include <memory>
#include <mutex>
#include <string>
#include "Classes/Video/CancelOnTouchView.h"
#include "Classes/Video/VideoPlayer.h"
#include "Platform/Host/HostView.h"
#include "Platform/Video/AVKit.h"

class AVKitVideoPlayback : public VideoPlayerDelegate, public UIViewControllerTransitioningDelegate, public std::enable_shared_from_this<AVKitVideoPlayback>
{
public:
    // The class set-up, once: opens the framework and installs the
    // orientation and status-bar methods on its controller class; without
    // the class the framework is closed again.
    static void initialize();
    static bool IsSupported();
    // The class set-up runs again at the next use (a new run); the
    // framework is closed.
    static void ForgetClassSetUp();

    // Pauses the engine and starts the movie on the next run-loop turn.
    static std::shared_ptr<AVKitVideoPlayback> initAndPlay(const VideoURL& url, const HostColor& bgColor, bool showControls, const std::string& videoGravity, bool cancelOnTouch);
    ~AVKitVideoPlayback() override;

    void actuallyStartTheMovie(const VideoURL& url);
    void setAllowsPictureInPicturePlayback(bool allows);
    void finish();

    void onPlayerReady() override;
    void onPlayerDidFinishPlayingVideo() override { finish(); }
    void onPlayerError(const VideoPlayerError*) override { finish(); }
    void animationControllerForDismissedController(HostViewController* dismissed) override;

    const std::shared_ptr<AVPlayerViewController>& GetVideoViewController() const { return videoViewController; }
    const std::shared_ptr<VideoPlayer>& GetVideoPlayer() const { return videoPlayer; }
    CancelOnTouchView* GetCancelOnTouchView() const { return cancelOnTouchView.get(); }

    // The playback a touch or the status bar refers to; whoever starts one
    // stores it here first.
    static std::shared_ptr<AVKitVideoPlayback> currentMovieSlot;
    // The framework's controller class, or null when it was not found.
    static const char* avPlayerViewControllerClass;

private:
    AVKitVideoPlayback() = default;
    void Finish(bool fromDestructor);

    std::shared_ptr<AVPlayerViewController> videoViewController;
    std::shared_ptr<VideoPlayer> videoPlayer;
    std::unique_ptr<CancelOnTouchView> cancelOnTouchView;
    HostColor bgColor;
    std::string videoGravity;
    bool showControls = false;
    bool cancelOnTouch = false;
    std::recursive_mutex m_Lock;
};
