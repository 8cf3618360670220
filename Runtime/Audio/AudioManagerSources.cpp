// The audio manager's lists of playing and scheduled sources, of listeners
// and of mixers, the start of scheduled sources and the mixers' update.
#include "Runtime/Audio/AudioManager.h"

#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Player/Time/TimeManager.h"

void AudioManager::AddPlayingSource(AudioSource& source)
{
    // A source that is already playing keeps its place in the list.
    if (!source.m_PlayingNode.IsIn(m_Sources))
        m_Sources.PushBack(source.m_PlayingNode);
}

void AudioManager::RemoveSource(AudioSource& source)
{
    // A source can be waiting or playing, so both nodes are unlinked.
    source.m_ScheduledNode.RemoveFromList();
    source.m_PlayingNode.RemoveFromList();
}

void AudioManager::UnscheduleSource(AudioSource& source)
{
    source.m_ScheduledNode.RemoveFromList();
}

void AudioManager::ScheduleSource(AudioSource& source, double time)
{
    // The time is stored as given; the tick is worked out in StartScheduledSources, against the
    // clock of that update.
    source.SetScheduledStartTime(time);
    m_ScheduledSources.PushBack(source.m_ScheduledNode);
}

void AudioManager::AddListener(AudioListener& listener)
{
    // Added at the front, so the most recently added listener is the one GetListener returns.
    m_Listeners.PushFront(listener.m_Node);
}

void AudioManager::AddMixer(AudioMixer& mixer)
{
    m_Mixers.PushFront(mixer.m_Node);
}

void AudioManager::RerouteSourcesOfMixer(const AudioMixer& mixer)
{
    // The next node is read after the call here, so ReparentChannelGroups must not unlink the
    // source.
    for (SoundListNode<AudioSource>* node = m_Sources.GetFirst(); node != nullptr; node = node->GetNext())
        if (node->GetOwner()->GetOutputMixer() == &mixer)
            node->GetOwner()->ReparentChannelGroups();
}

void AudioManager::UpdateMixers()
{
    const TimeManager* time = GetTimeManager();
    ForEachMixer([time](AudioMixer& mixer) {
        // Mode 0 follows scaled game time and other modes unscaled time. Without a time manager
        // the mixers still update, with a step of 0.
        const float delta = time == nullptr ? 0.0f : mixer.GetUpdateMode() == 0 ? time->GetDeltaTime() : time->GetUnscaledDeltaTime();
        mixer.Update(delta);
    });
}

void AudioManager::RemoveListener(AudioListener& listener)
{
    listener.m_Node.RemoveFromList();
}

AudioListener* AudioManager::GetListener() const
{
    return m_Listeners.IsEmpty() ? nullptr : m_Listeners.GetFirst()->GetOwner();
}

void AudioManager::StartScheduledSources()
{
    // One clock reading serves the whole batch, so two sources both scheduled with -0.5 get the
    // same start tick.
    const uint64_t now = GetDSPClock();
    while (SoundListNode<AudioSource>* node = m_ScheduledSources.GetFirst())
    {
        AudioSource& source = *node->GetOwner();
        // Unlinking the head is what lets the loop end.
        node->RemoveFromList();
        source.SetScheduledStartTick(GetScheduledStartTick(source.GetScheduledStartTime(), now));
        m_Sources.PushBack(source.m_PlayingNode);
        source.UpdateChannels();
        // A source started during a pause takes on that state now; RefreshPauseState would not run
        // again until a flag changes.
        source.UpdatePauseState();
    }
}

void AudioManager::UpdateListenersAndSources(bool fixedStep)
{
    for (SoundListNode<AudioListener>* node = m_Listeners.GetFirst(); node != nullptr;)
    {
        // The next node is read first, so an object may unlink itself during its own update.
        SoundListNode<AudioListener>* next = node->GetNext();
        fixedStep ? node->GetOwner()->FixedUpdate() : node->GetOwner()->Update();
        node = next;
    }
    for (SoundListNode<AudioSource>* node = m_Sources.GetFirst(); node != nullptr;)
    {
        SoundListNode<AudioSource>* next = node->GetNext();
        fixedStep ? node->GetOwner()->FixedUpdate() : node->GetOwner()->Update();
        node = next;
    }
}

void AudioManager::RefreshSourcePauseStates()
{
    for (SoundListNode<AudioSource>* node = m_Sources.GetFirst(); node != nullptr; node = node->GetNext())
        node->GetOwner()->UpdatePauseState();
}
