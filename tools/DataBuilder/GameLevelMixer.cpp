/*
 * Builds the game's mixer twice over: as a constant that describes groups, snapshot and exposed
 * parameters by index, and as the mixer, snapshot and group objects that refer to it by GUID.
 * AddGameMixer makes the objects, takes their IDs from the constant, links them, hands the
 * constant to the mixer and only then adds them to the assets. Both halves use the group order
 * Master, Music, SFX, so an index means the same group in each.
 */
#include "tools/DataBuilder/GameLevelMixer.h"

#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/DataBuilderParts.h"

namespace
{
    const char* const kGroupNames[] = { "Master", "Music", "SFX" };
    constexpr char kSnapshotName[] = "Snapshot";

    // Group i's volume is value 2i (0 dB), its pitch value 2i + 1 (1).
    AudioMixerConstant* MakeGameMixerConstant()
    {
        AudioMixerConstant* constant = NewWithLabel<AudioMixerConstant>(kMemAudio);
        constant->snapshots.emplace_back();
        SnapshotConstant& snapshot = constant->snapshots[0];
        snapshot.nameHash = MixerNameHash(kSnapshotName);
        constant->snapshotGUIDs.push_back(::GUID{ { 0x534e4150u, 1, 0, 0 } });
        AppendMixerBufferName(constant->snapshotNameBuffer, kSnapshotName);
        for (uint32_t i = 0; i < 3; ++i)
        {
            GroupConstant group;
            // Master is the root and has no parent (-1); the other two hang under index 0.
            group.parentConstantIndex = i == 0 ? -1 : 0;
            group.volumeIndex = uint32_t(snapshot.values.size());
            snapshot.values.push_back(0.0f);
            group.pitchIndex = uint32_t(snapshot.values.size());
            snapshot.values.push_back(1.0f);
            constant->groups.push_back(group);
            // The i + 1 keeps the three IDs distinct, and being fixed they are the same in each
            // build.
            constant->groupGUIDs.push_back(::GUID{ { 0x47525550u, i + 1, 0, 0 } });
            AppendMixerBufferName(constant->groupNameBuffer, kGroupNames[i]);
        }
        // Names and indices are parallel lists: the music parameter drives value 2, the volume of
        // group 1, and the effects parameter value 4, the volume of group 2.
        constant->exposedParameterNames.push_back(MixerNameHash(GameTexts::kMusicVolumeParameter));
        constant->exposedParameterIndices.push_back(constant->groups[1].volumeIndex);
        constant->exposedParameterNames.push_back(MixerNameHash(GameTexts::kEffectsVolumeParameter));
        constant->exposedParameterIndices.push_back(constant->groups[2].volumeIndex);
        return constant;
    }
}

GameMixerGroups AddGameMixer(std::vector<Object*>& assets, SampleObjects& objects)
{
    AudioMixer* mixer = objects.Make<AudioMixer>(TypeRecords::AudioMixer);
    AudioMixerSnapshot* snapshot = objects.Make<AudioMixerSnapshot>(TypeRecords::AudioMixerSnapshot);
    AudioMixerGroup* groups[3] = {};
    for (AudioMixerGroup*& group : groups)
        group = objects.Make<AudioMixerGroup>(TypeRecords::AudioMixerGroup);
    if (mixer == nullptr || snapshot == nullptr || groups[0] == nullptr || groups[1] == nullptr || groups[2] == nullptr)
    {
        ErrorString("Sample data: the game's audio mixer could not be made.");
        return {};
    }
    AudioMixerConstant* constant = MakeGameMixerConstant();
    mixer->SetName(kGameMixerName);
    mixer->Reset();
    snapshot->SetName(kSnapshotName);
    snapshot->m_AudioMixer = mixer;
    // The IDs are copied from the constant, so that each object matches its entry there.
    snapshot->m_SnapshotID = constant->snapshotGUIDs[0];
    for (uint32_t i = 0; i < 3; ++i)
    {
        groups[i]->SetName(kGroupNames[i]);
        groups[i]->m_AudioMixer = mixer;
        groups[i]->m_GroupID = constant->groupGUIDs[i];
    }
    // Mirrors the parent indices of the constant.
    groups[0]->m_Children.push_back(PPtr<AudioMixerGroup>(groups[1]));
    groups[0]->m_Children.push_back(PPtr<AudioMixerGroup>(groups[2]));
    mixer->m_MasterGroup = groups[0];
    mixer->m_Snapshots.push_back(PPtr<AudioMixerSnapshot>(snapshot));
    mixer->m_StartSnapshot = snapshot;
    // On failure nothing has been added to the assets yet, and the caller gets null groups.
    if (!mixer->AdoptConstant(constant))
        return {};
    assets.push_back(mixer);
    assets.push_back(snapshot);
    for (AudioMixerGroup* group : groups)
        assets.push_back(group);
    return { groups[1], groups[2] };
}
