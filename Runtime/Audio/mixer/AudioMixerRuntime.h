#pragma once
// A mixer's live graph on the audio kit: one channel group per mixer group,
// nested as the groups are, the units of each group's effects and its fader
// ("VUFader"), and the values the snapshots, the transition and the exposed
// overrides give every frame. Only values that changed since the last
// update reach the kit. Main thread; the mixer thread reads only the fader
// states and the effect records, which never move once created.
#include <cstdint>
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/InternalUnits.h"

namespace AudioKit { class ChannelGroup; class DSP; class DSPConnection; class System; }
struct AudioEffectRegistry;

// An effect's record, the effect data of its unit: a send reads the first
// two fields as its SendLevels.
struct MixerEffectRecord
{
    float wetLevel = 0.0f;
    float sendLevel = 0.0f;
    AudioKit::DSP* unit = nullptr;
    AudioKit::DSPConnection* wetConnection = nullptr;
    AudioKit::DSPConnection* dryConnection = nullptr;
    float* sideChainBuffer = nullptr;
};

struct AudioMixerRuntimeState
{
    dynamic_array<AudioKit::ChannelGroup*> channelGroups{ kMemAudio };
    dynamic_array<AudioKit::DSP*> vuUnits{ kMemAudio };
    dynamic_array<FaderState> attenuationFaders{ kMemAudio };
    dynamic_array<FaderState> vuFaders{ kMemAudio };
    dynamic_array<MixerEffectRecord> effects{ kMemAudio };
    dynamic_array<float> startValues{ kMemAudio };
    dynamic_array<float> currentValues{ kMemAudio };
    dynamic_array<float> appliedValues{ kMemAudio };
    dynamic_array<uint8_t> changed{ kMemAudio };
    dynamic_array<float> overrides{ kMemAudio };
    float progress = 1.0f;
    float duration = 0.0f;
    int32_t targetSnapshot = 0;
    dynamic_array<uint8_t> muted{ kMemAudio };
    AudioKit::ChannelGroup* muteGroup = nullptr;
    dynamic_array<float> sideChainBuffers{ kMemAudio };
    const AudioMixerConstant* constant = nullptr;
};

namespace AudioMixerRuntime
{
    // gain(dB): 0 at -80 dB or less, exactly 1 at 0 dB, a quick 10^(dB/20)
    // between.
    float DecibelsToGain(float decibels);
    // The quick 2^x both the decibel conversion and the suspend threshold
    // use (x below -127 counts as -127).
    float FastPowerOfTwo(float exponent);
    // A transition curve's value at progress t from a to b.
    float TransitionValue(uint32_t type, float t, float a, float b);

    // The graph of a valid constant (ValidateAudioMixerConstant), silent
    // under "MuteGroup" until its output is connected; null without memory.
    AudioMixerRuntimeState* Create(const AudioMixerConstant& constant, AudioKit::System& system, AudioEffectRegistry& registry, int32_t startSnapshot,
        bool suspendEnabled);
    // Releases the graph's kit objects, when the kit still runs (system not
    // null), and frees the state.
    void Destroy(AudioMixerRuntimeState* state, AudioKit::System* system);
    void Update(const AudioMixerConstant& constant, AudioMixerRuntimeState& state, float deltaTime, float suspendThreshold);
    void StartTransition(AudioMixerRuntimeState& state, int32_t snapshot, float duration);

    int32_t FindSnapshotByName(const AudioMixerConstant& constant, const char* name);
    int32_t FindSnapshotByHash(const AudioMixerConstant& constant, uint32_t hash);
    int32_t FindExposedParameter(const AudioMixerConstant& constant, const char* name);
    int32_t FindGroupByGUID(const AudioMixerConstant& constant, const ::GUID& guid);
    void SetExposedValue(AudioMixerRuntimeState& state, int32_t index, float value);
    void ClearExposedValue(AudioMixerRuntimeState& state, int32_t index);
    void ClearExposedValues(AudioMixerRuntimeState& state);

    // The group's channel group, "MuteGroup" while the group is muted; null
    // for a ::GUID no group has.
    AudioKit::ChannelGroup* GetGroupForOutput(const AudioMixerConstant& constant, const AudioMixerRuntimeState& state, const ::GUID& guid);
    void ConnectOutput(AudioMixerRuntimeState& state, AudioKit::ChannelGroup& target);
    void SetGroupMuted(const AudioMixerConstant& constant, AudioMixerRuntimeState& state, int32_t group, bool muted);
    void ApplyBypass(const AudioMixerConstant& constant, AudioMixerRuntimeState& state);
    void SetSuspended(AudioMixerRuntimeState& state, bool suspend);
    bool IsAnythingPlaying(AudioKit::ChannelGroup* group);
    bool IsSuspended(const AudioMixerRuntimeState& state);

    // The plugin name of an effect type of 1000 or more.
    const char* GetPluginEffectName(const AudioMixerConstant& constant, int32_t type);
}
