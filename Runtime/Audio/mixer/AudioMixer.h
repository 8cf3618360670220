#pragma once
// AudioMixer (class 240): a tree of groups with their effects, snapshots
// and exposed parameters, compiled into one AudioMixerConstant. The runtime
// graph (AudioMixerRuntime) is built on first use; the audio manager
// updates every loaded mixer each frame. A constant that fails its checks
// is dropped with an error naming the mixer and the field; the mixer then
// answers "Mixer is not initialized". Main thread.
#include <cstdint>
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/AudioMixerGroup.h"
#include "Runtime/Audio/sound/SoundList.h"

namespace AudioKit { class ChannelGroup; }
struct AudioMixerRuntimeState;

class AudioMixer : public NamedObject
{
public:
    AudioMixer(MemoryLabel label, ObjectCreationMode mode);
    ~AudioMixer() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord() { return &TypeRecords::AudioMixer; }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void CleanupBeforeDestroy() override;
    DECLARE_OBJECT_SERIALIZE()

    // Overrides an exposed parameter: false, with a warning, for a name the
    // mixer does not expose.
    virtual bool SetFloat(const char* name, float value);
    virtual bool ClearFloat(const char* name);
    virtual void ClearAllFloats();
    virtual void ResetToStartSnapshot();
    virtual int32_t GetStartSnapshotIndex();

    bool EnsureRuntime();
    void Update(float deltaTime);
    void TransitionToSnapshot(AudioMixerSnapshot* snapshot);
    int32_t FindSnapshotIndex(AudioMixerSnapshot* snapshot);
    // The group's channel group ("MuteGroup" while it is muted); null for
    // a ::GUID no group of the mixer has.
    AudioKit::ChannelGroup* GetGroupChannelGroup(const ::GUID& guid);
    // Wakes this mixer and every mixer its output feeds.
    void ResumeProcessing();
    void UpdateMuteSolo();
    void UpdateOutputRouting();
    void UpdateOutputRoutingChain();
    void ReleaseRuntimeData();
    // Frees the graph and keeps the constant: the next use builds it again.
    void UnloadRuntime();

    // Takes the constant (read or made by code) after checking it; false,
    // with the error, when it is dropped.
    bool AdoptConstant(AudioMixerConstant* constant);
    const AudioMixerConstant* GetConstant() const { return m_MixerConstant; }
    AudioMixerRuntimeState* GetRuntime() const { return m_Runtime; }
    int32_t GetUpdateMode() const { return m_UpdateMode; }

    PPtr<AudioMixerGroup> m_OutputGroup;
    PPtr<AudioMixerGroup> m_MasterGroup;
    dynamic_array<PPtr<AudioMixerSnapshot>> m_Snapshots;
    PPtr<AudioMixerSnapshot> m_StartSnapshot;
    float m_SuspendThreshold;
    bool m_EnableSuspend;
    int32_t m_UpdateMode;
    // The audio manager's list of mixers.
    SoundListNode<AudioMixer> m_Node;

private:
    bool ReadyForUse();
    // The exposed parameter's index; -1, with the warning, for a name the
    // mixer does not expose (and with no runtime).
    int32_t ExposedIndex(const char* name);
    void FreeConstant();

    AudioMixerConstant* m_MixerConstant;
    AudioMixerRuntimeState* m_Runtime;
};

void RegisterAudioMixerClasses();
