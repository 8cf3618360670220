/*
 * Keeps the routing of a clip's audio tracks: it looks up whether a track plays and on which
 * object, has the target audio source make a sample provider, and writes interleaved samples into
 * that provider. A track must be configured before samples are submitted, since a submit without a
 * provider returns false. The methods that take a track number check it against the table first,
 * so a number past the end is turned away and not used as an index.
 */
#include "Classes/Services/Video/AVFoundationVideoPlayback.h"

#include "Classes/Services/Video/VideoAudioRingBuffer.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/VideoAudioTrack.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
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

bool AVFoundationVideoPlayback::ConfigureAudioTrackOutput(uint16_t track, uint16_t channels, uint32_t sampleRate)
{
    if (channels == 0 || sampleRate == 0 || track >= m_AudioTracks.size())
        return true;
    VideoAudioTrackOutput& entry = m_AudioTracks[track];
    entry.channels = channels;
    // The cast gives null when there is no target or the target is not an AudioSource. The entry
    // then has the new channel count but keeps the provider it had.
    if (AudioSource* source = dynamic_cast<AudioSource*>(ResolveAudioTrackTarget(entry)))
        entry.provider = source->CreateVideoAudioOutput(channels, int32_t(sampleRate));
    return true;
}

bool AVFoundationVideoPlayback::SubmitAudioSamples(uint16_t track, const float* samples, uint32_t frameCount)
{
    if (track >= m_AudioTracks.size())
        return false;
    const VideoAudioTrackOutput& entry = m_AudioTracks[track];
    VideoAudioTrack* provider = entry.provider;
    if (provider == nullptr || provider->closed.load(std::memory_order_acquire))
        return false;
    const uint32_t channels = entry.channels;
    // Counts single samples, not frames: 512 frames of 2 channels make 1024.
    const uint32_t n = frameCount * channels;
    if (n == 0)
        return true;
    const uint32_t stored = VideoAudioRingBuffer::Write(*provider, samples, n, channels);
    // If 1000 of 1024 stereo samples fit, the warning reports (1024 - 1000) / 2 = 12 frames.
    if (stored < n)
        WarningString(FormatString("VideoPlayback audio buffer overflow.  %u sample frames discarded.", (n - stored) / channels).c_str());
    return true;
}
