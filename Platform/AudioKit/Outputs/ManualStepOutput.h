#pragma once
// The output without a thread: nothing renders until System::MixBlocks asks
// for blocks, which its caller then receives. What the tests and the
// headless player use. One driver.
#include "Platform/AudioKit/Outputs/Output.h"

namespace AudioKit
{
    class ManualStepOutput : public Output
    {
    public:
        OutputType GetType() const override { return OUTPUTTYPE_MANUALSTEP; }
        int GetDriverCount() override { return 1; }
        Result GetDriverInfo(int driver, char* name, int nameLength, GUID* guid) override { return GetSingleDriverInfo("Manual step", driver, name, nameLength, guid); }
        SpeakerMode GetDriverSpeakerMode(int) override { return SPEAKERMODE_STEREO; }
        Result Start(Mixer&, int, const OutputFormat&) override { return OK; }
        void Stop() override {}
    };
}
