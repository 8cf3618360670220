// The game's sound banks as the data builder writes them: its resource file
// is the banks of the clip table one after the other, and each opens
// through the audio kit's bank codec and decodes to the clip's sound, at
// its channel count, rate and length, its first note at its pitch.
#include <gtest/gtest.h>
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

namespace
{
uint32_t BankWord(const std::vector<unsigned char>& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
}

// The amplitude of a sine of the frequency in the first channel of the
// interleaved frames [begin, begin + length), Hann-windowed.
double ChannelToneAmplitude(const std::vector<float>& frames, int channels, double rate, size_t begin, size_t length, double frequency)
{
    const double pi = 3.14159265358979323846;
    double re = 0.0, im = 0.0, windowSum = 0.0;
    for (size_t i = 0; i < length; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos(2.0 * pi * double(i) / double(length - 1));
        const double value = frames[(begin + i) * size_t(channels)];
        re += window * value * std::cos(2.0 * pi * frequency * double(i) / rate);
        im += window * value * std::sin(2.0 * pi * frequency * double(i) / rate);
        windowSum += window;
    }
    return 2.0 * std::sqrt(re * re + im * im) / windowSum;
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
        // with the half of its last long block.
        const double frames = double(clip.seconds) * clip.frequency;
        EXPECT_NEAR(frames, double(format.lengthPCM), clip.compressionFormat == kSampleClipCompressionVorbis ? 1024.0 : 64.0);
        const std::vector<float> decoded = AudioKit::SoundTestAccess::Frames(*sample);
        const size_t note = size_t(format.lengthPCM) / GameAudioClipNoteCount(clip);
        ASSERT_GT(note, 256u);
        // Vorbis and IMA ADPCM are lossy; the tone keeps its level.
        EXPECT_NEAR(0.25 * clip.gain, ChannelToneAmplitude(decoded, format.channels, format.frequency, 64, note - 128, clip.notes[0]), 0.02);
        sound->release();
    }
    EXPECT_EQ(resource.size(), at) << "nothing after the last bank";
}
}
