/*
 * Checks the IMA ADPCM block decoder and the WAV codec against values worked out here. A plain
 * nibble-by-nibble decoder gives the expected samples for random mono and stereo blocks. The block
 * decoder then serves as the yardstick for ADPCM inside WAV files. The other WAV tests store the
 * same samples in four encodings, or spoil one part of a file, and look at the floats or the error
 * that createSound gives.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>
#include "Platform/AudioKit/AudioKitTestSupport.h"
#include "Platform/AudioKit/Codec/ImaAdpcm.h"

namespace
{
    using namespace AudioKit;

    // The standard IMA ADPCM decoder, written from its two tables: one
    // channel's nibbles in order, from a predictor and a step index.
    struct ReferenceImaChannel
    {
        // The last output sample and the place in the step table, 0 to 88. Both carry over from
        // nibble to nibble, so a channel's nibbles must be decoded in stream order.
        int predictor;
        int index;

        int16_t Decode(int nibble)
        {
            static const int steps[89] = { 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88, 97,
                107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282,
                1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487,
                12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767 };
            static const int indexShift[8] = { -1, -1, -1, -1, 2, 4, 6, 8 };
            // The step is read before the index moves. From predictor 0 and index 0, nibble 7 uses
            // step 7: 0 + 7 + 3 + 1 = 11, and the index goes to 8. Nibble 15 then uses step 16: 2
            // + 16 + 8 + 4 = 30, subtracted because bit 3 is set, which gives -19.
            const int step = steps[index];
            // Each part is shifted on its own and drops its own fraction. One division, step * 15
            // / 8 for nibble 7, would give 13 at step 7 instead of 11.
            int diff = step >> 3;
            if (nibble & 4)
                diff += step;
            if (nibble & 2)
                diff += step >> 1;
            if (nibble & 1)
                diff += step >> 2;
            predictor += (nibble & 8) ? -diff : diff;
            // The stored predictor is clamped, not just the returned value, so an overshoot does
            // not carry into the next sample.
            predictor = predictor > 32767 ? 32767 : predictor < -32768 ? -32768 : predictor;
            index += indexShift[nibble & 7];
            index = index < 0 ? 0 : index > 88 ? 88 : index;
            return int16_t(predictor);
        }
    };

    std::vector<uint8_t> RandomBlock(size_t bytes, int channels, unsigned seed)
    {
        std::mt19937 random(seed);
        std::vector<uint8_t> block(bytes);
        for (uint8_t& byte : block)
            byte = uint8_t(random());
        // The headers stand at the front, four bytes a channel, with the step index in byte 2. The
        // remainder keeps it within 0 to 88; a larger one would read past the reference's step
        // table.
        for (int c = 0; c < channels; ++c)
            block[4 * c + 2] = uint8_t(random() % 89);
        return block;
    }

    TEST(ImaAdpcmTest, MonoAndStereoBlocksDecodeToTheReferenceDecodersValues)
    {
        for (int channels : { 1, 2 })
            for (unsigned seed = 1; seed <= 20; ++seed)
            {
                const std::vector<uint8_t> block = RandomBlock(kImaAdpcmBlockBytes * channels, channels, seed);
                // A block gives 64 frames for one channel or two, as each channel has 32 data
                // bytes of two nibbles.
                std::vector<int16_t> decoded(64 * channels);
                if (channels == 1)
                    DecodeImaAdpcmMono(block.data(), decoded.data());
                else
                    DecodeImaAdpcmStereo(block.data(), decoded.data());
                std::vector<int16_t> expected(64 * channels);
                for (int c = 0; c < channels; ++c)
                {
                    // The predictor is stored low byte first, and the cast brings back its sign:
                    // bytes 0x00 0x80 give -32768.
                    ReferenceImaChannel reference{ int16_t(block[4 * c] | block[4 * c + 1] << 8), block[4 * c + 2] };
                    // Channel c's bytes: groups of four, channel after channel.
                    int sample = 0;
                    for (size_t group = 0; group < 32 / 4; ++group)
                        for (size_t b = 0; b < 4; ++b)
                        {
                            // For stereo, channel 1, group 2, byte 3 is at 8 + (2 * 2 + 1) * 4 + 3
                            // = 31 and holds that channel's samples 22 and 23, the low nibble
                            // being the earlier.
                            const uint8_t byte = block[4 * channels + (group * channels + c) * 4 + b];
                            expected[size_t(sample++) * channels + c] = reference.Decode(byte & 15);
                            expected[size_t(sample++) * channels + c] = reference.Decode(byte >> 4);
                        }
                }
                EXPECT_EQ(expected, decoded) << channels << " channels, seed " << seed;
            }
    }

    Sound* OpenFromMemory(ScopedSystem& system, const std::vector<unsigned char>& bytes, Mode mode, Result expected, CreateSoundExInfo info = MemoryInfo(0))
    {
        // Overwrites the length of whatever info was passed, so callers need not fill it in.
        info.length = unsigned(bytes.size());
        Sound* sound = nullptr;
        EXPECT_EQ(expected, system->createSound(reinterpret_cast<const char*>(bytes.data()), MODE_OPENMEMORY | mode, &info, &sound));
        // A refused open must not hand back a sound, and a good one must.
        EXPECT_EQ(expected == OK, sound != nullptr);
        return sound;
    }

    TEST(WavCodecTest, EveryStoredFormatDecodesToTheSameFloats)
    {
        // Four frames of two channels: 0.5, -0.25 / 0, 0.75 / -1, 0.125 / 0.25, -0.5.
        const std::vector<float> values = { 0.5f, -0.25f, 0.0f, 0.75f, -1.0f, 0.125f, 0.25f, -0.5f };
        std::vector<unsigned char> pcm8, pcm16, pcm16be, floats;
        for (float v : values)
        {
            // The values are multiples of 1/8, which 8 bits hold exactly, so one list of floats
            // can be compared for equality with each format. 8-bit WAV data is unsigned around
            // 128: 0.5 becomes 192 and -1 becomes 0. A value of 1.0 would need 256 and not fit.
            pcm8.push_back((unsigned char)(int(v * 128.0f) + 128));
            // -1 becomes -32768, the lowest int16_t. 0.5 becomes 0x4000, stored as 00 40 here and
            // as 40 00 in the big-endian copy.
            const int16_t s = int16_t(v * 32768.0f);
            pcm16.push_back((unsigned char)(s & 0xFF));
            pcm16.push_back((unsigned char)((s >> 8) & 0xFF));
            pcm16be.push_back((unsigned char)((s >> 8) & 0xFF));
            pcm16be.push_back((unsigned char)(s & 0xFF));
            unsigned char raw[4];
            std::memcpy(raw, &v, 4);
            floats.insert(floats.end(), raw, raw + 4);
        }
        const struct
        {
            const char* name;
            WavLayout layout;
            std::vector<unsigned char> data;
            SoundFormat format;
        } cases[] = {
            { "8-bit unsigned", { 1, 2, 22050, 2, 8 }, pcm8, SOUND_FORMAT_PCM8 },
            { "16-bit", { 1, 2, 22050, 4, 16 }, pcm16, SOUND_FORMAT_PCM16 },
            { "16-bit big-endian", { 1, 2, 22050, 4, 16, 0, true }, pcm16be, SOUND_FORMAT_PCM16 },
            { "float", { 3, 2, 22050, 8, 32 }, floats, SOUND_FORMAT_PCMFLOAT },
        };
        ScopedSystem system;
        for (const auto& c : cases)
        {
            Sound* sound = OpenFromMemory(system, MakeWav(c.layout, c.data), MODE_CREATESAMPLE, OK);
            ASSERT_NE(nullptr, sound) << c.name;
            SoundType type;
            SoundFormat format;
            int channels = 0;
            EXPECT_EQ(OK, sound->getFormat(&type, &format, &channels, nullptr));
            EXPECT_EQ(SOUND_TYPE_WAV, type) << c.name;
            EXPECT_EQ(c.format, format) << c.name;
            EXPECT_EQ(2, channels) << c.name;
            unsigned int frames = 0, ms = 0;
            EXPECT_EQ(OK, sound->getLength(&frames, TIMEUNIT_PCM));
            EXPECT_EQ(OK, sound->getLength(&ms, TIMEUNIT_MS));
            EXPECT_EQ(4u, frames) << c.name;
            // Four frames at 22050 Hz last about 0.18 ms, which is cut to 0.
            EXPECT_EQ(0u, ms) << c.name;
            EXPECT_EQ(values, SoundTestAccess::Frames(*sound)) << c.name;
            EXPECT_EQ(OK, sound->release());
        }
    }

    TEST(WavCodecTest, ImaAdpcmInTheStandardAndTheKitsBlockLayoutDecodesLikeTheBlockDecoder)
    {
        const std::vector<uint8_t> blocks = RandomBlock(2 * kImaAdpcmBlockBytes, 1, 7);
        std::vector<int16_t> expected(128);
        DecodeImaAdpcmMono(blocks.data(), expected.data());
        DecodeImaAdpcmMono(blocks.data() + kImaAdpcmBlockBytes, expected.data() + 64);
        ScopedSystem system;
        // The last number is the frames a block is said to hold. 64 means the kit's layout; the
        // second file below has the same bytes but says 65.
        Sound* kit = OpenFromMemory(system, MakeWav({ 0x11, 1, 32000, 36, 4, 64 }, std::vector<unsigned char>(blocks.begin(), blocks.end())), 0, OK);
        ASSERT_NE(nullptr, kit);
        std::vector<float> floats;
        for (int16_t s : expected)
            floats.push_back(float(s) / 32768.0f);
        EXPECT_EQ(floats, SoundTestAccess::Frames(*kit));
        // The standard layout's blocks lead with the header's predictor.
        Sound* standard = OpenFromMemory(system, MakeWav({ 0x11, 1, 32000, 36, 4, 65 }, std::vector<unsigned char>(blocks.begin(), blocks.end())), 0, OK);
        ASSERT_NE(nullptr, standard);
        const std::vector<float> frames = SoundTestAccess::Frames(*standard);
        // Two blocks of 65 frames: the header's predictor counts as a frame, followed by the 64
        // from the nibbles.
        ASSERT_EQ(130u, frames.size());
        EXPECT_EQ(float(int16_t(blocks[0] | blocks[1] << 8)) / 32768.0f, frames[0]);
        // The nibbles decode to the same values as in the kit's layout, one frame later.
        EXPECT_EQ(std::vector<float>(floats.begin(), floats.begin() + 64), std::vector<float>(frames.begin() + 1, frames.begin() + 65));
    }

    TEST(WavCodecTest, DamagedAndForeignFilesAreRefusedByTheirFault)
    {
        const std::vector<unsigned char> data = PCM16Bytes({ 1, 2, 3, 4 });
        std::vector<unsigned char> notWav = MakeWav({}, data);
        // Offset 8 holds the RIFF form type, after the tag and the size, so this file differs from
        // a good one in that field alone.
        std::memcpy(notWav.data() + 8, "AVI ", 4);
        WavLayout truncated;
        truncated.truncateBy = 3;
        const struct
        {
            const char* name;
            std::vector<unsigned char> bytes;
            // ERR_FORMAT is what remains when every codec has passed on the data; another error
            // comes from a codec that ended the search.
            Result expected;
        } cases[] = {
            { "truncated data", MakeWav(truncated, data), ERR_FILE_BAD },
            { "another RIFF type", notWav, ERR_FORMAT },
            { "an unknown format tag", MakeWav({ 2, 1, 48000, 2, 16 }, data), ERR_FORMAT },
            { "a block alignment that is not the frame", MakeWav({ 1, 1, 48000, 4, 16 }, data), ERR_FORMAT },
            { "no channels", MakeWav({ 1, 0, 48000, 0, 16 }, data), ERR_TOOMANYCHANNELS },
            { "nine channels", MakeWav({ 1, 9, 48000, 18, 16 }, data), ERR_TOOMANYCHANNELS },
            { "ADPCM frames that do not match the block", MakeWav({ 0x11, 1, 48000, 36, 4, 63 }, data), ERR_FORMAT },
        };
        ScopedSystem system;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            OpenFromMemory(system, c.bytes, 0, c.expected);
        }
    }
}
