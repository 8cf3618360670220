#pragma once
// The output to an SDL audio device: the drivers are SDL's output devices
// (none under SDL's dummy driver, which plays nothing), the device opens at
// the software format, a mixer thread renders into a ring of the DSP buffer
// count of blocks, and the device's callback drains it (silence, counted,
// when the ring is empty). SDL's device added and removed events mark the
// device list as changed; the system reports it inside its next update().
#include <SDL2/SDL.h>
#include <atomic>
#include "Platform/AudioKit/Outputs/BlockRing.h"
#include "Platform/AudioKit/Outputs/Output.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"

namespace AudioKit
{
    class SDLOutput : public Output
    {
    public:
        SDLOutput();
        ~SDLOutput() override;

        OutputType GetType() const override { return OUTPUTTYPE_SDL; }
        int GetDriverCount() override;
        Result GetDriverInfo(int driver, char* name, int nameLength, GUID* guid) override;
        SpeakerMode GetDriverSpeakerMode(int driver) override;
        Result Start(Mixer& mixer, int driver, const OutputFormat& format) override;
        void Stop() override;
        unsigned int GetUnderrunCount() const override { return m_Ring.GetUnderrunCount(); }
        bool TakeDeviceListChanged() override { return m_DeviceListChanged.exchange(false); }

    private:
        static int EventWatch(void* output, SDL_Event* event);
        static void DeviceCallback(void* output, Uint8* stream, int length);
        static void* MixerThreadEntry(void* output);

        bool m_Available = false;
        std::atomic<bool> m_DeviceListChanged{ false };
        SDL_AudioDeviceID m_Device = 0;
        SoundFormat m_Format = SOUND_FORMAT_PCMFLOAT;
        Mixer* m_Mixer = nullptr;
        BlockRing m_Ring;
        // Floats for a 16-bit device's callback to convert from.
        float* m_Scratch = nullptr;
        size_t m_ScratchFloats = 0;
        Semaphore m_BlockFreed;
        Thread m_Thread;
    };
}
