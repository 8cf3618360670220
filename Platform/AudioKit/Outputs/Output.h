#pragma once
// Where the mixed blocks go. An output lists its drivers before init, and
// between Start and Stop renders the mixer's blocks (on its own thread, or,
// for the manual-step output, not at all: System::MixBlocks does).
#include "Platform/AudioKit/AudioKitTypes.h"

namespace AudioKit
{
    class Mixer;

    struct OutputFormat
    {
        int sampleRate;
        SoundFormat format;
        int channels;
        unsigned int blockLength;
        int blockCount;
    };

    class Output
    {
    public:
        virtual ~Output() = default;
        virtual OutputType GetType() const = 0;
        virtual int GetDriverCount() = 0;
        // name gets at most nameLength characters.
        virtual Result GetDriverInfo(int driver, char* name, int nameLength, GUID* guid) = 0;
        virtual SpeakerMode GetDriverSpeakerMode(int driver) = 0;
        virtual Result Start(Mixer& mixer, int driver, const OutputFormat& format) = 0;
        virtual void Stop() = 0;
        virtual unsigned int GetUnderrunCount() const { return 0; }
        // Whether the device list changed since the last call (main thread).
        virtual bool TakeDeviceListChanged() { return false; }
    };

    // The output of that type, or null when the memory is refused.
    Output* CreateOutput(OutputType type);
    void DestroyOutput(Output* output);
    // A driver's identity for outputs whose devices have none: a 16-byte
    // hash of its name.
    GUID GuidFromName(const char* name);
    // The one driver of an output that is no device.
    Result GetSingleDriverInfo(const char* driverName, int driver, char* name, int nameLength, GUID* guid);
}
