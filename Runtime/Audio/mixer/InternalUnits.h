#pragma once
// The mixer's own units, described as effect definitions and made through
// the plugin bridge like any plugin: the group fader ("VUFader" at a
// group's head, "EmbeddedFader" for its attenuation) with metering and
// silence detection, the ducking compressor "Duck Volume", and the
// side-chain pair "Send" and "Receive". Their process callbacks run on the
// kit's mixer thread; the main thread writes a fader's target gain and
// flags and a send's wet level as single 32-bit stores.
#include <cstdint>
#include "Runtime/Audio/Effects/AudioEffectDefinition.h"

struct AudioEffectState;

enum class InternalUnit
{
    DuckVolume,
    Receive,
    Send,
    EmbeddedFader,
    VUFader,
};

const AudioEffectDefinition& GetInternalUnitDefinition(InternalUnit unit);

constexpr int kFaderMeteredChannels = 8;

enum FaderFlags : int32_t
{
    kFaderApplyGain = 1,
    kFaderMetering = 2,
    kFaderSilenceDetection = 4,
};

struct FaderChannelMeter
{
    float peak;
    float peakHold;
    float meanSquare;
    float meanSquareHold;
    int32_t peakHoldCounter;
    int32_t meanSquareHoldCounter;
};

// A group's fader, zero-filled by its owner; the fader units' effect data.
struct FaderState
{
    float targetGain;
    float currentGain;
    float meanSquareCoefficient;
    float peakDecay;
    float holdDecay;
    // The smoothed square of each frame's peak, for silence detection.
    float suspendLevel;
    int32_t holdSamples;
    int32_t flags;
    // Frames before the mixer may suspend the group; -1 once suspended.
    int32_t countdown;
    FaderChannelMeter meters[kFaderMeteredChannels];
    float maxPeak;
    float maxPeakHold;
    float maxMeanSquare;
    float maxMeanSquareHold;
    unsigned char reserved[12];
};
static_assert(sizeof(FaderState) == 256, "a fader state is 256 bytes");

// The meters' time constants for a rate; other fields stay.
void InitializeFaderState(FaderState& state, float sampleRate);
// The fader's work on one block of `channels` interleaved channels (in and
// out may be the same buffer).
void ProcessFader(FaderState& state, const float* in, float* out, unsigned int length, int channels);

// "Duck Volume"'s record: the detector's envelope (mean square), the gain
// applied last, then the seven parameters in index order.
struct DuckVolumeRecord
{
    float envelope;
    float gain;
    float threshold;
    float ratio;
    float attackTime;
    float releaseTime;
    float makeUpGain;
    float knee;
    float sideChainMix;
};

enum DuckVolumeParameter
{
    kDuckThreshold,
    kDuckRatio,
    kDuckAttackTime,
    kDuckReleaseTime,
    kDuckMakeUpGain,
    kDuckKnee,
    kDuckSideChainMix,
    kDuckParameterCount,
};

// What a send's effect data starts with: the wet level the mixer wants and
// the level the last block reached.
struct SendLevels
{
    float wetLevel;
    float currentLevel;
};

// The process callbacks and Duck Volume's others, as the definitions name
// them.
namespace InternalUnitCallbacks
{
    int ProcessFader(AudioEffectState* state, float* in, float* out, unsigned int length, int inChannels, int outChannels);
    int CreateDuckVolume(AudioEffectState* state);
    int ReleaseDuckVolume(AudioEffectState* state);
    int ProcessDuckVolume(AudioEffectState* state, float* in, float* out, unsigned int length, int inChannels, int outChannels);
    int SetDuckVolumeParameter(AudioEffectState* state, int index, float value);
    int GetDuckVolumeBuffer(AudioEffectState* state, const char* name, float* buffer, int numSamples);
    int ProcessSend(AudioEffectState* state, float* in, float* out, unsigned int length, int inChannels, int outChannels);
    int ProcessReceive(AudioEffectState* state, float* in, float* out, unsigned int length, int inChannels, int outChannels);
}
