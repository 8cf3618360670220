// The audio manager's lists of playing and scheduled sources and of
// listeners, and the start of scheduled sources.
#include "Runtime/Audio/AudioManager.h"

#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"

void AudioManager::AddPlayingSource(AudioSource& source)
{
    if (!source.m_PlayingNode.IsIn(m_Sources))
        m_Sources.PushBack(source.m_PlayingNode);
}

void AudioManager::RemoveSource(AudioSource& source)
{
    source.m_ScheduledNode.RemoveFromList();
    source.m_PlayingNode.RemoveFromList();
}

void AudioManager::UnscheduleSource(AudioSource& source)
{
    source.m_ScheduledNode.RemoveFromList();
}

void AudioManager::ScheduleSource(AudioSource& source, double time)
{
    source.SetScheduledStartTime(time);
    m_ScheduledSources.PushBack(source.m_ScheduledNode);
}

void AudioManager::AddListener(AudioListener& listener)
{
    m_Listeners.PushFront(listener.m_Node);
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
    const uint64_t now = GetDSPClock();
    while (SoundListNode<AudioSource>* node = m_ScheduledSources.GetFirst())
    {
        AudioSource& source = *node->GetOwner();
        node->RemoveFromList();
        source.SetScheduledStartTick(GetScheduledStartTick(source.GetScheduledStartTime(), now));
        m_Sources.PushBack(source.m_PlayingNode);
        source.UpdateChannels();
        source.UpdatePauseState();
    }
}

void AudioManager::UpdateListenersAndSources(bool fixedStep)
{
    for (SoundListNode<AudioListener>* node = m_Listeners.GetFirst(); node != nullptr;)
    {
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
