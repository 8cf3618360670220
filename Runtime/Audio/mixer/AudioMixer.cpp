/*
 * Takes a mixer from its serialized constant to a playing graph and hands parameter, snapshot,
 * mute and routing requests to AudioMixerRuntime. Transfer fills the constant, AwakeAfterLoad has
 * AdoptConstant check it, and the first call that needs the graph builds it through EnsureRuntime.
 * FreeConstant drops the graph before the constant it was built from. A mixer's output group may
 * belong to another mixer, so routing, waking and release reach across mixers and need their
 * guards against self-reference and loops.
 */
#include "Runtime/Audio/mixer/AudioMixer.h"

#include <cmath>
#include "Platform/AudioKit/ChannelGroup.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/SampleClip.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    const char kNotInitialized[] = "Mixer is not initialized";

    // The disabled test comes first, so with audio disabled the manager pointer is not touched. A
    // non-null result has a kit system, which EnsureRuntime dereferences without a further check.
    AudioManager* LiveAudioManager()
    {
        AudioManager* manager = GetAudioManagerPtr();
        return !IsAudioDisabled() && manager->GetKitSystem() != nullptr ? manager : nullptr;
    }

    // The suspend threshold as a power ratio: the decibel conversion's quick
    // power of two with factor 0.1 and no cut at -80 dB.
    float SuspendThresholdRatio(float decibels) { return AudioMixerRuntime::FastPowerOfTwo(3.3229959f * 0.1f * decibels); }
}

AudioMixer::AudioMixer(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
    , m_Snapshots(label)
    , m_SuspendThreshold(-80.0f)
    , m_EnableSuspend(true)
    , m_UpdateMode(0)
    , m_Node(this)
    , m_MixerConstant(nullptr)
    , m_Runtime(nullptr)
{
}

AudioMixer::~AudioMixer() { FreeConstant(); }

const TypeRecord* AudioMixer::GetTypeRecord() const { return GetStaticTypeRecord(); }

void AudioMixer::Reset()
{
    NamedObject::Reset();
    m_SuspendThreshold = -80.0f;
    m_EnableSuspend = true;
}

void AudioMixer::CheckConsistency()
{
    NamedObject::CheckConsistency();
    // A missing start snapshot falls back to the first one; with no snapshots it stays null, and
    // FindSnapshotIndex turns that into index 0.
    if (static_cast<AudioMixerSnapshot*>(m_StartSnapshot) == nullptr && !m_Snapshots.empty())
        m_StartSnapshot = m_Snapshots[0];
}

void AudioMixer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeAfterLoad(mode);
    // A read constant is checked once, before anything uses it.
    if (m_MixerConstant != nullptr && m_Runtime == nullptr)
    {
        AudioMixerConstant* read = m_MixerConstant;
        // The member is cleared first because AdoptConstant begins by freeing m_MixerConstant,
        // which would otherwise delete the object being adopted.
        m_MixerConstant = nullptr;
        AdoptConstant(read);
    }
    // Unlinking before AddMixer lets this run again on a mixer that is already listed.
    m_Node.RemoveFromList();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddMixer(*this);
}

void AudioMixer::CleanupBeforeDestroy()
{
    // This also releases the mixers that feed this one, which the destructor's FreeConstant does
    // not do.
    ReleaseRuntimeData();
    m_Node.RemoveFromList();
    NamedObject::CleanupBeforeDestroy();
}

// Ownership passes to the mixer whatever the result: a rejected constant is deleted here, so the
// caller must not use it after false. The previous constant and its graph are gone in every case,
// even when the argument is null.
bool AudioMixer::AdoptConstant(AudioMixerConstant* constant)
{
    FreeConstant();
    if (constant == nullptr)
        return false;
    if (const char* bad = ValidateAudioMixerConstant(*constant))
    {
        ErrorString(FormatString("The audio mixer '%s' has unusable data (%s); it stays silent.", GetName(), bad).c_str(), GetInstanceID());
        DeleteWithLabel(constant, kMemAudio);
        return false;
    }
    m_MixerConstant = constant;
    return true;
}

void AudioMixer::UnloadRuntime()
{
    AudioManager* manager = GetAudioManagerPtr();
    AudioMixerRuntime::Destroy(m_Runtime, manager != nullptr ? manager->GetKitSystem() : nullptr);
    m_Runtime = nullptr;
}

void AudioMixer::FreeConstant()
{
    UnloadRuntime();
    DeleteWithLabel(m_MixerConstant, kMemAudio);
    m_MixerConstant = nullptr;
}

void AudioMixer::ReleaseRuntimeData()
{
    // Freeing our own constant before the walk is what ends the recursion: when mixers feed each
    // other in a loop, the GetConstant test below skips those already released.
    FreeConstant();
    // Mixers that fed this one lose their graph too: their output is gone.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->ForEachMixer([this](AudioMixer& mixer) {
            const AudioMixerGroup* output = static_cast<AudioMixerGroup*>(mixer.m_OutputGroup);
            if (&mixer != this && output != nullptr && static_cast<AudioMixer*>(output->m_AudioMixer) == this && mixer.GetConstant() != nullptr)
                mixer.ReleaseRuntimeData();
        });
}

// Returns true at once when the graph exists. Without a live audio system or a constant it returns
// false and logs nothing, so it can simply be tried again later.
bool AudioMixer::EnsureRuntime()
{
    AudioManager* manager = LiveAudioManager();
    if (manager == nullptr)
        return false;
    if (m_Runtime != nullptr)
        return true;
    if (m_MixerConstant == nullptr)
        return false;
    m_Runtime = AudioMixerRuntime::Create(*m_MixerConstant, *manager->GetKitSystem(), manager->GetEffectRegistry(), GetStartSnapshotIndex(), m_EnableSuspend);
    if (m_Runtime == nullptr)
        return false;
    // m_Runtime is already set here, so the ReadyForUse calls reached through the routing return
    // at once and do not build a second graph.
    UpdateMuteSolo();
    AudioMixerRuntime::ApplyBypass(*m_MixerConstant, *m_Runtime);
    return true;
}

// Gate for the calls that need the graph. Absent or disabled audio is a silent false; with live
// audio, a graph that cannot be built logs the error on each call.
bool AudioMixer::ReadyForUse()
{
    if (LiveAudioManager() == nullptr)
        return false;
    if (EnsureRuntime())
        return true;
    ErrorString(kNotInitialized);
    return false;
}

void AudioMixer::Update(float deltaTime)
{
    if (!ReadyForUse())
        return;
    // The default of -80 dB gives an exponent of about -26.6 and so a ratio near 1e-8. With
    // suspending off the threshold passed is 0.
    const float threshold = m_EnableSuspend ? SuspendThresholdRatio(m_SuspendThreshold) : 0.0f;
    AudioMixerRuntime::Update(*m_MixerConstant, *m_Runtime, deltaTime, threshold);
}

int32_t AudioMixer::ExposedIndex(const char* name)
{
    if (!ReadyForUse())
        return -1;
    const int32_t index = AudioMixerRuntime::FindExposedParameter(*m_MixerConstant, name);
    if (index < 0)
        WarningString(FormatString("Exposed name does not exist: %s", name).c_str(), GetInstanceID());
    return index;
}

bool AudioMixer::SetFloat(const char* name, float value)
{
    const int32_t index = ExposedIndex(name);
    if (index < 0)
        return false;
    // A non-negative index implies that ReadyForUse succeeded, so m_Runtime can be dereferenced.
    AudioMixerRuntime::SetExposedValue(*m_Runtime, index, value);
    return true;
}

bool AudioMixer::ClearFloat(const char* name)
{
    const int32_t index = ExposedIndex(name);
    if (index < 0)
        return false;
    AudioMixerRuntime::ClearExposedValue(*m_Runtime, index);
    return true;
}

// Overrides live in the runtime, so without one there is nothing to clear and no graph is built
// for it.
void AudioMixer::ClearAllFloats()
{
    if (m_Runtime != nullptr)
        AudioMixerRuntime::ClearExposedValues(*m_Runtime);
}

void AudioMixer::ResetToStartSnapshot()
{
    ClearAllFloats();
    TransitionToSnapshot(static_cast<AudioMixerSnapshot*>(m_StartSnapshot));
}

void AudioMixer::TransitionToSnapshot(AudioMixerSnapshot* snapshot)
{
    if (!ReadyForUse())
        return;
    // The transition time of 0 asks for the snapshot without a fade.
    AudioMixerRuntime::StartTransition(*m_Runtime, FindSnapshotIndex(snapshot), 0.0f);
}

// Matches by name, not by the snapshot's GUID. Null, a missing constant and an unknown name all
// give 0, the first snapshot; only the unknown name logs an error.
int32_t AudioMixer::FindSnapshotIndex(AudioMixerSnapshot* snapshot)
{
    if (m_MixerConstant == nullptr || snapshot == nullptr)
        return 0;
    const int32_t index = AudioMixerRuntime::FindSnapshotByName(*m_MixerConstant, snapshot->GetName());
    if (index >= 0)
        return index;
    ErrorString(FormatString("Snapshot name does not exist: %s", snapshot->GetName()).c_str());
    return 0;
}

int32_t AudioMixer::GetStartSnapshotIndex() { return FindSnapshotIndex(static_cast<AudioMixerSnapshot*>(m_StartSnapshot)); }

AudioKit::ChannelGroup* AudioMixer::GetGroupChannelGroup(const ::GUID& guid)
{
    if (!ReadyForUse())
        return nullptr;
    return AudioMixerRuntime::GetGroupForOutput(*m_MixerConstant, *m_Runtime, guid);
}

void AudioMixer::ResumeProcessing()
{
    // Bounded by the mixers there are: outputs that form a loop end here.
    AudioMixer* mixer = this;
    for (size_t steps = 0; mixer != nullptr && steps < 64; ++steps)
    {
        // A mixer that is not ready ends the walk, so the mixers beyond it are not woken.
        if (!mixer->ReadyForUse())
            return;
        AudioMixerRuntime::SetSuspended(*mixer->m_Runtime, false);
        const AudioMixerGroup* output = static_cast<AudioMixerGroup*>(mixer->m_OutputGroup);
        mixer = output != nullptr ? static_cast<AudioMixer*>(output->m_AudioMixer) : nullptr;
    }
}

// Pushes the effective mute of each group to the runtime. If any group is soloed, mute flags are
// ignored and a group is heard only when it or an ancestor is soloed; otherwise it is silent when
// it or an ancestor is muted. With group 1 soloed, its child 2 finds the mark one step up and
// stays audible, while its sibling 3 reaches the root unmarked and is muted.
void AudioMixer::UpdateMuteSolo()
{
    if (m_Runtime == nullptr)
        return;
    const dynamic_array<GroupConstant>& groups = m_MixerConstant->groups;
    bool anySolo = false;
    for (const GroupConstant& group : groups)
        anySolo = anySolo || group.solo;
    // The checked constant's parent links end at the root.
    for (size_t j = 0; j < groups.size(); ++j)
    {
        bool marked = false;
        for (int32_t at = int32_t(j); at >= 0 && !marked; at = groups[size_t(at)].parentConstantIndex)
            marked = anySolo ? groups[size_t(at)].solo : groups[size_t(at)].mute;
        AudioMixerRuntime::SetGroupMuted(*m_MixerConstant, *m_Runtime, int32_t(j), anySolo ? !marked : marked);
    }
    // GetGroupChannelGroup can answer differently once a group's mute changes, so connections made
    // earlier have to be looked up again.
    UpdateOutputRoutingChain();
}

void AudioMixer::UpdateOutputRouting()
{
    if (!ReadyForUse())
        return;
    AudioManager* manager = GetAudioManagerPtr();
    // This is the destination for a mixer without an output group, and the fallback when the
    // output group cannot be resolved.
    AudioKit::ChannelGroup* target = manager->GetChannelGroup_FX_UseVolume();
    if (const AudioMixerGroup* output = static_cast<AudioMixerGroup*>(m_OutputGroup))
    {
        AudioMixer* feeds = static_cast<AudioMixer*>(output->m_AudioMixer);
        // Asking the other mixer for its group builds that mixer's graph if needed. An output
        // group inside this same mixer counts as invalid, since the mixer would feed itself.
        AudioKit::ChannelGroup* group = feeds != nullptr && feeds != this ? feeds->GetGroupChannelGroup(output->m_GroupID) : nullptr;
        if (group != nullptr)
            target = group;
        else
            ErrorString(FormatString("Invalid AudioMixerGroup output for mixer: %s, routing directly to device output.", GetName()).c_str());
    }
    if (target != nullptr)
        AudioMixerRuntime::ConnectOutput(*m_Runtime, *target);
    manager->RerouteSourcesOfMixer(*this);
}

// The mixer that this one feeds is routed first, then this one. Only one level is followed here.
void AudioMixer::UpdateOutputRoutingChain()
{
    if (const AudioMixerGroup* output = static_cast<AudioMixerGroup*>(m_OutputGroup))
        if (AudioMixer* feeds = static_cast<AudioMixer*>(output->m_AudioMixer); feeds != nullptr && feeds != this)
            feeds->UpdateOutputRouting();
    UpdateOutputRouting();
}

// The order of the fields and the Align calls after the bool and the integer are part of the
// serialized layout, so reading and writing share this one function.
template<class TransferFunction>
void AudioMixer::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_OutputGroup, "m_OutputGroup");
    transfer.Transfer(m_MasterGroup, "m_MasterGroup");
    transfer.Transfer(m_Snapshots, "m_Snapshots");
    transfer.Transfer(m_StartSnapshot, "m_StartSnapshot");
    transfer.Transfer(m_SuspendThreshold, "m_SuspendThreshold");
    transfer.Transfer(m_EnableSuspend, "m_EnableSuspend");
    transfer.Align();
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Align();
    // The constant holds indices, GUIDs and plain values but no object references, so a remapping
    // pass has nothing to visit in it.
    if constexpr (TransferFunction::kIsRemapping)
        return;
    if (m_MixerConstant == nullptr)
    {
        if constexpr (TransferFunction::kIsWriting)
            ErrorString(FormatString("Unable to generate valid runtime data for serialization of AudioMixer: %s.", GetName()).c_str());
        // Reading needs an object to fill. Writing without a constant logs the error and still
        // writes an empty one, which keeps the field in the data.
        m_MixerConstant = NewWithLabel<AudioMixerConstant>(kMemAudio);
    }
    transfer.Transfer(*m_MixerConstant, "m_MixerConstant");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioMixer)

void RegisterAudioMixerClasses()
{
    SetClassFactory(TypeRecords::AudioMixer, &ObjectFactoryOf<AudioMixer>, sizeof(AudioMixer));
    SetClassFactory(TypeRecords::AudioMixerGroup, &ObjectFactoryOf<AudioMixerGroup>, sizeof(AudioMixerGroup));
    SetClassFactory(TypeRecords::AudioMixerSnapshot, &ObjectFactoryOf<AudioMixerSnapshot>, sizeof(AudioMixerSnapshot));
}
