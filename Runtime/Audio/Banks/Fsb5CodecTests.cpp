/*
 * Builds sound banks in memory, opens them and compares the sub-sounds' frames, formats and names
 * with what went in. Banks come from the bank writer when their content matters and are laid out
 * byte by byte when one field has to be wrong. Most tests go through a kit system with the bank
 * codec registered, while the seek test drives the codec's own calls to see where the source
 * stands. Expected values come from the source signal, from libvorbisfile or from the kit's ADPCM
 * block decoder, according to the format.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Platform/AudioKit/AudioKitOggFixture.h"
#include "Platform/AudioKit/AudioKitTestSupport.h"
#include "Platform/AudioKit/Codec/ImaAdpcm.h"
#include "Runtime/Audio/Banks/BankTestSupport.h"
#include "Runtime/Audio/Banks/Fsb5Codec.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "tools/AudioBanks/BankWriter.h"

namespace
{
    using namespace AudioKit;

    // A kit that reads banks.
    struct BankSystem
    {
        // The member system is already built when this body runs. A googletest ASSERT cannot stand
        // in a constructor, so a failed registration is only recorded and the test goes on.
        BankSystem() { EXPECT_EQ(OK, system->registerCodec(&Fsb5CodecDescription(), nullptr, 100)); }
        Result Open(const std::vector<uint8_t>& bank, Sound** sound, Mode mode = MODE_CREATESAMPLE) { return OpenBankSound(system.Get(), bank.data(), bank.size(), sound, mode); }
        ScopedSystem system;
    };

    // Interleaved samples of one sine that runs on across channels. Neighbouring channels
    // therefore hold different values, and a swapped or shifted channel shows up in a comparison.
    std::vector<float> Ramp(int channels, size_t frames, float scale)
    {
        std::vector<float> out(frames * size_t(channels));
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = scale * std::sin(0.01f * float(i)) ;
        return out;
    }

    // What the kit hands out for the writer's samples of a format.
    float Expected(uint32_t mode, float value)
    {
        // Integer formats cannot hold values beyond full scale, so the expectation clamps before
        // it rounds.
        const float clamped = std::clamp(value, -1.0f, 1.0f);
        // Written at 127 steps but read back over 128: a sample of 1.0 comes out as 127/128, about
        // 0.992, and not as 1.0.
        if (mode == 1)
            return float(int(std::lrint(clamped * 127.0f))) / 128.0f;
        // The same asymmetry in 16 bits: 1.0 becomes 32767/32768.
        if (mode == 2)
            return float(int16_t(std::lrint(clamped * 32767.0f))) / 32768.0f;
        // Other modes expect the value as it was, without the clamp; the PCM test uses this for
        // mode 5.
        return value;
    }

    // One, two and three channels with lengths of 300, 257 and 64 frames, so a mistake in one
    // sample's size or offset shifts the data of those after it.
    std::vector<BankSample> PCMSamples()
    {
        std::vector<BankSample> samples(3);
        samples[0].name = "mono";
        samples[0].rate = 22050;
        samples[0].frames = Ramp(1, 300, 0.5f);
        samples[1].name = "stereo at a rate of its own";
        samples[1].channels = 2;
        samples[1].rate = 30000;
        samples[1].frames = Ramp(2, 257, 0.9f);
        samples[2].name = "three channels, looped";
        samples[2].channels = 3;
        samples[2].frames = Ramp(3, 64, 0.25f);
        // Only this sample loops. Both loop points lie inside its 64 frames and away from the
        // ends, so they cannot be mistaken for a loop over the whole sample.
        samples[2].loop = true;
        samples[2].loopStart = 10;
        samples[2].loopEnd = 50;
        return samples;
    }

    // Writes the same three samples once for each layout and checks names, rates, channel counts,
    // frames and loop points of each sub-sound.
    TEST(Fsb5Codec, PCMSamplesOfEveryFormatAndByteOrderDecodeToTheirValues)
    {
        // Mode 1 has one byte per sample and so no big-endian row. The version 0 rows cover both
        // the short and the long header.
        const struct
        {
            uint32_t mode;
            bool bigEndian;
            uint32_t version;
            bool longHeader;
        } layouts[] = { { 1, false, 1, false }, { 2, false, 1, false }, { 2, true, 1, false }, { 5, false, 1, false }, { 5, true, 1, false }, { 2, false, 0, false },
            { 2, false, 0, true } };
        BankSystem kit;
        const std::vector<BankSample> samples = PCMSamples();
        for (const auto& l : layouts)
        {
            BankLayout layout;
            layout.mode = l.mode;
            layout.bigEndian = l.bigEndian;
            layout.version = l.version;
            layout.longHeader = l.longHeader;
            Sound* sound = nullptr;
            // The bank is a temporary that is gone after this statement, so nothing below may rely
            // on its bytes.
            ASSERT_EQ(OK, kit.Open(WriteSoundBank(layout, samples), &sound)) << l.mode << " " << l.bigEndian << " " << l.version;
            int count = 0;
            EXPECT_EQ(OK, sound->getNumSubSounds(&count));
            // Has to stop the test on a mismatch, because the count drives the loop that indexes
            // samples.
            ASSERT_EQ(3, count);
            for (int i = 0; i < count; ++i)
            {
                Sound* sub = nullptr;
                ASSERT_EQ(OK, sound->getSubSound(i, &sub));
                char name[256] = {};
                EXPECT_EQ(OK, sub->getName(name, sizeof(name)));
                EXPECT_STREQ(samples[size_t(i)].name.c_str(), name);
                EXPECT_EQ(samples[size_t(i)].rate, SoundTestAccess::Format(*sub).frequency) << i;
                EXPECT_EQ(samples[size_t(i)].channels, SoundTestAccess::Format(*sub).channels) << i;
                const std::vector<float> frames = SoundTestAccess::Frames(*sub);
                // Equal sizes are a precondition of the frame loop, which indexes both vectors
                // with one counter.
                ASSERT_EQ(samples[size_t(i)].frames.size(), frames.size()) << i;
                // Mismatches are counted and reported once per sample, which keeps a broken format
                // from printing hundreds of failures.
                size_t differing = 0;
                for (size_t f = 0; f < frames.size(); ++f)
                    differing += std::fabs(frames[f] - Expected(l.mode, samples[size_t(i)].frames[f])) > 1e-6f ? 1 : 0;
                EXPECT_EQ(0u, differing) << "mode " << l.mode << " sample " << i;
            }
            Sound* looped = nullptr;
            ASSERT_EQ(OK, sound->getSubSound(2, &looped));
            EXPECT_EQ(10u, SoundTestAccess::Format(*looped).loopStart);
            EXPECT_EQ(50u, SoundTestAccess::Format(*looped).loopEnd);
            sound->release();
        }
    }

    // Encodes one tune, then stores its packets in two kinds of bank; both must decode to the
    // samples libvorbisfile gives for the same packets.
    TEST(Fsb5Codec, VorbisSamplesInBothLayoutsDecodeToLibvorbisfilesSamples)
    {
        // 132300 values, which is 1.5 seconds of stereo. The division comes last because 3 / 2 on
        // its own would truncate to 1.
        std::vector<float> tune(size_t(44100) * 2 * 3 / 2);
        for (size_t i = 0; i < tune.size(); ++i)
            tune[i] = 0.3f * std::sin(0.013f * float(i));
        const VorbisPackets packets = EncodeVorbisPackets(2, 44100, tune);
        const std::vector<int16_t> reference = DecodeOggVorbisReference(PageVorbisPackets(packets));
        BankSample sample;
        sample.name = "tune";
        sample.channels = 2;
        sample.packets.assign(packets.audio.begin(), packets.audio.end());
        sample.blockSizes = packets.blockSizes;
        // The id is the CRC of the third Vorbis header, the setup header with the codebooks. In
        // the compact bank this id is all the sample says about its setup.
        sample.setupId = CRCDone(CRCFeed(CRCBegin(), packets.headers[2].data(), packets.headers[2].size()));
        BankSystem kit;
        for (bool compact : { true, false })
        {
            BankSample written = sample;
            if (!compact)
            {
                // The other layout carries the setup header itself, under an id that differs from
                // the checksum.
                written.setupId = 0x5EED00F5u;
                written.inlineSetup = packets.headers[2];
            }
            BankLayout layout;
            layout.mode = 15;
            layout.compactVorbis = compact;
            Sound* sound = nullptr;
            ASSERT_EQ(OK, kit.Open(WriteSoundBank(layout, { written }), &sound)) << compact;
            Sound* sub = nullptr;
            ASSERT_EQ(OK, sound->getSubSound(0, &sub));
            const std::vector<float> frames = SoundTestAccess::Frames(*sub);
            // The bank may decode to more frames than the reference has; only the reference's
            // length is compared.
            ASSERT_LE(reference.size(), frames.size()) << compact;
            size_t differing = 0;
            // Exact equality is fair here, since any 16-bit integer divided by 32768 has an exact
            // float value.
            for (size_t i = 0; i < reference.size(); ++i)
                differing += frames[i] != float(reference[i]) / 32768.0f ? 1 : 0;
            EXPECT_EQ(0u, differing) << compact;
            sound->release();
        }
    }

    // Checks decoded frames twice: exactly against the block decoder run by hand over the bank's
    // bytes, and loosely against the source signal, which catches an encoder and decoder that
    // agree on something wrong.
    TEST(Fsb5Codec, ImaAdpcmSamplesDecodeLikeTheKitsBlockDecoderAndFollowTheirSource)
    {
        BankSystem kit;
        for (int channels : { 1, 2 })
        {
            BankSample sample;
            sample.name = "adpcm";
            sample.channels = channels;
            sample.rate = 22050;
            sample.frames = Ramp(channels, 200, 0.6f);
            BankLayout layout;
            layout.mode = 7;
            const std::vector<uint8_t> bank = WriteSoundBank(layout, { sample });
            // The sample's blocks, where the bank's data section begins.
            const uint32_t headersSize = uint32_t(bank[12] | (bank[13] << 8));
            // Only the low two bytes of the little-endian size are read, which is enough while a
            // section stays below 65536 bytes.
            const uint32_t namesSize = uint32_t(bank[16] | (bank[17] << 8));
            // The fixed header takes 60 bytes; the sample headers and then the names lie between
            // it and the data.
            const size_t dataStart = 60 + headersSize + namesSize;
            const unsigned int blockBytes = kImaAdpcmBlockBytes * unsigned(channels);
            std::vector<int16_t> expected;
            for (size_t at = dataStart; at + blockBytes <= bank.size(); at += blockBytes)
            {
                int16_t frames[kImaAdpcmBlockSamples * 2];
                DecodeImaAdpcmBlock(bank.data() + at, channels, kImaAdpcmBlockBytes, false, frames);
                expected.insert(expected.end(), frames, frames + kImaAdpcmBlockSamples * unsigned(channels));
            }
            ASSERT_GE(expected.size(), 200u * unsigned(channels));
            Sound* sound = nullptr;
            ASSERT_EQ(OK, kit.Open(bank, &sound)) << channels;
            Sound* sub = nullptr;
            ASSERT_EQ(OK, sound->getSubSound(0, &sub));
            const std::vector<float> frames = SoundTestAccess::Frames(*sub);
            // With blocks of 64 frames, 200 frames need four blocks or 256 frames; the last 56 are
            // padding and must not come out.
            ASSERT_EQ(200u * unsigned(channels), frames.size()) << "the sample's own length, not its padded blocks";
            float worst = 0.0f;
            for (size_t i = 0; i < frames.size(); ++i)
            {
                EXPECT_EQ(float(expected[i]) / 32768.0f, frames[i]) << i;
                worst = std::max(worst, std::fabs(frames[i] - sample.frames[i]));
            }
            EXPECT_LT(worst, 0.05f) << "the encoder follows its source";
            sound->release();
        }
    }

    // Calls the codec directly, so the source's position can be checked after the seek and before
    // any read.
    TEST(Fsb5Codec, AnImaAdpcmSeekStartsAtTheBlockHoldingTheFrameAndPassesOverItsFramesBefore)
    {
        BankSample sample;
        sample.name = "adpcm";
        sample.frames = Ramp(1, 300, 0.6f);
        BankLayout layout;
        layout.mode = 7;
        const std::vector<uint8_t> bank = WriteSoundBank(layout, { sample });
        const size_t dataStart = 60 + size_t(bank[12] | (bank[13] << 8)) + size_t(bank[16] | (bank[17] << 8));
        std::vector<int16_t> whole;
        for (size_t at = dataStart; at + kImaAdpcmBlockBytes <= bank.size(); at += kImaAdpcmBlockBytes)
        {
            int16_t frames[kImaAdpcmBlockSamples];
            DecodeImaAdpcmBlock(bank.data() + at, 1, kImaAdpcmBlockBytes, false, frames);
            whole.insert(whole.end(), frames, frames + kImaAdpcmBlockSamples);
        }
        BankMemorySource source(bank);
        const CodecDescription& codec = Fsb5CodecDescription();
        ASSERT_EQ(OK, codec.open(&source.state, MODE_CREATESAMPLE, nullptr));
        ASSERT_EQ(OK, codec.setPosition(&source.state, 0, 100, TIMEUNIT_PCM));
        // Frame 100 lies in the second block, 36 frames in. The seek must stop at the block's
        // start, because a block can only be decoded from its beginning.
        EXPECT_EQ(dataStart + kImaAdpcmBlockBytes, source.at) << "the block that starts at frame 64";
        // Frames 100 to 149 cross a block border at 128: 28 come from the second block and 22 from
        // the third.
        int16_t read[50] = {};
        unsigned int got = 0;
        ASSERT_EQ(OK, codec.read(&source.state, read, sizeof(read), &got));
        ASSERT_EQ(sizeof(read), got);
        EXPECT_EQ(std::vector<int16_t>(whole.begin() + 100, whole.begin() + 150), std::vector<int16_t>(read, read + 50));
        codec.close(&source.state);
    }

    // A one-sample PCM16 bank with the header word or a chunk made by hand.
    std::vector<uint8_t> HandMadeBank(uint64_t word, const std::vector<uint8_t>& chunks, uint32_t count = 1, uint32_t version = 1, const char* magic = "FSB5")
    {
        // The sample's header word goes in little-endian, followed by the chunks. The count in the
        // bank header is independent of it, which lets a case claim more samples than there are
        // headers.
        std::vector<uint8_t> headers;
        for (int i = 0; i < 8; ++i)
            headers.push_back(uint8_t(word >> (8 * i)));
        headers.insert(headers.end(), chunks.begin(), chunks.end());
        // 64 bytes make exactly the 32 mono 16-bit frames that the test's header word claims.
        const std::vector<uint8_t> data(64, 0x10);
        std::vector<uint8_t> bank(magic, magic + 4);
        // In order: version, sample count, size of the headers, size of the names (none), size of
        // the data, mode 2 for PCM16, and two zero fields.
        for (uint32_t value : { version, count, uint32_t(headers.size()), 0u, uint32_t(data.size()), 2u, 0u, 0u })
            for (int i = 0; i < 4; ++i)
                bank.push_back(uint8_t(value >> (8 * i)));
        // Magic and eight fields fill 36 bytes; zeros pad the header to the 60 at which the sample
        // headers begin.
        bank.resize(60, 0);
        bank.insert(bank.end(), headers.begin(), headers.end());
        bank.insert(bank.end(), data.begin(), data.end());
        return bank;
    }

    std::vector<uint8_t> Chunk(uint32_t type, uint32_t size)
    {
        // The size starts at bit 1 and the type at bit 25, with bit 0 left clear. Type 3 with 8
        // bytes gives 0x06000010.
        const uint32_t word = (size << 1) | (type << 25);
        std::vector<uint8_t> out = { uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24) };
        out.resize(4 + size, 1);
        return out;
    }

    TEST(Fsb5Codec, DamagedAndForeignBanksAreRefusedByTheirFault)
    {
        // Mono 44100 Hz, 32 frames at offset 0, chunks following.
        const uint64_t word = (8u << 1) | (uint64_t(32) << 34);
        // Each row spoils one thing in an otherwise good bank. The last one's chunk word is
        // 0x1000, a claim of 2048 payload bytes where the section has none left.
        const struct
        {
            const char* name;
            std::vector<uint8_t> bank;
            Result expected;
        } cases[] = {
            { "another magic", HandMadeBank(word, {}, 1, 1, "FSB4"), ERR_FORMAT },
            { "no samples", HandMadeBank(word, {}, 0), ERR_FILE_BAD },
            { "version 2", HandMadeBank(word, {}, 1, 2), ERR_FORMAT },
            { "frequency code 11", HandMadeBank((11u << 1) | (uint64_t(32) << 34), {}), ERR_INTERNAL },
            { "more samples than headers", HandMadeBank(word, {}, 3), ERR_FILE_BAD },
            { "a data offset past the data", HandMadeBank(word | (uint64_t(4) << 7), {}), ERR_FILE_BAD },
            { "a chunk past the section", HandMadeBank(word | 1, { 0x00, 0x10, 0x00, 0x00 }), ERR_FILE_BAD },
        };
        BankSystem kit;
        for (const auto& c : cases)
        {
            Sound* sound = nullptr;
            EXPECT_EQ(c.expected, kit.Open(c.bank, &sound)) << c.name;
        }
        // A payload of three bytes does not fit these types; type 3, for one, is accepted below
        // with eight.
        for (uint32_t type : { 0u, 1u, 2u, 3u, 8u })
        {
            Sound* sound = nullptr;
            EXPECT_EQ(ERR_INTERNAL, kit.Open(HandMadeBank(word | 1, Chunk(type, 3)), &sound)) << "chunk type " << type;
        }
        // These types are refused as a foreign format, not as damage.
        for (uint32_t type : { 6u, 7u, 9u, 10u, 12u, 100u })
        {
            Sound* sound = nullptr;
            EXPECT_EQ(ERR_FORMAT, kit.Open(HandMadeBank(word | 1, Chunk(type, 4)), &sound)) << "chunk type " << type;
        }
        // A loop of no length stands for the whole sample.
        std::vector<uint8_t> loop = Chunk(3, 8);
        // Writes two little-endian words of 10 after the chunk word, so the loop starts and ends
        // on the same frame.
        for (int i = 0; i < 8; ++i)
            loop[4 + size_t(i)] = i % 4 == 0 ? 10 : 0;
        Sound* sound = nullptr;
        ASSERT_EQ(OK, kit.Open(HandMadeBank(word | 1, loop), &sound));
        Sound* sub = nullptr;
        ASSERT_EQ(OK, sound->getSubSound(0, &sub));
        EXPECT_EQ(0u, SoundTestAccess::Format(*sub).loopStart);
        // The loop end is inclusive: the last of 32 frames is 31.
        EXPECT_EQ(31u, SoundTestAccess::Format(*sub).loopEnd);
        sound->release();
        // Cut at every byte: a result, never a read past the bank.
        const std::vector<uint8_t> whole = WriteSoundBank(BankLayout(), PCMSamples());
        // Starts with an empty bank and stops one byte short of the whole. Some cuts may still
        // open, so any result will do, and a sound that did open is released.
        for (size_t cut = 0; cut < whole.size(); ++cut)
        {
            Sound* truncated = nullptr;
            if (kit.Open(std::vector<uint8_t>(whole.begin(), whole.begin() + cut), &truncated) == OK)
                truncated->release();
        }
    }
}
