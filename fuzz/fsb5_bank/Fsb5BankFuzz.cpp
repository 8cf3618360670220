// Sound banks under arbitrary bytes: opened from memory through the kit as
// a sample (every sub-sound decoded), as a compressed sample (IMA ADPCM kept
// as stored, the others decoded) and as a stream (played a few blocks);
// each either opens or is refused with a result, and what opens releases.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/Banks/Fsb5Codec.h"
#include "fuzz/FuzzCoreStartup.h"

namespace
{
    AudioKit::System* g_BankSystem = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartCoreForFuzzing();
    AudioKit::System_Create(&g_BankSystem);
    g_BankSystem->setOutput(AudioKit::OUTPUTTYPE_MANUALSTEP);
    g_BankSystem->init(64, 0, nullptr);
    g_BankSystem->registerCodec(&Fsb5CodecDescription(), nullptr, 100);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 20)
        return 0;
    // A copy of its own, so a read past the bank is a read past an allocation.
    const std::vector<uint8_t> bank(data, data + size);
    for (AudioKit::Mode mode : { AudioKit::MODE_CREATESAMPLE, AudioKit::MODE_CREATECOMPRESSEDSAMPLE, AudioKit::MODE_CREATESTREAM })
    {
        AudioKit::CreateSoundExInfo info{};
        info.cbsize = AudioKit::kCreateSoundExInfoSize;
        info.length = unsigned(bank.size());
        info.suggestedsoundtype = AudioKit::SOUND_TYPE_FSB;
        AudioKit::Sound* sound = nullptr;
        if (g_BankSystem->createSound(reinterpret_cast<const char*>(bank.data()), AudioKit::MODE_OPENMEMORY | mode, &info, &sound) != AudioKit::OK)
            continue;
        AudioKit::Channel* channel = nullptr;
        if (mode == AudioKit::MODE_CREATESTREAM && g_BankSystem->playSound(AudioKit::CHANNEL_FREE, sound, false, &channel) == AudioKit::OK)
            g_BankSystem->MixBlocks(2, nullptr);
        sound->release();
    }
    return 0;
}
