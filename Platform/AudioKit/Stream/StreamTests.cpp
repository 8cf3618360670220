/*
 * Plays streams through a whole system and compares what the mixer puts out, or what the callbacks
 * counted, with values worked out by hand. The test thread mixes block by block while the stream
 * thread fills the ring, so the two race; the tests either wait for a known number of decoded
 * frames first or keep mixing until sound arrives. Ramp gives neighbouring frames different
 * values, so a skipped, repeated or misplaced frame shows up as a wrong sample. User callbacks and
 * a codec that yields nothing cover sources without sample data.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>
#include "Platform/AudioKit/AudioKitTestSupport.h"
#include "Platform/AudioKit/Stream/Stream.h"

namespace AudioKit
{
    struct StreamTestAccess
    {
        // Waits (at most 10 s) until the stream thread has decoded `frames`
        // frames past the ring's start, or the stream's end.
        static bool WaitForFrames(Sound* sound, uint64_t frames)
        {
            const Stream& stream = *sound->StreamOwner().m_Stream;
            for (int i = 0; i < 10000; ++i)
            {
                // End() stays at UINT64_MAX until the end is known. Testing it as well keeps a
                // short stream from waiting for frames that will never come: a 3000-frame sound
                // that does not loop meets the request for 7172 frames this way.
                if (stream.Written() >= frames || stream.End() != UINT64_MAX)
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return false;
        }
    };
}

namespace
{
    using namespace AudioKit;

    // Samples count from 1, not 0, so that the first frame can be told from silence. A count above
    // 32767 would not fit a 16-bit sample; the tests go up to 20000.
    std::vector<int16_t> Ramp(size_t count)
    {
        std::vector<int16_t> samples(count);
        for (size_t i = 0; i < count; ++i)
            samples[i] = int16_t(i + 1);
        return samples;
    }

    Sound* MakeStream(ScopedSystem& system, const std::vector<int16_t>& samples, Mode mode)
    {
        // This buffer dies when the function returns while the stream goes on decoding, which
        // works because MODE_OPENMEMORY copies the bytes. MODE_OPENMEMORY_POINT would read freed
        // memory here.
        const std::vector<unsigned char> wav = MakeWav({}, PCM16Bytes(samples));
        CreateSoundExInfo info = MemoryInfo(wav.size());
        info.decodebuffersize = 1024;
        Sound* sound = nullptr;
        EXPECT_EQ(OK, system->createStream(reinterpret_cast<const char*>(wav.data()), MODE_OPENMEMORY | mode, &info, &sound));
        return sound;
    }

    // The left channel a mono ramp sample gives, frame by frame, from
    // `first`, looping between loop points (inclusive) or ending.
    std::vector<float> ExpectedRamp(size_t frames, size_t length, size_t first, bool loop, size_t loopStart, size_t loopEnd)
    {
        std::vector<float> expected;
        // There is no step in the loop header because a source frame may jump back. Frames past
        // the length still add a zero, so the result has the length asked for even when the sound
        // ends early.
        for (size_t source = first; expected.size() < frames;)
        {
            // Source frame 0 holds sample 1 and so gives 1 / 32768 times the centre gain; frame
            // 10000 gives 10001 / 32768 times it.
            expected.push_back(source < length ? float(source + 1) / 32768.0f * kCentreGain : 0.0f);
            ++source;
            // The end point is itself played. With points 1000 and 2000 a pass is 1001 frames:
            // output frame 2000 is source frame 2000, and output frame 2001 is source frame 1000
            // again.
            if (loop && source == loopEnd + 1)
                source = loopStart;
        }
        return expected;
    }

    TEST(StreamTest, AStreamPlaysTheFramesOfItsSampleLoopsBetweenItsPointsAndEnds)
    {
        for (bool loop : { true, false })
        {
            SCOPED_TRACE(loop ? "loop normal" : "loop off");
            ScopedSystem system;
            Sound* sound = MakeStream(system, Ramp(3000), loop ? MODE_LOOP_NORMAL : MODE_LOOP_OFF);
            ASSERT_NE(nullptr, sound);
            ASSERT_EQ(OK, sound->setLoopPoints(1000, TIMEUNIT_PCM, 2000, TIMEUNIT_PCM));
            Channel* channel = nullptr;
            ASSERT_EQ(OK, PlayWhenReady(system, sound, false, &channel));
            std::vector<float> left;
            // Six blocks of 1024 are 6144 frames. The looping stream jumps back five times in
            // them, first at output frame 2001; the other one ends inside the third block and must
            // give zeros from frame 3000 on.
            for (int block = 0; block < 6; ++block)
            {
                // Asks for a block more than the coming mix plays, and 4 frames besides: 2052
                // before the first block, 3076 before the second. Without the wait the mixer could
                // overtake the decoder and the comparison would depend on timing.
                ASSERT_TRUE(StreamTestAccess::WaitForFrames(sound, uint64_t(block + 2) * 1024 + 4));
                const std::vector<float> out = LeftChannel(system.Mix(1));
                left.insert(left.end(), out.begin(), out.end());
            }
            const std::vector<float> expected = ExpectedRamp(left.size(), 3000, 0, loop, 1000, 2000);
            // The tolerance is far below one step of the ramp, about 3e-5 before the gain, so
            // being a single frame off fails.
            for (size_t i = 0; i < left.size(); ++i)
                ASSERT_NEAR(expected[i], left[i], 1e-7) << "frame " << i;
            // The update retires a channel that has ended, so its handle goes stale, while the
            // looping one still answers.
            system->update();
            bool playing = false;
            EXPECT_EQ(loop ? OK : ERR_INVALID_HANDLE, channel->isPlaying(&playing));
        }
    }

    TEST(StreamTest, ASeekRunsOnTheStreamThreadAndAnotherAnswersNotReadyUntilTheRingIsRefilled)
    {
        ScopedSystem system;
        Sound* sound = MakeStream(system, Ramp(20000), MODE_LOOP_OFF);
        Channel* channel = nullptr;
        ASSERT_EQ(OK, PlayWhenReady(system, sound, false, &channel));
        system.Mix(1);
        EXPECT_EQ(OK, channel->setPosition(10000, TIMEUNIT_PCM));
        // No block is mixed between the two calls, so the mixer cannot have let go of the ring and
        // the first seek is certain to be pending still.
        EXPECT_EQ(ERR_NOTREADY, channel->setPosition(12000, TIMEUNIT_PCM));
        // The block that lets go of the ring is silent; the next ones wait
        // for the refill, then play from the new frame.
        std::vector<float> left;
        // The number of silent blocks depends on how soon the stream thread refills, hence the
        // retry with a short sleep. The ramp holds no zero, so a first sample other than zero
        // means the new frames have arrived.
        for (int block = 0; block < 400 && left.empty(); ++block)
        {
            std::vector<float> out = LeftChannel(system.Mix(1));
            if (out[0] != 0.0f)
                left = out;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(left.empty());
        const std::vector<float> expected = ExpectedRamp(left.size(), 20000, 10000, false, 0, 0);
        for (size_t i = 0; i < 64; ++i)
            ASSERT_NEAR(expected[i], left[i], 1e-7) << "frame " << i;
        EXPECT_EQ(OK, channel->setPosition(0, TIMEUNIT_PCM)) << "the refill is in: the next seek goes";
        EXPECT_EQ(ERR_INVALID_PARAM, channel->setFrequency(-1.0f));
    }

    // The callback is a plain function without a context argument, so its findings go into
    // statics. They are atomic because the stream thread writes them while the test thread reads.
    struct UserStream
    {
        static inline std::atomic<bool> offMain{ true };
        static inline std::atomic<bool> zeroed{ true };
        static inline std::atomic<int> calls{ 0 };
        static inline std::thread::id main;
        static Result Read(Sound*, void* data, unsigned int bytes)
        {
            // Both flags can only go from true to false, so one bad call anywhere in the run is
            // still seen at the end.
            offMain = offMain && std::this_thread::get_id() != main;
            const float* samples = static_cast<const float*>(data);
            for (unsigned int i = 0; i < bytes / 4; ++i)
                zeroed = zeroed && samples[i] == 0.0f;
            calls.fetch_add(1);
            return OK;
        }
    };

    TEST(StreamTest, AUserStreamsReadCallbackRunsOnTheStreamThreadOverZeroedBlocks)
    {
        // Must be set before the sound is created, since the callback may run as soon as the
        // stream is open.
        UserStream::main = std::this_thread::get_id();
        ScopedSystem system;
        CreateSoundExInfo info = MemoryInfo(0);
        info.numchannels = 1;
        info.defaultfrequency = 48000;
        info.format = SOUND_FORMAT_PCMFLOAT;
        info.length = 48000 * 4;
        info.decodebuffersize = 512;
        info.pcmreadcallback = UserStream::Read;
        Sound* sound = nullptr;
        ASSERT_EQ(OK, system->createSound(nullptr, MODE_OPENUSER | MODE_CREATESTREAM | MODE_LOOP_NORMAL, &info, &sound));
        Channel* channel = nullptr;
        ASSERT_EQ(OK, PlayWhenReady(system, sound, false, &channel));
        system.Mix(2);
        ASSERT_TRUE(StreamTestAccess::WaitForFrames(sound, 4096));
        // 4096 decoded frames in blocks of 512 take 8 calls; the thread may have gone further by
        // now.
        EXPECT_GE(UserStream::calls.load(), 8);
        EXPECT_TRUE(UserStream::offMain);
        EXPECT_TRUE(UserStream::zeroed);
    }

    // A codec that opens and then never yields a frame.
    struct EmptyCodec
    {
        static inline std::atomic<int> reads{ 0 };
        static Result Open(CodecState* state, Mode, CreateSoundExInfo*)
        {
            state->numSubSounds = 0;
            return OK;
        }
        static Result Read(CodecState*, void*, unsigned int, unsigned int* read)
        {
            reads.fetch_add(1);
            *read = 0;
            return OK;
        }
        static Result SetPosition(CodecState*, int, unsigned int, TimeUnit) { return OK; }
        static Result GetWaveFormat(CodecState*, int, CodecWaveFormat* format)
        {
            *format = CodecWaveFormat{};
            format->format = SOUND_FORMAT_PCM16;
            format->channels = 1;
            format->frequency = 48000;
            format->lengthPCM = 48000;
            // Loop ends are inclusive, so the last of 48000 frames is 47999.
            format->loopEnd = 47999;
            return OK;
        }
    };

    TEST(StreamTest, ALoopingStreamWhoseCodecYieldsNothingRestartsOnceAndThenEnds)
    {
        // Static because the description must outlive the system it is registered with.
        static const CodecDescription empty = { "Empty", 1, 1, TIMEUNIT_PCM, SOUND_TYPE_MPEG, EmptyCodec::Open, nullptr, EmptyCodec::Read, EmptyCodec::SetPosition, nullptr, nullptr, EmptyCodec::GetWaveFormat, nullptr, nullptr, nullptr, nullptr, nullptr };
        ScopedSystem system;
        ASSERT_EQ(OK, system->registerCodec(&empty, nullptr, 0));
        std::vector<unsigned char> bytes(16, 1);
        CreateSoundExInfo info = MemoryInfo(bytes.size());
        Sound* sound = nullptr;
        // The codec streams by default: no stream mode asked for.
        ASSERT_EQ(OK, system->createSound(reinterpret_cast<const char*>(bytes.data()), MODE_OPENMEMORY | MODE_LOOP_NORMAL, &info, &sound));
        Channel* channel = nullptr;
        ASSERT_EQ(OK, PlayWhenReady(system, sound, false, &channel));
        system.Mix(1);
        system->update();
        bool playing = false;
        EXPECT_EQ(ERR_INVALID_HANDLE, channel->isPlaying(&playing));
        // Spans several fill periods of the stream thread, so a stream that kept retrying would
        // push the count past two: the first read and the one after the restart.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(2, EmptyCodec::reads.load());
    }
}
