#pragma once
// The kit unit callbacks every wrapped definition's units run: each finds
// the unit's state through its user data (ERR_INVALID_HANDLE when there is
// none) and forwards to the definition (a definition's failure answers
// ERR_UNSUPPORTED).
#include "Platform/AudioKit/DSPDescription.h"

struct AudioEffectState;

namespace AudioEffectKitCallbacks
{
    AudioKit::Result Create(AudioKit::DSPState* dspState);
    AudioKit::Result Release(AudioKit::DSPState* dspState);
    AudioKit::Result Reset(AudioKit::DSPState* dspState);
    AudioKit::Result Read(AudioKit::DSPState* dspState, float* inBuffer, float* outBuffer, unsigned int length, int inChannels, int outChannels);
    AudioKit::Result SetPosition(AudioKit::DSPState* dspState, unsigned int position);
    AudioKit::Result SetParameter(AudioKit::DSPState* dspState, int index, float value);
    AudioKit::Result GetParameter(AudioKit::DSPState* dspState, int index, float* value, char* valueText);

    // Frees a state the kit never took (a failed create) or released.
    void FreeState(AudioEffectState* state);
}
