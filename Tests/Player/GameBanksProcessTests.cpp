// The game's sound banks as the data builder writes them: its resource file
// is the banks of the clip table one after the other, and each opens
// through the audio kit's bank codec and decodes to the sound the builder
// made, at its channel count, rate and length.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/AudioKit/AudioKitTestSupport.h"
#include "Runtime/Audio/Banks/BankTestSupport.h"
#include "Runtime/Audio/Banks/Fsb5Codec.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Support/FileBytes.h"
#include "Runtime/Audio/SampleClip.h"
#include "tools/DataBuilder/GameLevelAudio.h"
#include "tools/DataBuilder/GameSoundSynthesis.h"

namespace
{
uint32_t BankWord(const std::vector<unsigned char>& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
}

double Rms(const std::vector<float>& samples, size_t count)
{
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(std::max<size_t>(1, count)));
}

// What the kit kept of the bank codec's word on the bank: the header's
// hash, the memory (at least the decoded frames and the header sections),
// and a Vorbis sample's setup chunk as its codec data.
void ExpectCodecInfo(const GameAudioClipDescription& clip, const unsigned char* bank, const AudioKit::Sound& sound, const AudioKit::Sound& sample)
{
    uint64_t hash = 0;
    EXPECT_EQ(AudioKit::OK, sample.getHash(&hash));
    EXPECT_EQ(uint64_t(BankWord(std::vector<unsigned char>(bank, bank + 44), 36)) | uint64_t(BankWord(std::vector<unsigned char>(bank, bank + 44), 40)) << 32, hash);
    unsigned int memory = 0;
    ASSERT_EQ(AudioKit::OK, sound.getMemoryUsed(&memory));
    const std::vector<unsigned char> header(bank, bank + 24);
    const AudioKit::CodecWaveFormat& format = AudioKit::SoundTestAccess::Format(sample);
    EXPECT_GE(memory, format.lengthPCM * unsigned(format.channels) * sizeof(float) + BankWord(header, 12) + BankWord(header, 16));
    const void* data = nullptr;
    unsigned int size = 0;
    if (clip.compressionFormat == kSampleClipCompressionVorbis)
    {
        ASSERT_EQ(AudioKit::OK, sample.getCodecData(&data, &size));
        EXPECT_GE(size, 4u) << "at least the setup's id";
    }
    else
        EXPECT_EQ(AudioKit::ERR_FORMAT, sample.getCodecData(&data, &size));
}

TEST(GameBanksProcess, EveryBankTheBuilderWroteOpensThroughTheKitAndDecodesToItsClip)
{
    const PlayerBundle bundle;
    const ChildProcessResult run = bundle.RunWithArguments(TARVO_DATA_BUILDER, { bundle.DataFolder() });
    ASSERT_FALSE(run.timedOut) << run.output;
    ASSERT_EQ(0, run.exitStatus) << run.output;
    const std::vector<unsigned char> resource = ReadFileBytes(bundle.DataFolder() + "/" + kGameAudioResourceFileName);
    AudioKit::ScopedSystem system;
    ASSERT_EQ(AudioKit::OK, system->registerCodec(&Fsb5CodecDescription(), nullptr, 100));
    size_t at = 0;
    for (size_t i = 0; i < kGameAudioClipCount; ++i)
    {
        const GameAudioClipDescription& clip = kGameAudioClips[i];
        SCOPED_TRACE(clip.name);
        // A version-1 bank: its 60-byte header, then its three sections.
        ASSERT_LE(at + 60, resource.size());
        ASSERT_EQ(0, std::memcmp(resource.data() + at, "FSB5", 4));
        const size_t size = 60 + size_t(BankWord(resource, at + 12)) + BankWord(resource, at + 16) + BankWord(resource, at + 20);
        ASSERT_LE(at + size, resource.size());
        AudioKit::Sound* sound = nullptr;
        ASSERT_EQ(AudioKit::OK, OpenBankSound(system.Get(), resource.data() + at, size, &sound));
        at += size;
        int count = 0;
        EXPECT_EQ(AudioKit::OK, sound->getNumSubSounds(&count));
        AudioKit::Sound* sample = nullptr;
        ASSERT_EQ(1, count);
        ASSERT_EQ(AudioKit::OK, sound->getSubSound(0, &sample));
        char name[256] = {};
        EXPECT_EQ(AudioKit::OK, sample->getName(name, sizeof(name)));
        EXPECT_STREQ(clip.name, name);
        const AudioKit::CodecWaveFormat& format = AudioKit::SoundTestAccess::Format(*sample);
        EXPECT_EQ(clip.channels, format.channels);
        EXPECT_EQ(clip.frequency, format.frequency);
        // IMA ADPCM ends with its last whole block of 64 frames, Vorbis
        // with the half of its last long block, MPEG with the encoder's
        // padding frames.
        const bool lossy = clip.compressionFormat == kSampleClipCompressionVorbis || clip.compressionFormat == kSampleClipCompressionMPEG;
        // MPEG: the sound starts at the engine's loop start, with as much
        // silence after it.
        const bool mpeg = clip.compressionFormat == kSampleClipCompressionMPEG;
        const size_t lead = mpeg ? kSampleClipMPEGLoopStart : 0;
        const double frames = double(clip.seconds) * clip.frequency + 2.0 * double(lead);
        const double slack = mpeg ? 2 * 1152.0 : clip.compressionFormat == kSampleClipCompressionVorbis ? 1024.0 : 64.0;
        EXPECT_NEAR(frames, double(format.lengthPCM), slack);
        ExpectCodecInfo(clip, resource.data() + at - size, *sound, *sample);
        std::vector<float> decoded = AudioKit::SoundTestAccess::Frames(*sample);
        decoded.erase(decoded.begin(), decoded.begin() + std::ptrdiff_t(std::min(decoded.size(), lead * size_t(clip.channels))));
        const std::vector<float> source = SynthesiseGameSound(clip);
        const size_t compared = std::min(decoded.size(), source.size());
        ASSERT_GT(compared, 1000u);
        if (lossy)
        {
            // Lossy: the level stays.
            EXPECT_NEAR(Rms(source, compared), Rms(decoded, compared), 0.15 * Rms(source, compared));
        }
        else
        {
            // 16-bit PCM to its rounding, IMA ADPCM close by.
            std::vector<float> error(compared);
            float worst = 0.0f;
            for (size_t k = 0; k < compared; ++k)
            {
                error[k] = decoded[k] - source[k];
                worst = std::max(worst, std::fabs(error[k]));
            }
            if (clip.compressionFormat == kSampleClipCompressionADPCM)
                EXPECT_LT(Rms(error, compared), 0.1 * Rms(source, compared));
            else
                EXPECT_LT(worst, 1.0f / 32768.0f + 1e-6f);
        }
        sound->release();
        // Kept compressed in the bank's own memory: only where the bank
        // codec decodes in place.
        AudioKit::Sound* pointed = nullptr;
        const bool decodedApart = clip.compressionFormat == kSampleClipCompressionADPCM || clip.compressionFormat == kSampleClipCompressionMPEG;
        EXPECT_EQ(decodedApart ? AudioKit::ERR_MEMORY_CANTPOINT : AudioKit::OK,
            OpenBankSound(system.Get(), resource.data() + at - size, size, &pointed, AudioKit::MODE_OPENMEMORY_POINT | AudioKit::MODE_CREATECOMPRESSEDSAMPLE));
        if (pointed != nullptr)
            pointed->release();
    }
    EXPECT_EQ(resource.size(), at) << "nothing after the last bank";
}
}
