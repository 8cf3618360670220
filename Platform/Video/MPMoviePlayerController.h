#pragma once
// The older movie framework's player controller: a movie at a URL shown in
// the controller's view over its background view. prepareToPlay loads the
// movie and, as the framework does by default, plays it; what becomes known
// is posted on the default notification centre with the controller as
// sender: the source type (unknown when the movie does not load), the media
// types, the natural size (with a video track), and at the end the playback
// finish. The host has no full-screen mode, so nothing posts the exit from
// it. Main thread.
#include <cstdint>
#include <memory>
#include "Platform/Host/HostView.h"
#include "Platform/Video/AVPlayerLayer.h"
#include "Platform/Video/VideoURL.h"

class AVPlayer;
class AVURLAsset;

extern const char MPMoviePlayerPlaybackDidFinishNotification[];
extern const char MPMoviePlayerDidExitFullscreenNotification[];
extern const char MPMovieSourceTypeAvailableNotification[];
extern const char MPMovieMediaTypesAvailableNotification[];
extern const char MPMovieNaturalSizeAvailableNotification[];

enum MPMovieSourceType : int64_t
{
    MPMovieSourceTypeUnknown = 0,
    MPMovieSourceTypeFile = 1,
    MPMovieSourceTypeStreaming = 2
};

enum MPMovieMediaTypeMask : int64_t
{
    MPMovieMediaTypeMaskNone = 0,
    MPMovieMediaTypeMaskVideo = 1 << 0,
    MPMovieMediaTypeMaskAudio = 1 << 1
};

enum MPMovieScalingMode : int64_t
{
    MPMovieScalingModeNone = 0,
    MPMovieScalingModeAspectFit = 1,
    MPMovieScalingModeAspectFill = 2,
    MPMovieScalingModeFill = 3
};

// The view the movie shows in.
class MPMoviePlayerView : public HostView
{
public:
    AVPlayerLayer& GetLayer() { return m_Layer; }

private:
    AVPlayerLayer m_Layer;
};

class MPMoviePlayerController : public std::enable_shared_from_this<MPMoviePlayerController>
{
public:
    // Null for a URL without a scheme.
    static std::shared_ptr<MPMoviePlayerController> initWithContentURL(const VideoURL& url);
    ~MPMoviePlayerController();
    MPMoviePlayerController(const MPMoviePlayerController&) = delete;
    MPMoviePlayerController& operator=(const MPMoviePlayerController&) = delete;

    MPMoviePlayerView& GetView() { return m_View; }
    // Behind the movie, inside the view.
    HostView& GetBackgroundView() { return m_BackgroundView; }
    int64_t GetControlStyle() const { return m_ControlStyle; }
    void SetControlStyle(int64_t style) { m_ControlStyle = style; }
    int64_t GetScalingMode() const { return m_ScalingMode; }
    void SetScalingMode(int64_t mode) { m_ScalingMode = mode; }

    // Loads the movie once; it plays as soon as it can.
    void prepareToPlay();
    void play();
    void pause();
    // Pauses and goes back to the start.
    void stop();

    int64_t GetMovieSourceType() const { return m_SourceType; }
    int64_t GetMovieMediaTypes() const { return m_MediaTypes; }
    CGSize GetNaturalSize() const { return m_NaturalSize; }
    // The player behind the view; null before the movie loaded.
    const std::shared_ptr<AVPlayer>& GetPlayer() const { return m_Player; }

private:
    explicit MPMoviePlayerController(const VideoURL& url);
    void Loaded();

    VideoURL m_URL;
    MPMoviePlayerView m_View;
    HostView m_BackgroundView;
    int64_t m_ControlStyle = 1;
    int64_t m_ScalingMode = MPMovieScalingModeAspectFit;
    std::shared_ptr<AVURLAsset> m_Asset;
    std::shared_ptr<AVPlayer> m_Player;
    int64_t m_SourceType = MPMovieSourceTypeUnknown;
    int64_t m_MediaTypes = MPMovieMediaTypeMaskNone;
    CGSize m_NaturalSize;
    bool m_Prepared = false;
    bool m_WantsPlay = true;
    int32_t m_EndObservation = 0;
};
