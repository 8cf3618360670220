// A source's two channel groups, where they hang, the script filters in its
// wet group and the spatializer unit.
#include "Runtime/Audio/AudioSource.h"

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/DSPConnection.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSourceAttenuation.h"
#include "Runtime/Audio/AudioSourceChannels.h"
#include "Runtime/Audio/Effects/AudioEffectState.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/GameObject/GameObject.h"

namespace
{
    const char* const kGroupsSource = "Runtime/Audio/AudioSource";

    // The master group a source without an output mixer group plays into.
    AudioKit::ChannelGroup* MasterGroupFor(const AudioManager& manager, bool bypassListenerEffects, bool ignoreListenerVolume)
    {
        if (bypassListenerEffects)
            return ignoreListenerVolume ? manager.GetChannelGroup_NoFX_IgnoreVolume() : manager.GetChannelGroup_NoFX_UseVolume();
        return ignoreListenerVolume ? manager.GetChannelGroup_FX_IgnoreVolume() : manager.GetChannelGroup_FX_UseVolume();
    }
}

// May be called again at any time, as each way of starting sound does: existing groups are kept
// and one that is still null is tried again. The groups come first because UpdateSpatializer puts
// its unit into one of them, and the channels are updated last so that they see whether a
// spatializer exists.
void AudioSource::EnsureChannelGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetKitSystem() == nullptr)
        return;
    if (m_dryGroup == nullptr)
        AUDIO_KIT_LOGGED(kGroupsSource, GetAudioManager().GetKitSystem()->createChannelGroup("ASrcDryGroup", &m_dryGroup));
    if (m_wetGroup == nullptr)
        AUDIO_KIT_LOGGED(kGroupsSource, GetAudioManager().GetKitSystem()->createChannelGroup("ASrcWetGroup", &m_wetGroup));
    UpdateSpatializer();
    ReparentChannelGroups();
    UpdateChannels();
}

// Channels play into the dry group. Normally the dry group feeds the wet group, which holds the
// filters, and the wet group feeds the parent. With BypassEffects the dry group hangs directly
// under the parent, so its sound goes past the filters.
void AudioSource::ReparentChannelGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (m_dryGroup == nullptr || m_wetGroup == nullptr || manager == nullptr)
        return;
    // Into the output mixer group's channel group when the mixer gives one,
    // else into a master group.
    AudioKit::ChannelGroup* newParentGroup = nullptr;
    // A mixer is only returned when OutputAudioMixerGroup is set, so the group can be read without
    // its own null check.
    if (AudioMixer* mixer = GetOutputMixer())
        newParentGroup = mixer->GetGroupChannelGroup(OutputAudioMixerGroup->m_GroupID);
    if (newParentGroup == nullptr)
        newParentGroup = MasterGroupFor(*manager, BypassListenerEffects, m_IgnoreListenerVolume);
    if (newParentGroup == nullptr)
        return;
    AudioKit::ChannelGroup* parentGroup = nullptr;
    if (BypassEffects)
    {
        AUDIO_KIT_LOGGED(kGroupsSource, m_dryGroup->getParentGroup(&parentGroup));
        // The current parent is compared first, so a call that changes nothing leaves the group
        // tree alone.
        if (parentGroup != newParentGroup)
            AUDIO_KIT_LOGGED(kGroupsSource, newParentGroup->addGroup(m_dryGroup));
    }
    else
    {
        AUDIO_KIT_LOGGED(kGroupsSource, m_dryGroup->getParentGroup(&parentGroup));
        if (parentGroup != m_wetGroup)
            AUDIO_KIT_LOGGED(kGroupsSource, m_wetGroup->addGroup(m_dryGroup));
    }
    // The wet group stays under the parent in both modes, ready for the dry group to return to it.
    AUDIO_KIT_LOGGED(kGroupsSource, m_wetGroup->getParentGroup(&parentGroup));
    if (parentGroup != newParentGroup)
        AUDIO_KIT_LOGGED(kGroupsSource, newParentGroup->addGroup(m_wetGroup));
    // BypassEffects also decides which group the spatializer belongs in, and AttachFilterDSPs ends
    // by placing it again.
    AttachFilterDSPs();
    UpdateSpatializerActive(false);
}

AudioMixer* AudioSource::GetOutputMixer() const
{
    const AudioMixerGroup* group = static_cast<AudioMixerGroup*>(OutputAudioMixerGroup);
    return group != nullptr ? static_cast<AudioMixer*>(group->m_AudioMixer) : nullptr;
}

// The order matters: the channels stop first, then the filter and spatializer units go, and only
// then the groups they played in. With the pointers back at null, EnsureChannelGroups can build
// new groups later.
void AudioSource::ReleaseChannelGroups()
{
    Stop(true);
    if (GameObject* gameObject = GetGameObject())
        ReleaseFilterUnits(*gameObject);
    ReleaseSpatializer();
    if (m_dryGroup != nullptr)
        AUDIO_KIT_LOGGED(kGroupsSource, m_dryGroup->release());
    if (m_wetGroup != nullptr)
        AUDIO_KIT_LOGGED(kGroupsSource, m_wetGroup->release());
    m_dryGroup = m_wetGroup = nullptr;
}

void AudioSource::AttachFilterDSPs()
{
    if (m_wetGroup == nullptr || GetGameObject() == nullptr)
        return;
    dynamic_array<AudioKit::DSP*> dsps(kMemTempAlloc);
    CollectFilterDSPs(*GetGameObject(), true, dsps);
    for (AudioKit::DSP* dsp : dsps)
    {
        // A filter that is being played as the sound itself belongs to its own channel. Removing
        // it and adding it here would take it away from that channel.
        if (dsp == m_PlayingDSP)
            continue;
        // Taken out before it is added, so repeated calls do not leave the same unit in the group
        // twice.
        AUDIO_KIT_LOGGED(kGroupsSource, dsp->remove());
        AUDIO_KIT_LOGGED(kGroupsSource, m_wetGroup->addDSP(0, dsp, nullptr));
    }
    // Done after the filters because the spatializer's place relative to them is what
    // SpatializePostEffects chooses.
    PlaceSpatializer();
}

void AudioSource::SetSpatialize(bool spatialize)
{
    const bool changed = spatialize != Spatialize;
    Spatialize = spatialize;
    // Compares the wish with the unit that really exists, not with the old flag. Setting true
    // again after a failed creation therefore tries once more, and EnsureChannelGroups creates or
    // releases the unit through UpdateSpatializer.
    if (spatialize != (m_SpatializerDSP != nullptr))
    {
        EnsureChannelGroups();
        RefreshConeOrientations(*this);
    }
    else if (changed)
        RefreshConeOrientations(*this);
}

// Brings the unit in line with the Spatialize flag. An existing unit is kept, so at most one is
// created per source.
void AudioSource::UpdateSpatializer()
{
    if (!Spatialize)
    {
        ReleaseSpatializer();
        return;
    }
    AudioManager* manager = GetAudioManagerPtr();
    if (m_SpatializerDSP != nullptr || manager == nullptr || !manager->HasSpatializer())
        return;
    AudioEffectRegistryEntry* entry = manager->FindSpatializerDefinition();
    // The source carries on without a unit, and UpdateChannel3D then uses the kit's own panning.
    if (entry == nullptr)
    {
        WarningString("Audio source failed to initialize audio spatializer. An audio spatializer is specified in the audio project settings, but the associated "
                      "plugin was not found or initialized properly. Please make sure that the selected spatializer is compatible with the target.",
            GetInstanceID());
        return;
    }
    void* data = nullptr;
    // EnsureChannelGroups has already checked that the kit system exists. The data pointer is
    // filled in along with the unit and lives in m_SpatializerData for as long as the unit does.
    m_SpatializerDSP = CreateAudioEffectUnit(*entry, *manager->GetKitSystem(), nullptr, nullptr, &data);
    m_SpatializerData = static_cast<AudioEffectSpatializerData*>(data);
    if (m_SpatializerDSP == nullptr)
    {
        m_SpatializerData = nullptr;
        WarningString("Audio source failed to initialize audio spatializer. Please check that the project audio settings and make sure that the selected "
                      "spatializer is compatible with the target.",
            GetInstanceID());
        return;
    }
    PlaceSpatializer();
}

// After the effects means the wet group, before them the dry group. The wet group is used only
// when effects are not bypassed, since the dry sound doesn't pass through it otherwise. Removing
// the unit first keeps it from sitting in both groups.
void AudioSource::PlaceSpatializer()
{
    if (m_SpatializerDSP == nullptr)
        return;
    AUDIO_KIT_LOGGED(kGroupsSource, m_SpatializerDSP->remove());
    if (!BypassEffects && SpatializePostEffects && m_wetGroup != nullptr)
        AUDIO_KIT_LOGGED(kGroupsSource, m_wetGroup->addDSP(m_SpatializerDSP, NULL));
    else if (m_dryGroup != nullptr)
        AUDIO_KIT_LOGGED(kGroupsSource, m_dryGroup->addDSP(m_SpatializerDSP, NULL));
}

void AudioSource::ReleaseSpatializer()
{
    if (m_SpatializerDSP == nullptr)
        return;
    AUDIO_KIT_LOGGED(kGroupsSource, m_SpatializerDSP->remove());
    AUDIO_KIT_LOGGED(kGroupsSource, m_SpatializerDSP->release());
    // Both pointers are cleared together, since other methods take a non-null data pointer to mean
    // that a spatializer is at work.
    m_SpatializerDSP = nullptr;
    m_SpatializerData = nullptr;
}

// Lets the unit rest while none of the source's channels is really heard. When effects are not
// virtualized, the unit is left as it is unless force asks for it to be switched on.
void AudioSource::UpdateSpatializerActive(bool force)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (m_SpatializerDSP == nullptr || manager == nullptr)
        return;
    if (!manager->m_VirtualizeEffects)
    {
        if (force)
            AUDIO_KIT_LOGGED(kGroupsSource, m_SpatializerDSP->setActive(true));
        return;
    }
    // One real channel is enough to keep the unit active. A source with no channels leaves this
    // true, so its unit is switched off.
    bool allVirtual = true;
    ForEachChannel(true, [&allVirtual](SoundChannelInstance& channel) {
        // Starts as true, so a query that gives no answer counts as virtual.
        bool isVirtual = true;
        channel.isVirtual(&isVirtual);
        allVirtual = allVirtual && isVirtual;
    });
    const bool active = !allVirtual;
    AUDIO_KIT_LOGGED(kGroupsSource, m_SpatializerDSP->setActive(active));
}

// Applies the distance attenuation in one of two places. When the unit runs before the effects,
// the factor is returned for the caller to use as volume. When it runs after them, the factor is
// set on the unit's input and 1 is returned.
float AudioSource::ApplySpatializerAttenuation()
{
    float gain = 1.0f;
    float volumeFactor = 1.0f;
    if (m_SpatializerDSP != nullptr && m_SpatializerData != nullptr)
    {
        // The blend decides how much of the distance counts: an attenuation of 0.2 with a blend of
        // 0.5 gives 1 + (0.2 - 1) * 0.5 = 0.6, and a blend of 0 gives 1.
        const float attenuation = 1.0f + (ComputeSourceAttenuation(*this) - 1.0f) * m_SpatializerData->spatialBlend;
        if (!SpatializePostEffects || BypassEffects)
            volumeFactor = attenuation;
        else
        {
            gain = attenuation;
            AudioKit::DSPConnection* dspCon = nullptr;
            AUDIO_KIT_LOGGED(kGroupsSource, m_SpatializerDSP->getInput(0, NULL, &dspCon));
            // A unit with nothing connected to its input has no connection to set a mix on.
            if (dspCon != nullptr)
                AUDIO_KIT_LOGGED(kGroupsSource, dspCon->setMix(gain));
        }
    }
    if (m_dryGroup != nullptr)
    {
        // Tells the kit about the gain set on the unit's input. In the other cases gain is still
        // 1, which clears an earlier factor.
        const float audibilityFactor = gain;
        AUDIO_KIT_LOGGED(kGroupsSource, m_dryGroup->setAudibilityFactor(audibilityFactor));
    }
    return volumeFactor;
}
