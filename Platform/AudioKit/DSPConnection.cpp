/*
 * Keeps the two ends of a connection fixed from construction, while its mix level stays an atomic
 * that can change as blocks render.
 */
#include "Platform/AudioKit/DSPConnection.h"
#include "Platform/AudioKit/ReportValue.h"
#include <cmath>

namespace AudioKit
{
    // Zero and negative values are valid, so a connection can be muted or inverted.
    bool IsInvalidFloat(float value)
    {
        const int kind = std::fpclassify(value);
        return kind == FP_NAN || kind == FP_INFINITE || kind == FP_SUBNORMAL;
    }

    DSPConnection::DSPConnection(DSP* input, DSP* output, float mix) : m_Input(input), m_Output(output), m_Mix(mix) {}

    Result DSPConnection::setMix(float volume)
    {
        if (IsInvalidFloat(volume))
            return ERR_INVALID_FLOAT;
        // Relaxed is enough because no other data is published with the level; a refused value
        // leaves the old one.
        m_Mix.store(volume, std::memory_order_relaxed);
        return OK;
    }

    Result DSPConnection::getMix(float* volume) const
    {
        return ReportValue(volume, m_Mix.load(std::memory_order_relaxed));
    }

    Result DSPConnection::getInputUnit(DSP** unit) const
    {
        return ReportValue(unit, m_Input);
    }

    Result DSPConnection::getOutputUnit(DSP** unit) const
    {
        return ReportValue(unit, m_Output);
    }
}
