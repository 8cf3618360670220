#pragma once
// AudioMixerGroup (class 273) and AudioMixerSnapshot (class 272): name one
// group (by GUID; sources route into it) and one snapshot (by its object
// name) of an audio mixer. One made by code or instantiated gets a fresh
// ::GUID, so it matches no group or snapshot of the mixer's constant.
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class AudioMixer;

class AudioMixerGroup : public NamedObject
{
public:
    AudioMixerGroup(MemoryLabel label, ObjectCreationMode mode);
    ~AudioMixerGroup() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord() { return &TypeRecords::AudioMixerGroup; }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_SERIALIZE()

    dynamic_array<PPtr<AudioMixerGroup>> m_Children;
    PPtr<AudioMixer> m_AudioMixer;
    ::GUID m_GroupID;
};

class AudioMixerSnapshot : public NamedObject
{
public:
    AudioMixerSnapshot(MemoryLabel label, ObjectCreationMode mode);
    ~AudioMixerSnapshot() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord() { return &TypeRecords::AudioMixerSnapshot; }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_SERIALIZE()

    PPtr<AudioMixer> m_AudioMixer;
    ::GUID m_SnapshotID;
};
