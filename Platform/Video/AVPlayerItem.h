#pragma once
// A player item: an asset being played. It becomes ready once a player has
// it and its decoders open; its time runs on the host clock at the player's
// rate; it posts the end-of-item and stall notifications; it hands decoded
// frames to its outputs. Main thread, except the frame reads of outputs.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "Platform/Video/AVURLAsset.h"
#include "Platform/Video/CMTime.h"
#include "Platform/Video/MediaDecoder.h"
#include "Platform/Video/PlayerItemAudio.h"
#include "Platform/Video/VideoObservers.h"

class AVPlayerItemVideoOutput;
class MediaByteSource;
class MediaContainer;
class MTAudioProcessingTap;

enum AVPlayerItemStatus
{
    AVPlayerItemStatusUnknown = 0,
    AVPlayerItemStatusReadyToPlay = 1,
    AVPlayerItemStatusFailed = 2
};

struct AVPlayerItemTrack
{
    AVAssetTrack assetTrack;
    bool enabled = true;
};

// Per-track volume (from a time on) and processing tap.
struct AVAudioMixInputParameters
{
    int32_t trackID = 0;
    float volume = 1.0f;
    CMTime volumeTime = kCMTimeZero;
    std::shared_ptr<MTAudioProcessingTap> audioTapProcessor;
};

struct AVAudioMix
{
    std::vector<AVAudioMixInputParameters> inputParameters;
};

class AVPlayerItem : public std::enable_shared_from_this<AVPlayerItem>
{
public:
    // Null without an asset.
    static std::shared_ptr<AVPlayerItem> PlayerItemWithAsset(const std::shared_ptr<AVURLAsset>& asset);
    ~AVPlayerItem();

    const std::shared_ptr<AVURLAsset>& GetAsset() const { return m_Asset; }
    AVPlayerItemStatus GetStatus() const { return m_Status; }
    // The failure's description, for a failed item.
    const std::string& GetErrorDescription() const { return m_Error; }
    VideoObservers& GetObservers() { return m_Observers; }

    std::vector<AVPlayerItemTrack>& GetTracks() { return m_Tracks; }
    void SetTrackEnabled(size_t index, bool enabled);

    void AddOutput(const std::shared_ptr<AVPlayerItemVideoOutput>& output);
    void RemoveOutput(const std::shared_ptr<AVPlayerItemVideoOutput>& output);

    // The taps of the mix's tracks run on the item's audio worker from then
    // on (PlayerItemAudio.h).
    void SetAudioMix(const std::shared_ptr<AVAudioMix>& mix);
    const std::shared_ptr<AVAudioMix>& GetAudioMix() const { return m_AudioMix; }

    CMTime GetCurrentTime() const;
    double GetDurationSeconds() const;
    bool CanStepForward() const;
    // Moves the time by count frames of the video track, paused or not.
    void StepByCount(int32_t count);
    // Moves the time; the completion runs on the main run loop with true,
    // or with false when a later seek interrupted it.
    void SeekToTime(CMTime time, std::function<void(bool)> completion);

    // The frame shown at the item time, decoded on demand; false when there
    // is none (no video, or decoding failed). Any thread.
    bool CopyFrameForTime(double seconds, MediaVideoFrame& frame);

    // Test hook: the stall a slow source would cause.
    void PostPlaybackStalled();

    // For the player.
    void AttachToPlayer();
    // Called when a seek or a step moves the time.
    void SetTimeJumpHandler(std::function<void()> handler) { m_TimeJumped = std::move(handler); }
    void SetRate(float rate);
    float GetRate() const { return m_Rate; }
    // The host time at which the item reaches its end at the current rate,
    // or a negative value when it never does.
    double GetEndHostTime() const;
    void ReachedEnd();

private:
    explicit AVPlayerItem(const std::shared_ptr<AVURLAsset>& asset);
    void Prepared(bool ready, const std::string& error);
    double CurrentSeconds() const;
    void Anchor(double seconds);
    // Under m_DecodeLock: decoders of the enabled tracks at the time.
    bool OpenDecoder(double seconds, std::string& error);
    // A seek or a step: the audio worker finishes where the time left.
    void Jump(double seconds);
    // Rounds of the audio worker, one a block of the fastest tapped track
    // on the main run loop's clock, while the mix has taps.
    void ScheduleAudio();
    void RenderAudio();
    std::vector<PlayerItemAudio::Tap> TapsOfMix() const;

    std::shared_ptr<AVURLAsset> m_Asset;
    AVPlayerItemStatus m_Status = AVPlayerItemStatusUnknown;
    std::string m_Error;
    VideoObservers m_Observers;
    std::vector<AVPlayerItemTrack> m_Tracks;
    std::vector<std::shared_ptr<AVPlayerItemVideoOutput>> m_Outputs;
    std::shared_ptr<AVAudioMix> m_AudioMix;
    std::unique_ptr<PlayerItemAudio> m_Audio;
    bool m_AudioScheduled = false;
    int32_t m_Jumps = 0;
    double m_JumpedFrom = 0.0;
    double m_JumpedTo = 0.0;
    bool m_Attached = false;
    // Time: anchorSeconds at host time anchorHost, running at m_Rate.
    double m_AnchorSeconds = 0.0;
    double m_AnchorHost = 0.0;
    float m_Rate = 0.0f;
    int32_t m_SeekGeneration = 0;
    std::function<void()> m_TimeJumped;

    // The frames, decoded on demand.
    std::mutex m_DecodeLock;
    std::unique_ptr<MediaByteSource> m_Source;
    std::unique_ptr<MediaContainer> m_Container;
    std::unique_ptr<MediaDecoder> m_Decoder;
    bool m_DecoderStale = true;
    MediaVideoFrame m_Shown;
    MediaVideoFrame m_Next;
    bool m_HasShown = false;
    bool m_HasNext = false;
    bool m_DecodeEnded = false;
};
