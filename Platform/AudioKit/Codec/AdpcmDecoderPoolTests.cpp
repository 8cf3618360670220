/*
 * Plays compressed IMA ADPCM samples through a whole system and checks what the mixer puts out.
 * Random blocks are wrapped as a WAV file and opened from memory, once decoded up front and once
 * kept compressed, to compare the two paths. A second run limits the decoders to two and follows a
 * third channel from virtual to audible.
 */
#include <gtest/gtest.h>
#include <random>
#include <vector>
#include "Platform/AudioKit/AudioKitTestSupport.h"

namespace
{
    using namespace AudioKit;

    // Mono IMA ADPCM blocks in the kit's layout, as a WAV file.
    std::vector<unsigned char> AdpcmWav(size_t blocks)
    {
        std::mt19937 random(11);
        std::vector<unsigned char> data(blocks * 36);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = (unsigned char)random();
        for (size_t b = 0; b < blocks; ++b)
        {
            // A 36-byte block is a 4-byte header and 32 bytes of nibbles, giving 64 frames. The
            // header starts the predictor at 0 and the step index at 0 to 39, inside the 89 steps
            // of the table.
            data[b * 36] = 0;
            data[b * 36 + 1] = 0;
            data[b * 36 + 2] = (unsigned char)(random() % 40);
        }
        return MakeWav({ 0x11, 1, 48000, 36, 4, 64 }, data);
    }

    Sound* Open(ScopedSystem& system, const std::vector<unsigned char>& wav, Mode mode)
    {
        CreateSoundExInfo info = MemoryInfo(wav.size());
        Sound* sound = nullptr;
        EXPECT_EQ(OK, system->createSound(reinterpret_cast<const char*>(wav.data()), MODE_OPENMEMORY | mode, &info, &sound));
        return sound;
    }

    TEST(CompressedSampleTest, ACompressedSamplePlaysTheFramesItsDecodedSampleDoes)
    {
        const std::vector<unsigned char> wav = AdpcmWav(100);
        std::vector<std::vector<float>> outputs;
        for (Mode mode : { MODE_CREATESAMPLE, MODE_CREATECOMPRESSEDSAMPLE })
        {
            ScopedSystem system;
            Sound* sound = Open(system, wav, mode | MODE_LOOP_NORMAL);
            ASSERT_NE(nullptr, sound);
            SoundFormat format;
            sound->getFormat(nullptr, &format, nullptr, nullptr);
            EXPECT_EQ(mode == MODE_CREATESAMPLE ? SOUND_FORMAT_PCM16 : SOUND_FORMAT_IMAADPCM, format);
            Channel* channel = nullptr;
            ASSERT_EQ(OK, system->playSound(CHANNEL_FREE, sound, false, &channel));
            // A mix advances 1024 frames, so eight read 8192 and run past the loop end at 6400
            // back into the first blocks.
            outputs.push_back(system.Mix(8));
        }
        EXPECT_EQ(outputs[0], outputs[1]) << "6400 frames, looping after 6400";
    }

    TEST(CompressedSampleTest, AChannelThatFindsThePoolEmptyPlaysVirtuallyUntilADecoderFrees)
    {
        ScopedSystem system;
        AdvancedSettings settings{};
        settings.cbsize = sizeof(settings);
        settings.maxADPCMcodecs = 2;
        ASSERT_EQ(OK, system->setAdvancedSettings(&settings));
        Sound* sound = Open(system, AdpcmWav(1000), MODE_CREATECOMPRESSEDSAMPLE);
        Channel* channels[3] = {};
        for (Channel*& channel : channels)
            ASSERT_EQ(OK, system->playSound(CHANNEL_FREE, sound, false, &channel));
        // The muted channels keep their decoders, so an all-zero mix shows that the third adds
        // nothing.
        channels[0]->setMute(true);
        channels[1]->setMute(true);
        const std::vector<float> silent = system.Mix(2);
        EXPECT_EQ(silent.size(), size_t(std::count(silent.begin(), silent.end(), 0.0f))) << "the third has no decoder";
        bool isVirtual = false;
        EXPECT_EQ(OK, channels[2]->isVirtual(&isVirtual));
        EXPECT_TRUE(isVirtual);
        unsigned int position = 0;
        EXPECT_EQ(OK, channels[2]->getPosition(&position, TIMEUNIT_PCM));
        // A virtual channel's position still moves on: two mixes of 1024 frames.
        EXPECT_EQ(2048u, position);
        EXPECT_EQ(OK, channels[0]->stop());
        // The stopped channel's decoder has to reach the third one before the mix that is checked.
        // Channel 1 is still muted, so what is heard then is the third.
        system.Mix(1);
        system->update();
        const std::vector<float> heard = system.Mix(1);
        EXPECT_NE(heard.size(), size_t(std::count(heard.begin(), heard.end(), 0.0f)));
        EXPECT_EQ(OK, channels[2]->isVirtual(&isVirtual));
        EXPECT_FALSE(isVirtual);
    }
}
