// The audio kit's codecs under arbitrary bytes: a sound opened from memory
// as a sample (every frame decoded), as raw PCM and as a stream either
// opens or is refused with a result, and what opens releases. A compressed
// sample that opens plays a few blocks, decoding its blocks as it goes.
#include <cstddef>
#include <cstdint>
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/System.h"

namespace
{
    AudioKit::System* g_System = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    AudioKit::System_Create(&g_System);
    g_System->setOutput(AudioKit::OUTPUTTYPE_MANUALSTEP);
    g_System->init(64, 0, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 20)
        return 0;
    const AudioKit::Mode modes[] = {
        AudioKit::MODE_CREATESAMPLE,
        AudioKit::MODE_CREATESAMPLE | AudioKit::MODE_OPENRAW,
        AudioKit::MODE_CREATESTREAM,
        AudioKit::MODE_CREATECOMPRESSEDSAMPLE,
    };
    for (AudioKit::Mode mode : modes)
    {
        AudioKit::CreateSoundExInfo info{};
        info.cbsize = AudioKit::kCreateSoundExInfoSize;
        info.length = unsigned(size);
        info.numchannels = 1 + data[0] % 8;
        info.defaultfrequency = 44100;
        info.format = AudioKit::SoundFormat(data[0] % 6);
        AudioKit::Sound* sound = nullptr;
        if (g_System->createSound(reinterpret_cast<const char*>(data), AudioKit::MODE_OPENMEMORY | mode, &info, &sound) != AudioKit::OK)
            continue;
        AudioKit::Channel* channel = nullptr;
        if (mode == AudioKit::MODE_CREATECOMPRESSEDSAMPLE && g_System->playSound(AudioKit::CHANNEL_FREE, sound, false, &channel) == AudioKit::OK)
            g_System->MixBlocks(2, nullptr);
        sound->release();
    }
    return 0;
}
