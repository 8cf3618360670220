#pragma once
// The silent output: a mixer thread renders one block per block length of
// real time and discards it, so the DSP clock and the units run as they
// would with a device. One driver.
#include <cstdint>
#include "Platform/AudioKit/Outputs/Output.h"
#include "Runtime/Core/Threads/Thread.h"

namespace AudioKit
{
    class NoSoundOutput : public Output
    {
    public:
        OutputType GetType() const override { return OUTPUTTYPE_NOSOUND; }
        int GetDriverCount() override { return 1; }
        Result GetDriverInfo(int driver, char* name, int nameLength, GUID* guid) override { return GetSingleDriverInfo("No sound", driver, name, nameLength, guid); }
        SpeakerMode GetDriverSpeakerMode(int) override { return SPEAKERMODE_STEREO; }
        Result Start(Mixer& mixer, int driver, const OutputFormat& format) override;
        void Stop() override;

    private:
        static void* MixerThreadEntry(void* output);

        Thread m_Thread;
        Mixer* m_Mixer = nullptr;
        uint64_t m_BlockNanoseconds = 0;
    };
}
