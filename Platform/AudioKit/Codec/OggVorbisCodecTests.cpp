/*
 * Checks the Ogg Vorbis codec against reference samples decoded from the same generated files. One
 * test goes through the whole sound system and compares its floats; the others drive the codec's
 * function table directly over a byte vector, to seek to chosen frames and to feed it foreign,
 * damaged and cut files. The direct route needs Open before the format, a seek or a read, and the
 * helper's destructor closes the codec.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Platform/AudioKit/AudioKitOggFixture.h"
#include "Platform/AudioKit/AudioKitTestSupport.h"
#include "Platform/AudioKit/AudioKitWavFixture.h"
#include "Platform/AudioKit/Codec/OggVorbisCodec.h"

namespace
{
    using namespace AudioKit;

    // Frames of a sine per channel (440 Hz, then a fifth up) at `rate`.
    std::vector<float> Sine(int channels, int rate, size_t frames)
    {
        std::vector<float> out(frames * size_t(channels));
        // Samples are interleaved. Channel 0 gets 440 Hz and channel 1 gets 440 * 1.5 = 660 Hz, so
        // swapped or mixed channels would show up in a comparison.
        for (size_t i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                out[i * size_t(channels) + size_t(c)] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * (1.0f + 0.5f * float(c)) * float(i) / float(rate));
        return out;
    }

    // The codec driven directly over bytes in memory.
    class MemoryCodec
    {
    public:
        explicit MemoryCodec(std::vector<unsigned char> bytes) : m_Bytes(std::move(bytes))
        {
            // Clears pluginData as well, so that closing is harmless when Open was never called or
            // failed early.
            std::memset(&m_State, 0, sizeof(m_State));
            m_State.fileRead = &Read;
            m_State.fileSeek = &Seek;
            m_State.fileTell = &Tell;
            m_State.fileSize = unsigned(m_Bytes.size());
            m_State.maxInputChannels = 8;
            // The callbacks find their way back through this pointer, so a MemoryCodec must stay
            // where it was built and not be copied or moved.
            m_State.source = this;
        }
        // Runs while m_Bytes still exists, as members are destroyed after this body.
        ~MemoryCodec() { Codec().close(&m_State); }

        static const CodecDescription& Codec() { return OggVorbisCodecDescription(); }
        Result Open() { return Codec().open(&m_State, MODE_CREATESAMPLE, nullptr); }
        Result SetPosition(unsigned int frame) { return Codec().setPosition(&m_State, 0, frame, TIMEUNIT_PCM); }
        std::vector<int16_t> ReadAll()
        {
            std::vector<int16_t> samples;
            int16_t buffer[2048];
            unsigned int got = 0;
            // A read that succeeds with 0 bytes is the codec's sign for the end. got counts bytes,
            // so got / 2 is the number of samples: a full buffer is 4096 bytes and 2048 samples.
            while (Codec().read(&m_State, buffer, sizeof(buffer), &got) == OK && got > 0)
                samples.insert(samples.end(), buffer, buffer + got / 2);
            return samples;
        }
        CodecWaveFormat Format()
        {
            CodecWaveFormat format{};
            EXPECT_EQ(OK, Codec().getWaveFormat(&m_State, 0, &format));
            return format;
        }

    private:
        static MemoryCodec& Of(CodecState* state) { return *static_cast<MemoryCodec*>(state->source); }
        static Result Read(CodecState* state, void* buffer, unsigned int size, unsigned int* got)
        {
            MemoryCodec& self = Of(state);
            *got = unsigned(std::min<size_t>(size, self.m_Bytes.size() - self.m_At));
            std::memcpy(buffer, self.m_Bytes.data() + self.m_At, *got);
            self.m_At += *got;
            // A short read still delivers its bytes and count along with ERR_FILE_EOF, so the
            // codec has to go by the count.
            return *got < size ? ERR_FILE_EOF : OK;
        }
        static Result Seek(CodecState* state, unsigned int position, CodecSeekOrigin origin)
        {
            MemoryCodec& self = Of(state);
            const size_t target = origin == CODEC_SEEK_CURRENT ? self.m_At + position : position;
            // The end itself is a valid target. A refused seek leaves m_At alone, so it never
            // passes the size and the subtraction in Read cannot wrap.
            if (target > self.m_Bytes.size())
                return ERR_FILE_COULDNOTSEEK;
            self.m_At = target;
            return OK;
        }
        static Result Tell(CodecState* state, unsigned int* position)
        {
            *position = unsigned(Of(state).m_At);
            return OK;
        }

        std::vector<unsigned char> m_Bytes;
        size_t m_At = 0;
        CodecState m_State;
    };

    TEST(OggVorbisCodecTest, ASoundDecodesToLibvorbisfilesSamplesWithItsLayout)
    {
        struct Case
        {
            int channels;
            int rate;
            size_t frames;
        };
        // Mono and stereo at different rates, so a mix-up of channels or rate cannot cancel out;
        // the references hold 11025 and 60000 samples.
        const Case cases[] = { { 1, 22050, 11025 }, { 2, 44100, 30000 } };
        ScopedSystem system;
        for (const Case& c : cases)
        {
            const std::vector<unsigned char> file = MakeOggVorbis(c.channels, c.rate, Sine(c.channels, c.rate, c.frames));
            ASSERT_FALSE(file.empty());
            const std::vector<int16_t> reference = DecodeOggVorbisReference(file);
            ASSERT_EQ(c.frames * size_t(c.channels), reference.size());
            CreateSoundExInfo info{};
            info.cbsize = kCreateSoundExInfoSize;
            // A sound opened from memory has no file to ask for its size, so the length is passed
            // here.
            info.length = unsigned(file.size());
            Sound* sound = nullptr;
            ASSERT_EQ(OK, system->createSound(reinterpret_cast<const char*>(file.data()), MODE_OPENMEMORY | MODE_CREATESAMPLE, &info, &sound));
            SoundType type = SOUND_TYPE_UNKNOWN;
            int channels = 0;
            EXPECT_EQ(OK, sound->getFormat(&type, nullptr, &channels, nullptr));
            EXPECT_EQ(SOUND_TYPE_OGGVORBIS, type);
            EXPECT_EQ(c.channels, channels);
            EXPECT_EQ(c.rate, SoundTestAccess::Format(*sound).frequency);
            const std::vector<float> frames = SoundTestAccess::Frames(*sound);
            // Must stop the test on a mismatch, because the loop below indexes reference by the
            // size of frames.
            ASSERT_EQ(reference.size(), frames.size());
            // Differences are counted so that a failure gives one message instead of thousands.
            // Exact comparison is sound here: dividing a 16-bit value by 32768, a power of two,
            // loses nothing in a float.
            size_t differing = 0;
            for (size_t i = 0; i < frames.size(); ++i)
                differing += frames[i] != float(reference[i]) / 32768.0f ? 1 : 0;
            EXPECT_EQ(0u, differing) << c.channels << " channels";
            sound->release();
        }
    }

    TEST(OggVorbisCodecTest, ASeekDecodesWhatDecodingFromTheStartAndDiscardingGives)
    {
        const std::vector<unsigned char> file = MakeOggVorbis(2, 44100, Sine(2, 44100, 20000));
        const std::vector<int16_t> reference = DecodeOggVorbisReference(file);
        // The start, the frame after it, one in the middle, the last frame, and the length itself,
        // from which nothing is left to decode.
        for (unsigned int frame : { 0u, 1u, 2500u, 19999u, 20000u })
        {
            MemoryCodec codec(file);
            ASSERT_EQ(OK, codec.Open());
            EXPECT_EQ(20000u, codec.Format().lengthPCM);
            ASSERT_EQ(OK, codec.SetPosition(frame)) << frame;
            // Two samples a frame in stereo: frame 2500 starts at sample 5000, and frame 19999
            // leaves two samples.
            EXPECT_EQ(std::vector<int16_t>(reference.begin() + frame * 2, reference.end()), codec.ReadAll()) << frame;
        }
        MemoryCodec past(file);
        ASSERT_EQ(OK, past.Open());
        // The length is 20000, so this is the first position past what the codec accepts.
        EXPECT_EQ(ERR_INVALID_POSITION, past.SetPosition(20001));
    }

    TEST(OggVorbisCodecTest, ForeignAndDamagedFilesAreRefusedOrEndEarlyWithoutReadingPastThem)
    {
        const std::vector<unsigned char> file = MakeOggVorbis(1, 22050, Sine(1, 22050, 8000));
        MemoryCodec wav(MakeWav(WavLayout(), std::vector<unsigned char>(200, 1)));
        EXPECT_EQ(ERR_FORMAT, wav.Open());
        // With the right first four bytes the data passes the codec's own check, so here the
        // library has to refuse it. Which error comes back is left open.
        std::vector<unsigned char> garbage(file.size(), 0x5A);
        std::memcpy(garbage.data(), "OggS", 4);
        MemoryCodec broken(garbage);
        EXPECT_NE(OK, broken.Open());
        // Every cut: refused, or fewer samples than the whole file holds.
        const size_t whole = DecodeOggVorbisReference(file).size();
        // Starts with an empty file. The step of 37 makes the cuts fall at varied places in pages
        // and packets without trying every length.
        for (size_t cut = 0; cut < file.size(); cut += 37)
        {
            MemoryCodec truncated(std::vector<unsigned char>(file.begin(), file.begin() + cut));
            // A refused cut needs no further check; the destructor closes it either way.
            if (truncated.Open() == OK)
                EXPECT_LE(truncated.ReadAll().size(), whole) << cut;
        }
    }
}
