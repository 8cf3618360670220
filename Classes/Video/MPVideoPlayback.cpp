/*
 * Plays a movie through MPMoviePlayerController, with its view placed straight in the game view or
 * inside a touch catcher. initAndPlay pauses the engine, registers for layout callbacks and
 * schedules actuallyStartTheMovie, which builds the player and adds the notification observers.
 * The static handlers get the playback back as a bare pointer, so finish has to unregister both
 * kinds of callback before the object goes. finish copes with being called before a player exists
 * and again after it is gone.
 */
#include "Classes/Video/MPVideoPlayback.h"

#include "Classes/PluginListeners.h"
#include "Classes/TarvoPause.h"
#include "Classes/Video/MovieSupport.h"
#include "Classes/Video/VideoPlayer.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Video/AVAudioSession.h"
#include "Platform/Video/MPMoviePlayerController.h"

std::shared_ptr<MPVideoPlayback> MPVideoPlayback::currentMovieSlot;

namespace
{
    void FinishCurrentMediaPlayerMovie()
    {
        // The copy keeps the playback alive while finish empties the slot.
        if (std::shared_ptr<MPVideoPlayback> current = MPVideoPlayback::currentMovieSlot)
            current->finish();
    }
}

std::shared_ptr<MPVideoPlayback> MPVideoPlayback::initAndPlay(const VideoURL& url, const HostColor& bgColor, int64_t controls, int64_t scaling, bool cancelOnTouch)
{
    TarvoPause(1);
    std::shared_ptr<MPVideoPlayback> playback(new MPVideoPlayback());
    playback->bgColor = bgColor;
    playback->controlMode = controls;
    playback->scalingMode = scaling;
    playback->cancelOnTouch = cancelOnTouch;
    TarvoViewControllerListener methods;
    methods.viewDidLayoutSubviews = &MPVideoPlayback::viewDidLayoutSubviews;
    // Registered with a bare pointer before any player exists; the listening flag tells finish to
    // take it back even when no player was made.
    TarvoRegisterViewControllerListener(playback.get(), methods);
    playback->listening = true;
    ScheduleMovieStart(playback, url);
    return playback;
}

MPVideoPlayback::~MPVideoPlayback()
{
    finish();
}

void MPVideoPlayback::actuallyStartTheMovie(const VideoURL& url)
{
    // Null when no player can be made for the URL.
    moviePlayer = MPMoviePlayerController::initWithContentURL(url);
    if (moviePlayer == nullptr)
    {
        // Nothing plays: the engine must not stay paused for it.
        finish();
        return;
    }
    moviePlayer->GetBackgroundView().SetBackgroundColor(bgColor);
    moviePlayer->prepareToPlay();
    moviePlayer->SetControlStyle(controlMode);
    moviePlayer->SetScalingMode(scalingMode);
    HostNotificationCenter& center = HostNotificationCenter::Default();
    // Observers are added by bare pointer and for any sender; IsFromPlayer sorts out other
    // players' notifications later. The end of playback and leaving full screen are treated alike.
    center.AddObserver(this, &MPVideoPlayback::moviePlayBackDidFinish, MPMoviePlayerPlaybackDidFinishNotification);
    center.AddObserver(this, &MPVideoPlayback::moviePlayBackDidFinish, MPMoviePlayerDidExitFullscreenNotification);
    center.AddObserver(this, &MPVideoPlayback::sourceTypeAvailable, MPMovieSourceTypeAvailableNotification);
    center.AddObserver(this, &MPVideoPlayback::mediaTypesAvailable, MPMovieMediaTypesAvailableNotification);
    center.AddObserver(this, &MPVideoPlayback::naturalSizeAvailable, MPMovieNaturalSizeAvailableNotification);
    center.AddObserver(this, &MPVideoPlayback::audioRouteChanged, AVAudioSessionRouteChangeNotification);
    HostView* root = MovieRootView();
    HostView& playerView = moviePlayer->GetView();
    playerView.SetFrame(root != nullptr ? root->GetBounds() : HostRect());
    // The view that goes into the game view: the player's own, or the catcher with the player's
    // view inside it, so that touches reach the catcher.
    HostView* outer = &playerView;
    if (cancelOnTouch)
    {
        cancelOnTouchView.reset(new CancelOnTouchView(&FinishCurrentMediaPlayerMovie));
        cancelOnTouchView->AddSubview(&playerView);
        outer = cancelOnTouchView.get();
    }
    if (root != nullptr)
        root->AddSubview(outer);
}

// The null check matters after finish: a notification without an object would otherwise equal the
// null player and pass.
bool MPVideoPlayback::IsFromPlayer(const HostNotification& notification) const
{
    return moviePlayer != nullptr && notification.object == moviePlayer.get();
}

// The notification center calls a plain function, so the playback comes back through the pointer
// given to AddObserver.
void MPVideoPlayback::moviePlayBackDidFinish(void* self, const HostNotification& notification)
{
    MPVideoPlayback& playback = *static_cast<MPVideoPlayback*>(self);
    if (playback.IsFromPlayer(notification))
        playback.finish();
}

// A source of unknown type will not play, so the movie ends here instead of leaving the engine
// paused.
void MPVideoPlayback::sourceTypeAvailable(void* self, const HostNotification& notification)
{
    MPVideoPlayback& playback = *static_cast<MPVideoPlayback*>(self);
    if (playback.IsFromPlayer(notification) && playback.moviePlayer->GetMovieSourceType() == MPMovieSourceTypeUnknown)
        playback.finish();
}

void MPVideoPlayback::mediaTypesAvailable(void* self, const HostNotification& notification)
{
    MPVideoPlayback& playback = *static_cast<MPVideoPlayback*>(self);
    if (playback.IsFromPlayer(notification) && playback.moviePlayer->GetMovieMediaTypes() == MPMovieMediaTypeMaskNone)
        playback.finish();
}

// A 64x36 movie on a 1920x1080 view has the same shape, so aspect fit becomes aspect fill. The
// member is updated with the player, so a later notification finds fill and changes nothing.
void MPVideoPlayback::naturalSizeAvailable(void* self, const HostNotification& notification)
{
    MPVideoPlayback& playback = *static_cast<MPVideoPlayback*>(self);
    const HostView* root = MovieRootView();
    if (!playback.IsFromPlayer(notification) || root == nullptr)
        return;
    const HostRect bounds = root->GetBounds();
    if (VideoPlayer::CheckScalingModeAspectFill(playback.moviePlayer->GetNaturalSize(), CGSize{bounds.width, bounds.height})
        && playback.scalingMode == MPMovieScalingModeAspectFit)
    {
        playback.scalingMode = MPMovieScalingModeAspectFill;
        playback.moviePlayer->SetScalingMode(MPMovieScalingModeAspectFill);
    }
}

// Not checked with IsFromPlayer: the notification comes from the audio session, not the player. A
// route change, such as unplugging headphones, can stop playback, so it is started again.
void MPVideoPlayback::audioRouteChanged(void* self, const HostNotification&)
{
    MPVideoPlayback& playback = *static_cast<MPVideoPlayback*>(self);
    if (playback.moviePlayer != nullptr)
        playback.moviePlayer->play();
}

// Layout callbacks can arrive before the start or without a game view; both are skipped.
void MPVideoPlayback::viewDidLayoutSubviews(void* self, const HostNotification&)
{
    MPVideoPlayback& playback = *static_cast<MPVideoPlayback*>(self);
    if (const HostView* root = MovieRootView(); root != nullptr && playback.moviePlayer != nullptr)
        playback.moviePlayer->GetView().SetFrame(root->GetBounds());
}

void MPVideoPlayback::finish()
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // Clearing the slot may let go of the last reference.
    const std::shared_ptr<MPVideoPlayback> keep = weak_from_this().lock();
    if (moviePlayer != nullptr)
    {
        // Observers go first, so that whatever pause and stop post below does not come back here.
        HostNotificationCenter::Default().RemoveObserver(this);
        // The player's view leaves its parent before the catcher, which may be that parent, is
        // destroyed.
        moviePlayer->GetView().RemoveFromSuperview();
        if (cancelOnTouchView != nullptr)
            cancelOnTouchView->RemoveFromSuperview();
        cancelOnTouchView.reset();
        moviePlayer->pause();
        moviePlayer->stop();
        moviePlayer.reset();
    }
    // Outside the block above, because the listener exists from initAndPlay on, even if the start
    // failed to make a player.
    if (listening)
    {
        TarvoUnregisterViewControllerListener(this);
        listening = false;
    }
    if (currentMovieSlot.get() == this)
        currentMovieSlot.reset();
    ResumeEngineAfterMovie();
}
