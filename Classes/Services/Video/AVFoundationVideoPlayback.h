#pragma once
// The engine side of a clip's audio tracks: one entry per track, saying
// whether it plays and on which audio source. Nothing in the system fills
// the table; a video playback component built on the media loader does.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

class Object;
class VideoAudioTrack;

struct VideoAudioTrackOutput
{
    // Instance id of the audio source that plays the track (0: none).
    int32_t target = 0;
    // The sample provider made on that source; null until configured.
    VideoAudioTrack* provider = nullptr;
    uint16_t channels = 0;
    bool enabled = false;
};

class AVFoundationVideoPlayback
{
public:
    AVFoundationVideoPlayback() : m_AudioTracks(kMemVideo) {}

    dynamic_array<VideoAudioTrackOutput>& GetAudioTracks() { return m_AudioTracks; }

    bool IsAudioTrackEnabled(uint16_t track) const;
    bool HasAudioTrackTarget(uint16_t track) const;
    // Null for id 0; the object of the instance-id map, else the one the
    // persistent manager loads for the id.
    static Object* ResolveAudioTrackTarget(const VideoAudioTrackOutput& entry);
    // Stores the track's channel count and makes its sample provider on
    // the target source; a channel count or rate of 0 changes nothing.
    // Always true.
    bool ConfigureAudioTrackOutput(uint16_t track, uint16_t channels, uint32_t sampleRate);
    // Any thread: the frames go into the track's provider; false without a
    // provider or once it is closed. What does not fit is dropped with a
    // warning.
    bool SubmitAudioSamples(uint16_t track, const float* samples, uint32_t frameCount);

private:
    dynamic_array<VideoAudioTrackOutput> m_AudioTracks;
};
