/*
 * Passes its input through while adding a scaled copy of it to a side-chain buffer, or mixes such
 * a buffer into its input. The two callbacks meet only in sideChainBuffer, and neither of them
 * clears it.
 */
#include "Runtime/Audio/Effects/AudioEffectState.h"
#include "Runtime/Audio/mixer/InternalUnits.h"

int InternalUnitCallbacks::ProcessSend(AudioEffectState* state, float* in, float* out, unsigned int length, int inChannels, int)
{
    const size_t samples = size_t(length) * size_t(inChannels);
    SendLevels* levels = static_cast<SendLevels*>(state->effectData);
    float* target = state->sideChainBuffer;
    if (levels == nullptr || target == nullptr || samples == 0)
        return 0;
    // The level moves from the last block's to the wanted one across this
    // block, so a change never clicks.
    const float step = (levels->wetLevel - levels->currentLevel) / float(samples);
    float level = levels->currentLevel;
    for (size_t k = 0; k < samples; ++k, level += step)
    {
        out[k] = in[k];
        // Adding rather than assigning keeps what the buffer already holds, so the caller has to
        // clear it between blocks.
        target[k] += level * in[k];
    }
    levels->currentLevel = level;
    return 0;
}

int InternalUnitCallbacks::ProcessReceive(AudioEffectState* state, float* in, float* out, unsigned int length, int inChannels, int)
{
    const size_t samples = size_t(length) * size_t(inChannels);
    const float* received = state->sideChainBuffer;
    for (size_t k = 0; k < samples; ++k)
        out[k] = in[k] + (received != nullptr ? received[k] : 0.0f);
    return 0;
}
