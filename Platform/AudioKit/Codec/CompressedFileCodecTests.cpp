/*
 * Checks the MPEG and Ogg Vorbis codecs against 16-bit samples that reference decoders make from
 * the same bytes. Sine tones are encoded in memory, and the encoded bytes then go either through a
 * whole sound system or through a small harness that calls the codec's functions directly. The
 * harness serves file reads, seeks and tells from a byte vector, so cutting and padding a file is
 * just vector work. Open has to succeed before a position is set or samples are read. Sample
 * comparisons are exact, so a codec that decodes merely close to the reference fails.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Platform/AudioKit/AudioKitMpegFixture.h"
#include "Platform/AudioKit/AudioKitOggFixture.h"
#include "Platform/AudioKit/AudioKitTestSupport.h"
#include "Platform/AudioKit/AudioKitWavFixture.h"
#include "Platform/AudioKit/Codec/MpegCodec.h"
#include "Platform/AudioKit/Codec/OggVorbisCodec.h"

namespace
{
    using namespace AudioKit;

    // Frames of a sine per channel (440 Hz, then a fifth up) at `rate`.
    std::vector<float> Sine(int channels, int rate, size_t frames)
    {
        // Samples interleave: frame i of channel c sits at i * channels + c. The channels' unequal
        // tones make swapped channels show up as differing samples.
        std::vector<float> out(frames * size_t(channels));
        for (size_t i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                out[i * size_t(channels) + size_t(c)] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * (1.0f + 0.5f * float(c)) * float(i) / float(rate));
        return out;
    }

    // A codec driven directly over bytes in memory.
    class MemoryCodec
    {
    public:
        MemoryCodec(const CodecDescription& codec, std::vector<unsigned char> bytes) : m_Codec(codec), m_Bytes(std::move(bytes))
        {
            // Has to come before the assignments below, which it would otherwise wipe. Fields not
            // set here start as zero.
            std::memset(&m_State, 0, sizeof(m_State));
            m_State.fileRead = &Read;
            m_State.fileSeek = &Seek;
            m_State.fileTell = &Tell;
            m_State.fileSize = unsigned(m_Bytes.size());
            m_State.maxInputChannels = 8;
            // The static callbacks get back to this object through this pointer, so the object
            // must stay at its address while the codec uses the state.
            m_State.source = this;
        }
        // Runs even after an Open that failed, so a codec's close has to cope with a state its
        // open refused. The bytes are still alive here, as members are destroyed after this body.
        ~MemoryCodec() { Codec().close(&m_State); }

        const CodecDescription& Codec() const { return m_Codec; }
        Result Open(Mode mode = MODE_CREATESAMPLE) { return Codec().open(&m_State, mode, nullptr); }
        Result SetPosition(unsigned int frame) { return Codec().setPosition(&m_State, 0, frame, TIMEUNIT_PCM); }
        std::vector<int16_t> ReadAll()
        {
            std::vector<int16_t> samples;
            int16_t buffer[2048];
            unsigned int got = 0;
            // A read that returns anything but OK ends the loop and its bytes are dropped, so the
            // codec has to hand over its last samples with OK. The count is in bytes: 4096 of them
            // are 2048 samples.
            while (Codec().read(&m_State, buffer, sizeof(buffer), &got) == OK && got > 0)
                samples.insert(samples.end(), buffer, buffer + got / 2);
            return samples;
        }
        CodecWaveFormat Format()
        {
            CodecWaveFormat format{};
            // EXPECT records a failure without stopping the test, so the caller then compares
            // against whatever the call left in the format, which starts as zeros.
            EXPECT_EQ(OK, Codec().getWaveFormat(&m_State, 0, &format));
            return format;
        }

    private:
        static MemoryCodec& Of(CodecState* state) { return *static_cast<MemoryCodec*>(state->source); }
        static Result Read(CodecState* state, void* buffer, unsigned int size, unsigned int* got)
        {
            // m_At stays within the bytes, because Seek refuses targets beyond them and this
            // advances by no more than what remains, so the subtraction below can't wrap. With 10
            // bytes left and 16 asked for, 10 are copied and ERR_FILE_EOF comes back.
            MemoryCodec& self = Of(state);
            *got = unsigned(std::min<size_t>(size, self.m_Bytes.size() - self.m_At));
            std::memcpy(buffer, self.m_Bytes.data() + self.m_At, *got);
            self.m_At += *got;
            return *got < size ? ERR_FILE_EOF : OK;
        }
        static Result Seek(CodecState* state, unsigned int position, CodecSeekOrigin origin)
        {
            MemoryCodec& self = Of(state);
            // An origin other than CODEC_SEEK_CURRENT counts from the start. A target equal to the
            // size is accepted and leaves nothing to read.
            const size_t target = origin == CODEC_SEEK_CURRENT ? self.m_At + position : position;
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

        const CodecDescription& m_Codec;
        std::vector<unsigned char> m_Bytes;
        size_t m_At = 0;
        CodecState m_State;
    };

    // A compressed file of a codec, what its own library decodes it to.
    struct CompressedFile
    {
        const char* name;
        const CodecDescription* codec;
        SoundType type;
        int channels;
        int rate;
        std::vector<unsigned char> bytes;
        // Interleaved, so the frame count is the size divided by channels.
        std::vector<int16_t> reference;
    };

    CompressedFile MakeFile(const char* name, SoundType type, int channels, int rate, size_t frames)
    {
        const std::vector<float> samples = Sine(channels, rate, frames);
        CompressedFile file{ name, type == SOUND_TYPE_MPEG ? &MpegCodecDescription() : &OggVorbisCodecDescription(), type, channels, rate, {}, {} };
        file.bytes = type == SOUND_TYPE_MPEG ? MakeMpegAudio(channels, rate, samples) : MakeOggVorbis(channels, rate, samples);
        // Decoded from the encoded bytes rather than taken from the sine, because both formats are
        // lossy and the input would not come back exactly.
        file.reference = type == SOUND_TYPE_MPEG ? DecodeMpegAudioReference(file.bytes) : DecodeOggVorbisReference(file.bytes);
        return file;
    }

    std::vector<CompressedFile> CompressedFiles()
    {
        return { MakeFile("Ogg mono", SOUND_TYPE_OGGVORBIS, 1, 22050, 11025), MakeFile("Ogg stereo", SOUND_TYPE_OGGVORBIS, 2, 44100, 30000),
            MakeFile("MPEG mono", SOUND_TYPE_MPEG, 1, 22050, 11025), MakeFile("MPEG stereo", SOUND_TYPE_MPEG, 2, 44100, 30000) };
    }

    TEST(CompressedFileCodecTest, ASoundDecodesToItsLibrarysSamplesWithItsLayout)
    {
        ScopedSystem system;
        for (const CompressedFile& c : CompressedFiles())
        {
            ASSERT_FALSE(c.bytes.empty()) << c.name;
            ASSERT_FALSE(c.reference.empty()) << c.name;
            CreateSoundExInfo info{};
            info.cbsize = kCreateSoundExInfoSize;
            // A bare pointer doesn't tell where the bytes end, so the length has to be passed
            // along.
            info.length = unsigned(c.bytes.size());
            Sound* sound = nullptr;
            ASSERT_EQ(OK, system->createSound(reinterpret_cast<const char*>(c.bytes.data()), MODE_OPENMEMORY | MODE_CREATESAMPLE, &info, &sound)) << c.name;
            SoundType type = SOUND_TYPE_UNKNOWN;
            int channels = 0;
            EXPECT_EQ(OK, sound->getFormat(&type, nullptr, &channels, nullptr));
            EXPECT_EQ(c.type, type) << c.name;
            EXPECT_EQ(c.channels, channels) << c.name;
            EXPECT_EQ(c.rate, SoundTestAccess::Format(*sound).frequency) << c.name;
            const std::vector<float> frames = SoundTestAccess::Frames(*sound);
            ASSERT_EQ(c.reference.size(), frames.size()) << c.name;
            // Exact float comparison works here: dividing a 16-bit value by 32768 loses nothing in
            // a float, so -16384 becomes exactly -0.5. Counting the differences gives one failure
            // per file instead of thousands.
            size_t differing = 0;
            for (size_t i = 0; i < frames.size(); ++i)
                differing += frames[i] != float(c.reference[i]) / 32768.0f ? 1 : 0;
            EXPECT_EQ(0u, differing) << c.name;
            sound->release();
        }
    }

    TEST(CompressedFileCodecTest, ASeekDecodesWhatDecodingFromTheStartAndDiscardingGives)
    {
        for (const CompressedFile& c : CompressedFiles())
        {
            const unsigned int length = unsigned(c.reference.size() / size_t(c.channels));
            // Covers the start, the middle, the last frame and the end itself. Seeking to length
            // is valid and leaves no samples, while length + 1 below must be refused.
            for (unsigned int frame : { 0u, 1u, 2500u, length - 1, length })
            {
                // A fresh codec for each position, so that no seek profits from decoder state an
                // earlier one left behind.
                MemoryCodec codec(*c.codec, c.bytes);
                ASSERT_EQ(OK, codec.Open()) << c.name;
                EXPECT_EQ(length, codec.Format().lengthPCM) << c.name;
                ASSERT_EQ(OK, codec.SetPosition(frame)) << c.name << " " << frame;
                // Frame 2500 of a stereo file begins at sample 5000. Both formats overlap
                // neighbouring blocks, so the first samples after a seek match only if the decoder
                // has also been fed the data before them.
                EXPECT_EQ(std::vector<int16_t>(c.reference.begin() + frame * unsigned(c.channels), c.reference.end()), codec.ReadAll()) << c.name << " " << frame;
            }
            MemoryCodec past(*c.codec, c.bytes);
            ASSERT_EQ(OK, past.Open());
            EXPECT_EQ(ERR_INVALID_POSITION, past.SetPosition(length + 1)) << c.name;
        }
    }

    TEST(CompressedFileCodecTest, ForeignAndDamagedFilesAreRefusedOrEndEarlyWithoutReadingPastThem)
    {
        const std::vector<unsigned char> wav = MakeWav(WavLayout(), std::vector<unsigned char>(200, 1));
        for (const CompressedFile& c : CompressedFiles())
        {
            MemoryCodec foreign(*c.codec, wav);
            EXPECT_EQ(ERR_FORMAT, foreign.Open()) << c.name;
            std::vector<unsigned char> garbage(c.bytes.size(), 0x5A);
            // With its first four bytes intact the file can pass a check of its opening bytes, so
            // the damage may be met later. Open may refuse it or accept it; if it accepts, the
            // sample count is bounded.
            std::memcpy(garbage.data(), c.bytes.data(), 4);
            MemoryCodec broken(*c.codec, garbage);
            if (broken.Open() == OK)
            {
                EXPECT_LE(broken.ReadAll().size(), c.reference.size()) << c.name;
            }
            // Every cut: refused, or no more samples than the whole file holds.
            for (size_t cut = 0; cut < c.bytes.size(); cut += 37)
            {
                // The first cut is 0, an empty file. Copying just the bytes before the cut puts
                // the rest of the file out of the codec's reach.
                MemoryCodec truncated(*c.codec, std::vector<unsigned char>(c.bytes.begin(), c.bytes.begin() + cut));
                if (truncated.Open() == OK)
                {
                    EXPECT_LE(truncated.ReadAll().size(), c.reference.size()) << c.name << " " << cut;
                }
            }
        }
    }

    TEST(CompressedFileCodecTest, AnMPEGFileThatDoesNotStartWithAFrameOpensOnlyWhenSearched)
    {
        const CompressedFile file = MakeFile("MPEG mono", SOUND_TYPE_MPEG, 1, 22050, 4000);
        // Zero bytes hold no MPEG frame sync, so the first frame starts at byte 100.
        std::vector<unsigned char> padded(100, 0);
        padded.insert(padded.end(), file.bytes.begin(), file.bytes.end());
        MemoryCodec strict(MpegCodecDescription(), padded);
        EXPECT_EQ(ERR_FORMAT, strict.Open());
        MemoryCodec searched(MpegCodecDescription(), padded);
        ASSERT_EQ(OK, searched.Open(MODE_CREATESAMPLE | MODE_MPEGSEARCH));
        // Equality shows that the search neither turns the padding into samples nor loses the
        // first frame.
        EXPECT_EQ(file.reference, searched.ReadAll());
    }
}
