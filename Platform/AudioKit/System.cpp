/*
 * Checks and stores what the system is set up with, and answers questions about the output's
 * devices. Output type, speaker mode, block size, mix format and voice count are refused once the
 * system is initialized; the file callbacks, stream buffer size, system callback and 3D scales can
 * change at any time. Arguments are checked before anything is stored, so a refused value leaves
 * the old settings whole. The driver calls share OpenOutput, which creates the output on demand,
 * so devices can be listed before init.
 */
#include "Platform/AudioKit/System.h"
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/Outputs/Output.h"
#include "Platform/AudioKit/ReportValue.h"

// Settings and drivers; the life cycle and the graph are in SystemLifecycle.cpp.
namespace AudioKit
{
    namespace
    {
        constexpr unsigned int kVersion = 0x00010000;
        constexpr int kDefaultSampleRate = 48000;
        constexpr unsigned int kDefaultBufferLength = 1024;
        constexpr int kDefaultBufferCount = 4;
        constexpr int kMaxVoices = 4095;

        bool IsOutputType(int type)
        {
            return type == OUTPUTTYPE_AUTODETECT || type == OUTPUTTYPE_NOSOUND || type == OUTPUTTYPE_MANUALSTEP || type == OUTPUTTYPE_SDL;
        }
    }

    // A stored 0 is resolved at each call, not when it is set, so a later setSpeakerMode still
    // changes the count and the order of the two setters does not matter.
    int System::OutputChannels() const
    {
        return m_OutputChannels != 0 ? m_OutputChannels : SpeakerModeChannels(m_SpeakerMode);
    }

    // Makes m_Output match the chosen type and may be called repeatedly: an output of the right
    // type is kept, running or not. On failure m_Output is left null, so the next call tries
    // again.
    Result System::OpenOutput()
    {
        // Autodetect is turned into a concrete type first, because an output reports its own type;
        // comparing with the unresolved setting would rebuild the output at each call.
        const OutputType type = m_OutputType == OUTPUTTYPE_AUTODETECT ? GetDefaultOutput() : m_OutputType;
        if (m_Output != nullptr && m_Output->GetType() == type)
            return OK;
        DestroyOutput(m_Output);
        m_Output = CreateOutput(type);
        return m_Output == nullptr ? ERR_MEMORY : OK;
    }

    Result System::setFileSystem(FileOpenCallback open, FileCloseCallback close, FileReadCallback read, FileSeekCallback seek, int blockAlign)
    {
        m_FileOpen = open;
        m_FileClose = close;
        m_FileRead = read;
        m_FileSeek = seek;
        m_FileBlockAlign = blockAlign;
        return OK;
    }

    Result System::getVersion(unsigned int* version) const
    {
        return ReportValue(version, kVersion);
    }

    Result System::setStreamBufferSize(unsigned int size, TimeUnit unit)
    {
        // The size is kept in the caller's unit. Its length in bytes depends on a sound's format,
        // so it can only be worked out per sound.
        if (size == 0 || (unit != TIMEUNIT_MS && unit != TIMEUNIT_PCM && unit != TIMEUNIT_PCMBYTES && unit != TIMEUNIT_RAWBYTES))
            return ERR_INVALID_PARAM;
        m_StreamBufferSize = size;
        m_StreamBufferUnit = unit;
        return OK;
    }

    Result System::getStreamBufferSize(unsigned int* size, TimeUnit* unit) const
    {
        if (size != nullptr)
            *size = m_StreamBufferSize;
        if (unit != nullptr)
            *unit = m_StreamBufferUnit;
        return OK;
    }

    Result System::setCallback(SystemCallback callback)
    {
        m_Callback = callback;
        return OK;
    }

    Result System::getNumDrivers(int* count)
    {
        if (count == nullptr)
            return ERR_INVALID_PARAM;
        // Creates the output if there is none yet. When that fails the count is still written, as
        // 0, beside the error.
        const Result result = OpenOutput();
        *count = result == OK ? m_Output->GetDriverCount() : 0;
        return result;
    }

    Result System::getDriver(int* driver) const
    {
        return ReportValue(driver, m_Driver);
    }

    Result System::getDriverInfo(int driver, char* name, int nameLength, GUID* guid)
    {
        const Result result = OpenOutput();
        return result == OK ? m_Output->GetDriverInfo(driver, name, nameLength, guid) : result;
    }

    // Before init the choice is only remembered. Afterwards the output is stopped, switched and
    // started again, which happens even when the driver is the current one. If the start fails,
    // m_Driver keeps the new index.
    Result System::setDriver(int driver)
    {
        Result result = OpenOutput();
        if (result != OK)
            return result;
        // Valid indices run from 0 to the count less one, so an output without devices refuses
        // them all.
        if (driver < 0 || driver >= m_Output->GetDriverCount())
            return ERR_INVALID_PARAM;
        if (!m_Initialized)
        {
            m_Driver = driver;
            return OK;
        }
        StopOutput();
        m_Driver = driver;
        return StartOutput();
    }

    // The three results are optional. The index is checked before any of them is written, so an
    // error leaves the caller's variables untouched.
    Result System::getDriverCaps(int driver, unsigned int* caps, int* controlPanelOutputRate, SpeakerMode* controlPanelSpeakerMode)
    {
        const Result result = OpenOutput();
        if (result != OK)
            return result;
        if (driver < 0 || driver >= m_Output->GetDriverCount())
            return ERR_INVALID_PARAM;
        if (caps != nullptr)
            *caps = 0;
        if (controlPanelOutputRate != nullptr)
            *controlPanelOutputRate = kDefaultSampleRate;
        if (controlPanelSpeakerMode != nullptr)
            *controlPanelSpeakerMode = m_Output->GetDriverSpeakerMode(driver);
        return OK;
    }

    Result System::setOutput(OutputType output)
    {
        if (m_Initialized)
            return ERR_INITIALIZED;
        if (!IsOutputType(output))
            return ERR_INVALID_PARAM;
        // Compares the requested types, not the resolved ones: going from autodetect to the very
        // type it stands for still drops the output. Asking for the same type again keeps both
        // output and driver.
        if (output != m_OutputType)
        {
            DestroyOutput(m_Output);
            // OpenOutput looks at this pointer to decide whether an output can be reused, so it
            // must not keep pointing at the destroyed one.
            m_Output = nullptr;
            m_OutputType = output;
            // A driver index only has meaning within one output's device list, so the choice goes
            // back to the first.
            m_Driver = 0;
        }
        return OK;
    }

    Result System::getOutput(OutputType* output) const
    {
        return ReportValue(output, m_OutputType);
    }

    Result System::setSpeakerMode(SpeakerMode mode)
    {
        if (m_Initialized)
            return ERR_INITIALIZED;
        // Zero is let through because it selects stereo below; another mode counts as known when
        // it has a number of channels.
        if (mode != 0 && SpeakerModeChannels(mode) == 0)
            return ERR_INVALID_PARAM;
        m_SpeakerMode = mode == 0 ? SPEAKERMODE_STEREO : mode;
        return OK;
    }

    Result System::getSpeakerMode(SpeakerMode* mode) const
    {
        return ReportValue(mode, m_SpeakerMode);
    }

    // A zero selects the default for that argument, whatever was set before: (0, 8) gives 1024
    // frames in 8 blocks. At 48000 Hz a block of 1024 frames lasts about 21.3 ms, and the default
    // four about 85 ms.
    Result System::setDSPBufferSize(unsigned int bufferLength, int numBuffers)
    {
        if (m_Initialized)
            return ERR_INITIALIZED;
        if (bufferLength != 0 && (bufferLength < kMinDSPBufferLength || bufferLength > kMaxDSPBufferLength))
            return ERR_INVALID_PARAM;
        if (numBuffers != 0 && (numBuffers < 2 || numBuffers > kMaxDSPBufferCount))
            return ERR_INVALID_PARAM;
        m_BufferLength = bufferLength == 0 ? kDefaultBufferLength : bufferLength;
        m_BufferCount = numBuffers == 0 ? kDefaultBufferCount : numBuffers;
        return OK;
    }

    Result System::getDSPBufferSize(unsigned int* bufferLength, int* numBuffers) const
    {
        if (bufferLength != nullptr)
            *bufferLength = m_BufferLength;
        if (numBuffers != nullptr)
            *numBuffers = m_BufferCount;
        return OK;
    }

    // Zeros and SOUND_FORMAT_NONE choose defaults: with all of them the mix is 48000 Hz float,
    // with kMaxChannels input channels and the speaker mode's outputs. All five arguments are
    // checked before the first is stored, so the format never changes by halves.
    Result System::setSoftwareFormat(int sampleRate, SoundFormat format, int outputChannels, int maxInputChannels, DSPResampler resampler)
    {
        if (m_Initialized)
            return ERR_INITIALIZED;
        if (sampleRate != 0 && (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate))
            return ERR_INVALID_PARAM;
        if (format != SOUND_FORMAT_NONE && format != SOUND_FORMAT_PCM16 && format != SOUND_FORMAT_PCMFLOAT)
            return ERR_INVALID_PARAM;
        if (outputChannels < 0 || outputChannels > kMaxChannels || maxInputChannels < 0 || maxInputChannels > kMaxChannels)
            return ERR_INVALID_PARAM;
        if (resampler < DSP_RESAMPLER_NOINTERP || resampler > DSP_RESAMPLER_SPLINE)
            return ERR_INVALID_PARAM;
        m_SampleRate = sampleRate == 0 ? kDefaultSampleRate : sampleRate;
        m_Format = format == SOUND_FORMAT_NONE ? SOUND_FORMAT_PCMFLOAT : format;
        // Stored as given, 0 included, because OutputChannels() reads 0 as "follow the speaker
        // mode".
        m_OutputChannels = outputChannels;
        m_MaxInputChannels = maxInputChannels == 0 ? kMaxChannels : maxInputChannels;
        m_Resampler = resampler;
        return OK;
    }

    Result System::getSoftwareFormat(int* sampleRate, SoundFormat* format, int* outputChannels, int* maxInputChannels, DSPResampler* resampler, int* bits) const
    {
        if (sampleRate != nullptr)
            *sampleRate = m_SampleRate;
        if (format != nullptr)
            *format = m_Format;
        // Reports the count in effect, so a caller who set 0 gets the speaker mode's number back.
        if (outputChannels != nullptr)
            *outputChannels = OutputChannels();
        if (maxInputChannels != nullptr)
            *maxInputChannels = m_MaxInputChannels;
        if (resampler != nullptr)
            *resampler = m_Resampler;
        // Two cases are enough, since setSoftwareFormat stores no other format than 16-bit PCM and
        // float.
        if (bits != nullptr)
            *bits = m_Format == SOUND_FORMAT_PCM16 ? 16 : 32;
        return OK;
    }

    Result System::setSoftwareChannels(int count)
    {
        if (m_Initialized)
            return ERR_INITIALIZED;
        if (count < 0 || count > kMaxVoices)
            return ERR_INVALID_PARAM;
        m_SoftwareChannels = count;
        return OK;
    }

    Result System::getSoftwareChannels(int* count) const
    {
        return ReportValue(count, m_SoftwareChannels);
    }

    Result System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
    {
        // Has to come before the range tests: a NaN compares false with everything and would pass
        // them.
        if (IsInvalidFloat(dopplerScale) || IsInvalidFloat(distanceFactor) || IsInvalidFloat(rolloffScale))
            return ERR_INVALID_FLOAT;
        // The two scales may be 0, but the distance factor must be above it.
        if (dopplerScale < 0.0f || distanceFactor <= 0.0f || rolloffScale < 0.0f)
            return ERR_INVALID_PARAM;
        m_DopplerScale = dopplerScale;
        m_DistanceFactor = distanceFactor;
        m_RolloffScale = rolloffScale;
        return OK;
    }

    Result System::get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale) const
    {
        if (dopplerScale != nullptr)
            *dopplerScale = m_DopplerScale;
        if (distanceFactor != nullptr)
            *distanceFactor = m_DistanceFactor;
        if (rolloffScale != nullptr)
            *rolloffScale = m_RolloffScale;
        return OK;
    }

    Result System::getUnderrunCount(unsigned int* count) const
    {
        // Without an output nothing can have run dry, so the count is 0 and not an error.
        return ReportValue(count, m_Output != nullptr ? m_Output->GetUnderrunCount() : 0);
    }
}
