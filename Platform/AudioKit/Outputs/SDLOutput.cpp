/*
 * Plays the mix through an SDL device, with two threads on either side of a block ring. The mixer
 * thread renders into free blocks and sleeps when there are none; the device's callback reads
 * them, converts to 16 bits if the format asks for it, and signals when a block comes free. Start
 * builds the ring and buffers before the device and the thread that use them, and Stop takes them
 * down in the opposite order. A separate event watch only raises a flag, which
 * TakeDeviceListChanged reads and clears.
 */
#include "Platform/AudioKit/Outputs/SDLOutput.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Mixer/Mixer.h"

namespace AudioKit
{
    namespace
    {
        const char* const kSDLSource = "SDLOutput";
        const Uint32 kSubsystems = SDL_INIT_AUDIO | SDL_INIT_EVENTS;
        // How long the mixer thread sleeps at most on a full ring before it
        // looks at its quit request again.
        const uint32_t kFullRingWaitMicroseconds = 20000;
    }

    SDLOutput::SDLOutput()
    {
        // SDL counts the users of a subsystem, so each successful init is matched by one quit in
        // the destructor. If it fails, the object stays usable but lists no drivers.
        m_Available = SDL_InitSubSystem(kSubsystems) == 0;
        if (m_Available)
            SDL_AddEventWatch(EventWatch, this);
    }

    SDLOutput::~SDLOutput()
    {
        Stop();
        if (!m_Available)
            return;
        // The watch holds a pointer to this object, so it must go before the object does.
        SDL_DelEventWatch(EventWatch, this);
        SDL_QuitSubSystem(kSubsystems);
    }

    int SDLOutput::EventWatch(void* data, SDL_Event* event)
    {
        // Runs on whichever thread pushed the event: only a flag is set here.
        if ((event->type == SDL_AUDIODEVICEADDED || event->type == SDL_AUDIODEVICEREMOVED) && event->adevice.iscapture == 0)
            static_cast<SDLOutput*>(data)->m_DeviceListChanged.store(true);
        // SDL ignores what an event watch returns.
        return 0;
    }

    int SDLOutput::GetDriverCount()
    {
        const char* driver = m_Available ? SDL_GetCurrentAudioDriver() : nullptr;
        if (driver == nullptr || std::strcmp(driver, "dummy") == 0)
            return 0;
        // SDL returns -1 when it cannot list the devices explicitly; that counts as none.
        return std::max(SDL_GetNumAudioDevices(0), 0);
    }

    Result SDLOutput::GetDriverInfo(int driver, char* name, int nameLength, GUID* guid)
    {
        const char* deviceName = driver >= 0 && driver < GetDriverCount() ? SDL_GetAudioDeviceName(driver, 0) : nullptr;
        if (deviceName == nullptr)
            return ERR_INVALID_PARAM;
        if (name != nullptr && nameLength > 0)
            std::snprintf(name, size_t(nameLength), "%s", deviceName);
        if (guid != nullptr)
            *guid = GuidFromName(deviceName);
        return OK;
    }

    SpeakerMode SDLOutput::GetDriverSpeakerMode(int driver)
    {
        SDL_AudioSpec spec;
        // Stereo is the fallback for an unknown driver and for a device whose spec SDL cannot
        // tell.
        if (driver < 0 || driver >= GetDriverCount() || SDL_GetAudioDeviceSpec(driver, 0, &spec) != 0)
            return SPEAKERMODE_STEREO;
        return SpeakerModeForChannels(spec.channels);
    }

    // Needs a driver index that SDL lists. A failure gives back what was allocated before it and
    // leaves m_Device at 0, so a later Stop does nothing.
    Result SDLOutput::Start(Mixer& mixer, int driver, const OutputFormat& format)
    {
        const char* deviceName = driver >= 0 && driver < GetDriverCount() ? SDL_GetAudioDeviceName(driver, 0) : nullptr;
        if (deviceName == nullptr)
            return ERR_OUTPUT_INIT;
        const size_t blockFloats = size_t(format.blockLength) * format.channels;
        if (m_Ring.Allocate(format.blockCount, blockFloats) != OK)
            return ERR_MEMORY;
        m_Mixer = &mixer;
        m_Format = format.format;
        SDL_AudioSpec wanted{};
        wanted.freq = format.sampleRate;
        wanted.format = format.format == SOUND_FORMAT_PCM16 ? AUDIO_S16SYS : AUDIO_F32SYS;
        wanted.channels = Uint8(format.channels);
        wanted.samples = Uint16(format.blockLength);
        wanted.callback = DeviceCallback;
        wanted.userdata = this;
        SDL_AudioSpec obtained;
        if (m_Format == SOUND_FORMAT_PCM16)
        {
            // SDL asks for at most its buffer, which is the block length.
            m_ScratchFloats = blockFloats;
            m_Scratch = static_cast<float*>(KitAllocate(m_ScratchFloats * sizeof(float), MEMORY_DSP_BUFFER, kSDLSource));
            if (m_Scratch == nullptr)
            {
                m_Ring.Release();
                return ERR_MEMORY;
            }
        }
        // No format changes are allowed, so SDL converts when the device differs and the callback
        // gets the format asked for. The device opens paused: the callback does not read the ring
        // until the mixer thread unpauses it.
        m_Device = SDL_OpenAudioDevice(deviceName, 0, &wanted, &obtained, 0);
        if (m_Device == 0)
        {
            KitFree(m_Scratch, MEMORY_DSP_BUFFER, kSDLSource);
            m_Scratch = nullptr;
            m_Ring.Release();
            return ERR_OUTPUT_INIT;
        }
        m_BlockFreed.Reset();
        m_Thread.SetName("AudioKitMixer");
        m_Thread.Run(MixerThreadEntry, this);
        return OK;
    }

    void SDLOutput::Stop()
    {
        // m_Device doubles as the started mark, which lets the destructor call Stop again without
        // harm.
        if (m_Device == 0)
            return;
        // The mixer thread first (it unpauses the device), then the device,
        // whose callback reads the ring until it closes.
        m_Thread.SignalQuit();
        // Wakes the mixer thread if it sleeps on a full ring, so it sees the quit request without
        // waiting out its timeout.
        m_BlockFreed.Signal();
        m_Thread.WaitForExit(false);
        // Closing waits for a running callback to return. The scratch buffer and the ring may be
        // freed only after it, since the callback uses both.
        SDL_CloseAudioDevice(m_Device);
        m_Device = 0;
        KitFree(m_Scratch, MEMORY_DSP_BUFFER, kSDLSource);
        m_Scratch = nullptr;
        m_Ring.Release();
    }

    void SDLOutput::DeviceCallback(void* data, Uint8* stream, int length)
    {
        SDLOutput& output = *static_cast<SDLOutput*>(data);
        bool freed = false;
        if (output.m_Format == SOUND_FORMAT_PCM16)
        {
            Sint16* samples = reinterpret_cast<Sint16*>(stream);
            size_t count = size_t(length) / sizeof(Sint16);
            while (count > 0)
            {
                // Goes in pieces no larger than the scratch buffer, so a longer request cannot
                // overrun it.
                const size_t part = std::min(count, output.m_ScratchFloats);
                freed |= output.m_Ring.Read(output.m_Scratch, part);
                // The clamp keeps loud samples from wrapping round: 1.5 becomes 32767, -1.0
                // becomes -32767, and 0.5 becomes 16383 as the fraction is cut.
                for (size_t i = 0; i < part; ++i)
                    samples[i] = Sint16(std::clamp(output.m_Scratch[i], -1.0f, 1.0f) * 32767.0f);
                samples += part;
                count -= part;
            }
        }
        else
            freed = output.m_Ring.Read(reinterpret_cast<float*>(stream), size_t(length) / sizeof(float));
        // A read that stays inside one block frees nothing, and then the mixer thread has no
        // reason to wake.
        if (freed)
            output.m_BlockFreed.Signal();
    }

    void* SDLOutput::MixerThreadEntry(void* data)
    {
        SDLOutput& output = *static_cast<SDLOutput*>(data);
        bool playing = false;
        while (!output.m_Thread.IsQuitRequested())
        {
            float* block = output.m_Ring.FreeBlock();
            if (block == nullptr)
            {
                // The device starts once the whole ring is rendered, so the
                // first blocks it plays are the mixer's, never silence.
                if (!playing)
                {
                    // Done once per Start; from here on the callback drains the ring.
                    SDL_PauseAudioDevice(output.m_Device, 0);
                    playing = true;
                }
                output.m_BlockFreed.WaitForSignal(kFullRingWaitMicroseconds);
                // Goes back to the loop's condition, so the quit request is checked after a signal
                // and after a timeout alike.
                continue;
            }
            // The block stays the writer's until Publish, so the callback cannot see it half
            // rendered.
            output.m_Mixer->RenderBlock(block);
            output.m_Ring.Publish();
        }
        return nullptr;
    }
}
