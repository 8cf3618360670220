// Starting, stopping, pausing and scheduling a source's channels.
#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <atomic>
#include "Platform/AudioKit/AudioKitResult.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/AudioSourceChannels.h"
#include "Runtime/Audio/VideoAudioTrack.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    const char* const kPlaybackSource = "Runtime/Audio/AudioSource";

    void CountPlay(SampleClip& clip)
    {
        // The counter is a plain integer, so atomic_ref makes this one update atomic. Relaxed
        // order is enough because the increment orders no other data.
        std::atomic_ref<int32_t>(clip.m_PlayCount).fetch_add(1, std::memory_order_relaxed);
    }

    AudioClip* LoadedClip(AudioClip* clip)
    {
        // Only a clip with no load begun is asked to load. Null passes through, so callers can
        // test the result.
        if (clip != nullptr && clip->GetLoadState() == SoundHandle::kLoadStateNone)
            clip->LoadAudioData();
        return clip;
    }
}

// Starts the main channel, from the clip if there is one and otherwise from a script filter. A
// paused channel is resumed where it stands; one that is not paused is stopped and replaced.
// One-shots already sounding are left alone.
void AudioSource::Play(double time)
{
    if (IsAudioDisabled())
        return;
    if (!IsActiveAndEnabled())
    {
        WarningString("Can not play a disabled audio source", GetInstanceID());
        return;
    }
    // Comes before any channel work, because the dry group is what the channels are put into.
    EnsureChannelGroups();
    AudioClip* clip = LoadedClip(GetAudioClip());
    if (SoundChannelInstance* channel = m_Channel.GetInstance())
    {
        channel->setChannelGroup(m_dryGroup);
        // The channel's flag also covers a pause by the manager. In that case this clears the
        // source's own pause, and UpdatePauseState keeps the channel held until the manager
        // resumes.
        if (channel->m_Paused)
        {
            ApplyParameters();
            m_Paused = false;
            UpdatePauseState();
            return;
        }
        Stop(false);
    }
    if (clip != nullptr)
    {
        m_Channel = clip->CreateChannel(true);
        if (SoundChannelInstance* channel = m_Channel.GetInstance())
        {
            CountPlay(*clip);
            // The link back to the source is what RolloffCallback follows to find the attenuation.
            channel->m_Source = this;
        }
    }
    else if (!PlayFilterWithoutClip())
        return;
    // Fetched again because both ways above replace m_Channel. A clip that could not give a
    // channel ends the call here.
    SoundChannelInstance* channel = m_Channel.GetInstance();
    if (channel == nullptr)
        return;
    channel->setChannelGroup(m_dryGroup);
    AttachFilterDSPs();
    ApplyParameters();
    m_Paused = false;
    // A played filter has no sound to position.
    if (m_PlayingDSP == nullptr)
        channel->SetPositionPCM(m_StartPosition);
    if (AudioMixer* mixer = GetOutputMixer())
        mixer->ResumeProcessing();
    GetAudioManagerPtr()->ScheduleSource(*this, time);
}

// Makes the first script filter on the game object the sound source, with a channel of its own. On
// success m_Channel holds that channel and Play goes on as it would with a clip.
bool AudioSource::PlayFilterWithoutClip()
{
    dynamic_array<AudioKit::DSP*> dsps(kMemTempAlloc);
    CollectFilterDSPs(*GetGameObject(), true, dsps);
    if (dsps.empty())
        return false;
    void* userData = nullptr;
    dsps[0]->getUserData(&userData);
    AudioCustomFilter* filter = static_cast<AudioCustomFilter*>(userData);
    // A script filter keeps itself as its unit's user data; a unit without any can't be played as
    // a sound.
    if (filter == nullptr)
    {
        WarningString(FormatString("Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (%s).", GetName()).c_str(), GetInstanceID());
        return false;
    }
    // A filter serves either a listener or a source, so one already in use by a listener is
    // refused.
    if (filter->m_Listener != nullptr)
    {
        WarningString(kFilterTakenByListenerWarning, GetInstanceID());
        return false;
    }
    m_PlayingDSP = dsps[0];
    // The unit and the filter now point at each other's owner; Stop undoes both links.
    filter->m_Source = this;
    AudioKit::DSP* dsp = m_PlayingDSP;
    // Taken out of the group it may sit in as an effect, since it now generates the sound.
    AUDIO_KIT_LOGGED(kPlaybackSource, dsp->remove());
    AudioKit::System* system = GetAudioManagerPtr()->GetKitSystem();
    AudioKit::Channel* kitChannel = nullptr;
    const AudioKit::Result result = system->playDSP(AudioKit::CHANNEL_FREE, m_PlayingDSP, true, &kitChannel);
    if (result != AudioKit::OK || kitChannel == nullptr)
    {
        if (result == AudioKit::ERR_CHANNEL_ALLOC)
            WarningString("Ran out of virtual channels. Sound will not be played.", GetInstanceID());
        else
            ErrorString(FormatString("Sound could not be played. Audio kit error: %s", AudioKit::ErrorString(result)).c_str(), GetInstanceID());
        return false;
    }
    int rate = 0;
    system->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    AUDIO_KIT_LOGGED(kPlaybackSource, kitChannel->setMode(AudioKit::MODE_LOOP_NORMAL | AudioKit::MODE_3D | AudioKit::MODE_SOFTWARE));
    // The channel runs at the mixer's output rate, so the filter's samples need no rate
    // conversion: at a rate of 48000 the frequency is 48000.0.
    AUDIO_KIT_LOGGED(kPlaybackSource, kitChannel->setFrequency(float(rate)));
    // The sound handle is empty because no clip stands behind this channel.
    m_Channel = SoundChannel::Create(SoundHandle(), true);
    m_Channel.GetInstance()->SetKitChannel(kitChannel);
    m_Channel.GetInstance()->m_Source = this;
    return true;
}

// Gives each call its own record and channel, so one-shots can overlap each other and the main
// channel. ChannelEnded deletes the record when its channel is done.
void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    if (IsAudioDisabled())
        return;
    if (!IsActiveAndEnabled())
    {
        WarningString("Can not play a disabled audio source", GetInstanceID());
        return;
    }
    EnsureChannelGroups();
    LoadedClip(&clip);
    OneShot* oneShot = NewWithLabel<OneShot>(kMemAudio, this);
    oneShot->channel = clip.CreateChannel(true);
    SoundChannelInstance* channel = oneShot->channel.GetInstance();
    // Without a channel nothing would ever end and free the record, so it is deleted at once.
    if (channel == nullptr)
    {
        DeleteWithLabel(oneShot, kMemAudio);
        return;
    }
    CountPlay(clip);
    channel->m_OneShot = true;
    channel->m_OneShotVolumeScale = volumeScale;
    // A looping one-shot would not end by itself, and its record would stay in the list.
    channel->SetLoop(false);
    channel->m_Source = this;
    AttachFilterDSPs();
    if (m_dryGroup != nullptr)
        channel->setChannelGroup(m_dryGroup);
    if (const Transform* transform = GetGameObject()->FindTransform())
    {
        const Vector3f position = transform->GetPosition();
        const AudioKit::Vector3 kitPosition{ position.x, position.y, position.z };
        channel->set3DAttributes(&kitPosition, nullptr);
    }
    // The record has to be in the list before UpdatePauseState, whose walk reaches only listed
    // channels.
    m_OneShots.PushBack(oneShot->node);
    ApplyParameters();
    UpdateChannel3D(*channel);
    GetAudioManagerPtr()->AddPlayingSource(*this);
    // Clears the pause for the whole source, so a paused main channel resumes along with the new
    // one-shot unless the manager holds everything paused.
    m_Paused = false;
    UpdatePauseState();
}

void AudioSource::Stop(bool stopOneShots)
{
    // Without this, UpdatePauseState would still treat the source as having a start time to move.
    m_HasScheduledStart = false;
    if (SoundChannelInstance* channel = m_Channel.GetInstance())
        channel->Stop();
    m_Channel = SoundChannel();
    if (stopOneShots)
    {
        // Stopping one channel frees only that instance (and the records
        // that hold it), so the others stay valid.
        dynamic_array<SoundChannelInstance*> channels(kMemTempAlloc);
        for (SoundListNode<OneShot>* node = m_OneShots.GetFirst(); node != nullptr; node = node->GetNext())
        {
            SoundChannelInstance* instance = node->GetOwner()->channel.GetInstance();
            // Each instance is gathered once, so none is stopped a second time after it has been
            // freed.
            if (instance != nullptr && std::find(channels.begin(), channels.end(), instance) == channels.end())
                channels.push_back(instance);
        }
        for (SoundChannelInstance* instance : channels)
            instance->Stop();
    }
    // Gives the played filter back: the unit leaves its channel and the filter loses its source,
    // so it can be used again.
    if (m_PlayingDSP != nullptr)
    {
        AudioKit::DSP* playingDSP = m_PlayingDSP;
        AUDIO_KIT_LOGGED(kPlaybackSource, playingDSP->remove());
        void* filter = nullptr;
        AUDIO_KIT_LOGGED(kPlaybackSource, playingDSP->getUserData(&filter));
        if (filter != nullptr)
            static_cast<AudioCustomFilter*>(filter)->m_Source = nullptr;
        m_PlayingDSP = nullptr;
    }
    StopFilterDSPsIfIdle(false);
}

void AudioSource::StopFilterDSPsIfIdle(bool ignoreVideo)
{
    // The filters are shared by all the source's channels, so one that remains keeps them in
    // place. With ignoreVideo, video tracks do not count.
    if (!m_Channel.IsNull() || !m_OneShots.IsEmpty() || (!ignoreVideo && !m_VideoTracks.IsEmpty()))
        return;
    dynamic_array<AudioKit::DSP*> dsps(kMemTempAlloc);
    if (const GameObject* gameObject = GetGameObject())
        CollectFilterDSPs(*gameObject, false, dsps);
    // The units are only detached, not released; AttachFilterDSPs puts them back at the next
    // start.
    for (AudioKit::DSP* dsp : dsps)
        AUDIO_KIT_LOGGED(kPlaybackSource, dsp->remove());
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveSource(*this);
}

// Lets go of whatever held the ended channel. For the main channel that is the handle and its
// schedule entry, for a one-shot the whole record.
void AudioSource::ChannelEnded(SoundChannelInstance* channel)
{
    if (channel == m_Channel.GetInstance())
    {
        m_Channel = SoundChannel();
        m_HasScheduledStart = false;
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->UnscheduleSource(*this);
        return;
    }
    SoundListNode<OneShot>* node = m_OneShots.GetFirst();
    while (node != nullptr)
    {
        // Read before the delete, because the node is part of the record being deleted.
        SoundListNode<OneShot>* next = node->GetNext();
        if (node->GetOwner()->channel.GetInstance() == channel)
            DeleteWithLabel(node->GetOwner(), kMemAudio);
        node = next;
    }
}

bool AudioSource::IsPlaying() const
{
    // A start still waiting in the schedule counts as playing, and so does a one-shot. This tests
    // only the source's own pause, while the channel flag below also includes the manager's.
    if ((m_ScheduledNode.IsInList() || !m_OneShots.IsEmpty()) && !m_Paused)
        return true;
    const SoundChannelInstance* channel = m_Channel.GetInstance();
    if (channel == nullptr || channel->m_Paused)
        return false;
    bool playing = false;
    if (channel->isPlaying(&playing) == AudioKit::OK && playing)
        return true;
    // An instance that has no kit channel but has not been stopped still counts as playing.
    return channel->GetKitChannel() == nullptr && !channel->IsStopped();
}

void AudioSource::Pause()
{
    m_Paused = true;
    UpdatePauseState();
}

// Combines the source's own pause with the manager's and passes the result to all channels, video
// included. The DSP clock runs on during a pause by the manager, so scheduled times are moved on
// by its length when it ends.
void AudioSource::UpdatePauseState()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    const bool pausedByManager = manager->IsPaused(m_IgnoreListenerPause);
    // Zero means that no manager pause is being timed; the first call during a pause notes the
    // clock and later ones keep it.
    if (pausedByManager && m_PauseStartClock == 0)
        m_PauseStartClock = manager->GetDSPClock();
    else if (!pausedByManager && m_PauseStartClock != 0)
    {
        if (m_HasScheduledStart)
            if (SoundChannelInstance* channel = m_Channel.GetInstance())
            {
                const uint64_t pausedTicks = manager->GetDSPClock() - m_PauseStartClock;
                const AudioKit::DelayType types[] = { AudioKit::DELAYTYPE_DSPCLOCK_START, AudioKit::DELAYTYPE_DSPCLOCK_END };
                for (AudioKit::DelayType type : types)
                {
                    // An end that was never set must stay unset. Adding the paused time to it
                    // would turn it into a real end.
                    if (type == AudioKit::DELAYTYPE_DSPCLOCK_END && !m_HasScheduledEnd)
                        continue;
                    unsigned int high = 0;
                    unsigned int low = 0;
                    channel->getDelay(type, &high, &low);
                    // The kit keeps the tick as two 32-bit halves, joined here for the sum and
                    // split again after it. A start at 48000, paused at 40000 and resumed at
                    // 60000, moves by 20000 to 68000.
                    const uint64_t shifted = (uint64_t(high) << 32 | low) + pausedTicks;
                    channel->setDelay(type, unsigned(shifted >> 32), unsigned(shifted));
                }
            }
        m_PauseStartClock = 0;
    }
    const bool paused = pausedByManager || m_Paused;
    ForEachChannel(true, [paused](SoundChannelInstance& channel) {
        channel.m_Paused = paused;
        channel.UpdatePauseState();
    });
    UpdateSpatializerActive(false);
}

// Tick 0 means no scheduled start and changes nothing. Otherwise the 64-bit tick is split for the
// kit: 4294967301 becomes high 1 and low 5.
void AudioSource::SetScheduledStartTick(uint64_t tick)
{
    if (tick == 0)
        return;
    if (SoundChannelInstance* channel = m_Channel.GetInstance())
        channel->setDelay(AudioKit::DELAYTYPE_DSPCLOCK_START, unsigned(tick >> 32), unsigned(tick));
    m_HasScheduledStart = true;
}

// Builds a track and its channel for a video's sound and adds it to this source. The returned
// track stays linked in m_VideoTracks; on failure it is deleted and null is returned.
VideoAudioTrack* AudioSource::CreateVideoAudioOutput(int32_t channels, int32_t sampleRate)
{
    EnsureChannelGroups();
    VideoAudioTrack* track = NewWithLabel<VideoAudioTrack>(kMemVideo);
    // The channel is started only if the track was created, and either failure takes the same way
    // out.
    if (!CreateVideoAudioTrack(*track, channels, sampleRate) || !StartVideoAudioChannel(*track, *this))
    {
        DeleteWithLabel(track, kMemVideo);
        return nullptr;
    }
    // Listed before the later steps so that walks over the source's channels include the track.
    m_VideoTracks.PushBack(track->node);
    SoundChannelInstance* channel = track->channel.GetInstance();
    channel->setChannelGroup(m_dryGroup);
    AttachFilterDSPs();
    ApplyParameters();
    UpdateChannel3D(*channel);
    GetAudioManagerPtr()->AddPlayingSource(*this);
    return track;
}
