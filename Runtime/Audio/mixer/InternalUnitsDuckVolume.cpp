#include <cmath>
#include <cstring>
#include "Runtime/Audio/Effects/AudioEffectState.h"
#include "Runtime/Audio/mixer/AudioFastMath.h"
#include "Runtime/Audio/mixer/InternalUnits.h"
#include "Runtime/Core/Memory/Memory.h"

namespace
{
    // The detector's factor for a time constant over `samples` samples.
    float DetectorFactor(float samples)
    {
        return samples <= 0.0f ? 1.0f : 1.0f - std::pow(0.00999999f, 1.0f / samples);
    }

    float* Parameters(DuckVolumeRecord& record)
    {
        return &record.threshold;
    }
}

int InternalUnitCallbacks::CreateDuckVolume(AudioEffectState* state)
{
    DuckVolumeRecord* record = static_cast<DuckVolumeRecord*>(MallocWithLabel(sizeof(DuckVolumeRecord), 16, kMemAudio, kAllocateOptionMayFail, __FILE__, __LINE__));
    if (record == nullptr)
        return 1;
    std::memset(record, 0, sizeof(*record));
    // The defaults until the mixer sets its values: a zero ratio would
    // divide by zero.
    const AudioEffectDefinition& definition = GetInternalUnitDefinition(InternalUnit::DuckVolume);
    for (int i = 0; i < kDuckParameterCount; ++i)
        Parameters(*record)[i] = definition.parameterDefinitions[i].defaultValue;
    state->effectData = record;
    return 0;
}

int InternalUnitCallbacks::ReleaseDuckVolume(AudioEffectState* state)
{
    FreeWithLabel(state->effectData, kMemAudio);
    state->effectData = nullptr;
    return 0;
}

int InternalUnitCallbacks::SetDuckVolumeParameter(AudioEffectState* state, int index, float value)
{
    if (state->effectData != nullptr && index >= 0 && index < kDuckParameterCount)
        Parameters(*static_cast<DuckVolumeRecord*>(state->effectData))[index] = value;
    return 0;
}

int InternalUnitCallbacks::GetDuckVolumeBuffer(AudioEffectState* state, const char*, float* buffer, int numSamples)
{
    if (state->effectData == nullptr || buffer == nullptr || numSamples < 2)
        return 0;
    const DuckVolumeRecord& record = *static_cast<const DuckVolumeRecord*>(state->effectData);
    buffer[0] = 10.0f * std::log10(record.envelope);
    buffer[1] = 20.0f * std::log10(record.gain);
    return 0;
}

int InternalUnitCallbacks::ProcessDuckVolume(AudioEffectState* state, float* in, float* out, unsigned int length, int inChannels, int)
{
    if (state->effectData == nullptr)
        return 0;
    DuckVolumeRecord& record = *static_cast<DuckVolumeRecord*>(state->effectData);
    const float perSecond = float(inChannels) * float(state->sampleRate);
    const float attack = DetectorFactor(perSecond * record.attackTime);
    const float release = DetectorFactor(perSecond * record.releaseTime);
    const float makeUp = std::pow(10.0f, 0.05f * record.makeUpGain);
    const float threshold = std::pow(10.0f, -0.1f * record.threshold);
    const float kneeStart = std::pow(10.0f, -0.1f * record.knee);
    const float kneeEnd = 1.0f / kneeStart;
    const float slope = (1.0f / record.ratio - 1.0f) * 0.5f;
    const float kneeSlope = slope * 0.025f / (record.knee > 0.0f ? record.knee : 1.0f);
    const float* sideChain = state->sideChainBuffer;
    const size_t samples = size_t(length) * size_t(inChannels);
    float envelope = record.envelope;
    float gain = record.gain;
    for (size_t k = 0; k < samples; ++k)
    {
        const float x = in[k];
        // A missing side chain is one nobody sent to: silence.
        const float s = sideChain != nullptr ? sideChain[k] : 0.0f;
        const float mixed = x + (s - x) * record.sideChainMix;
        const float v = mixed * mixed + 1e-11f;
        envelope += (v - envelope) * (v > envelope ? attack : release) + 1e-16f;
        const float level = threshold * envelope;
        if (level < kneeStart)
            gain = makeUp;
        else if (level < kneeEnd)
        {
            const float d = 10.0f * std::log10(level) + record.knee;
            gain = makeUp * std::pow(10.0f, kneeSlope * d * d);
        }
        else
            gain = makeUp * AudioFastMath::FastExp2(slope * AudioFastMath::FastLog2(level));
        out[k] = x * gain;
    }
    record.envelope = envelope;
    record.gain = gain;
    return 0;
}
