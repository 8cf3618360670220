// The media loader's audio: which tracks play, through a tap into an engine
// audio source or straight to the device (with a volume and mute each), and
// what the asset says of them.
#include "Classes/Services/Video/AVFoundationMediaLoader.h"

#include "Classes/Services/Video/AVFoundationVideoPlayback.h"
#include "Classes/Services/Video/MediaLoaderAudioTap.h"
#include "Classes/Services/Video/PlayerPriv.h"
#include "Platform/Video/AVPlayerItem.h"
#include "Platform/Video/AVURLAsset.h"
#include "Platform/Video/MTAudioProcessingTap.h"

// Walks the asset's audio tracks in order, and the position in that list is the track number used
// in the playback object's table, m_AudioTaps and m_DirectAudioInfos alike. A track ends up
// disabled, sent straight to the device, or tapped into an engine audio source. The asset and the
// player item must exist before the call. On false the new mix has not been given to the item,
// though tracks may already have been switched on or off.
bool AVFoundationMediaLoader::ConfigureAudioOutput()
{
    const std::vector<AVAssetTrack> audioTracks = m_Asset->GetTracksWithMediaType(kMediaTrackAudio);
    const size_t count = audioTracks.size();
    // One slot per audio track, null unless the track gets a tap, so that disabled and direct
    // tracks don't shift the numbering.
    m_AudioTaps.assign(count, nullptr);
    AVFoundationVideoPlayback* playback = m_PlayerPriv != nullptr ? m_PlayerPriv->playback : nullptr;
    bool direct = false;
    std::shared_ptr<AVAudioMix> mix = std::make_shared<AVAudioMix>();
    std::vector<AVPlayerItemTrack>& itemTracks = m_PlayerItem->GetTracks();
    for (size_t i = 0; i < count; ++i)
    {
        const uint16_t track = uint16_t(i);
        // Without a playback object every track counts as disabled, so the code after the check
        // below can use playback without testing it.
        const bool enabled = playback != nullptr && playback->IsAudioTrackEnabled(track);
        // The item's list can hold other kinds of track, so its positions are not audio track
        // numbers. With video at asset index 0 and sound at index 1, audio track 0 has to be
        // matched by index 1 and the audio type.
        for (size_t t = 0; t < itemTracks.size(); ++t)
        {
            if (itemTracks[t].assetTrack.index == audioTracks[i].index && itemTracks[t].assetTrack.info.type == kMediaTrackAudio)
                m_PlayerItem->SetTrackEnabled(t, enabled);
        }
        if (!enabled)
            continue;
        if (!playback->HasAudioTrackTarget(track))
        {
            direct = true;
            continue;
        }
        // A track on an engine audio source reaches its sample provider
        // through an audio processing tap.
        const MediaTrackInfo& info = audioTracks[i].info;
        if (!playback->ConfigureAudioTrackOutput(track, uint16_t(info.channels), uint32_t(info.sampleRate)))
            return false;
        std::shared_ptr<MTAudioProcessingTap> tap = CreateMediaLoaderAudioTap(m_PlayerPriv);
        if (tap == nullptr)
            return false;
        // The init callback receives only priv, so the track number is filled in here, before the
        // item gets the mix. Until then the context holds 0, and blocks would be submitted to
        // track 0.
        GetAudioTapContext(tap.get())->track = track;
        AVAudioMixInputParameters parameters;
        parameters.trackID = info.trackID;
        parameters.audioTapProcessor = tap;
        mix->inputParameters.push_back(parameters);
        m_AudioTaps[i] = std::move(tap);
    }
    // The table spans all audio tracks, not just the direct ones, so a track number indexes it as
    // is. Filling it puts each volume and mute back to its default.
    if (direct)
        m_DirectAudioInfos.assign(count, DirectAudioInfo());
    m_PlayerItem->SetAudioMix(mix);
    return true;
}

core::string AVFoundationMediaLoader::GetAudioLanguageCode(uint16_t track) const
{
    // No asset gives an empty list, so any track number fails the range check and the result is an
    // empty string.
    const std::vector<AVAssetTrack> tracks = m_Asset != nullptr ? m_Asset->GetTracksWithMediaType(kMediaTrackAudio) : std::vector<AVAssetTrack>();
    if (track >= tracks.size())
        return core::string(kMemVideo);
    const std::string& language = tracks[track].info.language;
    return core::string(language.c_str(), language.size(), kMemVideo);
}

uint16_t AVFoundationMediaLoader::GetNumAudioChannels(uint16_t track) const
{
    const std::vector<AVAssetTrack> tracks = m_Asset != nullptr ? m_Asset->GetTracksWithMediaType(kMediaTrackAudio) : std::vector<AVAssetTrack>();
    return track < tracks.size() ? uint16_t(tracks[track].info.channels) : 0;
}

// Ignored for a track without an entry, as when no direct track has been configured yet. An
// unchanged volume returns early too, which saves building a new mix.
void AVFoundationMediaLoader::SetDirectAudioVolume(float volume, uint16_t track)
{
    if (track >= m_DirectAudioInfos.size() || m_DirectAudioInfos[track].volume == volume)
        return;
    m_DirectAudioInfos[track].volume = volume;
    // Muted, the new volume waits for the unmute.
    if (m_DirectAudioInfos[track].mute != 0.0f)
        return;
    ApplyDirectAudioVolume(track);
}

float AVFoundationMediaLoader::GetDirectAudioVolume(uint16_t track) const
{
    return track < m_DirectAudioInfos.size() ? m_DirectAudioInfos[track].volume : 0.0f;
}

// Mute is stored apart from the volume, so unmuting restores the latest one. After volume 0.5,
// mute, then volume 0.8, the player stays at 0 until the unmute applies 0.8.
void AVFoundationMediaLoader::SetDirectAudioMute(bool mute, uint16_t track)
{
    const float value = mute ? 1.0f : 0.0f;
    if (track >= m_DirectAudioInfos.size() || m_DirectAudioInfos[track].mute == value)
        return;
    m_DirectAudioInfos[track].mute = value;
    ApplyDirectAudioVolume(track);
}

bool AVFoundationMediaLoader::GetDirectAudioMute(uint16_t track) const
{
    return track < m_DirectAudioInfos.size() && m_DirectAudioInfos[track].mute != 0.0f;
}

// The track must have an entry in m_DirectAudioInfos; both setters check this before calling.
// Without an asset or a player item nothing is applied, but the stored values remain.
void AVFoundationMediaLoader::ApplyDirectAudioVolume(uint16_t track)
{
    const std::vector<AVAssetTrack> tracks = m_Asset != nullptr ? m_Asset->GetTracksWithMediaType(kMediaTrackAudio) : std::vector<AVAssetTrack>();
    if (track >= tracks.size() || m_PlayerItem == nullptr)
        return;
    const DirectAudioInfo& info = m_DirectAudioInfos[track];
    AVAudioMixInputParameters parameters;
    parameters.trackID = tracks[track].info.trackID;
    parameters.volume = info.mute != 0.0f ? 0.0f : info.volume;
    parameters.volumeTime = kCMTimeZero;
    std::shared_ptr<AVAudioMix> mix = std::make_shared<AVAudioMix>();
    mix->inputParameters.push_back(parameters);
    m_PlayerItem->SetAudioMix(mix);
}
