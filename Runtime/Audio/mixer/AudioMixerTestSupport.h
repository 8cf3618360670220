#pragma once
// For tests: mixer constants made by hand (group i's volume is value 2i in
// decibels, its pitch value 2i + 1; one snapshot "Snapshot" at 0 dB and
// pitch 1 unless a test adds more) and mixers that own them.
#include <cstring>
#include <string>
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"

inline uint32_t AddMixerValue(AudioMixerConstant& constant, float value)
{
    for (SnapshotConstant& snapshot : constant.snapshots)
        snapshot.values.push_back(value);
    return uint32_t(constant.snapshots[0].values.size() - 1);
}

// Groups "Master", "Group1" ... with the given parents (parents[0] is -1).
inline AudioMixerConstant* MakeMixerConstant(std::initializer_list<int32_t> parents)
{
    AudioMixerConstant* constant = NewWithLabel<AudioMixerConstant>(kMemAudio);
    constant->snapshots.emplace_back();
    constant->snapshots[0].nameHash = MixerNameHash("Snapshot");
    constant->snapshotGUIDs.push_back(::GUID{ { 9, 9, 9, 9 } });
    uint32_t i = 0;
    for (int32_t parent : parents)
    {
        GroupConstant group;
        group.parentConstantIndex = parent;
        group.volumeIndex = AddMixerValue(*constant, 0.0f);
        group.pitchIndex = AddMixerValue(*constant, 1.0f);
        constant->groups.push_back(group);
        constant->groupGUIDs.push_back(::GUID{ { i + 1, 0, 0, 0 } });
        AppendMixerBufferName(constant->groupNameBuffer, i == 0 ? "Master" : ("Group" + std::to_string(i)).c_str());
        ++i;
    }
    return constant;
}

inline uint32_t AddMixerEffect(AudioMixerConstant& constant, int32_t type, uint32_t group, float wetDecibels)
{
    EffectConstant effect;
    effect.type = type;
    effect.groupConstantIndex = group;
    effect.wetMixLevelIndex = AddMixerValue(constant, wetDecibels);
    constant.effects.push_back(effect);
    constant.effectGUIDs.push_back(::GUID{ { 100 + uint32_t(constant.effects.size()), 0, 0, 0 } });
    return uint32_t(constant.effects.size() - 1);
}

inline void ExposeMixerValue(AudioMixerConstant& constant, const char* name, uint32_t index)
{
    constant.exposedParameterNames.push_back(MixerNameHash(name));
    constant.exposedParameterIndices.push_back(index);
}

// A mixer made by code; destroyed with the scope.
struct ScopedMixer
{
    ScopedMixer() : mixer(static_cast<AudioMixer*>(Object::Produce(&TypeRecords::AudioMixer, 0, kMemBaseObject, kCreateObjectDefault))) { mixer->Reset(); }
    ~ScopedMixer() { DestroySingleObject(mixer); }
    ScopedMixer(const ScopedMixer&) = delete;
    ScopedMixer& operator=(const ScopedMixer&) = delete;
    AudioMixer* operator->() const { return mixer; }
    AudioMixer* mixer;
};
