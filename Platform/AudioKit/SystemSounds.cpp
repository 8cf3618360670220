/*
 * A sound is made in two steps: SoundOpen::Create makes it with a request, and SoundOpen::Load
 * carries the request out, either here or by way of the loader for MODE_NONBLOCKING. Finished and
 * queued sounds alike are on m_Sounds, from which close() releases them. ReleaseSound undoes all
 * of it, loader first.
 */
#include "Platform/AudioKit/SoundOpen.h"
#include "Platform/AudioKit/System.h"

// Sounds and codecs of the system.
namespace AudioKit
{
    Result System::createSound(const char* nameOrData, Mode mode, CreateSoundExInfo* exinfo, Sound** sound)
    {
        if (sound == nullptr)
            return ERR_INVALID_PARAM;
        *sound = nullptr;
        if (!m_Initialized)
            return ERR_UNINITIALIZED;
        Sound* made = nullptr;
        OpenRequest* request = nullptr;
        Result result = SoundOpen::Create(*this, nameOrData, mode, exinfo, &made, &request);
        if (result != OK)
            return result;
        if ((mode & MODE_NONBLOCKING) != 0)
        {
            // The caller gets the sound before it is loaded, and playSound answers ERR_NOTREADY
            // until it is. The request goes to the loader and is not freed here.
            m_Sounds.PushBack(made);
            m_Loader.Queue(*made, *request);
            *sound = made;
            return OK;
        }
        result = SoundOpen::Load(*made, *request);
        SoundOpen::FreeRequest(request);
        if (result != OK)
        {
            // Not yet on m_Sounds, so it is freed directly and *sound stays null.
            Sound::Free(made);
            return result;
        }
        m_Sounds.PushBack(made);
        *sound = made;
        return OK;
    }

    Result System::createStream(const char* nameOrData, Mode mode, CreateSoundExInfo* exinfo, Sound** sound)
    {
        return createSound(nameOrData, mode | MODE_CREATESTREAM, exinfo, sound);
    }

    // Counts 2 bytes a sample. 400 ms of 44100 Hz stereo is 17640 frames of 4 bytes, or 70560
    // bytes; the 64-bit product keeps long buffers from overflowing before the division.
    unsigned int System::StreamBufferBytes(const CodecWaveFormat& format) const
    {
        const unsigned int frameBytes = unsigned(format.channels) * 2;
        switch (m_StreamBufferUnit)
        {
            case TIMEUNIT_MS: return unsigned(uint64_t(m_StreamBufferSize) * unsigned(format.frequency) / 1000 * frameBytes);
            case TIMEUNIT_PCM: return m_StreamBufferSize * frameBytes;
            default: return m_StreamBufferSize;
        }
    }

    void System::ReleaseSound(Sound* sound)
    {
        // The loader must let go of the sound before its channels are stopped, and both before it
        // is freed.
        m_Loader.Cancel(*sound);
        if (m_Initialized)
            StopChannelsOf(sound, nullptr);
        m_Sounds.Remove(sound);
        Sound::Free(sound);
    }

    Result System::registerCodec(const CodecDescription* description, unsigned int* handle, unsigned int priority)
    {
        return m_Codecs.Register(description, priority, handle);
    }

    Result System::setAdvancedSettings(const AdvancedSettings* settings)
    {
        if (settings == nullptr || settings->maxMPEGcodecs < 0 || settings->maxADPCMcodecs < 0 || settings->maxVorbiscodecs < 0)
            return ERR_INVALID_PARAM;
        m_AdvancedSettings = *settings;
        return OK;
    }

    Result System::getAdvancedSettings(AdvancedSettings* settings) const
    {
        if (settings == nullptr)
            return ERR_INVALID_PARAM;
        *settings = m_AdvancedSettings;
        return OK;
    }
}
