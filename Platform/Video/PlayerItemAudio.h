#pragma once
// The audio of a player item's tracks that have processing taps. It decodes
// on a worker of its own, a container of its own over the asset's bytes,
// and hands each tapped track's audio to its tap in blocks of kBlockFrames
// as the item's time passes them (a shorter last block at the end). The
// item sends it rounds of work from the main run loop, which waits for each
// before its clock moves on, so runs on the virtual clock repeat. Tracks
// without a tap would play straight to a device; the stand-in has none.
#include <cstdint>
#include <memory>
#include <vector>
#include "Platform/Video/VideoQueues.h"

class AVURLAsset;
class MediaByteSource;
class MediaContainer;
class MediaDecoder;
class MTAudioProcessingTap;

class PlayerItemAudio
{
public:
    static constexpr long kBlockFrames = 1024;
    // A tapped track must have 1 to kAudioBufferListMaxBuffers channels at
    // a rate up to this; the item gives other tracks' taps nothing.
    static constexpr int32_t kMaxSampleRate = 768000;

    struct Tap
    {
        int32_t track = 0;
        int32_t channels = 0;
        int32_t sampleRate = 0;
        std::shared_ptr<MTAudioProcessingTap> tap;
    };

    // What one round renders: the taps of the item's mix now; the count of
    // the item's time jumps, with the time it left and the time it went to
    // at the last one; and the item's time now.
    struct Round
    {
        std::vector<Tap> taps;
        int32_t jumps = 0;
        double jumpedFrom = 0.0;
        double jumpedTo = 0.0;
        double now = 0.0;
    };

    explicit PlayerItemAudio(const std::shared_ptr<AVURLAsset>& asset);
    // Runs the rounds still queued first.
    ~PlayerItemAudio();
    PlayerItemAudio(const PlayerItemAudio&) = delete;
    PlayerItemAudio& operator=(const PlayerItemAudio&) = delete;

    VideoDispatchQueue& GetQueue() { return m_Queue; }
    // On the worker: every block up to the round's time, after the blocks
    // up to where a new jump left and a seek to where it went.
    void Render(const Round& round);

private:
    struct TrackState
    {
        Tap tap;
        // The next frame the tap gets, in frames of the track from 0.
        int64_t cursor = 0;
        // Decoded frames from fifoStart on, one plane a channel.
        int64_t fifoStart = 0;
        std::vector<std::vector<float>> planes;
    };

    bool Open(const std::vector<Tap>& taps, double seconds);
    void Seek(double seconds);
    void RenderUntil(double seconds);
    // Decodes one more packet's worth into the tracks' queues; false at the
    // end of the decode.
    bool Pull();
    static bool SameTaps(const std::vector<Tap>& a, const std::vector<Tap>& b);

    std::shared_ptr<AVURLAsset> m_Asset;
    double m_Duration = 0.0;
    std::unique_ptr<MediaByteSource> m_Source;
    std::unique_ptr<MediaContainer> m_Container;
    std::unique_ptr<MediaDecoder> m_Decoder;
    // The round's taps as last opened, and the tracks among them that
    // decode.
    std::vector<Tap> m_Taps;
    std::vector<TrackState> m_Tracks;
    bool m_Ended = false;
    bool m_Opened = false;
    int32_t m_Jumps = 0;
    // Last: it runs what is queued while everything above still exists.
    VideoDispatchQueue m_Queue;
};
