#pragma once
// The media loader a video playback component drives: it opens a movie from
// a URL or from a region of a file (served through the "tarvovideo" scheme
// by its own resource-loader delegate), prepares a player for it, hands its
// frames out through a BGRA video output, sends each audio track through an
// audio processing tap into the engine audio source the playback object
// names, or straight to the device with a volume and mute, and reports
// readiness, the end of
// the clip, finished seeks and errors through callbacks on the main thread.
// Nothing in the system creates one.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Video/AVAssetResourceLoader.h"
#include "Platform/Video/CMTime.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"

class AVPlayer;
class AVPlayerItem;
class AVPlayerItemVideoOutput;
class AVURLAsset;
class MTAudioProcessingTap;
class VideoDataFileProvider;
class VideoURL;
struct PlayerPriv;

typedef void (*MediaLoaderCallback)(void* target);
typedef void (*MediaLoaderErrorCallback)(void* target, const core::string& message);

// Volume and mute of a track played straight to the device.
struct DirectAudioInfo
{
    float volume = 1.0f;
    float mute = 0.0f;
};

class AVFoundationMediaLoader : public AVAssetResourceLoaderDelegate, public std::enable_shared_from_this<AVFoundationMediaLoader>
{
public:
    // initWithPlayerPriv:hasSplitAlpha:
    static std::shared_ptr<AVFoundationMediaLoader> InitWithPlayerPriv(PlayerPriv* priv, bool hasSplitAlpha);
    ~AVFoundationMediaLoader() override;

    bool Open(const VideoURL& url);
    bool OpenWithURL(const core::string& url);
    bool OpenWithFile(const core::string& path, uint64_t offset, uint64_t size);
    void Close();

    bool IsReady() const;
    bool IsPlaying() const;
    bool IsTerminated() const { return m_PlayerPriv == nullptr; }
    void Play();
    void Pause();
    void Stop();
    void SeekTo(double seconds, MediaLoaderCallback callback, void* target);
    bool CanStep() const;
    void StepForwards();
    void SetPlaybackRate(float rate);
    float GetPlaybackRate() const { return m_PlaybackRate; }

    double GetFrameRate() const { return m_AssetTracksReady ? m_FrameRate : 0.0; }
    double GetDuration() const { return m_AssetTracksReady ? m_Duration : 0.0; }
    int32_t GetTimeScale() const { return m_AssetTracksReady ? m_TimeScale : 1000000000; }
    uint32_t GetWidth() const;
    uint32_t GetHeight() const;
    int32_t GetPixelFormat() const;
    bool HasSplitAlpha() const { return m_HasSplitAlpha; }
    CMTime GetCurrentCMTime() const;
    double GetCurrentTime() const { return CMTimeGetSeconds(GetCurrentCMTime()); }
    bool GetLoop() const { return m_Looping; }
    void SetLoop(bool loop);
    int32_t GetStatus() const { return m_Status; }
    void SetStatus(int32_t status) { m_Status = status; }

    uint16_t GetNumAudioTracks() const { return uint16_t(m_AudioTaps.size()); }
    core::string GetAudioLanguageCode(uint16_t track) const;
    uint16_t GetNumAudioChannels(uint16_t track) const;
    void SetDirectAudioVolume(float volume, uint16_t track);
    float GetDirectAudioVolume(uint16_t track) const;
    void SetDirectAudioMute(bool mute, uint16_t track);
    bool GetDirectAudioMute(uint16_t track) const;

    void SetErrorCallback(MediaLoaderErrorCallback callback, void* target);
    void SetReadyCallback(MediaLoaderCallback callback, void* target);
    void SetReachedEndCallback(MediaLoaderCallback callback, void* target);
    const std::shared_ptr<AVPlayerItemVideoOutput>& GetPlayerOutput() const { return m_VideoOutput; }
    // The item being played, for the owner's own queries.
    const std::shared_ptr<AVPlayerItem>& GetPlayerItem() const { return m_PlayerItem; }
    void StopOutput();
    static bool SchemeSupported(const std::string& scheme);

    // The resource loader's delegate, on the high-priority global queue.
    bool ShouldWaitForLoadingOfRequestedResource(AVAssetResourceLoader& loader, AVAssetResourceLoadingRequest& request) override;
    void DidCancelLoadingRequest(AVAssetResourceLoader&, AVAssetResourceLoadingRequest&) override {}

private:
    AVFoundationMediaLoader(PlayerPriv* priv, bool hasSplitAlpha) : m_HasSplitAlpha(hasSplitAlpha), m_PlayerPriv(priv) {}

    // On the main thread.
    bool MakeAsset(const VideoURL& url);
    // A failed open by URL or file: closed, with status 2.
    void FailOpen();
    void Prepare(const std::shared_ptr<AVURLAsset>& asset, const std::vector<std::string>& keys);
    void ObserveItemStatus();
    void ObserveCurrentItem();
    void AfterObservation(bool wasReady);
    void ReadTracks();
    void ConfigureOutput();
    bool ConfigureAudioOutput();
    void ApplyDirectAudioVolume(uint16_t track);
    void PlayerReachedEnd();
    void HandleStallNotification();
    void RemoveObservers();
    // Formats the message; the error callback hears it on the main thread.
    void ReportError(const std::string& message);
    std::string AssetURLText() const;
    // Runs block on the main run loop unless the loader is terminated by then.
    void RunOnMainUnlessTerminated(std::function<void()> block);

    std::shared_ptr<AVURLAsset> m_Asset;
    std::shared_ptr<AVPlayerItem> m_PlayerItem;
    std::shared_ptr<AVPlayer> m_Player;
    std::shared_ptr<AVPlayerItemVideoOutput> m_VideoOutput;
    VideoDataFileProvider* m_DataProvider = nullptr;
    std::vector<std::shared_ptr<MTAudioProcessingTap>, stl_allocator<std::shared_ptr<MTAudioProcessingTap>, kMemVideo>> m_AudioTaps;
    std::vector<DirectAudioInfo, stl_allocator<DirectAudioInfo, kMemVideo>> m_DirectAudioInfos;
    bool m_Initialized = false;
    bool m_PlayerReady = false;
    bool m_PlayerItemReady = false;
    // Read by the resource loader's queue too.
    std::atomic<bool> m_AssetTracksReady{false};
    int32_t m_FailedLoadTracksAttempts = 0;
    bool m_ShouldStartPlaying = false;
    double m_TrackWidth = 0.0;
    double m_TrackHeight = 0.0;
    int32_t m_TimeScale = 0;
    double m_Duration = 0.0;
    float m_PlaybackRate = 0.0f;
    double m_FrameRate = 0.0;
    bool m_SourceHasAlpha = false;
    bool m_HasSplitAlpha;
    int32_t m_Status = 0;
    MediaLoaderErrorCallback m_ErrorCallback = nullptr;
    MediaLoaderCallback m_ReadyCallback = nullptr;
    MediaLoaderCallback m_ReachedEndCallback = nullptr;
    MediaLoaderCallback m_SeekCompletedCallback = nullptr;
    void* m_ErrorCallbackTarget = nullptr;
    void* m_ReadyCallbackTarget = nullptr;
    void* m_ReachedEndCallbackTarget = nullptr;
    void* m_SeekCompletedCallbackTarget = nullptr;
    bool m_Looping = false;
    PlayerPriv* m_PlayerPriv;

    // Observation tokens: the item's "status" and two notifications, the
    // player's "currentItem".
    int32_t m_StatusObservation = 0;
    int32_t m_EndObservation = 0;
    int32_t m_StallObservation = 0;
    int32_t m_CurrentItemObservation = 0;
};
