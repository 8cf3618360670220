#pragma once
// One movie file played through a player, offered to the caller as the
// platform player's own output or as textures: frames read with an asset
// reader in step with the player's clock, each made a texture through the
// shell's texture cache. Readiness, the end and errors go to a delegate.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Host/HostView.h"
#include "Platform/Video/CMTime.h"
#include "Platform/Video/VideoURL.h"

class AVAssetReader;
class AVAssetReaderTrackOutput;
class AVPlayer;
class AVPlayerItem;
class AVURLAsset;
class CVOpenGLESTexture;
class CVOpenGLESTextureCache;
class CVPixelBuffer;
struct CMSampleBuffer;

// An error as the delegate hears it.
struct VideoPlayerError
{
    std::string localizedDescription;
    std::string localizedFailureReason;
};

class VideoPlayerDelegate
{
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void onPlayerReady() = 0;
    virtual void onPlayerDidFinishPlayingVideo() = 0;
    // Null for an error of the player's own words.
    virtual void onPlayerError(const VideoPlayerError* error) = 0;
};

// The texture cache state of the to-texture path.
struct CMVideoSampling
{
    std::shared_ptr<CVOpenGLESTextureCache> cvTextureCache;
    std::shared_ptr<CVOpenGLESTexture> cvTextureCacheTexture;
    std::shared_ptr<CVPixelBuffer> cvImageBuffer;
};

class VideoPlayer : public std::enable_shared_from_this<VideoPlayer>
{
public:
    static std::shared_ptr<VideoPlayer> init();
    ~VideoPlayer();

    std::shared_ptr<VideoPlayerDelegate> delegate;

    bool loadVideo(const VideoURL& url);
    bool playToTexture();
    bool playVideoPlayer();
    bool isPlaying() const;
    void pause();
    void resume();
    void rewind();
    void seekTo(float seconds);
    void seekToTimestamp(CMTime time);
    int64_t curFrameTexture();
    bool setAudioVolume(float volume);
    bool readyToPlay() const { return _playerReady; }
    CGSize videoSize() const { return _videoSize; }
    CMTime duration() const { return _duration; }
    double durationSeconds() const;
    void unloadPlayer();
    const std::shared_ptr<AVPlayer>& player() const { return _player; }

    static bool CanPlayToTexture(const VideoURL& url);
    static bool CheckScalingModeAspectFill(CGSize videoSize, CGSize screenSize);

    void reportError(const VideoPlayerError& error, const char* category);
    void reportErrorWithString(const char* text, const char* category);

private:
    VideoPlayer() = default;
    bool _playWithPrepareBlock(bool (VideoPlayer::*prepare)());
    void prepareAsset(const std::shared_ptr<AVURLAsset>& asset, const std::vector<std::string>& keys);
    void observeItemStatus();
    void observeCurrentItem();
    void becomeReadyIfBoth(bool wasReady);
    bool prepareReader();
    void cleanupCVTextureCache();
    void cleanupAssetReader();
    void cleanupPlayer();
    void removeItemObservers();
    static void audioRouteChanged(void* self, const struct HostNotification& notification);

    std::shared_ptr<AVURLAsset> _asset;
    std::shared_ptr<AVPlayerItem> _playerItem;
    std::shared_ptr<AVPlayer> _player;
    std::shared_ptr<AVAssetReader> _reader;
    std::shared_ptr<AVAssetReaderTrackOutput> _videoOut;
    std::shared_ptr<CMSampleBuffer> _cmSampleBuffer;
    CMVideoSampling _videoSampling;
    CMTime _duration = kCMTimeZero;
    CMTime _curTime = kCMTimeZero;
    CMTime _curFrameTimestamp = kCMTimeZero;
    CMTime _lastFrameTimestamp = kCMTimeZero;
    CGSize _videoSize;
    bool _playerReady = false;
    bool _assetReady = false;
    bool _itemReady = false;

    int32_t _statusObservation = 0;
    int32_t _endObservation = 0;
    int32_t _currentItemObservation = 0;
    bool _observesRouteChanges = false;
};

// Set by any audio route change, never cleared.
bool GetAudioRouteChangedFlag();
