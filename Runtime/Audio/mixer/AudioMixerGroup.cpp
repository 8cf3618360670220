/*
 * Defines the group and snapshot objects that an AudioMixer refers to. Both carry little more than
 * a link to their mixer and a GUID; volumes, mutes and snapshot values sit in the mixer's
 * constant. AudioMixer resolves an output group by m_GroupID but looks a snapshot up by its name.
 */
#include "Runtime/Audio/mixer/AudioMixerGroup.h"

#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Core/Utilities/RandomUUID.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/GUIDSerialization.h"

AudioMixerGroup::AudioMixerGroup(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_Children(label) {}
AudioMixerGroup::~AudioMixerGroup() = default;
const TypeRecord* AudioMixerGroup::GetTypeRecord() const { return GetStaticTypeRecord(); }

void AudioMixerGroup::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeAfterLoad(mode);
    // An instantiated copy would otherwise share its source's GUID, and one made by code would
    // have none assigned. A group loaded from data keeps its serialized GUID.
    if ((mode & kInstantiateOrCreateFromCodeAwakeFromLoad) != 0)
        m_GroupID = GenerateGUID();
}

template<class TransferFunction>
void AudioMixerGroup::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_AudioMixer, "m_AudioMixer");
    transfer.Transfer(m_GroupID, "m_GroupID");
    transfer.Transfer(m_Children, "m_Children");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioMixerGroup)

AudioMixerSnapshot::AudioMixerSnapshot(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
AudioMixerSnapshot::~AudioMixerSnapshot() = default;
const TypeRecord* AudioMixerSnapshot::GetTypeRecord() const { return GetStaticTypeRecord(); }

void AudioMixerSnapshot::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeAfterLoad(mode);
    // Same rule as for groups: only instantiated or code-created snapshots get a fresh GUID.
    if ((mode & kInstantiateOrCreateFromCodeAwakeFromLoad) != 0)
        m_SnapshotID = GenerateGUID();
}

template<class TransferFunction>
void AudioMixerSnapshot::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_AudioMixer, "m_AudioMixer");
    transfer.Transfer(m_SnapshotID, "m_SnapshotID");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioMixerSnapshot)
