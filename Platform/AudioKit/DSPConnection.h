#pragma once
// One edge of the unit graph: the input unit's output is mixed into the
// output unit's input at the connection's mix level.
#include <atomic>
#include "Platform/AudioKit/AudioKitResult.h"
#include "Platform/AudioKit/Mixer/GraphCommands.h"
#include "Platform/AudioKit/KitList.h"

namespace AudioKit
{
    class DSP;

    class DSPConnection
    {
    public:
        // NaN, infinities and denormals answer ERR_INVALID_FLOAT; the mixer
        // reads the new level from the next block.
        Result setMix(float volume);
        Result getMix(float* volume) const;
        Result getInputUnit(DSP** unit) const;
        Result getOutputUnit(DSP** unit) const;

        // Made by the graph operations of DSP, never by callers.
        DSPConnection(DSP* input, DSP* output, float mix);

    private:
        friend class ChannelGroup;
        friend class DSP;
        friend class Mixer;
        friend class System;

        DSP* m_Input;
        DSP* m_Output;
        std::atomic<float> m_Mix;
        // In the output unit's inputs and the input unit's outputs (main
        // thread), and in the output unit's inputs as the mixer sees them.
        KitLink<DSPConnection> m_InputsLink;
        KitLink<DSPConnection> m_OutputsLink;
        KitLink<DSPConnection> m_RenderLink;
        // Its one link and one unlink on the way to the mixer.
        GraphCommand m_LinkCommand;
        GraphCommand m_UnlinkCommand;
    };

    // NaN, infinities and denormals.
    bool IsInvalidFloat(float value);
}
