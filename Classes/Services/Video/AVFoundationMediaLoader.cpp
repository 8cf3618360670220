/*
 * Opens a movie from a URL or a file region and carries it through asset, item, player and video
 * output until it can play. Open makes the asset and starts loading its keys; Prepare then builds
 * the item and player, and two observations must both succeed before ConfigureOutput makes the
 * output and calls the ready callback. Deferred work runs on the main thread and is dropped if the
 * loader is gone or terminated by then. Play, Pause and Stop also record whether playback is
 * wanted, which counts once readiness comes. Close takes it all down and forgets the callbacks, so
 * they must be set again before another open.
 */
#include "Classes/Services/Video/AVFoundationMediaLoader.h"

#include <cstdio>
#include <strings.h>
#include "Classes/Services/Video/AVFoundationVideoPlayback.h"
#include "Classes/Services/Video/MediaLoaderAudioTap.h"
#include "Classes/Services/Video/PlayerPriv.h"
#include "Classes/Services/Video/VideoDataProvider.h"
#include "Platform/Video/AVPlayer.h"
#include "Platform/Video/AVPlayerItem.h"
#include "Platform/Video/AVPlayerItemVideoOutput.h"
#include "Platform/Video/AVURLAsset.h"
#include "Platform/Video/VideoQueues.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"

namespace
{
    // OpenWithFile builds its URLs with this scheme and SchemeSupported compares against it
    // exactly, case included, so both have to share this constant.
    constexpr const char* kVideoScheme = "tarvovideo";

    // Chosen once per process from the device current then.
    bool UsesMetalCompatibility()
    {
        // A missing device counts as not Metal, and that answer is kept like any other:
        // ConfigureOutput then asks for OpenGL ES buffers for the rest of the process.
        static const bool s_Metal = [] {
            const GfxDevice* device = GetGfxDeviceUnchecked();
            return device != nullptr && device->GetRenderer() == kGfxRendererMetal;
        }();
        return s_Metal;
    }
}

std::shared_ptr<AVFoundationMediaLoader> AVFoundationMediaLoader::InitWithPlayerPriv(PlayerPriv* priv, bool hasSplitAlpha)
{
    // The private constructor rules out make_shared. A shared_ptr must own the loader from the
    // start, because the deferred work relies on weak_from_this and shared_from_this.
    return std::shared_ptr<AVFoundationMediaLoader>(new AVFoundationMediaLoader(priv, hasSplitAlpha));
}

AVFoundationMediaLoader::~AVFoundationMediaLoader()
{
    // The last owner has gone by now, so Close and what it calls must not use shared_from_this,
    // which would throw here.
    Close();
}

void AVFoundationMediaLoader::RunOnMainUnlessTerminated(std::function<void()> block)
{
    std::weak_ptr<AVFoundationMediaLoader> weak = weak_from_this();
    // Termination is tested when the block runs, not when it is queued, so a StopOutput in between
    // still cancels it. Callers that capture a strong self in the block keep the loader alive
    // until the block is done with.
    DispatchVideoMain([weak, block = std::move(block)] {
        std::shared_ptr<AVFoundationMediaLoader> self = weak.lock();
        if (self != nullptr && !self->IsTerminated())
            block();
    });
}

std::string AVFoundationMediaLoader::AssetURLText() const
{
    return m_Asset != nullptr ? m_Asset->GetURL().GetAbsoluteString() : std::string();
}

bool AVFoundationMediaLoader::MakeAsset(const VideoURL& url)
{
    m_Asset = AVURLAsset::URLAssetWithURL(url, true);
    // Only a loader with a data provider serves the asset's bytes itself, so OpenWithFile must
    // create its provider before it calls Open.
    if (m_Asset != nullptr && m_DataProvider != nullptr)
        m_Asset->GetResourceLoader().SetDelegate(this, &GetVideoGlobalQueue(kVideoQueueHigh));
    return m_Asset != nullptr;
}

bool AVFoundationMediaLoader::Open(const VideoURL& url)
{
    // One movie at a time: an asset already held refuses the call and leaves everything as it was.
    // Close, or the retry in Prepare, clears m_Asset first.
    if (m_Asset != nullptr)
        return false;
    bool made = false;
    if (CurrentThreadIsMainThread())
        made = MakeAsset(url);
    else
        DispatchVideoMainAndWait([&] { made = !IsTerminated() && MakeAsset(url); });
    if (!made)
        return false;
    // Values of an earlier attempt go before loading starts. The callbacks and
    // m_ShouldStartPlaying are left alone, so a Play made before Open still takes effect.
    m_PlayerReady = m_PlayerItemReady = false;
    m_AssetTracksReady = false;
    m_TrackWidth = m_TrackHeight = 0.0;
    m_Duration = 0.0;
    m_FrameRate = 0.0;
    m_SourceHasAlpha = false;
    m_Initialized = true;
    // Every key listed must load or Prepare fails the open. Network movies are not held up for the
    // duration; GetDuration answers from the video track in either case.
    const bool network = url.HasScheme("http") || url.HasScheme("https");
    std::vector<std::string> keys = {"tracks", "playable"};
    if (!network)
        keys.push_back("duration");
    // The completion holds this asset strongly, since m_Asset may have changed by the time Prepare
    // runs, but the loader weakly, so a pending load does not keep a dropped loader alive.
    std::shared_ptr<AVURLAsset> asset = m_Asset;
    std::weak_ptr<AVFoundationMediaLoader> weak = weak_from_this();
    asset->LoadValuesAsynchronouslyForKeys(keys, [weak, asset, keys] {
        if (std::shared_ptr<AVFoundationMediaLoader> self = weak.lock())
            self->RunOnMainUnlessTerminated([self, asset, keys] { self->Prepare(asset, keys); });
    });
    // True means only that loading has begun; later failures arrive through the error callback.
    return true;
}

bool AVFoundationMediaLoader::OpenWithURL(const core::string& text)
{
    if (text.empty())
    {
        FailOpen();
        return false;
    }
    const std::string given(text.c_str(), text.size());
    VideoURL url = VideoURL::WithString(given);
    if (!url.HasScheme("http") && !url.HasScheme("https"))
    {
        std::string path = given;
        if (path.size() >= 7 && strncasecmp(path.c_str(), "file://", 7) == 0)
            path = path.substr(7);
        const core::string absolute = MakeAbsolutePath(core::string(path.c_str(), path.size()));
        url = VideoURL::FileURL(std::string(absolute.c_str(), absolute.size()));
    }
    if (Open(url))
        return true;
    // A refusal by Open because a movie is already open ends here too, and closes that movie.
    FailOpen();
    return false;
}

bool AVFoundationMediaLoader::OpenWithFile(const core::string& path, uint64_t offset, uint64_t size)
{
    // A second call while a provider exists fails, and FailOpen then closes the region already
    // open as well.
    if (m_DataProvider != nullptr || path.empty())
    {
        FailOpen();
        return false;
    }
    m_DataProvider = NewWithLabel<VideoDataFileProvider>(kMemVideo);
    const std::string text = std::string(kVideoScheme) + "://" + std::string(path.c_str(), path.size());
    if (m_DataProvider->Open(path, offset, size) && Open(VideoURL::WithString(PercentEscape(text))))
        return true;
    FailOpen();
    return false;
}

// The callbacks are cleared along with the rest, so such a failure shows only in the return value
// and the status, not in the error callback.
void AVFoundationMediaLoader::FailOpen()
{
    // Closing resets the status, so the failure is written after it.
    Close();
    m_Status = 2;
}

void AVFoundationMediaLoader::Prepare(const std::shared_ptr<AVURLAsset>& asset, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys)
    {
        if (asset->StatusOfValueForKey(key) == AVKeyValueStatusLoaded)
            continue;
        // Failures one to four of "tracks" reopen the same URL; the fifth makes the counter 5 and
        // is reported. m_Asset has to be cleared or Open would refuse, and if Open fails anyway
        // control falls through to the report.
        if (key == "tracks" && ++m_FailedLoadTracksAttempts <= 4)
        {
            const VideoURL url = asset->GetURL();
            m_Asset = nullptr;
            if (Open(url))
                return;
        }
        // Set before the report, so the error callback already reads status 2. Unlike FailOpen,
        // this leaves the provider and the callbacks in place.
        m_Status = 2;
        ReportError("Player failed to load \"" + asset->GetURL().GetAbsoluteString() + "\"");
        return;
    }
    m_FailedLoadTracksAttempts = 0;
    if (!asset->IsPlayable())
        WarningString("Video may not be playable.");
    m_PlayerItem = AVPlayerItem::PlayerItemWithAsset(asset);
    if (m_PlayerItem == nullptr)
    {
        ReportError("Player failed to create playback item for [" + AssetURLText() + "]");
        return;
    }
    std::weak_ptr<AVFoundationMediaLoader> weak = weak_from_this();
    // The loader owns the item and the player, and their observer lists hold these closures; a
    // strong capture would form a cycle and keep the loader from being freed.
    const auto forward = [weak](void (AVFoundationMediaLoader::*handler)()) {
        return [weak, handler] {
            if (std::shared_ptr<AVFoundationMediaLoader> self = weak.lock())
                ((*self).*handler)();
        };
    };
    VideoObservers& itemObservers = m_PlayerItem->GetObservers();
    // The observer is added before the status is read by hand, so a change between the two is not
    // missed.
    m_StatusObservation = itemObservers.AddObserver("status", forward(&AVFoundationMediaLoader::ObserveItemStatus));
    // Observed with the initial value too.
    ObserveItemStatus();
    m_EndObservation = itemObservers.AddObserver(AVPlayerItemDidPlayToEndTimeNotification, forward(&AVFoundationMediaLoader::PlayerReachedEnd));
    m_StallObservation = itemObservers.AddObserver(AVPlayerItemPlaybackStalledNotification, forward(&AVFoundationMediaLoader::HandleStallNotification));
    m_Player = AVPlayer::PlayerWithPlayerItem(m_PlayerItem);
    if (m_Player == nullptr)
    {
        ReportError("Player failed to initialize with [" + AssetURLText() + "]");
        return;
    }
    m_CurrentItemObservation = m_Player->GetObservers().AddObserver("currentItem", forward(&AVFoundationMediaLoader::ObserveCurrentItem));
    ObserveCurrentItem();
    m_Player->ReplaceCurrentItemWithPlayerItem(m_PlayerItem);
}

void AVFoundationMediaLoader::ObserveItemStatus()
{
    // Taken before anything changes, so AfterObservation can tell the call that completes
    // readiness from later ones.
    const bool wasReady = m_PlayerItemReady && m_AssetTracksReady;
    if (m_PlayerItem->GetStatus() == AVPlayerItemStatusFailed)
        ReportError("Error decoding " + AssetURLText() + "\n" + m_PlayerItem->GetErrorDescription());
    else if (m_PlayerItem->GetStatus() == AVPlayerItemStatusReadyToPlay && !m_AssetTracksReady)
        ReadTracks();
    AfterObservation(wasReady);
}

void AVFoundationMediaLoader::ObserveCurrentItem()
{
    const bool wasReady = m_PlayerItemReady && m_AssetTracksReady;
    // The flag is only raised here; Open and Close lower it.
    if (m_Player != nullptr && m_Player->GetCurrentItem() != nullptr)
        m_PlayerItemReady = true;
    AfterObservation(wasReady);
}

void AVFoundationMediaLoader::ReadTracks()
{
    const std::vector<AVAssetTrack> videoTracks = m_Asset->GetTracksWithMediaType(kMediaTrackVideo);
    if (videoTracks.empty())
    {
        ReportError("No video tracks found in " + AssetURLText());
        return;
    }
    const AVAssetTrack& track = videoTracks.front();
    m_TrackWidth = track.info.width;
    m_TrackHeight = track.info.height;
    m_TimeScale = track.info.timeScale;
    m_Duration = track.GetDurationSeconds();
    m_FrameRate = track.info.nominalFrameRate;
    // ProRes 4444 with a depth of 32 carries alpha.
    m_SourceHasAlpha = track.info.codecTag == MediaFourCC('a', 'p', '4', 'h') && track.info.depth == 32;
    // Raised after the fields above are filled, because the getters answer from them as soon as it
    // is set. Without a video track it stays false and the loader does not become ready.
    m_AssetTracksReady = true;
}

void AVFoundationMediaLoader::AfterObservation(bool wasReady)
{
    // The two observations may come in either order. The first leaves one flag false and does
    // nothing, the second queues the configuration, and any later one finds wasReady true.
    if (m_PlayerItemReady && m_AssetTracksReady && !wasReady)
        RunOnMainUnlessTerminated([self = shared_from_this()] { self->ConfigureOutput(); });
}

void AVFoundationMediaLoader::ConfigureOutput()
{
    // Close may have dropped the item since this call was queued, and an output already made must
    // not be added twice.
    if (m_VideoOutput != nullptr || m_PlayerItem == nullptr)
        return;
    VideoPixelBufferAttributes attributes;
    attributes.pixelFormat = kCVPixelFormatType_32BGRA;
    attributes.metalCompatibility = UsesMetalCompatibility();
    attributes.openGLESCompatibility = !attributes.metalCompatibility;
    attributes.ioSurfaceProperties = true;
    m_VideoOutput = AVPlayerItemVideoOutput::WithPixelBufferAttributes(attributes);
    if (m_VideoOutput == nullptr)
    {
        ReportError("Player failed to create video output.");
        return;
    }
    m_PlayerItem->AddOutput(m_VideoOutput);
    ConfigureAudioOutput();
    // The first video track alone is shown.
    bool firstVideo = true;
    std::vector<AVPlayerItemTrack>& tracks = m_PlayerItem->GetTracks();
    for (size_t i = 0; i < tracks.size(); ++i)
    {
        if (tracks[i].assetTrack.info.type != kMediaTrackVideo)
            continue;
        // With tracks video, audio, video, index 0 is enabled, 1 is left alone and 2 is disabled.
        m_PlayerItem->SetTrackEnabled(i, firstVideo);
        firstVideo = false;
    }
    // Set before the callback, which may call SetLoop or Play and needs IsReady to hold. The wish
    // to play is read after it, so a Pause or Close made there is respected.
    m_PlayerReady = true;
    if (m_ReadyCallback != nullptr)
        m_ReadyCallback(m_ReadyCallbackTarget);
    if (m_ShouldStartPlaying)
        Play();
}

bool AVFoundationMediaLoader::IsReady() const
{
    return m_Player != nullptr && m_PlayerReady;
}

bool AVFoundationMediaLoader::IsPlaying() const
{
    return IsReady() && m_Player->GetRate() != 0.0f && m_ShouldStartPlaying;
}

void AVFoundationMediaLoader::Play()
{
    // Before readiness only the wish is recorded, and ConfigureOutput calls Play again. A stored
    // rate of 0 would leave the player standing, so it becomes 1.
    if (IsReady())
    {
        if (m_PlaybackRate == 0.0f)
            m_PlaybackRate = 1.0f;
        m_Player->SetRate(m_PlaybackRate);
    }
    m_ShouldStartPlaying = true;
}

void AVFoundationMediaLoader::Pause()
{
    if (m_Player != nullptr)
        m_Player->Pause();
    m_ShouldStartPlaying = false;
}

void AVFoundationMediaLoader::Stop()
{
    if (IsReady())
    {
        m_Player->Pause();
        m_Player->SeekToTime(kCMTimeZero, kCMTimeZero, kCMTimeZero, nullptr);
    }
    m_ShouldStartPlaying = false;
}

void AVFoundationMediaLoader::SeekTo(double seconds, MediaLoaderCallback callback, void* target)
{
    // The callback is looked up again when the seek ends, so of two quick seeks the later callback
    // is the one called. With no player, or a seek that is interrupted, it is not called.
    m_SeekCompletedCallback = callback;
    m_SeekCompletedCallbackTarget = target;
    if (m_Player == nullptr)
        return;
    std::weak_ptr<AVFoundationMediaLoader> weak = weak_from_this();
    m_Player->SeekToTime(CMTimeMakeWithSeconds(seconds, m_TimeScale), kCMTimeZero, kCMTimeZero, [weak](bool finished) {
        std::shared_ptr<AVFoundationMediaLoader> self = weak.lock();
        if (!finished || self == nullptr)
            return;
        self->RunOnMainUnlessTerminated([self] {
            if (self->m_SeekCompletedCallback != nullptr)
                self->m_SeekCompletedCallback(self->m_SeekCompletedCallbackTarget);
        });
    });
}

bool AVFoundationMediaLoader::CanStep() const
{
    return m_PlayerItem != nullptr && m_PlayerItem->CanStepForward();
}

void AVFoundationMediaLoader::StepForwards()
{
    if (CanStep())
        m_PlayerItem->StepByCount(1);
}

void AVFoundationMediaLoader::SetPlaybackRate(float rate)
{
    m_PlaybackRate = rate;
    // Giving a paused player a non-zero rate would start it, so the rate is only stored until
    // Play.
    if (IsReady() && m_ShouldStartPlaying)
        m_Player->SetRate(rate);
}

uint32_t AVFoundationMediaLoader::GetWidth() const
{
    const uint32_t width = m_AssetTracksReady ? uint32_t(m_TrackWidth) : 0;
    // Split alpha shows half the stored width: 64 gives 32.
    return m_HasSplitAlpha ? width >> 1 : width;
}

uint32_t AVFoundationMediaLoader::GetHeight() const
{
    return m_AssetTracksReady ? uint32_t(m_TrackHeight) : 0;
}

int32_t AVFoundationMediaLoader::GetPixelFormat() const
{
    if (m_HasSplitAlpha)
        return 1;
    return m_AssetTracksReady && m_SourceHasAlpha ? 1 : 0;
}

CMTime AVFoundationMediaLoader::GetCurrentCMTime() const
{
    if (!IsReady())
        return kCMTimeZero;
    // Without a current item the time is invalid rather than zero, which GetCurrentTime turns into
    // NaN.
    return m_Player->GetCurrentItem() != nullptr ? m_Player->GetCurrentItem()->GetCurrentTime() : kCMTimeInvalid;
}

void AVFoundationMediaLoader::SetLoop(bool loop)
{
    if (!IsReady())
        return;
    m_Looping = loop;
    // With no action at the end the player keeps its rate, so the seek in PlayerReachedEnd carries
    // on playing. The call is ignored before readiness.
    m_Player->SetActionAtItemEnd(loop ? AVPlayerActionAtItemEndNone : AVPlayerActionAtItemEndPause);
}

void AVFoundationMediaLoader::SetErrorCallback(MediaLoaderErrorCallback callback, void* target)
{
    m_ErrorCallback = callback;
    m_ErrorCallbackTarget = target;
}

void AVFoundationMediaLoader::SetReadyCallback(MediaLoaderCallback callback, void* target)
{
    m_ReadyCallback = callback;
    m_ReadyCallbackTarget = target;
}

void AVFoundationMediaLoader::SetReachedEndCallback(MediaLoaderCallback callback, void* target)
{
    m_ReachedEndCallback = callback;
    m_ReachedEndCallbackTarget = target;
}

void AVFoundationMediaLoader::StopOutput()
{
    // This alone makes the loader terminated, and Close does not undo it. The player is not
    // paused; the taps are told to stop below.
    m_PlayerPriv = nullptr;
    const std::shared_ptr<AVAudioMix> mix = m_PlayerItem != nullptr ? m_PlayerItem->GetAudioMix() : nullptr;
    if (mix == nullptr)
        return;
    for (const AVAudioMixInputParameters& parameters : mix->inputParameters)
        if (AudioTapContext* context = GetAudioTapContext(parameters.audioTapProcessor.get()))
            context->stopped.store(true, std::memory_order_release);
}

bool AVFoundationMediaLoader::SchemeSupported(const std::string& scheme)
{
    return scheme == kVideoScheme;
}

void AVFoundationMediaLoader::PlayerReachedEnd()
{
    // The seek is issued before the callback is queued, so the owner hears of the end with a
    // looping clip already sent back to 0.
    if (m_Looping && m_PlayerItem != nullptr)
        m_PlayerItem->SeekToTime(kCMTimeZero, nullptr);
    RunOnMainUnlessTerminated([self = shared_from_this()] {
        if (self->m_ReachedEndCallback != nullptr)
            self->m_ReachedEndCallback(self->m_ReachedEndCallbackTarget);
    });
}

void AVFoundationMediaLoader::HandleStallNotification()
{
    const CMTime now = m_PlayerItem != nullptr ? m_PlayerItem->GetCurrentTime() : kCMTimeZero;
    char message[160];
    snprintf(message, sizeof(message), "Video playback stalled at %.2fs. Forcing resume.\n\nUnable to maintain real-time playback of clip.", CMTimeGetSeconds(now));
    WarningString(message);
    // Seeking to the item's own time with no tolerance keeps the position while making the player
    // take up playback again.
    if (m_Player != nullptr)
        m_Player->SeekToTime(now, kCMTimeZero, kCMTimeZero, nullptr);
}

void AVFoundationMediaLoader::ReportError(const std::string& message)
{
    const core::string text(message.c_str(), message.size(), kMemVideo);
    // On the main thread the callback runs before this returns. From elsewhere it is queued with
    // its own copy of the text, and dropped if the loader is terminated first.
    if (CurrentThreadIsMainThread())
    {
        if (m_ErrorCallback != nullptr)
            m_ErrorCallback(m_ErrorCallbackTarget, text);
        return;
    }
    RunOnMainUnlessTerminated([self = shared_from_this(), text] {
        if (self->m_ErrorCallback != nullptr)
            self->m_ErrorCallback(self->m_ErrorCallbackTarget, text);
    });
}

void AVFoundationMediaLoader::RemoveObservers()
{
    // Each token belongs to the list that issued it, so Close calls this while the item and player
    // still exist.
    if (m_PlayerItem != nullptr)
    {
        VideoObservers& observers = m_PlayerItem->GetObservers();
        for (int32_t token : { m_StatusObservation, m_EndObservation, m_StallObservation })
            observers.RemoveObserver(token);
    }
    if (m_Player != nullptr)
        m_Player->GetObservers().RemoveObserver(m_CurrentItemObservation);
    m_StatusObservation = m_EndObservation = m_StallObservation = m_CurrentItemObservation = 0;
}

void AVFoundationMediaLoader::Close()
{
    if (m_Player != nullptr)
        m_Player->Pause();
    // Observers go first, so that taking the current item away below does not call back into the
    // loader.
    RemoveObservers();
    // The delegate is detached before the provider it reads from is deleted.
    if (m_Asset != nullptr)
        m_Asset->GetResourceLoader().SetDelegate(nullptr, nullptr);
    if (m_PlayerItem != nullptr && m_VideoOutput != nullptr)
        m_PlayerItem->RemoveOutput(m_VideoOutput);
    if (m_Player != nullptr)
        m_Player->ReplaceCurrentItemWithPlayerItem(nullptr);
    m_AudioTaps.clear();
    m_VideoOutput = nullptr;
    m_Asset = nullptr;
    m_PlayerItem = nullptr;
    m_Player = nullptr;
    if (m_DataProvider != nullptr)
    {
        DeleteWithLabel(m_DataProvider, kMemVideo);
        m_DataProvider = nullptr;
    }
    m_TrackWidth = m_TrackHeight = 0.0;
    m_Duration = 0.0;
    m_SourceHasAlpha = false;
    m_PlayerReady = m_PlayerItemReady = false;
    m_AssetTracksReady = false;
    m_FailedLoadTracksAttempts = 0;
    m_ShouldStartPlaying = false;
    // FailOpen depends on this reset and writes its 2 afterwards. The playback rate is not reset
    // and carries over to the next open.
    m_Status = 0;
    m_Looping = false;
    // Queued blocks test these pointers when they run, so clearing them silences ends and seeks
    // still under way.
    m_ErrorCallback = nullptr;
    m_ReadyCallback = nullptr;
    m_ReachedEndCallback = nullptr;
    m_SeekCompletedCallback = nullptr;
    m_ErrorCallbackTarget = m_ReadyCallbackTarget = m_ReachedEndCallbackTarget = m_SeekCompletedCallbackTarget = nullptr;
    m_Initialized = false;
}
