#pragma once
// The kit's enumerations, records and callback types shared by its objects.
#include <cstdint>
#include "Platform/AudioKit/AudioKitResult.h"

namespace AudioKit
{
    class System;

    // Where the mix goes. Auto-detect takes the host's choice
    // (SetDefaultOutput), which is SDL audio unless the host said otherwise.
    enum OutputType : int
    {
        OUTPUTTYPE_AUTODETECT = 0,
        OUTPUTTYPE_NOSOUND = 2, // mixed on a timer and discarded
        OUTPUTTYPE_MANUALSTEP = 3, // no thread: System::MixBlocks renders on its caller
        OUTPUTTYPE_SDL = 4, // an SDL audio device
    };

    enum SpeakerMode : int
    {
        SPEAKERMODE_MONO = 1,
        SPEAKERMODE_STEREO = 2,
        SPEAKERMODE_QUAD = 3,
        SPEAKERMODE_SURROUND = 4,
        SPEAKERMODE_5POINT1 = 5,
        SPEAKERMODE_7POINT1 = 6,
        // Surround folded into two channels a stereo device plays as it is.
        SPEAKERMODE_STEREO_COMPATIBLE = 7,
    };
    // The output channel count of a mode; 0 for a number that is no mode.
    int SpeakerModeChannels(int mode);
    // The mode of a device with that many channels (stereo for counts that
    // match no mode).
    SpeakerMode SpeakerModeForChannels(int channels);

    enum SoundFormat : int
    {
        SOUND_FORMAT_NONE = 0,
        SOUND_FORMAT_PCM8 = 1,
        SOUND_FORMAT_PCM16 = 2,
        SOUND_FORMAT_PCM24 = 3,
        SOUND_FORMAT_PCM32 = 4,
        SOUND_FORMAT_PCMFLOAT = 5,
    };

    enum DSPResampler : int
    {
        DSP_RESAMPLER_NOINTERP = 0,
        DSP_RESAMPLER_LINEAR = 1,
        DSP_RESAMPLER_CUBIC = 2,
        DSP_RESAMPLER_SPLINE = 3,
    };

    enum TimeUnit : unsigned int
    {
        TIMEUNIT_MS = 0x1,
        TIMEUNIT_PCM = 0x2,
        TIMEUNIT_RAWBYTES = 0x4,
        TIMEUNIT_PCMBYTES = 0x8,
    };

    // Built-in unit types for System::createDSPByType. Only the pass-through
    // unit is built in; every other type answers ERR_UNSUPPORTED.
    enum DSPType : int
    {
        DSP_TYPE_UNKNOWN = 0,
        DSP_TYPE_PASSTHROUGH = 1,
    };

    enum SystemCallbackType : int
    {
        // The output's device list changed (a device was added or removed).
        SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED = 0,
    };

    // Why the kit allocates, passed to the memory callbacks; bits of a mask.
    enum MemoryType : unsigned int
    {
        MEMORY_NORMAL = 0x0,
        MEMORY_STREAM_FILE = 0x1,
        MEMORY_STREAM_DECODE = 0x2,
        MEMORY_SAMPLEDATA = 0x4,
        MEMORY_DSP_BUFFER = 0x8,
        MEMORY_ALL = 0xFFFFFFFF,
    };

    // A driver's identity: 16 bytes, compared whole.
    struct GUID
    {
        unsigned char bytes[16];
    };

    typedef Result (*SystemCallback)(System* system, SystemCallbackType type, void* commandData1, void* commandData2);

    typedef Result (*FileOpenCallback)(const char* name, unsigned int* fileSize, void** handle, void** userData);
    typedef Result (*FileCloseCallback)(void* handle, void* userData);
    typedef Result (*FileReadCallback)(void* handle, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead, void* userData);
    typedef Result (*FileSeekCallback)(void* handle, unsigned int position, void* userData);

    // Limits the kit accepts.
    constexpr int kMaxChannels = 8;
    constexpr int kMinSampleRate = 8000;
    constexpr int kMaxSampleRate = 192000;
    constexpr unsigned int kMinDSPBufferLength = 64;
    constexpr unsigned int kMaxDSPBufferLength = 8192;
    constexpr int kMaxDSPBufferCount = 16;
}
