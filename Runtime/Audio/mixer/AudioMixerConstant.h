#pragma once
// The compiled mixer an AudioMixer holds: its groups (group 0 the root),
// every group's effects, the snapshots (one value per value index each) and
// the exposed parameters (a name hash pointing at a value index). Parallel
// arrays (groups and their GUIDs, effects and theirs, snapshots and theirs,
// exposed names and indices) share one length. Data files are not trusted:
// ValidateAudioMixerConstant checks every index before the runtime uses it.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Serialization/ValueTypes/GUIDSerialization.h"

constexpr uint32_t kMixerNoIndex = 0xFFFFFFFFu;

enum : int32_t
{
    kMixerEffectDuckVolume = -5,
    kMixerEffectReceive = -4,
    kMixerEffectSend = -3,
    kMixerEffectAttenuation = -2,
    kMixerFirstPluginEffect = 1000,
};

struct GroupConstant
{
    int32_t parentConstantIndex = -1;
    uint32_t volumeIndex = 0;
    uint32_t pitchIndex = 0;
    bool mute = false;
    bool solo = false;
    bool bypassEffects = false;

    static const char* GetTypeString() { return "GroupConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(parentConstantIndex, "parentConstantIndex");
        transfer.Transfer(volumeIndex, "volumeIndex");
        transfer.Transfer(pitchIndex, "pitchIndex");
        transfer.Transfer(mute, "mute");
        transfer.Transfer(solo, "solo");
        transfer.Transfer(bypassEffects, "bypassEffects");
        transfer.Align();
    }
};

struct EffectConstant
{
    int32_t type = -1;
    uint32_t groupConstantIndex = kMixerNoIndex;
    uint32_t sendTargetEffectIndex = kMixerNoIndex;
    uint32_t wetMixLevelIndex = kMixerNoIndex;
    uint32_t prevEffectIndex = kMixerNoIndex;
    bool bypass = false;
    dynamic_array<uint32_t> parameterIndices{ kMemAudio };

    static const char* GetTypeString() { return "EffectConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(type, "type");
        transfer.Transfer(groupConstantIndex, "groupConstantIndex");
        transfer.Transfer(sendTargetEffectIndex, "sendTargetEffectIndex");
        transfer.Transfer(wetMixLevelIndex, "wetMixLevelIndex");
        transfer.Transfer(prevEffectIndex, "prevEffectIndex");
        transfer.Transfer(bypass, "bypass");
        transfer.Align();
        transfer.Transfer(parameterIndices, "parameterIndices");
    }
};

struct SnapshotConstant
{
    uint32_t nameHash = 0;
    dynamic_array<float> values{ kMemAudio };
    dynamic_array<uint32_t> transitionTypes{ kMemAudio };
    dynamic_array<uint32_t> transitionIndices{ kMemAudio };

    static const char* GetTypeString() { return "SnapshotConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(nameHash, "nameHash");
        transfer.Transfer(values, "values");
        transfer.Transfer(transitionTypes, "transitionTypes");
        transfer.Transfer(transitionIndices, "transitionIndices");
    }
};

struct AudioMixerConstant
{
    dynamic_array<GroupConstant> groups{ kMemAudio };
    dynamic_array<::GUID> groupGUIDs{ kMemAudio };
    std::vector<EffectConstant, stl_allocator<EffectConstant, kMemAudio>> effects;
    dynamic_array<::GUID> effectGUIDs{ kMemAudio };
    uint32_t numSideChainBuffers = 0;
    std::vector<SnapshotConstant, stl_allocator<SnapshotConstant, kMemAudio>> snapshots;
    dynamic_array<::GUID> snapshotGUIDs{ kMemAudio };
    dynamic_array<char> groupNameBuffer{ kMemAudio };
    dynamic_array<char> snapshotNameBuffer{ kMemAudio };
    dynamic_array<char> pluginEffectNameBuffer{ kMemAudio };
    dynamic_array<uint32_t> exposedParameterNames{ kMemAudio };
    dynamic_array<uint32_t> exposedParameterIndices{ kMemAudio };

    static const char* GetTypeString() { return "AudioMixerConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(groups, "groups");
        transfer.Transfer(groupGUIDs, "groupGUIDs");
        transfer.Transfer(effects, "effects");
        transfer.Transfer(effectGUIDs, "effectGUIDs");
        transfer.Transfer(numSideChainBuffers, "numSideChainBuffers");
        transfer.Transfer(snapshots, "snapshots");
        transfer.Transfer(snapshotGUIDs, "snapshotGUIDs");
        transfer.Transfer(groupNameBuffer, "groupNameBuffer");
        transfer.Align();
        transfer.Transfer(snapshotNameBuffer, "snapshotNameBuffer");
        transfer.Align();
        transfer.Transfer(pluginEffectNameBuffer, "pluginEffectNameBuffer");
        transfer.Align();
        transfer.Transfer(exposedParameterNames, "exposedParameterNames");
        transfer.Transfer(exposedParameterIndices, "exposedParameterIndices");
    }
};

// The name hash of snapshots and exposed parameters: CRC-32 of the bytes.
uint32_t MixerNameHash(const char* name);

// Whether the effect takes a side-chain buffer of its own: a duck, a
// receive, or a plugin whose definition is a side-chain target (as the
// caller tells).
bool MixerEffectTakesSideChain(const EffectConstant& effect, bool pluginIsSideChainTarget);

// Null when the runtime can be built from the constant; else the first
// field that is wrong, for the error that drops the constant. Side-chain
// buffers are counted for ducks and receives; plugins that want one get
// one only while buffers are left.
const char* ValidateAudioMixerConstant(const AudioMixerConstant& constant);

// Appends a NUL-terminated name to a name buffer.
void AppendMixerBufferName(dynamic_array<char>& buffer, const char* name);

// The NUL-terminated name at that place of a name buffer ("" past its end
// or when the buffer's last name is not terminated).
const char* MixerBufferName(const dynamic_array<char>& buffer, uint32_t index);
