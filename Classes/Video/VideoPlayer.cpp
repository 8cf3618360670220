/*
 * Loads a movie and plays it either through an AVPlayer alone or frame by frame into a texture.
 * loadVideo fetches the asset's keys and hands over to prepareAsset on the main queue; once asset
 * and item are both ready the delegate is told, and only then do the play calls work. For
 * textures, an asset reader runs beside the player, and curFrameTexture pulls samples forward to
 * match the player's clock. unloadPlayer returns the object to its unloaded state, and errors go
 * to the console and the delegate.
 */
#include "Classes/Video/VideoPlayer.h"

#include <GLES3/gl3.h>
#include <cmath>
#include <cstdio>
#include "Classes/Displays/CVTextureCache.h"
#include "Classes/TarvoAppController.h"
#include "Classes/TarvoFrame.h"
#include "Platform/CoreVideo/CVOpenGLESTextureCache.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Video/AVAssetReader.h"
#include "Platform/Video/AVAudioSession.h"
#include "Platform/Video/AVPlayer.h"
#include "Platform/Video/AVPlayerItem.h"
#include "Platform/Video/AVURLAsset.h"
#include "Platform/Video/VideoQueues.h"

namespace
{
    bool s_AudioRouteChangedFlag = false;

    // Valid times by their seconds; an invalid time counts as zero.
    int CompareTimes(CMTime a, CMTime b)
    {
        const double x = CMTimeGetSeconds(a);
        const double y = CMTimeGetSeconds(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
}

bool GetAudioRouteChangedFlag()
{
    return s_AudioRouteChangedFlag;
}

// The object must be owned by a shared_ptr, because the callbacks are built on weak_from_this.
std::shared_ptr<VideoPlayer> VideoPlayer::init()
{
    return std::shared_ptr<VideoPlayer>(new VideoPlayer());
}

VideoPlayer::~VideoPlayer()
{
    unloadPlayer();
}

// True means only that loading began; later failures arrive through the delegate.
bool VideoPlayer::loadVideo(const VideoURL& url)
{
    std::shared_ptr<AVURLAsset> asset = AVURLAsset::URLAssetWithURL(url, false);
    if (asset == nullptr)
        return false;
    const std::vector<std::string> keys = {"tracks", "playable"};
    std::weak_ptr<VideoPlayer> weak = weak_from_this();
    // The weak reference lets the player be destroyed while loading, and the callback then does
    // nothing. The asset is held strongly so that it survives until the main queue gets to it.
    asset->LoadValuesAsynchronouslyForKeys(keys, [weak, asset, keys] {
        DispatchVideoMain([weak, asset, keys] {
            if (std::shared_ptr<VideoPlayer> self = weak.lock())
                self->prepareAsset(asset, keys);
        });
    });
    return true;
}

void VideoPlayer::prepareAsset(const std::shared_ptr<AVURLAsset>& asset, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys)
    {
        std::string error;
        if (asset->StatusOfValueForKey(key, &error) == AVKeyValueStatusFailed)
        {
            reportError(VideoPlayerError{error, std::string()}, "prepareAsset");
            return;
        }
    }
    if (!asset->IsPlayable())
    {
        reportErrorWithString("Item cannot be played", "prepareAsset");
        return;
    }
    _asset = asset;
    // The observation tokens belong to the old item, so they are removed before _playerItem is
    // replaced.
    removeItemObservers();
    _playerItem = AVPlayerItem::PlayerItemWithAsset(asset);
    std::weak_ptr<VideoPlayer> weak = weak_from_this();
    _statusObservation = _playerItem->GetObservers().AddObserver("status", [weak] {
        if (std::shared_ptr<VideoPlayer> self = weak.lock())
            self->observeItemStatus();
    });
    // Asked once directly, since the status may have changed before the observer was added.
    observeItemStatus();
    _endObservation = _playerItem->GetObservers().AddObserver(AVPlayerItemDidPlayToEndTimeNotification, [weak] {
        std::shared_ptr<VideoPlayer> self = weak.lock();
        if (self != nullptr && self->delegate != nullptr)
            self->delegate->onPlayerDidFinishPlayingVideo();
    });
    // A later load keeps the same AVPlayer and its observers and only changes the item.
    if (_player == nullptr)
    {
        _player = AVPlayer::PlayerWithPlayerItem(_playerItem);
        _currentItemObservation = _player->GetObservers().AddObserver("currentItem", [weak] {
            if (std::shared_ptr<VideoPlayer> self = weak.lock())
                self->observeCurrentItem();
        });
        // The player was created with its item, so no change of currentItem would announce it.
        observeCurrentItem();
        AVAudioSessionSetActive(true);
        HostNotificationCenter::Default().AddObserver(this, &VideoPlayer::audioRouteChanged, AVAudioSessionRouteChangeNotification);
        _observesRouteChanges = true;
    }
    // A reused player still holds the old item and gets the new one; a new player already has it
    // and is just moved to the start.
    if (_player->GetCurrentItem() != _playerItem)
        _player->ReplaceCurrentItemWithPlayerItem(_playerItem);
    else
        _player->SeekToTime(kCMTimeZero, kCMTimeZero, kCMTimeZero, nullptr);
}

void VideoPlayer::audioRouteChanged(void*, const HostNotification&)
{
    s_AudioRouteChangedFlag = true;
}

void VideoPlayer::observeItemStatus()
{
    // Taken before the flags change, so becomeReadyIfBoth can tell a first readiness from a
    // repeated status change.
    const bool wasReady = _assetReady && _itemReady;
    if (_playerItem->GetStatus() == AVPlayerItemStatusReadyToPlay)
    {
        const std::vector<AVAssetTrack> video = _asset->GetTracksWithMediaType(kMediaTrackVideo);
        if (!video.empty())
            _videoSize = CGSize{double(video[0].info.width), double(video[0].info.height)};
        // The duration uses the video track's time scale, or 600 when there is no track or its
        // scale is not positive: 10 seconds then become 6000/600.
        _duration = CMTimeMakeWithSeconds(_playerItem->GetDurationSeconds(), video.empty() || video[0].info.timeScale <= 0 ? 600 : video[0].info.timeScale);
        _assetReady = true;
    }
    else if (_playerItem->GetStatus() == AVPlayerItemStatusFailed)
        reportError(VideoPlayerError{_playerItem->GetErrorDescription(), std::string()}, "prepareAsset");
    becomeReadyIfBoth(wasReady);
}

void VideoPlayer::observeCurrentItem()
{
    const bool wasReady = _assetReady && _itemReady;
    if (_player->GetCurrentItem() != nullptr)
        _itemReady = true;
    becomeReadyIfBoth(wasReady);
}

// Asset and item may become ready in either order; whichever comes second gets past the checks, so
// the delegate is called once for that change.
void VideoPlayer::becomeReadyIfBoth(bool wasReady)
{
    if (wasReady || !_assetReady || !_itemReady)
        return;
    // Set before the delegate is called, because onPlayerReady may start playback at once and the
    // play calls check this flag.
    _playerReady = true;
    if (delegate != nullptr)
        delegate->onPlayerReady();
}

// Shared by both ways of playing: prepare is prepareReader for textures and null for the plain
// player. A failed preparation leaves the player's rate untouched.
bool VideoPlayer::_playWithPrepareBlock(bool (VideoPlayer::*prepare)())
{
    if (!_playerReady)
        return false;
    if (prepare != nullptr && !(this->*prepare)())
        return false;
    _curFrameTimestamp = _lastFrameTimestamp = kCMTimeZero;
    _player->SetRate(1.0f);
    return true;
}

bool VideoPlayer::playToTexture()
{
    return _playWithPrepareBlock(&VideoPlayer::prepareReader);
}

bool VideoPlayer::playVideoPlayer()
{
    return _playWithPrepareBlock(nullptr);
}

bool VideoPlayer::isPlaying() const
{
    // _playerReady is set only after a player exists and unloadPlayer clears both, so the flag
    // also guards the pointer.
    return _playerReady && _player->GetRate() != 0.0f;
}

void VideoPlayer::pause()
{
    if (_playerReady && _player->GetRate() != 0.0f)
        _player->Pause();
}

void VideoPlayer::resume()
{
    if (_playerReady && _player->GetRate() == 0.0f)
        _player->SetRate(1.0f);
}

void VideoPlayer::rewind()
{
    seekToTimestamp(kCMTimeZero);
}

void VideoPlayer::seekTo(float seconds)
{
    // Whole seconds: the time is made at time scale 1.
    seekToTimestamp(CMTimeMakeWithSeconds(seconds, 1));
}

void VideoPlayer::seekToTimestamp(CMTime time)
{
    // Zero tolerance on both sides asks for the exact time instead of a nearby key frame.
    if (_player != nullptr)
        _player->SeekToTime(time, kCMTimeZero, kCMTimeZero, nullptr);
    // Equal stamps mean that no frame is waiting to be shown; curFrameTexture needs a later sample
    // before it makes a new texture.
    _curFrameTimestamp = _lastFrameTimestamp = time;
}

// Volume is set through an audio mix with one entry for each audio track, replacing the previous
// mix. A movie without audio gets an empty mix and still returns true.
bool VideoPlayer::setAudioVolume(float volume)
{
    if (!_playerReady)
        return false;
    std::shared_ptr<AVAudioMix> mix = std::make_shared<AVAudioMix>();
    for (const AVAssetTrack& track : _asset->GetTracksWithMediaType(kMediaTrackAudio))
    {
        AVAudioMixInputParameters parameters;
        parameters.trackID = track.info.trackID;
        parameters.volume = volume;
        mix->inputParameters.push_back(parameters);
    }
    _playerItem->SetAudioMix(mix);
    return true;
}

double VideoPlayer::durationSeconds() const
{
    return CMTimeIsValid(_duration) ? CMTimeGetSeconds(_duration) : 0.0;
}

bool VideoPlayer::prepareReader()
{
    if (!_playerReady)
        return false;
    // An asset reader cannot be started twice, so each playToTexture drops the old one and makes a
    // new one.
    cleanupAssetReader();
    if (!CanPlayToTexture(_asset->GetURL()))
    {
        reportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return false;
    }
    std::string error;
    _reader = AVAssetReader::AssetReaderWithAsset(_asset, error);
    // A creation error is reported and the preparation goes on: without a
    // reader, no output can be added.
    if (_reader == nullptr)
        reportError(VideoPlayerError{error, std::string()}, "prepareReader");
    const std::vector<AVAssetTrack> video = _asset->GetTracksWithMediaType(kMediaTrackVideo);
    _videoOut = video.empty() ? nullptr : AVAssetReaderTrackOutput::WithTrack(video[0], kCVPixelFormatType_32BGRA);
    // Without copying, the sample buffers may be shared with the reader, so their pixels must only
    // be read.
    if (_videoOut != nullptr)
        _videoOut->SetAlwaysCopiesSampleData(false);
    if (_reader == nullptr || !_reader->CanAddOutput(_videoOut))
    {
        reportErrorWithString("canAddOutput returned false", "prepareReader");
        return false;
    }
    _reader->SetTimeRange(kCMTimeZero, _duration);
    // Outputs have to be added before StartReading.
    _reader->AddOutput(_videoOut);
    if (!_reader->StartReading())
    {
        reportError(VideoPlayerError{_reader->GetError(), std::string()}, "prepareReader");
        return false;
    }
    // Textures from an earlier run go only once the new reader is running; they belong to the old
    // cache.
    cleanupCVTextureCache();
    _videoSampling.cvTextureCache = TarvoCreateCVTextureCache();
    return true;
}

// Returns the texture for the player's current time, or 0 without a reader or once the samples run
// out. A call that finds no newer frame returns the previous texture.
int64_t VideoPlayer::curFrameTexture()
{
    if (_reader == nullptr)
        return 0;
    int64_t result = int64_t(GetTextureFromCVTextureCache(_videoSampling.cvTextureCacheTexture));
    const CMTime now = _player != nullptr && _player->GetCurrentItem() != nullptr ? _player->GetCurrentItem()->GetCurrentTime() : kCMTimeInvalid;
    if (GetAudioRouteChangedFlag() && _player != nullptr && _player->GetRate() == 0.0f)
        _player->SetRate(1.0f);
    // The clock has not moved since the last call, or the reader has stopped, so the last texture
    // stands.
    if (CompareTimes(now, _curTime) == 0 || _reader->GetStatus() != AVAssetReaderStatusReading)
        return result;
    _curTime = now;
    // Reads on until a sample lies after the player's time, dropping those passed over. With
    // samples at 0, 0.033 and 0.067 seconds and the player at 0.05, it reads all three and keeps
    // 0.067; at 0.06 the next call reads nothing and keeps the same texture.
    while (_reader->GetStatus() == AVAssetReaderStatusReading && CompareTimes(_curFrameTimestamp, _curTime) <= 0)
    {
        _cmSampleBuffer = _videoOut->CopyNextSampleBuffer();
        if (_cmSampleBuffer == nullptr)
        {
            // The samples have run out: the last frame and the texture cache are released.
            cleanupCVTextureCache();
            return 0;
        }
        _curFrameTimestamp = _cmSampleBuffer->presentationTime;
    }
    if (CompareTimes(_lastFrameTimestamp, _curFrameTimestamp) >= 0)
        return result;
    _lastFrameTimestamp = _curFrameTimestamp;
    // Holding the image buffer keeps the pixels alive while the texture refers to them.
    _videoSampling.cvImageBuffer = _cmSampleBuffer->imageBuffer;
    if (_videoSampling.cvTextureCacheTexture != nullptr)
    {
        // The old texture is released before the flush, since a flush frees only textures that
        // nobody holds.
        _videoSampling.cvTextureCacheTexture = nullptr;
        TarvoFlushCVTextureCache(_videoSampling.cvTextureCache);
    }
    const CVPixelBuffer& image = *_videoSampling.cvImageBuffer;
    _videoSampling.cvTextureCacheTexture = TarvoCreateTextureFromCVTextureCache(_videoSampling.cvTextureCache, _videoSampling.cvImageBuffer, image.GetWidth(), image.GetHeight());
    result = int64_t(GetTextureFromCVTextureCache(_videoSampling.cvTextureCacheTexture));
    const int32_t api = TarvoSelectedRenderingAPI();
    if (result != 0 && (api == kRenderingAPIOpenGLES2 || api == kRenderingAPIOpenGLES3))
    {
        GLint previous = 0;
        // The renderer's own binding is saved here and put back below, so its state is unchanged.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, GLuint(result));
        // The default minifying filter expects mipmaps, which this texture lacks, and OpenGL ES 2
        // samples sizes that are not powers of two only with clamped edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    }
    // The decoded frame's size takes over from the size given by the track.
    _videoSize = CGSize{double(image.GetWidth()), double(image.GetHeight())};
    return result;
}

void VideoPlayer::cleanupCVTextureCache()
{
    // Sample, image and texture go before the cache they were used with.
    _cmSampleBuffer = nullptr;
    _videoSampling.cvImageBuffer = nullptr;
    _videoSampling.cvTextureCacheTexture = nullptr;
    _videoSampling.cvTextureCache = nullptr;
}

void VideoPlayer::cleanupAssetReader()
{
    if (_reader != nullptr)
        _reader->CancelReading();
    _reader = nullptr;
    _videoOut = nullptr;
}

void VideoPlayer::removeItemObservers()
{
    if (_playerItem == nullptr)
        return;
    _playerItem->GetObservers().RemoveObserver(_statusObservation);
    _playerItem->GetObservers().RemoveObserver(_endObservation);
    _statusObservation = _endObservation = 0;
}

void VideoPlayer::cleanupPlayer()
{
    // The center holds a bare pointer to this object, so the observer must be gone before the
    // object is.
    if (_observesRouteChanges)
        HostNotificationCenter::Default().RemoveObserver(this, AVAudioSessionRouteChangeNotification);
    _observesRouteChanges = false;
    if (_player != nullptr)
    {
        _player->GetObservers().RemoveObserver(_currentItemObservation);
        _currentItemObservation = 0;
        _player->Pause();
    }
    _player = nullptr;
    // Has to come before _playerItem is cleared, because it returns early without an item.
    removeItemObservers();
    _playerItem = nullptr;
}

// May be called again or before any load, as each step checks for null; the destructor relies on
// that. The delegate is left for its owner to reset.
void VideoPlayer::unloadPlayer()
{
    cleanupCVTextureCache();
    cleanupAssetReader();
    cleanupPlayer();
    _videoSize = CGSize();
    _duration = _curTime = _curFrameTimestamp = _lastFrameTimestamp = kCMTimeZero;
    _playerReady = _assetReady = _itemReady = false;
}

bool VideoPlayer::CanPlayToTexture(const VideoURL& url)
{
    return url.IsFileURL();
}

// True when the video has the screen's shape or is narrower by less than a pixel's worth. 64x36 on
// 1930x1080 gives a/s of about 0.995; 63.7 and 35.8 round up to 64 and 36, so it passes. 1366x768
// on 1920x1080 is slightly wider: 1366.7 rounds up to 1367 and fails. An empty size makes the
// ratio 0/0, a NaN that equals nothing, so the result is false.
bool VideoPlayer::CheckScalingModeAspectFill(CGSize videoSize, CGSize screenSize)
{
    const float a = float(videoSize.width / videoSize.height);
    const float s = float(screenSize.width / screenSize.height);
    return float(videoSize.width) == std::ceil(float(videoSize.width) * a / s) && float(videoSize.height) == std::ceil(float(videoSize.height) * a / s);
}

// The delegate gets a pointer to the caller's error, valid only during the call.
void VideoPlayer::reportError(const VideoPlayerError& error, const char* category)
{
    printf("[%s]Error: %s\n", category, error.localizedDescription.c_str());
    printf("%s\n", error.localizedFailureReason.c_str());
    fflush(stdout);
    if (delegate != nullptr)
        delegate->onPlayerError(&error);
}

// There is no error object here, so a delegate must accept null in onPlayerError.
void VideoPlayer::reportErrorWithString(const char* text, const char* category)
{
    printf("[%s]Error: %s\n", category, text);
    fflush(stdout);
    if (delegate != nullptr)
        delegate->onPlayerError(nullptr);
}
