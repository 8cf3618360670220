#pragma once
// What a unit is made from: a name, a channel count (0: the channel count of
// the group it sits in, which is the output's), the callbacks and the
// parameter descriptions. System::createDSP copies the record.
#include "Platform/AudioKit/AudioKitResult.h"

namespace AudioKit
{
    class DSP;

    // What every unit callback receives.
    struct DSPState
    {
        DSP* instance;
        // Free for the unit's callbacks to keep their own record.
        void* pluginData;
    };

    // The read callback runs on the mixer thread (on the caller of
    // System::MixBlocks for the manual-step output). Its output starts as a
    // copy of its input, so a callback that writes nothing passes the input
    // through. Buffers are interleaved floats, length frames of the unit's
    // channel count; the input is read-only (a unit without inputs shares
    // the mixer's silence).
    typedef Result (*DSPReadCallback)(DSPState* state, float* inBuffer, float* outBuffer, unsigned int length, int inChannels, int outChannels);
    typedef Result (*DSPCreateCallback)(DSPState* state);
    typedef Result (*DSPReleaseCallback)(DSPState* state);
    typedef Result (*DSPResetCallback)(DSPState* state);
    typedef Result (*DSPSetPositionCallback)(DSPState* state, unsigned int position);
    typedef Result (*DSPSetParamCallback)(DSPState* state, int index, float value);
    typedef Result (*DSPGetParamCallback)(DSPState* state, int index, float* value, char* valueText);

    constexpr int kDSPNameLength = 32;
    constexpr int kDSPParameterNameLength = 16;
    // A parameter's value text (DSP::getParameter) holds at most this many
    // characters with its terminator.
    constexpr int kDSPParameterValueTextLength = 16;

    struct DSPParameterDesc
    {
        float min;
        float max;
        float defaultValue;
        char name[kDSPParameterNameLength];
        char label[kDSPParameterNameLength];
        const char* description;
    };

    struct DSPDescription
    {
        char name[kDSPNameLength];
        unsigned int version;
        int channels;
        DSPCreateCallback create;
        DSPReleaseCallback release;
        DSPResetCallback reset;
        DSPReadCallback read;
        DSPSetPositionCallback setPosition;
        int numParameters;
        const DSPParameterDesc* paramDesc;
        DSPSetParamCallback setParameter;
        DSPGetParamCallback getParameter;
        void* userData;
    };
}
