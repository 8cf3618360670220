#include "Classes/Services/Video/AVFoundationVideoPlayback.h"

#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"

bool AVFoundationVideoPlayback::IsAudioTrackEnabled(uint16_t track) const
{
    return track < m_AudioTracks.size() && m_AudioTracks[track].enabled;
}

bool AVFoundationVideoPlayback::HasAudioTrackTarget(uint16_t track) const
{
    return track < m_AudioTracks.size() && ResolveAudioTrackTarget(m_AudioTracks[track]) != nullptr;
}

Object* AVFoundationVideoPlayback::ResolveAudioTrackTarget(const VideoAudioTrackOutput& entry)
{
    return entry.target == 0 ? nullptr : InstanceIDToObject(entry.target);
}
