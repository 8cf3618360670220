/*
 * Plays a movie through the player view controller, from pausing the engine to resuming it.
 * initAndPlay pauses and schedules; a run-loop turn later actuallyStartTheMovie builds the
 * controller and the VideoPlayer, whose ready callback starts playback and presents the
 * controller. A touch, the movie's end, an error, a dismissal and destruction all lead to Finish,
 * which takes the set-up apart and may run more than once. The touch and status-bar functions find
 * the playback through the static slot, so it must be stored there for them to reach it.
 */
#include "Classes/Video/AVKitVideoPlayback.h"

#include "Classes/TarvoAppController.h"
#include "Classes/TarvoPause.h"
#include "Classes/UI/TarvoViewControllers.h"
#include "Classes/Video/MovieSupport.h"

std::shared_ptr<AVKitVideoPlayback> AVKitVideoPlayback::currentMovieSlot;
const char* AVKitVideoPlayback::avPlayerViewControllerClass = nullptr;

namespace
{
    bool s_Initialized = false;

    HostViewController* TopMost()
    {
        TarvoAppController* controller = TarvoAppController::Current();
        return controller != nullptr ? controller->TopMostController() : nullptr;
    }

    void FinishCurrentAVKitMovie()
    {
        // A copy of the slot, since finish resets the slot while it is still running.
        if (std::shared_ptr<AVKitVideoPlayback> current = AVKitVideoPlayback::currentMovieSlot)
            current->finish();
    }

    int32_t RootSupportedInterfaceOrientations(AVPlayerViewController&)
    {
        const TarvoViewController* root = GetTarvoViewControllers().GetRootController();
        return root != nullptr ? SupportedInterfaceOrientations(root->kind) : 0;
    }

    // The current playback's controls hide the status bar while shown.
    bool CurrentPlaybackPrefersStatusBarHidden(AVPlayerViewController&)
    {
        const std::shared_ptr<AVKitVideoPlayback>& current = AVKitVideoPlayback::currentMovieSlot;
        if (current != nullptr && current->GetVideoViewController() != nullptr)
            return !current->GetVideoViewController()->GetShowsPlaybackControls();
        // This host's bundles have no information record.
        return PrefersStatusBarHidden(nullptr);
    }
}

void AVKitVideoPlayback::initialize()
{
    if (s_Initialized)
        return;
    // Set before the framework is tried, so a failed set-up is not repeated until
    // ForgetClassSetUp.
    s_Initialized = true;
    if (!LoadAVKitBundle(kAVKitFrameworkPath))
        return;
    if (!AVKitClassExists(kAVPlayerViewControllerClass))
    {
        UnloadAVKitBundle();
        return;
    }
    // Set only once the class is known to exist; IsSupported and actuallyStartTheMovie read it as
    // the sign that AVKit can be used.
    avPlayerViewControllerClass = kAVPlayerViewControllerClass;
    AVPlayerViewController::InstallSupportedInterfaceOrientations(&RootSupportedInterfaceOrientations);
    AVPlayerViewController::InstallPrefersStatusBarHidden(&CurrentPlaybackPrefersStatusBarHidden);
}

void AVKitVideoPlayback::ForgetClassSetUp()
{
    s_Initialized = false;
    avPlayerViewControllerClass = nullptr;
    UnloadAVKitBundle();
    AVPlayerViewController::InstallSupportedInterfaceOrientations(nullptr);
    AVPlayerViewController::InstallPrefersStatusBarHidden(nullptr);
}

bool AVKitVideoPlayback::IsSupported()
{
    initialize();
    return avPlayerViewControllerClass != nullptr;
}

std::shared_ptr<AVKitVideoPlayback> AVKitVideoPlayback::initAndPlay(const VideoURL& url, const HostColor& bgColor, bool showControls, const std::string& videoGravity, bool cancelOnTouch)
{
    initialize();
    // From here on the engine waits for ResumeEngineAfterMovie, so a way out of the playback has
    // to pass through Finish.
    TarvoPause(1);
    std::shared_ptr<AVKitVideoPlayback> playback(new AVKitVideoPlayback());
    playback->bgColor = bgColor;
    playback->showControls = showControls;
    playback->videoGravity = videoGravity;
    playback->cancelOnTouch = cancelOnTouch;
    // The movie starts after this returns, which leaves the caller time to fill currentMovieSlot.
    // Until then the controller and the player are null.
    ScheduleMovieStart(playback, url);
    return playback;
}

AVKitVideoPlayback::~AVKitVideoPlayback()
{
    Finish(true);
}

void AVKitVideoPlayback::actuallyStartTheMovie(const VideoURL& url)
{
    if (avPlayerViewControllerClass == nullptr)
    {
        // No controller class: nothing can play, and the engine must not
        // stay paused for it.
        finish();
        return;
    }
    videoViewController = std::make_shared<AVPlayerViewController>();
    videoViewController->SetShowsPlaybackControls(showControls);
    videoViewController->GetView().SetBackgroundColor(bgColor);
    videoViewController->SetVideoGravity(videoGravity);
    // Held as a plain pointer to this playback; Finish clears it before letting go of the
    // controller.
    videoViewController->SetTransitioningDelegate(this);
    setAllowsPictureInPicturePlayback(false);
    if (cancelOnTouch)
    {
        cancelOnTouchView.reset(new CancelOnTouchView(&FinishCurrentAVKitMovie));
        videoViewController->GetView().AddSubview(cancelOnTouchView.get());
    }
    videoPlayer = VideoPlayer::init();
    // Playback and player now hold each other until Finish resets the delegate. It is set before
    // loadVideo so that errors during loading have a receiver.
    videoPlayer->delegate = shared_from_this();
    if (!videoPlayer->loadVideo(url))
        finish();
}

void AVKitVideoPlayback::setAllowsPictureInPicturePlayback(bool allows)
{
    if (videoViewController != nullptr)
        videoViewController->setAllowsPictureInPicturePlayback(allows);
}

// Runs when the player has both its asset and its item, so videoSize is known if there is a video
// track. Only plain aspect fit is turned into aspect fill; another gravity chosen by the caller
// stays.
void AVKitVideoPlayback::onPlayerReady()
{
    if (videoViewController == nullptr || videoPlayer == nullptr)
        return;
    videoViewController->SetPlayer(videoPlayer->player());
    const HostRect bounds = MovieRootViewBounds();
    if (VideoPlayer::CheckScalingModeAspectFill(videoPlayer->videoSize(), CGSize{bounds.width, bounds.height})
        && videoViewController->GetVideoGravity() == AVLayerVideoGravityResizeAspect)
        videoViewController->SetVideoGravity(AVLayerVideoGravityResizeAspectFill);
    videoPlayer->playVideoPlayer();
    HostViewController* top = TopMost();
    // A second ready call finds the controller on top or on its way there and presents nothing.
    if (top != nullptr && top != videoViewController.get() && !videoViewController->IsBeingPresented())
        top->PresentViewController(videoViewController.get(), false, nullptr, nullptr);
}

// Used purely as a signal that the controller is going away, whoever dismissed it.
void AVKitVideoPlayback::animationControllerForDismissedController(HostViewController* dismissed)
{
    if (dismissed == videoViewController.get())
        finish();
}

void AVKitVideoPlayback::finish()
{
    Finish(false);
}

void AVKitVideoPlayback::Finish(bool fromDestructor)
{
    // Recursive because the dismissal calls animationControllerForDismissedController, and through
    // it Finish, on the same thread; a plain mutex would lock up there.
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // The dismissal below finishes again from inside; clearing the slot may
    // let go of the last reference to this playback or its controller.
    const std::shared_ptr<AVKitVideoPlayback> keep = fromDestructor ? nullptr : weak_from_this().lock();
    // The nested Finish resets videoViewController, so the dismissal works on this copy. After it
    // the members may already be null, hence the checks on each one below.
    const std::shared_ptr<AVPlayerViewController> controller = videoViewController;
    if (controller != nullptr && TopMost() == controller.get() && !controller->IsBeingDismissed())
        controller->DismissViewController(false, nullptr, nullptr);
    if (cancelOnTouchView != nullptr)
        cancelOnTouchView->RemoveFromSuperview();
    if (videoPlayer != nullptr)
    {
        videoPlayer->unloadPlayer();
        // The player holds this playback as its delegate.
        videoPlayer->delegate.reset();
    }
    cancelOnTouchView.reset();
    videoPlayer.reset();
    // Cleared after the dismissal, which still needs the delegate to report back.
    if (videoViewController != nullptr)
        videoViewController->SetTransitioningDelegate(nullptr);
    videoViewController.reset();
    // A slot that already holds another playback is left alone.
    if (currentMovieSlot.get() == this)
        currentMovieSlot.reset();
    ResumeEngineAfterMovie();
}
