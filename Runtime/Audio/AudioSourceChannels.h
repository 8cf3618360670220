#pragma once
// The walk over a source's live channels the setters and the 3D update
// share; only the source's own files include it.
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/VideoAudioTrack.h"

template<class F>
void AudioSource::ForEachChannel(bool includeVideo, F&& apply)
{
    for (SoundListNode<OneShot>* node = m_OneShots.GetFirst(); node != nullptr; node = node->GetNext())
        if (SoundChannelInstance* channel = node->GetOwner()->channel.GetInstance())
            apply(*channel);
    if (includeVideo)
        for (SoundListNode<VideoAudioTrack>* node = m_VideoTracks.GetFirst(); node != nullptr; node = node->GetNext())
            if (SoundChannelInstance* channel = node->GetOwner()->channel.GetInstance())
                apply(*channel);
    if (SoundChannelInstance* channel = m_Channel.GetInstance())
        apply(*channel);
}
