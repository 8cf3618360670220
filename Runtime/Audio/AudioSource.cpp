/*
 * Keeps a source's settings in range, pushes them to its live channels, and handles loading,
 * enabling and destruction. Loaded values come in through Transfer and are corrected by
 * CheckConsistency; AwakeAfterLoad hands them to ApplyParameters, which sends them through the
 * ordinary setters. Most setters store their value and apply it with ForEachChannel, whose flag
 * decides whether the channels of video tracks are included. Enabling may start playback and
 * reconnects video tracks that disabling had muted. While playing, the channels' 3D state is
 * refreshed from the frame update or the fixed update, whichever the source's mode names.
 */
#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSourceChannels.h"
#include "Runtime/Audio/AudioSourceRolloffUpgrade.h"
#include "Runtime/Audio/VideoAudioTrack.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/AnimationCurveSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"

namespace
{
    // A value that is no number (damaged data) takes the low end.
    template<class T>
    T ClampedSetting(T value, T low, T high)
    {
        return !(value >= low) ? low : value > high ? high : value;
    }

    void SingleKey(AnimationCurve& curve, float value)
    {
        const Keyframe key(0.0f, value);
        curve.Assign(&key, &key + 1);
    }

    // Gives an empty curve the default value and pulls a lone key into 0 to singleKeyHigh, moving
    // it to time 0; curves of two or more keys are left as they are. A lone pan level key of 1.7
    // becomes 1, while a lone reverb key of 1.05 stays, its limit being 1.1.
    void DefaultCurve(AnimationCurve& curve, float value, float singleKeyHigh)
    {
        if (curve.GetKeyCount() == 0)
            SingleKey(curve, value);
        else if (curve.GetKeyCount() == 1)
            SingleKey(curve, ClampedSetting(curve.GetKey(0).value, 0.0f, singleKeyHigh));
    }

    // The version written with the data. Raising it needs a branch for 4 beside those for 2 and 3
    // in Transfer, or data of version 4 would pass for current.
    constexpr int32_t kAudioSourceVersion = 4;
}

AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode)
    : AudioBehaviour(label, mode)
    , m_PlayingNode(this)
    , m_ScheduledNode(this)
    , m_SerializedVersion(kAudioSourceVersion)
    , m_Upgraded(false)
    , m_Paused(true)
    , m_HasScheduledStart(false)
    , m_HasScheduledEnd(false)
    , m_VelocityUpdateMode(kVelocityUpdateUndecided)
    , m_LastPosition(0.0f, 0.0f, 0.0f)
    , m_PauseStartClock(0)
    , m_StartPosition(0)
    , m_ScheduledStartTime(0.0)
    , m_dryGroup(nullptr)
    , m_wetGroup(nullptr)
    , m_PlayingDSP(nullptr)
    , m_SpatializerDSP(nullptr)
    , m_SpatializerData(nullptr)
{
    SetDefaults();
    // Pan level starts at 1 here, unlike after Reset, where the emptied curve is refilled with 0.
    // The rolloff curve stays empty until CheckConsistency gives it its two keys.
    SingleKey(panLevelCustomCurve, 1.0f);
    SingleKey(reverbZoneMixCustomCurve, 1.0f);
    SingleKey(spreadCustomCurve, 0.0f);
}

AudioSource::~AudioSource()
{
    // A channel that outlives its source (its kit channel refused to stop)
    // must not call back into it.
    ForEachChannel(true, [](SoundChannelInstance& channel) { channel.m_Source = nullptr; });
    while (SoundListNode<OneShot>* node = m_OneShots.GetFirst())
        DeleteWithLabel(node->GetOwner(), kMemAudio);
    m_PlayingNode.RemoveFromList();
    m_ScheduledNode.RemoveFromList();
}

void AudioSource::SetDefaults()
{
    Priority = 128;
    DopplerLevel = 1.0f;
    MinDistance = 1.0f;
    MaxDistance = 500.0f;
    Pan2D = 0.0f;
    m_Pitch = 1.0f;
    m_Volume = 1.0f;
    rolloffMode = kRolloffLogarithmic;
    Loop = Mute = Spatialize = SpatializePostEffects = false;
    BypassEffects = BypassListenerEffects = BypassReverbZones = false;
    m_IgnoreListenerPause = false;
    m_IgnoreListenerVolume = false;
    m_PlayOnAwake = true;
}

const TypeRecord* AudioSource::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* AudioSource::GetStaticTypeRecord()
{
    return &TypeRecords::AudioSource;
}

template<class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(kAudioSourceVersion);
    if constexpr (TransferFunction::kIsReading)
    {
        // Set back first because an object can be read more than once, and an old number from an
        // earlier read would mark current data as old.
        m_SerializedVersion = kAudioSourceVersion;
        // Version 1 has its own shorter layout without distance curves. Its volume limits and
        // rolloff factor go into a temporary, from which a custom rolloff curve is built, and the
        // early return keeps the current layout from being read on top.
        if (transfer.IsOldVersion(1))
        {
            m_SerializedVersion = 1;
            LegacyRolloffSettings legacy;
            transfer.Transfer(m_audioClip, "m_audioClip");
            transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake");
            transfer.Align();
            transfer.Transfer(m_Volume, "m_Volume");
            transfer.Transfer(m_Pitch, "m_Pitch");
            transfer.Transfer(legacy.minVolume, "m_MinVolume");
            transfer.Transfer(legacy.maxVolume, "m_MaxVolume");
            transfer.Transfer(legacy.rolloffFactor, "m_RolloffFactor");
            transfer.Transfer(Loop, "Loop");
            transfer.Align();
            legacy.volume = m_Volume;
            BuildLegacyRolloffCurve(legacy, MaxDistance, rolloffCustomCurve);
            rolloffMode = kRolloffCustom;
            return;
        }
        if (transfer.IsOldVersion(2))
            m_SerializedVersion = 2;
        else if (transfer.IsOldVersion(3))
            m_SerializedVersion = 3;
    }
    transfer.Transfer(OutputAudioMixerGroup, "OutputAudioMixerGroup");
    transfer.Transfer(m_audioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake");
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(Loop, "Loop");
    transfer.Transfer(Mute, "Mute");
    transfer.Transfer(Spatialize, "Spatialize");
    transfer.Transfer(SpatializePostEffects, "SpatializePostEffects");
    transfer.Align();
    transfer.Transfer(Priority, "Priority");
    transfer.Transfer(DopplerLevel, "DopplerLevel");
    transfer.Transfer(MinDistance, "MinDistance");
    transfer.Transfer(MaxDistance, "MaxDistance");
    transfer.Transfer(Pan2D, "Pan2D");
    transfer.Transfer(rolloffMode, "rolloffMode");
    transfer.Transfer(BypassEffects, "BypassEffects");
    transfer.Transfer(BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(rolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(panLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(spreadCustomCurve, "spreadCustomCurve");
    transfer.Transfer(reverbZoneMixCustomCurve, "reverbZoneMixCustomCurve");
    if constexpr (TransferFunction::kIsReading)
    {
        // Older curves ran over world units; they now run over distance /
        // MaxDistance.
        if (m_SerializedVersion == 2 && MaxDistance > 0.0f)
            for (AnimationCurve* curve : { &rolloffCustomCurve, &panLevelCustomCurve, &spreadCustomCurve })
                curve->ScaleTime(1.0f / MaxDistance);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(AudioSource)

void AudioSource::CheckConsistency()
{
    AudioBehaviour::CheckConsistency();
    m_Volume = ClampedSetting(m_Volume, 0.0f, 1.0f);
    Priority = ClampedSetting(Priority, 0, 256);
    m_Pitch = ClampedSetting(m_Pitch, -3.0f, 3.0f);
    DopplerLevel = ClampedSetting(DopplerLevel, 0.0f, 5.0f);
    // The negated comparisons also catch NaN. A minimum of 0 with a maximum of 0 becomes 0 and
    // 0.000001, which keeps MaxDistance above zero.
    MinDistance = !(MinDistance >= 0.0f) ? 0.0f : MinDistance;
    MaxDistance = !(MaxDistance >= MinDistance + 0.000001f) ? MinDistance + 0.000001f : MaxDistance;
    if (rolloffCustomCurve.GetKeyCount() == 0)
    {
        const Keyframe keys[] = { Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f) };
        rolloffCustomCurve.Assign(keys, keys + 2);
    }
    DefaultCurve(panLevelCustomCurve, 0.0f, 1.0f);
    DefaultCurve(spreadCustomCurve, 0.0f, 1.0f);
    DefaultCurve(reverbZoneMixCustomCurve, 1.0f, 1.1f);
    // For a source read from older data the clip decides between 2D and 3D. If the clip is 2D and
    // the pan level is a lone key, pan level and reverb mix drop to 0; a curve of more keys is
    // kept.
    const AudioClip* clip = m_Upgraded ? GetAudioClip() : nullptr;
    if (clip != nullptr && panLevelCustomCurve.GetKeyCount() == 1 && !clip->m_Legacy3D)
    {
        SingleKey(panLevelCustomCurve, 0.0f);
        SingleKey(reverbZoneMixCustomCurve, 0.0f);
    }
}

void AudioSource::Reset()
{
    AudioBehaviour::Reset();
    SetDefaults();
    // Emptied curves are the signal for CheckConsistency to put in its defaults: two rolloff keys,
    // pan level 0, spread 0 and reverb mix 1.
    for (AnimationCurve* curve : { &rolloffCustomCurve, &panLevelCustomCurve, &spreadCustomCurve, &reverbZoneMixCustomCurve })
        curve->Assign(nullptr, nullptr);
    CheckConsistency();
}

void AudioSource::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    m_Upgraded = m_SerializedVersion != kAudioSourceVersion;
    if (IsActiveAndEnabled())
    {
        ApplyParameters();
        // Position tracking restarts from where the object is now; otherwise m_LastPosition would
        // still be the constructor's origin or an earlier place.
        if ((mode & 0xD) != 0)
            if (const Transform* transform = GetGameObject()->FindTransform())
                m_LastPosition = transform->GetPosition();
    }
    AudioBehaviour::AwakeAfterLoad(mode);
}

bool AudioSource::IsActiveAndEnabled() const
{
    return GetGameObject() != nullptr && IsActive() && GetEnabled();
}

void AudioSource::RegisterWithManager()
{
    if (m_PlayOnAwake && IsGameWorldRunning())
        Play(0.0);
    // The rest is for video tracks, which survive a disable: the groups have to exist again before
    // their channels can be put into the dry one.
    if (m_VideoTracks.IsEmpty())
        return;
    EnsureChannelGroups();
    for (SoundListNode<VideoAudioTrack>* node = m_VideoTracks.GetFirst(); node != nullptr; node = node->GetNext())
        if (SoundChannelInstance* channel = node->GetOwner()->channel.GetInstance())
        {
            channel->setChannelGroup(m_dryGroup);
            UpdateChannel3D(*channel);
            channel->setMute(Mute);
        }
    AttachFilterDSPs();
    ApplyParameters();
}

void AudioSource::UnregisterFromManager()
{
    Stop(true);
    ReleaseChannelGroups();
    for (SoundListNode<VideoAudioTrack>* node = m_VideoTracks.GetFirst(); node != nullptr; node = node->GetNext())
        if (SoundChannelInstance* channel = node->GetOwner()->channel.GetInstance())
            channel->setMute(true);
    StopFilterDSPsIfIdle(true);
}

namespace
{
    // Shared by all sources. While it is set, CleanupBeforeDestroy leaves the filter DSPs alone
    // and just takes the source out of the manager, if there still is one.
    bool s_EngineTearingDown = false;
}

void AudioSource::SetEngineTearingDown(bool tearingDown) { s_EngineTearingDown = tearingDown; }

void AudioSource::CleanupBeforeDestroy()
{
    while (!m_VideoTracks.IsEmpty())
    {
        VideoAudioTrack* track = m_VideoTracks.GetFirst()->GetOwner();
        StopVideoAudioChannel(*track);
        track->node.RemoveFromList();
        // Set last and with release order, so a thread that sees closed through an acquire load
        // also sees the channel stopped and the node unlinked.
        track->closed.store(true, std::memory_order_release);
    }
    if (!s_EngineTearingDown)
        StopFilterDSPsIfIdle(false);
    else if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveSource(*this);
    AudioBehaviour::CleanupBeforeDestroy();
}

AudioClip* AudioSource::GetAudioClip() const
{
    return m_audioClip;
}

void AudioSource::SetAudioClip(AudioClip* clip)
{
    // Instance IDs are compared, with 0 for null, so setting the same clip again leaves playback
    // running. A different clip stops the main channel and the one-shots before the reference
    // changes.
    const int32_t id = clip != nullptr ? clip->GetInstanceID() : 0;
    if (id == m_audioClip.GetInstanceID())
        return;
    Stop(true);
    m_audioClip = PPtr<AudioClip>(id);
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = ClampedSetting(volume, 0.0f, 1.0f);
    // m_Volume stays free of the spatializer's factor: 0.8 with a factor of 0.5 sends 0.4 to the
    // channels. The factor is fetched once, ahead of the loop, as that call may also set the
    // spatializer's input gain.
    const float channelVolume = m_Volume * ApplySpatializerAttenuation();
    ForEachChannel(true, [channelVolume](SoundChannelInstance& channel) {
        channel.m_Volume = channelVolume;
        channel.UpdateVolume();
    });
}

void AudioSource::SetPitch(float pitch)
{
    if (std::isinf(pitch))
    {
        WarningString("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    if (std::isnan(pitch))
    {
        WarningString("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    const AudioClip* clip = GetAudioClip();
    // Both clip fields must be nonzero for a refusal, which leaves m_Pitch and the channels as
    // they were; without a clip a negative pitch is accepted.
    if (pitch < 0.0f && clip != nullptr && clip->m_CompressionFormat != 0 && clip->m_LoadType != 0)
    {
        WarningString("Attempt to set pitch to a negative value in AudioSource::SetPitch ignored! This is only supported for AudioClips which are stored in an "
                      "uncompressed format or will be decompressed at load time.",
            GetInstanceID());
        return;
    }
    m_Pitch = pitch;
    // Video tracks are left out, so the source's pitch doesn't reach their channels.
    ForEachChannel(false, [pitch](SoundChannelInstance& channel) {
        channel.m_Pitch = pitch;
        channel.UpdatePitch();
    });
}

void AudioSource::SetPriority(int32_t priority)
{
    Priority = ClampedSetting(priority, 0, 256);
    ForEachChannel(true, [this](SoundChannelInstance& channel) { channel.setPriority(Priority); });
}

void AudioSource::SetDopplerLevel(float level)
{
    DopplerLevel = ClampedSetting(level, 0.0f, 5.0f);
    ForEachChannel(true, [this](SoundChannelInstance& channel) { channel.set3DDopplerLevel(DopplerLevel); });
}

void AudioSource::SetMinDistance(float distance)
{
    MinDistance = distance > 0.0f ? distance : 0.0f;
    ForEachChannel(true, [this](SoundChannelInstance& channel) { channel.set3DMinMaxDistance(MinDistance, MaxDistance); });
}

void AudioSource::SetMaxDistance(float distance)
{
    MaxDistance = !(distance >= MinDistance) ? MinDistance : distance;
    ForEachChannel(true, [this](SoundChannelInstance& channel) { channel.set3DMinMaxDistance(MinDistance, MaxDistance); });
}

// Looping is for the main channel: one-shots are explicitly set not to loop and video tracks
// aren't touched, which is why ForEachChannel isn't used here.
void AudioSource::SetLoop(bool loop)
{
    Loop = loop;
    if (SoundChannelInstance* channel = m_Channel.GetInstance())
        channel->SetLoop(loop);
    for (SoundListNode<OneShot>* node = m_OneShots.GetFirst(); node != nullptr; node = node->GetNext())
        if (SoundChannelInstance* channel = node->GetOwner()->channel.GetInstance())
            channel->SetLoop(false);
}

void AudioSource::SetMute(bool mute)
{
    Mute = mute;
    ForEachChannel(true, [mute](SoundChannelInstance& channel) { channel.setMute(mute); });
}

void AudioSource::SetSpatialBlend(float blend)
{
    SingleKey(panLevelCustomCurve, ClampedSetting(blend, 0.0f, 1.0f));
}

void AudioSource::ApplyParameters()
{
    ReparentChannelGroups();
    SetDopplerLevel(DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(Priority);
    // The minimum goes first: a negative or NaN one becomes 0, and SetMaxDistance then measures
    // against the corrected value, so -2 and -1 end as 0 and 0.
    SetMinDistance(MinDistance);
    SetMaxDistance(MaxDistance);
    // SetPan2D stores any value and CheckConsistency doesn't look at the pan, so it is brought
    // into range here, before UpdateChannels runs.
    Pan2D = ClampedSetting(Pan2D, -1.0f, 1.0f);
    UpdateChannels();
    SetVolume(m_Volume);
    SetLoop(Loop);
    SetMute(Mute);
    SetSpatialize(Spatialize);
}

// Whichever of Update and FixedUpdate comes first takes the decision, which both then follow; the
// one not chosen leaves the channels alone, so they are updated at a single rhythm.
void AudioSource::Update()
{
    if (m_VelocityUpdateMode == kVelocityUpdateUndecided)
        m_VelocityUpdateMode = DecideAudioUpdateKind(*this);
    if (m_VelocityUpdateMode == kVelocityUpdateFrame && IsActiveAndEnabled())
        UpdateChannels();
}

void AudioSource::FixedUpdate()
{
    if (m_VelocityUpdateMode == kVelocityUpdateUndecided)
        m_VelocityUpdateMode = DecideAudioUpdateKind(*this);
    if (m_VelocityUpdateMode == kVelocityUpdateFixed && IsActiveAndEnabled())
        UpdateChannels();
}

void RegisterAudioSourceClasses()
{
    SetClassFactory(TypeRecords::AudioSource, &ObjectFactoryOf<AudioSource>, sizeof(AudioSource));
    // Has AttachFilterDSPs run on the source when a component is added to its GameObject, so a
    // script filter added later is connected too. The cast holds because the callback is
    // registered for this class.
    SetClassHooks(
        TypeRecords::AudioSource,
        [] {
            GetMessageHandler().RegisterMessageCallback(TypeRecords::AudioSource, EngineMessages::OnDidAddComponent,
                [](Object* receiver, int32_t, const MessageData&) { static_cast<AudioSource*>(receiver)->AttachFilterDSPs(); }, &TypeRecords::Component);
        },
        nullptr, nullptr);
}
