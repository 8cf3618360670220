#include "Platform/Video/PlayerItemAudio.h"

#include <algorithm>
#include <cmath>
#include "Platform/Video/AVURLAsset.h"
#include "Platform/Video/MTAudioProcessingTap.h"
#include "Platform/Video/MediaByteSource.h"
#include "Platform/Video/MediaContainer.h"
#include "Platform/Video/MediaDecoder.h"

namespace
{
    // A time at or after this close to the end renders the end.
    constexpr double kEndTolerance = 1e-9;
    // Later than any movie's block (about eleven days).
    constexpr double kLatestBlockSeconds = 1e6;
}

PlayerItemAudio::PlayerItemAudio(const std::shared_ptr<AVURLAsset>& asset) : m_Asset(asset), m_Duration(asset->GetDurationSeconds()), m_Queue("PlayerItemAudio")
{
}

PlayerItemAudio::~PlayerItemAudio() = default;

bool PlayerItemAudio::SameTaps(const std::vector<Tap>& a, const std::vector<Tap>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Tap& x, const Tap& y) { return x.track == y.track && x.tap == y.tap; });
}

bool PlayerItemAudio::Open(const std::vector<Tap>& taps, double seconds)
{
    m_Decoder.reset();
    m_Tracks.clear();
    m_Taps = taps;
    std::string error;
    if (m_Container == nullptr)
        m_Container = m_Asset->OpenContainer(m_Source, error);
    if (m_Container == nullptr)
        return false;
    m_Decoder.reset(new MediaDecoder(*m_Container));
    for (const Tap& tap : taps)
    {
        if (!m_Decoder->EnableAudio(tap.track, error))
            continue;
        TrackState state;
        state.tap = tap;
        state.planes.resize(size_t(tap.channels));
        m_Tracks.push_back(std::move(state));
    }
    Seek(seconds);
    return true;
}

void PlayerItemAudio::Seek(double seconds)
{
    if (m_Decoder == nullptr)
        return;
    if (seconds > 0.0 && !m_Decoder->Seek(seconds))
        m_Decoder->Seek(0.0);
    else if (seconds <= 0.0)
        m_Decoder->Seek(0.0);
    m_Ended = false;
    for (TrackState& track : m_Tracks)
    {
        track.cursor = std::llround(std::max(0.0, seconds) * track.tap.sampleRate);
        track.fifoStart = track.cursor;
        for (std::vector<float>& plane : track.planes)
            plane.clear();
    }
}

bool PlayerItemAudio::Pull()
{
    MediaVideoFrame frame;
    MediaAudioBlock block;
    std::string error;
    const MediaDecoder::Result result = m_Decoder->Next(frame, block, error);
    if (result == MediaDecoder::kEnd || result == MediaDecoder::kFailed)
        return false;
    // A block's time comes from the file: one no track could reach is
    // dropped rather than sized by.
    if (result != MediaDecoder::kAudioBlock || block.frames <= 0 || !std::isfinite(block.time) || std::fabs(block.time) > kLatestBlockSeconds)
        return true;
    for (TrackState& track : m_Tracks)
    {
        if (track.tap.track != block.track || block.channels != track.tap.channels)
            continue;
        // Frames before what the queue holds (a seek lands on the packet
        // before the time) are dropped; a gap is silence, up to a second
        // of it (a longer one is a jump in the file's times, not a pause).
        const int64_t queued = track.fifoStart + int64_t(track.planes[0].size());
        const int64_t start = std::llround(block.time * track.tap.sampleRate);
        const int64_t skip = std::clamp<int64_t>(queued - start, 0, block.frames);
        const size_t gap = start > queued && start - queued <= track.tap.sampleRate ? size_t(start - queued) : 0;
        for (int32_t c = 0; c < block.channels; ++c)
        {
            std::vector<float>& plane = track.planes[size_t(c)];
            plane.insert(plane.end(), gap, 0.0f);
            const float* source = block.planar.data() + size_t(c) * size_t(block.frames);
            plane.insert(plane.end(), source + skip, source + block.frames);
        }
    }
    return true;
}

void PlayerItemAudio::RenderUntil(double seconds)
{
    const bool toEnd = seconds >= m_Duration - kEndTolerance;
    for (TrackState& track : m_Tracks)
    {
        for (;;)
        {
            const int64_t due = toEnd ? INT64_MAX : int64_t(std::floor(seconds * track.tap.sampleRate + kEndTolerance));
            if (track.cursor + kBlockFrames > due && !toEnd)
                break;
            while (int64_t(track.planes[0].size()) < kBlockFrames && !m_Ended)
                m_Ended = !Pull();
            const long frames = long(std::min<int64_t>(kBlockFrames, int64_t(track.planes[0].size())));
            if (frames == 0)
                break;
            std::vector<const float*> planes;
            for (const std::vector<float>& plane : track.planes)
                planes.push_back(plane.data());
            const MTAudioSourceBlock block{planes.data(), uint32_t(track.tap.channels), frames, double(track.cursor) / track.tap.sampleRate, double(track.tap.sampleRate)};
            track.tap.tap->Process(block, kBlockFrames);
            track.cursor += frames;
            track.fifoStart += frames;
            for (std::vector<float>& plane : track.planes)
                plane.erase(plane.begin(), plane.begin() + frames);
        }
    }
}

void PlayerItemAudio::Render(const Round& round)
{
    if (!m_Opened || !SameTaps(m_Taps, round.taps))
    {
        // The first round starts where the item last jumped to (0 unless it
        // was sought before it played); a change of taps goes on from now.
        const double start = m_Opened ? round.now : round.jumpedTo;
        m_Opened = true;
        m_Jumps = round.jumps;
        if (!Open(round.taps, start))
            return;
    }
    else if (round.jumps != m_Jumps)
    {
        RenderUntil(round.jumpedFrom);
        m_Jumps = round.jumps;
        Seek(round.jumpedTo);
    }
    RenderUntil(round.now);
}
