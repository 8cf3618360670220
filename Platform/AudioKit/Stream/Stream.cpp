/*
 * Decodes a sound ahead of playback into a ring of float frames. The stream thread fills it
 * through Fill, while the playing channel reads with FrameAt and gives frames back with Release.
 * Frame numbers only grow, even across loops and seeks; their low bits pick the slot in the ring.
 * A seek passes between the two sides in steps: asked, let go by the channel, refilled by the
 * thread, then taken by the channel, which learns the frame to go on from.
 */
#include "Platform/AudioKit/Stream/Stream.h"
#include <algorithm>
#include <cstring>
#include "Platform/AudioKit/Codec/DataSource.h"
#include "Platform/AudioKit/Codec/PCMConvert.h"

namespace AudioKit
{
    namespace
    {
        const char* const kStreamSource = "Stream";
        constexpr uint64_t kMaxRingFrames = uint64_t(1) << 22;
    }

    // Owns the codec and the source from the call on, whatever the outcome; on failure both are
    // closed here.
    Result Stream::Create(const CodecState& state, const CodecDescription& codec, DataSource* source, const CodecWaveFormat& format, unsigned int ringBytes, unsigned int chunkFrames, Stream** stream)
    {
        Stream* made = KitNew<Stream>(MEMORY_STREAM_DECODE, kStreamSource);
        if (made == nullptr)
        {
            // There is no stream for Destroy to take apart yet. The codec wants a state it can
            // change, hence the copy.
            if (codec.close != nullptr)
            {
                CodecState copy = state;
                codec.close(&copy);
            }
            DataSource::Close(source);
            return ERR_MEMORY;
        }
        made->m_State = state;
        made->m_Codec = &codec;
        made->m_Source = source;
        made->m_Channels = format.channels;
        made->m_Length = format.lengthPCM;
        // The loop end is inclusive, and an empty sound must not wrap below 0.
        made->m_LoopEnd = format.lengthPCM == 0 ? 0 : format.lengthPCM - 1;
        Result result = made->m_Reader.Init(format, chunkFrames);
        // At least two chunks, so one decodes while the other plays.
        const unsigned int frameBytes = unsigned(format.channels) * std::max(2u, PCMBytesPerSample(format.format));
        // For 16-bit stereo, 65536 ring bytes hold 16384 frames; with chunks of 16384 the
        // two-chunk minimum of 32768 wins.
        const uint64_t wanted = std::max<uint64_t>(2 * made->m_Reader.ChunkFrames(), ringBytes / std::max(1u, frameBytes));
        // A power of two, so that masking a frame number gives its slot: 40000 wanted frames
        // become 65536.
        made->m_Capacity = 1;
        while (made->m_Capacity < wanted && made->m_Capacity < kMaxRingFrames)
            made->m_Capacity <<= 1;
        if (result == OK)
        {
            // One block holds the ring with the decode chunk behind it, so only m_Ring is ever
            // freed.
            const size_t ringFloats = size_t(made->m_Capacity) * size_t(format.channels);
            const size_t chunkFloats = size_t(made->m_Reader.ChunkFrames()) * size_t(format.channels);
            made->m_Ring = static_cast<float*>(KitAllocate((ringFloats + chunkFloats) * sizeof(float), MEMORY_STREAM_DECODE, kStreamSource));
            made->m_Chunk = made->m_Ring == nullptr ? nullptr : made->m_Ring + ringFloats;
            if (made->m_Ring == nullptr)
                result = ERR_MEMORY;
        }
        if (result != OK)
        {
            Destroy(made);
            return result;
        }
        *stream = made;
        return OK;
    }

    // Nothing here locks, so the stream thread and any channel must be done with the stream first.
    void Stream::Destroy(Stream* stream)
    {
        if (stream == nullptr)
            return;
        if (stream->m_Codec->close != nullptr)
            stream->m_Codec->close(&stream->m_State);
        DataSource::Close(stream->m_Source);
        KitFree(stream->m_Ring, MEMORY_STREAM_DECODE, kStreamSource);
        KitDelete(stream, MEMORY_STREAM_DECODE, kStreamSource);
    }

    // Ready means one chunk decoded since the last seek, or the whole sound if that is shorter, or
    // the end reached.
    bool Stream::IsFirstBufferReady() const
    {
        const uint64_t first = std::min<uint64_t>(m_Reader.ChunkFrames(), m_Length);
        const uint64_t start = m_SeekStart.load(std::memory_order_acquire);
        return m_SeekState.load(std::memory_order_acquire) == kSeekNone && (Written() - start >= first || End() != UINT64_MAX);
    }

    Result Stream::RequestSeek(int subsound, unsigned int frame, bool playing)
    {
        if (IsSeeking())
            return ERR_NOTREADY;
        // These two are plain fields. The release store below hands them to the stream thread, and
        // refusing a second seek keeps them unchanged until it has read them.
        m_SeekSubsound = subsound;
        m_SeekFrame = frame;
        // With no channel reading the ring the thread may seek at once.
        m_SeekState.store(playing ? kSeekAsked : kSeekLetGo, std::memory_order_release);
        return OK;
    }

    // Ends a refilled seek. The exchange lets just one caller succeed, and start is the ring frame
    // where the new position begins.
    bool Stream::TakeSeekWhenIdle(uint64_t& start)
    {
        int refilled = kSeekRefilled;
        if (!m_SeekState.compare_exchange_strong(refilled, kSeekNone, std::memory_order_acq_rel))
            return false;
        start = m_SeekStart.load(std::memory_order_acquire);
        return true;
    }

    // The flag is stored last because Decode loads it first and then the points. Frames already in
    // the ring keep the old loop.
    void Stream::SetLoop(bool loop, unsigned int loopStart, unsigned int loopEnd)
    {
        m_LoopStart.store(loopStart, std::memory_order_relaxed);
        m_LoopEnd.store(loopEnd, std::memory_order_relaxed);
        m_Loop.store(loop, std::memory_order_release);
    }

    bool Stream::LoopsAs(bool loop, unsigned int loopStart, unsigned int loopEnd) const
    {
        return m_Loop.load(std::memory_order_relaxed) == loop && (!loop || (m_LoopStart.load(std::memory_order_relaxed) == loopStart && m_LoopEnd.load(std::memory_order_relaxed) == loopEnd));
    }

    // Turns a ring frame into a position in the sound. With a seek start of 1000, a base of 0 and
    // a loop from 100 to 199, frame 1250 is 250 frames on and folds back to 150.
    unsigned int Stream::SourceFrame(double frame) const
    {
        const double since = std::max(0.0, frame - double(m_SeekStart.load(std::memory_order_acquire)));
        uint64_t source = m_SourceBase.load(std::memory_order_relaxed) + uint64_t(since);
        const uint64_t loopStart = m_LoopStart.load(std::memory_order_relaxed);
        const uint64_t loopEnd = m_LoopEnd.load(std::memory_order_relaxed);
        if (m_Loop.load(std::memory_order_relaxed) && source > loopEnd && loopEnd >= loopStart)
            source = loopStart + (source - loopStart) % (loopEnd + 1 - loopStart);
        return unsigned(std::min<uint64_t>(source, m_Length));
    }

    // True only for the block in which a seek completes; false both without a seek and while one
    // is still under way.
    bool Stream::BeginBlock(uint64_t& start)
    {
        int asked = kSeekAsked;
        if (m_SeekState.compare_exchange_strong(asked, kSeekLetGo, std::memory_order_acq_rel))
        {
            // Everything decoded so far is for the old position.
            m_Released.store(Written(), std::memory_order_release);
            return false;
        }
        return TakeSeekWhenIdle(start);
    }

    bool Stream::IsSilentForSeek() const
    {
        return m_SeekState.load(std::memory_order_acquire) != kSeekNone;
    }

    // Null for a frame already released, not yet decoded or past the end. With a capacity of
    // 32768, frame 32770 lies in slot 2. The pointer holds until the frame is released.
    const float* Stream::FrameAt(int64_t frame) const
    {
        if (frame < 0 || uint64_t(frame) < m_Released.load(std::memory_order_relaxed) || uint64_t(frame) >= std::min(Written(), End()))
            return nullptr;
        return m_Ring + size_t(uint64_t(frame) & (m_Capacity - 1)) * size_t(m_Channels);
    }

    // Moves forward only, so a late call with an older frame changes nothing.
    void Stream::Release(uint64_t frame)
    {
        if (frame > m_Released.load(std::memory_order_relaxed))
            m_Released.store(frame, std::memory_order_release);
    }

    void Stream::Seek()
    {
        m_Subsound = m_SeekSubsound;
        SeekCodec(m_State, *m_Codec, m_Subsound, m_SeekFrame);
        m_SourcePosition = m_SeekFrame;
        m_EmptyOnce = false;
        // New frames continue the numbering instead of restarting it, and releasing all earlier
        // ones empties the ring.
        const uint64_t start = Written();
        m_Released.store(start, std::memory_order_release);
        // The old end has to go before Decode, which does nothing while an end is set.
        m_End.store(UINT64_MAX, std::memory_order_release);
        m_SourceBase.store(m_SeekFrame, std::memory_order_relaxed);
        Decode(m_Reader.ChunkFrames());
        m_SeekStart.store(start, std::memory_order_release);
        // Stored last, so the channel that sees it finds the first chunk decoded and the start
        // frame in place.
        m_SeekState.store(kSeekRefilled, std::memory_order_release);
    }

    // Does nothing while a seek is asked, as the channel may still be reading, or refilled, until
    // the channel has taken the new start.
    void Stream::Fill()
    {
        const int seek = m_SeekState.load(std::memory_order_acquire);
        if (seek == kSeekLetGo)
            Seek();
        else if (seek == kSeekNone)
            Decode(UINT32_MAX);
    }

    void Stream::Decode(unsigned int limit)
    {
        const unsigned int chunk = m_Reader.ChunkFrames();
        unsigned int decoded = 0;
        while (decoded < limit && End() == UINT64_MAX)
        {
            const uint64_t written = Written();
            // Waits for room for a full chunk even if less is wanted. With a capacity of 32768 and
            // chunks of 16384, 16385 unreleased frames are one too many.
            if (written - m_Released.load(std::memory_order_acquire) + chunk > m_Capacity)
                return;
            const bool loop = m_Loop.load(std::memory_order_acquire);
            const unsigned int loopStart = m_LoopStart.load(std::memory_order_relaxed);
            const unsigned int loopEnd = m_LoopEnd.load(std::memory_order_relaxed);
            unsigned int want = chunk;
            // Stops the read at the loop end: from position 900 with the end at 999 it asks for
            // 100 frames. A position already past the loop end plays on to the end of the sound.
            if (loop && m_SourcePosition <= loopEnd)
                want = std::min(want, loopEnd + 1 - m_SourcePosition);
            Result error = OK;
            const unsigned int got = m_Reader.Read(m_State, *m_Codec, want, m_Chunk, error);
            if (got == 0)
            {
                // The data ran out before the loop end, so go back to the loop start, but only
                // once in a row: a loop start that gives nothing either would repeat forever.
                if (loop && !m_EmptyOnce && error == OK && m_Codec->setPosition != nullptr)
                {
                    m_EmptyOnce = true;
                    SeekCodec(m_State, *m_Codec, m_Subsound, loopStart);
                    m_SourcePosition = loopStart;
                    continue;
                }
                m_End.store(written, std::memory_order_release);
                return;
            }
            m_EmptyOnce = false;
            // Copied frame by frame, as a chunk may run over the end of the ring and go on at slot
            // 0.
            for (unsigned int f = 0; f < got; ++f)
                std::memcpy(m_Ring + size_t((written + f) & (m_Capacity - 1)) * size_t(m_Channels), m_Chunk + size_t(f) * size_t(m_Channels), size_t(m_Channels) * sizeof(float));
            // Raised only after the copy, so a reader never gets a half-written frame.
            m_Written.store(written + got, std::memory_order_release);
            decoded += got;
            m_SourcePosition += got;
            // A codec that can't set its position skips this and plays on past the loop end.
            if (loop && m_SourcePosition == loopEnd + 1 && m_Codec->setPosition != nullptr)
            {
                SeekCodec(m_State, *m_Codec, m_Subsound, loopStart);
                m_SourcePosition = loopStart;
            }
        }
    }
}
