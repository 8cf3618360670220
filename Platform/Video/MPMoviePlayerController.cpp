/*
 * Loads a movie from a URL, builds a player for it and reports progress through notifications.
 * prepareToPlay starts the load, and Loaded then publishes the source type, the media types and
 * the natural size in that order, setting each value before its notification is posted. The player
 * exists only after a successful load, so play and pause also record what is wanted for Loaded to
 * apply. Callbacks hold the controller weakly and do nothing once it has gone.
 */
#include "Platform/Video/MPMoviePlayerController.h"

#include "Platform/Host/NotificationCenter.h"
#include "Platform/Video/AVPlayer.h"
#include "Platform/Video/AVPlayerItem.h"
#include "Platform/Video/AVURLAsset.h"
#include "Platform/Video/VideoQueues.h"

const char MPMoviePlayerPlaybackDidFinishNotification[] = "MPMoviePlayerPlaybackDidFinishNotification";
const char MPMoviePlayerDidExitFullscreenNotification[] = "MPMoviePlayerDidExitFullscreenNotification";
const char MPMovieSourceTypeAvailableNotification[] = "MPMovieSourceTypeAvailableNotification";
const char MPMovieMediaTypesAvailableNotification[] = "MPMovieMediaTypesAvailableNotification";
const char MPMovieNaturalSizeAvailableNotification[] = "MPMovieNaturalSizeAvailableNotification";

std::shared_ptr<MPMoviePlayerController> MPMoviePlayerController::initWithContentURL(const VideoURL& url)
{
    // A URL without a scheme, such as a plain path, gives null.
    if (url.GetScheme().empty())
        return nullptr;
    return std::shared_ptr<MPMoviePlayerController>(new MPMoviePlayerController(url));
}

MPMoviePlayerController::MPMoviePlayerController(const VideoURL& url) : m_URL(url)
{
    m_View.AddSubview(&m_BackgroundView);
}

MPMoviePlayerController::~MPMoviePlayerController()
{
    // The observer belongs to the item, which others may keep alive, so it is removed here while
    // the player can still lead to it.
    if (m_Player != nullptr && m_Player->GetCurrentItem() != nullptr)
        m_Player->GetCurrentItem()->GetObservers().RemoveObserver(m_EndObservation);
    m_View.GetLayer().SetPlayer(nullptr);
}

void MPMoviePlayerController::prepareToPlay()
{
    if (m_Prepared)
        return;
    // Set before the outcome is known, so a second call does nothing, even after a load that
    // failed.
    m_Prepared = true;
    m_Asset = AVURLAsset::URLAssetWithURL(m_URL, false);
    std::weak_ptr<MPMoviePlayerController> weak = weak_from_this();
    if (m_Asset == nullptr)
    {
        // Goes through the main queue, as a load's completion does. The source type has not been
        // set by a load at this point.
        DispatchVideoMain([weak] {
            if (std::shared_ptr<MPMoviePlayerController> self = weak.lock())
                HostNotificationCenter::Default().Post(MPMovieSourceTypeAvailableNotification, self.get());
        });
        return;
    }
    m_Asset->LoadValuesAsynchronouslyForKeys({"tracks", "playable"}, [weak] {
        if (std::shared_ptr<MPMoviePlayerController> self = weak.lock())
            self->Loaded();
    });
}

void MPMoviePlayerController::Loaded()
{
    // An observer may let go of the controller while hearing of it.
    const std::shared_ptr<MPMoviePlayerController> keep = shared_from_this();
    HostNotificationCenter& center = HostNotificationCenter::Default();
    const bool loaded = m_Asset->StatusOfValueForKey("tracks") == AVKeyValueStatusLoaded && m_Asset->IsPlayable();
    // The notification goes out on failure too, with the type unknown, and it is the only one an
    // observer then gets.
    m_SourceType = !loaded ? MPMovieSourceTypeUnknown : m_URL.IsFileURL() ? MPMovieSourceTypeFile : MPMovieSourceTypeStreaming;
    center.Post(MPMovieSourceTypeAvailableNotification, this);
    if (!loaded)
        return;
    const std::vector<AVAssetTrack> video = m_Asset->GetTracksWithMediaType(kMediaTrackVideo);
    // A movie with video and audio sets both bits. With neither, the media types are still
    // announced, but no player is made.
    m_MediaTypes = (video.empty() ? 0 : MPMovieMediaTypeMaskVideo) | (m_Asset->GetTracksWithMediaType(kMediaTrackAudio).empty() ? 0 : MPMovieMediaTypeMaskAudio);
    center.Post(MPMovieMediaTypesAvailableNotification, this);
    if (m_MediaTypes == MPMovieMediaTypeMaskNone)
        return;
    const std::shared_ptr<AVPlayerItem> item = AVPlayerItem::PlayerItemWithAsset(m_Asset);
    m_Player = AVPlayer::PlayerWithPlayerItem(item);
    m_View.GetLayer().SetPlayer(m_Player);
    std::weak_ptr<MPMoviePlayerController> weak = weak_from_this();
    // The controller owns the player that holds this item, so a strong capture would form a cycle
    // and keep all of them alive.
    m_EndObservation = item->GetObservers().AddObserver(AVPlayerItemDidPlayToEndTimeNotification, [weak] {
        if (std::shared_ptr<MPMoviePlayerController> self = weak.lock())
            HostNotificationCenter::Default().Post(MPMoviePlayerPlaybackDidFinishNotification, self.get());
    });
    if (!video.empty())
    {
        // The size comes from the first video track; a movie with audio alone posts no size.
        m_NaturalSize = CGSize{double(video[0].info.width), double(video[0].info.height)};
        center.Post(MPMovieNaturalSizeAvailableNotification, this);
    }
    // Applies a play() made before the player existed, including one made by an observer of the
    // earlier notifications. A pause() in between clears the wish.
    if (m_WantsPlay && m_Player != nullptr)
        m_Player->SetRate(1.0f);
}

void MPMoviePlayerController::play()
{
    // Remembered for Loaded when there is no player yet. This does not start the load;
    // prepareToPlay does.
    m_WantsPlay = true;
    if (m_Player != nullptr)
        m_Player->SetRate(1.0f);
}

void MPMoviePlayerController::pause()
{
    m_WantsPlay = false;
    if (m_Player != nullptr)
        m_Player->Pause();
}

void MPMoviePlayerController::stop()
{
    // Pausing first also drops a pending wish to play, so a stop during loading keeps the movie
    // from starting. The player, if there is one, then goes back to 0 and is kept for another
    // play().
    pause();
    if (m_Player != nullptr)
        m_Player->SeekToTime(kCMTimeZero, kCMTimeZero, kCMTimeZero, nullptr);
}
