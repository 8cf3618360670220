#pragma once
// A stream: a sound whose codec stays open and whose frames the stream
// thread decodes into a ring of floats while one channel plays them. Frames
// are numbered from the stream's opening on (a loop or a seek goes on with
// the numbers), so the mixer reads the ring without wrapping. A codec read
// that yields nothing ends the stream; a looping one restarts at its loop
// start once first (a second empty read ends it), so the thread never spins
// on a source that gives nothing.
#include <atomic>
#include <cstdint>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Codec/Codec.h"
#include "Platform/AudioKit/Codec/FloatReader.h"
#include "Platform/AudioKit/KitList.h"

namespace AudioKit
{
    class DataSource;
    class Sound;

    class Stream
    {
    public:
        // Takes over the opened codec and source (closed by Destroy, also on
        // a failure here). ringBytes: the system's stream buffer size.
        static Result Create(const CodecState& state, const CodecDescription& codec, DataSource* source, const CodecWaveFormat& format, unsigned int ringBytes, unsigned int chunkFrames, Stream** stream);
        static void Destroy(Stream* stream);

        // Stream thread: decodes while the ring has room.
        void Fill();

        // Main thread. The first buffer is in once a chunk (or the whole
        // sound) is decoded; a seek (to a sub-sound's frame) answers
        // ERR_NOTREADY while the last one is still being refilled.
        bool IsFirstBufferReady() const;
        Result RequestSeek(int subsound, unsigned int frame, bool playing);
        bool IsSeeking() const { return m_SeekState.load(std::memory_order_acquire) != kSeekNone; }
        // A refilled seek with no channel to take it: where its frames start.
        bool TakeSeekWhenIdle(uint64_t& start);
        void SetLoop(bool loop, unsigned int loopStart, unsigned int loopEnd);
        // Whether the frames decoded so far followed these loop settings.
        bool LoopsAs(bool loop, unsigned int loopStart, unsigned int loopEnd) const;
        // The sound's frame at a ring frame number.
        unsigned int SourceFrame(double frame) const;

        // Mixer thread, once a block for the channel that plays it: lets go
        // of the ring for a seek asked for and takes a refilled one (true,
        // with its first frame number, when the position moves there).
        bool BeginBlock(uint64_t& start);
        bool IsSilentForSeek() const;
        // Null when the frame is not decoded yet or past the end.
        const float* FrameAt(int64_t frame) const;
        uint64_t Written() const { return m_Written.load(std::memory_order_acquire); }
        uint64_t End() const { return m_End.load(std::memory_order_acquire); }
        // The frames before this one are no longer read.
        void Release(uint64_t frame);

    private:
        enum SeekState : int
        {
            kSeekNone,
            kSeekAsked, // the mixer still reads the ring
            kSeekLetGo, // the thread may seek and refill
            kSeekRefilled, // the new frames start at m_SeekStart
        };

        Stream() = default;
        ~Stream() = default;
        friend class StreamThread;
        AUDIOKIT_MADE_IN_KIT_MEMORY

        void Seek();
        void Decode(unsigned int limit);

        CodecState m_State{};
        const CodecDescription* m_Codec = nullptr;
        DataSource* m_Source = nullptr;
        FloatReader m_Reader;
        int m_Channels = 0;
        unsigned int m_Length = 0;
        float* m_Ring = nullptr;
        float* m_Chunk = nullptr;
        uint64_t m_Capacity = 0; // frames, a power of two
        std::atomic<uint64_t> m_Written{ 0 };
        std::atomic<uint64_t> m_Released{ 0 };
        std::atomic<uint64_t> m_End{ UINT64_MAX };
        std::atomic<int> m_SeekState{ kSeekNone };
        std::atomic<uint64_t> m_SeekStart{ 0 };
        int m_SeekSubsound = 0;
        unsigned int m_SeekFrame = 0;
        std::atomic<bool> m_Loop{ false };
        std::atomic<unsigned int> m_LoopStart{ 0 };
        std::atomic<unsigned int> m_LoopEnd{ 0 };
        // The sound's frame at ring frame m_SeekStart.
        std::atomic<unsigned int> m_SourceBase{ 0 };
        // Stream thread.
        int m_Subsound = 0;
        unsigned int m_SourcePosition = 0;
        bool m_EmptyOnce = false;
        KitLink<Stream> m_ThreadLink;
    };
}
