/*
 * Mixes playing channels into their groups' buffers and decides which of them are heard.
 * BeginBlock has to run first in each block: it takes over seeks and group changes, ranks the
 * channels that have not ended, sets their target gains and moves the unheard ones forward without
 * sound. Render then mixes one group's real channels, relying on those targets and on
 * m_RenderVirtual. Both paths cut the block to the channel's sounding span and close it with
 * FinishSpan, which publishes pause, end and play position. Settings arrive through atomics, while
 * the read position and the current gains are plain fields that the block code carries from one
 * block to the next.
 */
#include "Platform/AudioKit/Mixer/Voices.h"
#include <algorithm>
#include <cmath>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/Codec/AdpcmDecoderPool.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/Mixer/Mixer.h"
#include "Platform/AudioKit/Stream/Stream.h"

namespace AudioKit
{
    namespace
    {
        const char* const kVoicesSource = "Voices";
        constexpr float kQuarterPi = 0.78539816339744830962f;

        float Lerp(float a, float b, float t)
        {
            return a + (b - a) * t;
        }

        // A source sample into an output frame: a mono source reaches every
        // output channel at its gain, the others their own channel (wrapping
        // round a smaller output).
        void AddSample(float* out, int channels, int source, int sourceChannels, float value, const float* gains, const float* targets, float ramp)
        {
            // Gains are indexed by output channel, not source channel. With four source channels
            // into stereo, sources 0 and 2 add to the left and 1 and 3 to the right.
            if (sourceChannels == 1)
                for (int o = 0; o < channels; ++o)
                    out[o] += value * Lerp(gains[o], targets[o], ramp);
            else
            {
                const int o = source % channels;
                out[o] += value * Lerp(gains[o], targets[o], ramp);
            }
        }

        // Catmull-Rom through four neighbours at t in [0, 1).
        float Cubic(float p0, float p1, float p2, float p3, float t)
        {
            // At t = 0 the result is exactly p1, so playback at a whole position and a step of 1
            // copies the data unchanged. Between samples the curve can overshoot: neighbours 0, 1,
            // 1, 0 at t = 0.5 give 1.125.
            const float a = -0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3;
            const float b = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
            const float c = 0.5f * (p2 - p0);
            return ((a * t + b) * t + c) * t + p1;
        }

        // One output frame from a frame's four neighbours (null: silence).
        void AddCubicFrame(float* out, int channels, int sourceChannels, const float* const* taps, float t, const float* gains, const float* targets, float ramp)
        {
            for (int s = 0; s < sourceChannels; ++s)
            {
                float p[4];
                for (int k = 0; k < 4; ++k)
                    p[k] = taps[k] != nullptr ? taps[k][s] : 0.0f;
                AddSample(out, channels, s, sourceChannels, Cubic(p[0], p[1], p[2], p[3], t), gains, targets, ramp);
            }
        }

        // `run` frames of a mono source inside its data into stereo, the
        // gains ramping from frame `first` of a block of `frames`. Returns
        // the position after them.
        double RenderMonoToStereo(const float* data, double position, double step, unsigned int run, float* out, const float* gains, const float* targets, unsigned int first, unsigned int frames)
        {
            // The ramp would reach its target at frame `frames`, the first of the next block.
            // Going from 0 to 1 over 1024 frames, the last frame has 1023/1024, and the next block
            // starts at 1 because Render stores the targets as the new gains.
            const float dl = (targets[0] - gains[0]) / float(frames);
            const float dr = (targets[1] - gains[1]) / float(frames);
            float left = gains[0] + dl * float(first);
            float right = gains[1] + dr * float(first);
            for (unsigned int k = 0; k < run; ++k)
            {
                // Truncation equals floor here because the caller only passes positions of at
                // least 1, which also keeps index - 1 inside the data.
                const int64_t index = int64_t(position);
                const float t = float(position - double(index));
                const float* p = data + index - 1;
                const float value = Cubic(p[0], p[1], p[2], p[3], t);
                out[2 * k] += value * left;
                out[2 * k + 1] += value * right;
                left += dl;
                right += dr;
                position += step;
            }
            return position;
        }

        // The same for any source and output channel counts.
        double RenderAny(const float* data, int sourceChannels, double position, double step, unsigned int run, float* out, int channels, const float* gains, const float* targets, unsigned int first, unsigned int frames)
        {
            const float rampScale = 1.0f / float(frames);
            for (unsigned int k = 0; k < run; ++k)
            {
                const int64_t index = int64_t(position);
                const float t = float(position - double(index));
                // Samples are interleaved, so p points at the frame before the position and the
                // next neighbours follow sourceChannels floats apart.
                const float* p = data + (index - 1) * sourceChannels;
                const float ramp = float(first + k) * rampScale;
                for (int s = 0; s < sourceChannels; ++s)
                    AddSample(out + size_t(k) * channels, channels, s, sourceChannels, Cubic(p[s], p[sourceChannels + s], p[2 * sourceChannels + s], p[3 * sourceChannels + s], t), gains, targets, ramp);
                position += step;
            }
            return position;
        }
    }

    // The loudness used both for ranking and for the target gains. The pan level decides how much
    // of the attenuation counts: volume 0.8, attenuation 0.5 and pan level 0.5 give 0.8 * 0.75 =
    // 0.6, while pan level 0 ignores the attenuation.
    float Voices::AudibleGain(const Channel& channel)
    {
        if (channel.m_Mute.load(std::memory_order_relaxed))
            return 0.0f;
        const float panLevel = channel.m_PanLevel.load(std::memory_order_relaxed);
        return channel.m_Volume.load(std::memory_order_relaxed) * Lerp(1.0f, channel.m_Attenuation.load(std::memory_order_relaxed), panLevel);
    }

    Voices::~Voices()
    {
        KitFree(m_Ranking, MEMORY_NORMAL, kVoicesSource);
    }

    bool Voices::Init(int capacity, int realCount, int outputRate)
    {
        // Room for at least one pointer is requested even at capacity 0, so a null result can be
        // read as refused memory. BeginBlock reuses this array for its ranking in each block.
        m_Ranking = static_cast<Channel**>(KitAllocate(size_t(std::max(1, capacity)) * sizeof(Channel*), MEMORY_NORMAL, kVoicesSource));
        m_Capacity = capacity;
        m_RealCount = realCount;
        m_OutputRate = double(outputRate);
        return m_Ranking != nullptr;
    }

    void Voices::Link(Channel& channel)
    {
        m_Channels.PushBack(&channel);
        // The channel needs a group by now, since MoveToGroup dereferences the one it is given.
        MoveToGroup(channel, channel.m_Group.load(std::memory_order_acquire));
    }

    // Takes the channel off both lists it can be on; after this neither BeginBlock nor Render
    // reaches it through them.
    void Voices::Unlink(Channel& channel)
    {
        m_Channels.Remove(&channel);
        if (channel.m_RenderGroup != nullptr)
            channel.m_RenderGroup->m_RenderChannels.Remove(&channel);
        channel.m_RenderGroup = nullptr;
    }

    void Voices::RetireGroup(ChannelGroup& group)
    {
        // Each pass must take the first channel off the list, so m_Group has to name another group
        // already. If it still named this one, MoveToGroup would return at once and the loop would
        // never end.
        while (Channel* channel = group.m_RenderChannels.First())
            MoveToGroup(*channel, channel->m_Group.load(std::memory_order_acquire));
    }

    void Voices::MoveToGroup(Channel& channel, ChannelGroup* group)
    {
        // BeginBlock calls this for each channel in each block; without a change of group the
        // channel keeps its place in the list.
        if (channel.m_RenderGroup == group)
            return;
        if (channel.m_RenderGroup != nullptr)
            channel.m_RenderGroup->m_RenderChannels.Remove(&channel);
        channel.m_RenderGroup = group;
        group->m_RenderChannels.PushBack(&channel);
    }

    // Source frames per output frame. A 22050 Hz sound at pitch 2 on a 44100 Hz output steps by
    // 1.0; a negative frequency gives a negative step, which plays backwards.
    double Voices::Step(const Channel& channel) const
    {
        const float pitch = channel.m_RenderGroup != nullptr ? channel.m_RenderGroup->m_RenderPitch.load(std::memory_order_relaxed) : 1.0f;
        return double(channel.m_Frequency.load(std::memory_order_relaxed)) * double(pitch) / m_OutputRate;
    }

    void Voices::SetTargetGains(Channel& channel, int outputChannels) const
    {
        const float panLevel = channel.m_PanLevel.load(std::memory_order_relaxed);
        const float volume = AudibleGain(channel);
        // Spread widens the direction's pan toward the middle (180 degrees)
        // and past it (360 turns it round).
        const float spread = channel.m_Spread.load(std::memory_order_relaxed);
        const float pan3D = channel.m_Pan3D.load(std::memory_order_relaxed) * (1.0f - spread / 180.0f);
        // The clamp keeps the mono angle below between 0 and a quarter turn, where neither sine
        // nor cosine is negative.
        const float pan = std::clamp(Lerp(channel.m_Pan.load(std::memory_order_relaxed), pan3D, panLevel), -1.0f, 1.0f);
        float* gains = channel.m_TargetGains;
        // With more than two outputs the channels past the second start at full volume, for
        // sources that have a channel of their own there; with one or two outputs the unused
        // entries stay 0.
        std::fill_n(gains, kMaxChannels, outputChannels > 2 ? volume : 0.0f);
        if (outputChannels == 1)
            gains[0] = volume;
        else if (channel.m_SourceChannels == 1)
        {
            // Constant power: the squares of the two gains add up to volume squared at any pan.
            // The centre gives each side about 0.707 of the volume, and pan -1 puts everything on
            // the left.
            const float angle = (pan + 1.0f) * kQuarterPi;
            gains[0] = volume * std::cos(angle);
            gains[1] = volume * std::sin(angle);
        }
        else
        {
            // Works as a balance control: the centre leaves both sides at full volume and panning
            // only lowers the far side. Pan 0.5 gives left 0.5 and right 1.0 times the volume.
            gains[0] = volume * std::min(1.0f, 1.0f - pan);
            gains[1] = volume * std::min(1.0f, 1.0f + pan);
        }
        // A mono source is added to every output channel, so the gains past the front pair must be
        // zero or it would sound there unpanned.
        if (outputChannels > 2 && channel.m_SourceChannels == 1)
            std::fill(gains + 2, gains + kMaxChannels, 0.0f);
    }

    // Finds the frames of this block in which the channel sounds; false means none, and the
    // position must not move. For a block from tick 1024 to 2048, start tick 1536 and end tick
    // 1792 give frames 512 to 768.
    bool Voices::SoundingSpan(Channel& channel, uint64_t blockStart, unsigned int frames, Span& span)
    {
        span = Span{ 0, frames, false, false };
        if (channel.m_Paused.load(std::memory_order_relaxed) || (channel.m_Stream != nullptr && channel.m_Stream->IsSilentForSeek()))
            return false;
        const uint64_t blockEnd = blockStart + frames;
        const uint64_t start = channel.m_StartTick.load(std::memory_order_relaxed);
        if (start >= blockEnd)
            return false;
        if (start > blockStart)
            span.begin = unsigned(start - blockStart);
        const uint64_t pause = channel.m_PauseTick.load(std::memory_order_relaxed);
        const uint64_t end = channel.m_EndTick.load(std::memory_order_relaxed);
        // Tick 0 means no end is set. An end exactly on the block's boundary is left to the next
        // block, which then gets an empty span with endAtEnd set, so the channel still finishes.
        if (end != 0 && end < blockEnd)
        {
            span.end = end > blockStart + span.begin ? unsigned(end - blockStart) : span.begin;
            span.endAtEnd = true;
        }
        // Compared with the end as already cut, so the earlier event wins. A pause before the end
        // clears endAtEnd, because the channel stays alive to be resumed; on the same tick the end
        // wins.
        if (pause != 0 && pause < blockStart + span.end)
        {
            span.end = pause > blockStart + span.begin ? unsigned(pause - blockStart) : span.begin;
            span.pauseAtEnd = true;
            span.endAtEnd = false;
        }
        return true;
    }

    void Voices::FinishSpan(Channel& channel, const Span& span)
    {
        if (span.pauseAtEnd)
        {
            channel.m_Paused.store(true, std::memory_order_relaxed);
            // A tick left in place would lie in the past once the channel is resumed and would
            // pause it again at once.
            channel.m_PauseTick.store(0, std::memory_order_relaxed);
        }
        if (span.endAtEnd)
            channel.m_Ended.store(true, std::memory_order_release);
        channel.m_PlayPosition.store(channel.m_ReadPosition, std::memory_order_relaxed);
    }

    bool Voices::Advance(Channel& channel, double step, unsigned int frames)
    {
        double position = channel.m_ReadPosition + step * double(frames);
        const bool loop = channel.m_Loop.load(std::memory_order_relaxed);
        const double loopStart = double(channel.m_LoopStart);
        // m_LoopEnd is the last frame of the loop, hence the extra one. For a loop from 100 to 199
        // the length is 100: moving forward to 250 wraps to 150, and moving backward to 95 wraps
        // to 195.
        const double loopLength = double(channel.m_LoopEnd) + 1.0 - loopStart;
        if (loop && step >= 0.0 && position >= loopStart + loopLength)
            position = loopStart + std::fmod(position - loopStart, loopLength);
        else if (loop && step < 0.0 && position < loopStart && channel.m_ReadPosition >= loopStart)
            position = loopStart + loopLength - std::fmod(loopStart - position, loopLength);
        else if (!loop && (position >= double(channel.m_LengthFrames) || position < 0.0))
        {
            // Past either end without a loop: the position stops at the edge, and false tells the
            // caller that the sound is over.
            channel.m_ReadPosition = std::clamp(position, 0.0, double(channel.m_LengthFrames));
            return false;
        }
        channel.m_ReadPosition = position;
        return true;
    }

    void Voices::BeginBlock(uint64_t blockStart, unsigned int frames, int outputChannels)
    {
        int count = 0;
        for (Channel* channel = m_Channels.First(); channel != nullptr; channel = m_Channels.Next(channel))
        {
            // Exchanging with -1 takes each request once; a seek stored after this waits for the
            // next block.
            const int64_t seek = channel->m_Seek.exchange(-1, std::memory_order_acq_rel);
            if (seek >= 0)
                channel->m_ReadPosition = double(seek);
            uint64_t refilled = 0;
            // Comes after the seek, so when the stream reports a refill its position has the last
            // word.
            if (channel->m_Stream != nullptr && channel->m_Stream->BeginBlock(refilled))
                channel->m_ReadPosition = double(refilled);
            MoveToGroup(*channel, channel->m_Group.load(std::memory_order_acquire));
            // Ended channels are not ranked, so they cannot take a real voice from one that still
            // plays.
            if (!channel->m_Ended.load(std::memory_order_relaxed) && count < m_Capacity)
                m_Ranking[count++] = channel;
        }
        // Best first: the lower priority number, then the louder channel, then the smaller m_Age,
        // which settles the order between equally loud channels.
        std::sort(m_Ranking, m_Ranking + count, [](const Channel* a, const Channel* b) {
            const int pa = a->m_Priority.load(std::memory_order_relaxed);
            const int pb = b->m_Priority.load(std::memory_order_relaxed);
            if (pa != pb)
                return pa < pb;
            const float ga = AudibleGain(*a);
            const float gb = AudibleGain(*b);
            if (ga != gb)
                return ga > gb;
            return a->m_Age < b->m_Age;
        });
        int real = 0;
        for (int rank = 0; rank < count; ++rank)
        {
            Channel& channel = *m_Ranking[rank];
            // A compressed sample without a decoder cannot sound yet.
            const bool waitsForDecoder = channel.m_Encoded != nullptr && channel.m_Decoder.load(std::memory_order_acquire) == nullptr;
            // A channel waiting for its decoder does not count as real, so its place goes to the
            // next in rank. With two real voices and the first of four channels waiting, the
            // second and third sound and the fourth is virtual.
            const bool isVirtual = waitsForDecoder || real >= m_RealCount;
            real += isVirtual ? 0 : 1;
            // Only a real change is counted, so the counter stays put while a channel keeps its
            // state.
            if (isVirtual != channel.m_Virtual.load(std::memory_order_relaxed))
            {
                channel.m_Virtual.store(isVirtual, std::memory_order_relaxed);
                channel.m_VirtualChanges.fetch_add(1, std::memory_order_release);
            }
            channel.m_RenderVirtual = isVirtual;
            SetTargetGains(channel, outputChannels);
            if (!isVirtual)
                continue;
            // Unheard: its gains rest at zero, so it ramps in when it sounds.
            std::fill_n(channel.m_Gains, kMaxChannels, 0.0f);
            // Marks the zeros as valid gains; otherwise Render would take the channel for a new
            // one and start it at its target without a ramp.
            channel.m_GainsSet = true;
            Span span;
            if (!SoundingSpan(channel, blockStart, frames, span))
                continue;
            // For a unit the position merely counts output frames; the unit itself is not rendered
            // here.
            if (channel.m_SourceUnit != nullptr)
                channel.m_ReadPosition += double(span.end - span.begin);
            else if (channel.m_Stream != nullptr)
            {
                if (!AdvanceStream(channel, Step(channel), span.end - span.begin))
                    span.endAtEnd = true;
            }
            else if (!Advance(channel, Step(channel), span.end - span.begin))
                span.endAtEnd = true;
            FinishSpan(channel, span);
        }
    }

    // Adds to what is already in the buffer, so the channels of a group sum up. An ended channel
    // can still be on the list and is skipped.
    void Voices::Render(ChannelGroup& group, float* buffer, int channels, unsigned int frames, uint64_t blockStart)
    {
        for (Channel* channel = group.m_RenderChannels.First(); channel != nullptr; channel = group.m_RenderChannels.Next(channel))
        {
            Span span;
            if (channel->m_RenderVirtual || channel->m_Ended.load(std::memory_order_relaxed) || !SoundingSpan(*channel, blockStart, frames, span))
                continue;
            // A channel heard from its first block starts at its target gains, so its attack is
            // not faded in.
            if (!channel->m_GainsSet)
            {
                std::copy_n(channel->m_TargetGains, kMaxChannels, channel->m_Gains);
                channel->m_GainsSet = true;
            }
            // The stream and sound paths return false when the source has run out, which turns
            // into an end here; a unit has no end of its own.
            if (channel->m_SourceUnit != nullptr)
                RenderUnit(*channel, span, buffer, channels, frames);
            else if (!(channel->m_Stream != nullptr ? RenderStream(*channel, span, buffer, channels, frames) : RenderSound(*channel, span, buffer, channels, frames)))
                span.endAtEnd = true;
            // The targets become the start of the next ramp, so the gain stays continuous across
            // blocks. This happens even when the span covered only part of the block.
            std::copy_n(channel->m_TargetGains, kMaxChannels, channel->m_Gains);
            FinishSpan(*channel, span);
        }
    }

    bool Voices::RenderSound(Channel& channel, const Span& span, float* buffer, int channels, unsigned int frames)
    {
        const double step = Step(channel);
        const float* data = channel.m_Frames;
        const int sourceChannels = channel.m_SourceChannels;
        const bool loop = channel.m_Loop.load(std::memory_order_relaxed);
        const int64_t length = channel.m_LengthFrames;
        const int64_t loopStart = channel.m_LoopStart;
        const int64_t loopEnd = channel.m_LoopEnd;
        AdpcmDecoder* decoder = channel.m_Decoder.load(std::memory_order_acquire);
        // A compressed sample's neighbours, each decoded into its own tap.
        float taps[4][kMaxChannels];
        // The frame a neighbour index reads: inside the loop while looping,
        // silence outside the sound otherwise.
        auto frameAt = [&](int64_t index, int tap) -> const float* {
            // Past the loop's last frame the neighbours come from its start, which keeps the join
            // smooth: in a loop from 100 to 199, index 200 reads frame 100. Only the end wraps;
            // the neighbour before the loop start is the frame that really precedes it.
            if (loop && index > loopEnd)
                index -= loopEnd + 1 - loopStart;
            if (index < 0 || index >= length)
                return nullptr;
            if (data != nullptr)
                return data + index * sourceChannels;
            // All four neighbours are held at once, so each needs a buffer of its own; a shared
            // one would be overwritten by the next decode.
            decoder->Frame(channel.m_Encoded, sourceChannels, index, taps[tap]);
            return taps[tap];
        };
        const float rampScale = 1.0f / float(frames);
        const float* gains = channel.m_Gains;
        const float* targets = channel.m_TargetGains;
        // Frames whose four neighbours all lie inside the data (and the
        // loop) need none of the checks: they go through the fast loop.
        const int64_t lastDirect = (loop ? loopEnd : length - 1) - 2;
        for (unsigned int frame = span.begin; frame < span.end; ++frame)
        {
            const double position = channel.m_ReadPosition;
            // The fast path needs decoded data, forward motion and a frame before the position.
            // Whatever fails this, such as the edges, reverse play and compressed data, goes frame
            // by frame below.
            if (data != nullptr && step > 0.0 && position >= 1.0 && position < double(lastDirect))
            {
                // Counts the frames whose position does not pass lastDirect, limited by the span.
                // With 100 frames and no loop lastDirect is 97; from position 10 at step 1 that
                // allows 88 frames, the last at 97, whose furthest neighbour is frame 99.
                const unsigned int run = unsigned(std::min<double>(span.end - frame, std::floor((double(lastDirect) - position) / step) + 1.0));
                if (sourceChannels == 1 && channels == 2)
                    channel.m_ReadPosition = RenderMonoToStereo(data, position, step, run, buffer + size_t(frame) * 2, gains, targets, frame, frames);
                else
                    channel.m_ReadPosition = RenderAny(data, sourceChannels, position, step, run, buffer + size_t(frame) * channels, channels, gains, targets, frame, frames);
                // The loop header adds the remaining one. A run has at least one frame, so this
                // cannot go backwards.
                frame += run - 1;
                continue;
            }
            const int64_t index = int64_t(std::floor(position));
            const float t = float(position - double(index));
            const float* neighbours[4] = { frameAt(index - 1, 0), frameAt(index, 1), frameAt(index + 1, 2), frameAt(index + 2, 3) };
            AddCubicFrame(buffer + size_t(frame) * channels, channels, sourceChannels, neighbours, t, gains, targets, float(frame) * rampScale);
            // Advancing after the mix lets the last valid frame sound before the end is reported.
            if (!Advance(channel, step, 1))
                return false;
        }
        return true;
    }

    // Moves an unheard stream forward so that it keeps consuming its data and comes back at the
    // right place.
    bool Voices::AdvanceStream(Channel& channel, double step, unsigned int frames)
    {
        Stream& stream = *channel.m_Stream;
        const uint64_t end = stream.End();
        // UINT64_MAX means that the end is not known yet, so the position stops two frames short
        // of what is written: at 4990 with 5000 written, 1024 frames at step 1 lead only to 4998.
        // The max keeps a position already beyond that limit from being pulled back.
        const double limit = end != UINT64_MAX ? double(end) : std::max(channel.m_ReadPosition, double(stream.Written()) - 2.0);
        channel.m_ReadPosition = std::min(channel.m_ReadPosition + step * double(frames), limit);
        // One frame before the position is held back because interpolation still reads it; the max
        // keeps a negative value out of the unsigned conversion.
        stream.Release(uint64_t(std::max(0.0, channel.m_ReadPosition - 1.0)));
        return channel.m_ReadPosition < double(end);
    }

    // Returns false only when the stream's end is reached. Running short of data leaves the loop
    // with playing still true and the position unmoved, so the next block resumes at the same
    // frame.
    bool Voices::RenderStream(Channel& channel, const Span& span, float* buffer, int channels, unsigned int frames)
    {
        Stream& stream = *channel.m_Stream;
        const double step = Step(channel);
        const int sourceChannels = channel.m_SourceChannels;
        const float rampScale = 1.0f / float(frames);
        bool playing = true;
        for (unsigned int frame = span.begin; frame < span.end && playing; ++frame)
        {
            const double position = channel.m_ReadPosition;
            const int64_t index = int64_t(std::floor(position));
            const uint64_t end = stream.End();
            // The end is asked for again at each frame, so one that becomes known during the block
            // takes effect at once.
            if (uint64_t(index) >= end)
            {
                playing = false;
                break;
            }
            // The ring runs short: wait for the stream thread, in silence.
            if (end == UINT64_MAX && uint64_t(index + 2) >= stream.Written())
                break;
            const float t = float(position - double(index));
            const float* neighbours[4] = { stream.FrameAt(index - 1), stream.FrameAt(index), stream.FrameAt(index + 1), stream.FrameAt(index + 2) };
            AddCubicFrame(buffer + size_t(frame) * channels, channels, sourceChannels, neighbours, t, channel.m_Gains, channel.m_TargetGains, float(frame) * rampScale);
            channel.m_ReadPosition = position + step;
        }
        stream.Release(uint64_t(std::max(0.0, channel.m_ReadPosition - 1.0)));
        return playing && channel.m_ReadPosition < double(stream.End());
    }

    void Voices::RenderUnit(Channel& channel, const Span& span, float* buffer, int channels, unsigned int frames)
    {
        DSP& unit = *channel.m_SourceUnit;
        // Yields the unit's whole block, of which only the span is mixed. Source and output share
        // the same frame index, so a channel starting at frame 512 skips the unit's first 512
        // frames.
        const float* source = m_Mixer.Render(unit);
        const int sourceChannels = unit.m_Channels;
        const float rampScale = 1.0f / float(frames);
        for (unsigned int frame = span.begin; frame < span.end; ++frame)
        {
            const float ramp = float(frame) * rampScale;
            const float* in = source + size_t(frame) * sourceChannels;
            float* out = buffer + size_t(frame) * channels;
            for (int s = 0; s < sourceChannels; ++s)
                AddSample(out, channels, s, sourceChannels, in[s], channel.m_Gains, channel.m_TargetGains, ramp);
        }
        // Neither frequency nor pitch applies here; the position advances by one for each frame
        // mixed.
        channel.m_ReadPosition += double(span.end - span.begin);
    }
}
