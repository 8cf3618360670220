/*
 * Runs an asset's time and supplies its video frames and audio tap rounds. Time is not ticked: it
 * is computed from an anchor, and SetRate, Jump and ReachedEnd move that anchor. AttachToPlayer
 * opens the decoder on a work queue and reports back on the main thread through Prepared. Frame
 * reads may come from other threads, so the decoder and its two buffered frames are used under
 * m_DecodeLock. Audio rounds repeat separately, passing from ScheduleAudio to RenderAudio and back
 * while the mix yields taps.
 */
#include "Platform/Video/AVPlayerItem.h"

#include <algorithm>
#include "Platform/Host/HostClock.h"
#include "Platform/Video/AVPlayerItemVideoOutput.h"
#include "Platform/Video/MediaByteSource.h"
#include "Platform/Video/MTAudioProcessingTap.h"
#include "Platform/Video/MediaContainer.h"
#include "Platform/Video/VideoQueues.h"

namespace
{
    // Times closer than this are the same frame's.
    constexpr double kTimeTolerance = 1e-9;
}

std::shared_ptr<AVPlayerItem> AVPlayerItem::PlayerItemWithAsset(const std::shared_ptr<AVURLAsset>& asset)
{
    if (asset == nullptr)
        return nullptr;
    std::shared_ptr<AVPlayerItem> item(new AVPlayerItem(asset));
    for (const AVAssetTrack& track : asset->GetTracks())
        item->m_Tracks.push_back(AVPlayerItemTrack{track, true});
    return item;
}

AVPlayerItem::AVPlayerItem(const std::shared_ptr<AVURLAsset>& asset) : m_Asset(asset)
{
}

AVPlayerItem::~AVPlayerItem() = default;

void AVPlayerItem::AttachToPlayer()
{
    // Preparation starts once; an item handed to a player again keeps its status and decoder.
    if (m_Attached)
        return;
    m_Attached = true;
    struct Result
    {
        bool ready = false;
        std::string error;
    };
    // The worker fills this shared result and the main thread reads it afterwards, so m_Status and
    // m_Error are written on the main thread alone.
    std::shared_ptr<Result> result = std::make_shared<Result>();
    std::shared_ptr<AVPlayerItem> self = shared_from_this();
    DispatchVideoWorkThenMain(
        GetVideoGlobalQueue(kVideoQueueDefault),
        [self, result] {
            std::lock_guard<std::mutex> lock(self->m_DecodeLock);
            result->ready = self->OpenDecoder(0.0, result->error);
        },
        [self, result] { self->Prepared(result->ready, result->error); });
}

void AVPlayerItem::Prepared(bool ready, const std::string& error)
{
    m_Status = ready ? AVPlayerItemStatusReadyToPlay : AVPlayerItemStatusFailed;
    // The error is stored before the notification so that a status observer can already read it.
    m_Error = error;
    m_Observers.Notify("status");
}

bool AVPlayerItem::OpenDecoder(double seconds, std::string& error)
{
    // The container is opened once and kept; later calls build a new decoder over it.
    if (m_Container == nullptr)
    {
        m_Container = m_Asset->OpenContainer(m_Source, error);
        if (m_Container == nullptr)
            return false;
    }
    m_Decoder.reset(new MediaDecoder(*m_Container));
    bool videoEnabled = false;
    for (const AVPlayerItemTrack& track : m_Tracks)
    {
        // The first enabled video track is decoded and further ones are skipped. With none enabled
        // the call still succeeds, but no frame will come.
        if (!track.enabled || track.assetTrack.info.type != kMediaTrackVideo || videoEnabled)
            continue;
        if (!m_Decoder->EnableVideo(track.assetTrack.index, error))
            return false;
        videoEnabled = true;
    }
    // The buffered frames came from the previous decoder, so they must be forgotten before reading
    // from the new one.
    m_HasShown = m_HasNext = m_DecodeEnded = false;
    m_DecoderStale = false;
    // If the seek fails, decoding restarts at zero and CopyFrameForTime reads forward to the
    // wanted time.
    if (seconds > 0.0 && !m_Decoder->Seek(seconds))
        m_Decoder->Seek(0.0);
    return true;
}

void AVPlayerItem::SetTrackEnabled(size_t index, bool enabled)
{
    if (index >= m_Tracks.size() || m_Tracks[index].enabled == enabled)
        return;
    m_Tracks[index].enabled = enabled;
    std::lock_guard<std::mutex> lock(m_DecodeLock);
    // The decoder is not rebuilt here; the next CopyFrameForTime does it at the time it is asked
    // for.
    m_DecoderStale = true;
}

void AVPlayerItem::AddOutput(const std::shared_ptr<AVPlayerItemVideoOutput>& output)
{
    // A null or already added output is ignored. The item owns its outputs while they point back
    // weakly, so no ownership cycle forms.
    if (output == nullptr || std::find(m_Outputs.begin(), m_Outputs.end(), output) != m_Outputs.end())
        return;
    m_Outputs.push_back(output);
    output->AttachToItem(shared_from_this());
}

void AVPlayerItem::RemoveOutput(const std::shared_ptr<AVPlayerItemVideoOutput>& output)
{
    auto found = std::find(m_Outputs.begin(), m_Outputs.end(), output);
    if (found == m_Outputs.end())
        return;
    (*found)->AttachToItem(nullptr);
    m_Outputs.erase(found);
}

double AVPlayerItem::GetDurationSeconds() const
{
    return m_Asset->GetDurationSeconds();
}

double AVPlayerItem::CurrentSeconds() const
{
    // With anchor 2 s at host time 100 and rate 1.5, host time 104 gives 2 + 4 * 1.5 = 8 s, held
    // within the asset's duration.
    const double seconds = m_AnchorSeconds + (GetHostTime() - m_AnchorHost) * double(m_Rate);
    return std::clamp(seconds, 0.0, GetDurationSeconds());
}

void AVPlayerItem::Anchor(double seconds)
{
    m_AnchorSeconds = std::clamp(seconds, 0.0, GetDurationSeconds());
    m_AnchorHost = GetHostTime();
}

CMTime AVPlayerItem::GetCurrentTime() const
{
    // The first video track with a positive time scale sets the unit, enabled or not; this value
    // serves when there is none.
    int32_t timescale = 600;
    for (const AVPlayerItemTrack& track : m_Tracks)
    {
        if (track.assetTrack.info.type == kMediaTrackVideo && track.assetTrack.info.timeScale > 0)
        {
            timescale = track.assetTrack.info.timeScale;
            break;
        }
    }
    return CMTimeMakeWithSeconds(CurrentSeconds(), timescale);
}

bool AVPlayerItem::CanStepForward() const
{
    if (m_Status != AVPlayerItemStatusReadyToPlay || CurrentSeconds() >= GetDurationSeconds())
        return false;
    return std::any_of(m_Tracks.begin(), m_Tracks.end(), [](const AVPlayerItemTrack& track) {
        return track.enabled && track.assetTrack.info.type == kMediaTrackVideo && track.assetTrack.info.nominalFrameRate > 0.0;
    });
}

void AVPlayerItem::StepByCount(int32_t count)
{
    for (const AVPlayerItemTrack& track : m_Tracks)
    {
        if (track.enabled && track.assetTrack.info.type == kMediaTrackVideo && track.assetTrack.info.nominalFrameRate > 0.0)
        {
            // At 25 frames a second a count of 5 moves 0.2 s ahead, and a negative count moves
            // back. Jump keeps the result between zero and the duration.
            Jump(CurrentSeconds() + count / track.assetTrack.info.nominalFrameRate);
            return;
        }
    }
}

void AVPlayerItem::Jump(double seconds)
{
    // Must be read before Anchor overwrites the old position. The target is read back after Anchor
    // so that it holds the clamped time, and the raised count marks a new jump for the audio
    // round.
    m_JumpedFrom = CurrentSeconds();
    ++m_Jumps;
    Anchor(seconds);
    m_JumpedTo = m_AnchorSeconds;
    // The player's handler reschedules the end from the new anchor, so it has to run last.
    if (m_TimeJumped)
        m_TimeJumped();
}

void AVPlayerItem::SeekToTime(CMTime time, std::function<void(bool)> completion)
{
    // The completion compares its own number with the latest. Of two seeks made before the main
    // queue runs, the first reports false and the second true.
    const int32_t generation = ++m_SeekGeneration;
    Jump(CMTimeGetSeconds(time));
    std::shared_ptr<AVPlayerItem> self = shared_from_this();
    DispatchVideoMain([self, generation, completion = std::move(completion)] {
        if (completion)
            completion(generation == self->m_SeekGeneration);
    });
}

void AVPlayerItem::SetRate(float rate)
{
    // Fixes the time reached at the old rate first. Without it the new rate would apply to the
    // whole span since the last anchor, and pausing would throw the time back to that anchor.
    Anchor(CurrentSeconds());
    m_Rate = rate;
}

double AVPlayerItem::GetEndHostTime() const
{
    const double duration = GetDurationSeconds();
    // A paused or backward rate never reaches the end, and an item anchored at its end has already
    // done so. Otherwise, anchor 2 s at host time 100, duration 10 s and rate 2 give 100 + 8 / 2 =
    // 104.
    if (m_Rate <= 0.0f || m_AnchorSeconds >= duration)
        return -1.0;
    return m_AnchorHost + (duration - m_AnchorSeconds) / double(m_Rate);
}

void AVPlayerItem::ReachedEnd()
{
    // Anchoring exactly at the duration makes GetEndHostTime negative, so the end is not scheduled
    // again until the time moves back.
    Anchor(GetDurationSeconds());
    m_Observers.Notify(AVPlayerItemDidPlayToEndTimeNotification);
}

void AVPlayerItem::PostPlaybackStalled()
{
    m_Observers.Notify(AVPlayerItemPlaybackStalledNotification);
}

bool AVPlayerItem::CopyFrameForTime(double seconds, MediaVideoFrame& frame)
{
    std::lock_guard<std::mutex> lock(m_DecodeLock);
    std::string error;
    // Going back means decoding again from the key frame before the time.
    if (m_DecoderStale || (m_HasShown && seconds + kTimeTolerance < m_Shown.time))
    {
        if (!OpenDecoder(seconds, error))
            return false;
    }
    MediaAudioBlock block;
    // Reads one frame ahead: m_Shown is the latest frame not after the time, m_Next the first one
    // beyond it. With frames at 0, 0.04 and 0.08, asking for 0.05 leaves 0.04 shown and 0.08
    // waiting. Asking for 0.06 then decodes nothing, while 0.03 reopens the decoder.
    while (!m_HasNext || m_Next.time <= seconds + kTimeTolerance)
    {
        if (m_HasNext)
        {
            std::swap(m_Shown, m_Next);
            m_HasShown = true;
            m_HasNext = false;
        }
        // Past the last frame the loop stops here and that frame stays shown.
        if (m_DecodeEnded)
            break;
        const MediaDecoder::Result result = m_Decoder->Next(m_Next, block, error);
        if (result == MediaDecoder::kVideoFrame)
            m_HasNext = true;
        else if (result != MediaDecoder::kAudioBlock)
            m_DecodeEnded = true;
    }
    if (!m_HasShown)
        return false;
    frame = m_Shown;
    return true;
}

void AVPlayerItem::SetAudioMix(const std::shared_ptr<AVAudioMix>& mix)
{
    m_AudioMix = mix;
    ScheduleAudio();
}

std::vector<PlayerItemAudio::Tap> AVPlayerItem::TapsOfMix() const
{
    std::vector<PlayerItemAudio::Tap> taps;
    if (m_AudioMix == nullptr)
        return taps;
    for (const AVAudioMixInputParameters& parameters : m_AudioMix->inputParameters)
    {
        if (parameters.audioTapProcessor == nullptr)
            continue;
        for (const AVPlayerItemTrack& track : m_Tracks)
        {
            const MediaTrackInfo& info = track.assetTrack.info;
            // Tracks whose channel count or sample rate is outside these limits get no tap.
            // Channels are checked as positive before the unsigned cast, which would turn a
            // negative count into a huge one.
            const bool playable = info.channels > 0 && uint32_t(info.channels) <= kAudioBufferListMaxBuffers && info.sampleRate > 0 && info.sampleRate <= PlayerItemAudio::kMaxSampleRate;
            if (track.enabled && playable && info.type == kMediaTrackAudio && info.trackID == parameters.trackID)
                taps.push_back(PlayerItemAudio::Tap{track.assetTrack.index, info.channels, info.sampleRate, parameters.audioTapProcessor});
        }
    }
    return taps;
}

void AVPlayerItem::ScheduleAudio()
{
    // At most one delayed round is pending, so setting the mix repeatedly does not add more.
    if (m_AudioScheduled || m_Status == AVPlayerItemStatusFailed)
        return;
    int32_t fastest = 0;
    for (const PlayerItemAudio::Tap& tap : TapsOfMix())
        fastest = std::max(fastest, tap.sampleRate);
    // No usable tap ends the rounds; SetAudioMix can start them again.
    if (fastest <= 0)
        return;
    m_AudioScheduled = true;
    std::weak_ptr<AVPlayerItem> weak = weak_from_this();
    // The highest sample rate sets the pace: tracks at 44100 and 48000 wait kBlockFrames / 48000
    // seconds.
    PerformVideoAfterDelay(double(PlayerItemAudio::kBlockFrames) / fastest, [weak] {
        if (std::shared_ptr<AVPlayerItem> self = weak.lock())
            self->RenderAudio();
    });
}

void AVPlayerItem::RenderAudio()
{
    m_AudioScheduled = false;
    // While the item is still preparing this waits another round; for a failed item ScheduleAudio
    // returns and the rounds end.
    if (m_Status != AVPlayerItemStatusReadyToPlay)
    {
        ScheduleAudio();
        return;
    }
    // The taps, jump data and current time are copied on the main thread, so the worker gets a
    // snapshot of the item's state.
    PlayerItemAudio::Round round{TapsOfMix(), m_Jumps, m_JumpedFrom, m_JumpedTo, CurrentSeconds()};
    if (round.taps.empty())
        return;
    if (m_Audio == nullptr)
        m_Audio.reset(new PlayerItemAudio(m_Asset));
    PlayerItemAudio* audio = m_Audio.get();
    std::weak_ptr<AVPlayerItem> weak = weak_from_this();
    DispatchVideoWorkThenMain(
        audio->GetQueue(), [audio, round = std::move(round)] { audio->Render(round); },
        [weak] {
            // The next delay starts after the rendering is done, so slow rendering spaces the
            // rounds out. The weak pointer lets the item go in between.
            if (std::shared_ptr<AVPlayerItem> self = weak.lock())
                self->ScheduleAudio();
        });
}
