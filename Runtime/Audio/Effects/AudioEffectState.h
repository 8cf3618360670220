#pragma once
// The record every unit made from an effect definition carries (its kit
// unit's user data). Definitions see the first 80 bytes; the rest is the
// bridge's own.
#include <cstddef>
#include <cstdint>

struct AudioHostInfo;
class AudioEffectWrapper;
namespace AudioKit { class DSP; }

constexpr uint32_t kAudioEffectStateVisibleSize = 80;
constexpr uint32_t kAudioEffectHostApiVersion = 0x010300;
constexpr size_t kAudioEffectSpatializerDataSize = 152;

enum AudioEffectStateFlags : uint32_t
{
    kAudioEffectStateHostFlags = 0x3, // copied from the host info's flags
    kAudioEffectStateMuted = 1u << 2,
    kAudioEffectStateSideChainTarget = 1u << 3,
};

struct AudioEffectState;
// A spatializer's own distance attenuation: from the listener distance and
// the engine's roll-off, its gain in *attenuation; 0 when it gave one.
typedef int (*AudioEffectDistanceAttenuationCallback)(AudioEffectState* state, float distance, float rolloff, float* attenuation);

// What a spatializer shares with its source: two matrices, identity at
// creation, the source's spatial blend, spread (degrees) and stereo pan, and
// the plugin's distance attenuation (null: the engine's roll-off applies).
struct AudioEffectSpatializerData
{
    float listenerMatrix[16];
    float sourceMatrix[16];
    float spatialBlend;
    float spread;
    float stereoPan;
    uint32_t reserved;
    AudioEffectDistanceAttenuationCallback distanceAttenuation;
};
static_assert(sizeof(AudioEffectSpatializerData) == kAudioEffectSpatializerDataSize, "spatializer data is 152 bytes");

struct alignas(16) AudioEffectState
{
    uint32_t structSize;
    uint32_t sampleRate;
    uint64_t currentDSPTick;
    uint64_t previousDSPTick;
    float* sideChainBuffer;
    void* effectData;
    uint32_t flags;
    AudioHostInfo* hostInfo;
    AudioEffectSpatializerData* spatializerData;
    uint32_t dspBufferSize;
    uint32_t hostApiVersion;
    uint64_t reserved;
    // The bridge's own: the reference the unit holds and the unit.
    AudioEffectWrapper* wrapper;
    AudioKit::DSP* unit;
    unsigned char padding[32];
};
static_assert(sizeof(AudioEffectState) == 128, "a unit's state is 128 bytes");
static_assert(offsetof(AudioEffectState, flags) == 40 && offsetof(AudioEffectState, hostInfo) == 48 && offsetof(AudioEffectState, spatializerData) == 56
        && offsetof(AudioEffectState, dspBufferSize) == 64 && offsetof(AudioEffectState, hostApiVersion) == 68 && offsetof(AudioEffectState, wrapper) == kAudioEffectStateVisibleSize,
    "what definitions see ends at 80 bytes");
