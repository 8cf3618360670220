#pragma once
// AudioSource (class 82): plays audio clips at its GameObject's position.
// It keeps the playback settings and four distance curves, owns the kit
// channels it plays on (one main channel, one-shots, the channels of video
// audio tracks) and routes them through a dry and a wet channel group of its
// own into a master group of the audio manager. The wet group carries the
// GameObject's script filters. Main thread only.
#include <cstdint>
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/mixer/AudioMixerGroup.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundList.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

namespace AudioKit { class ChannelGroup; class DSP; }
class AudioClip;
class VideoAudioTrack;
struct AudioEffectSpatializerData;

enum AudioRolloffMode : int32_t
{
    kRolloffLogarithmic = 0,
    kRolloffLinear = 1,
    kRolloffCustom = 2,
};

enum AudioVelocityUpdateMode : int32_t
{
    kVelocityUpdateUndecided = 0,
    kVelocityUpdateFixed = 1,
    kVelocityUpdateFrame = 2,
};

class AudioMixer;

class AudioSource : public AudioBehaviour
{
public:
    struct OneShot
    {
        explicit OneShot(AudioSource* owner) : node(this), source(owner) {}
        SoundListNode<OneShot> node;
        AudioSource* source;
        SoundChannel channel;
    };

    AudioSource(MemoryLabel label, ObjectCreationMode mode);
    ~AudioSource() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void CleanupBeforeDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void RegisterWithManager() override;
    void UnregisterFromManager() override;
    DECLARE_OBJECT_SERIALIZE()

    // Playback. Play's time is in seconds on the DSP clock (0: at the next
    // audio update, negative: that long after now).
    void Play(double time = 0.0);
    void PlayOneShot(AudioClip& clip, float volumeScale);
    void Stop(bool stopOneShots);
    bool IsPlaying() const;
    void Pause();
    void UpdatePauseState();
    // A channel of this source ended or was released.
    void ChannelEnded(SoundChannelInstance* channel);
    // The manager's start of a scheduled source: the main channel's DSP-clock
    // start delay (0 sets none).
    void SetScheduledStartTick(uint64_t tick);
    double GetScheduledStartTime() const { return m_ScheduledStartTime; }
    void SetScheduledStartTime(double time) { m_ScheduledStartTime = time; }

    // Settings; each setter applies to every channel.
    void SetAudioClip(AudioClip* clip);
    AudioClip* GetAudioClip() const;
    void SetVolume(float volume);
    float GetVolume() const { return m_Volume; }
    void SetPitch(float pitch);
    float GetPitch() const { return m_Pitch; }
    void SetPriority(int32_t priority);
    void SetDopplerLevel(float level);
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    void SetLoop(bool loop);
    void SetMute(bool mute);
    void SetSpatialize(bool spatialize);
    void SetSpatialBlend(float blend);
    void SetPan2D(float pan) { Pan2D = pan; }
    void SetRolloffMode(int32_t mode) { rolloffMode = mode; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }

    // The channel groups: made when missing, re-parented to the output.
    void EnsureChannelGroups();
    void ReparentChannelGroups();
    // The mixer of the output group; null without one.
    AudioMixer* GetOutputMixer() const;
    void ReleaseChannelGroups();
    void AttachFilterDSPs();
    void ApplyParameters();

    // The 3D update of every channel.
    void UpdateChannels();
    void UpdateSpatializerActive(bool force);

    // Video players route decoded audio through the source; null when the
    // track's channel cannot start.
    VideoAudioTrack* CreateVideoAudioOutput(int32_t channels, int32_t sampleRate);

    AudioKit::ChannelGroup* GetDryGroup() const { return m_dryGroup; }
    AudioKit::ChannelGroup* GetWetGroup() const { return m_wetGroup; }
    const SoundChannel& GetMainChannel() const { return m_Channel; }
    SoundList<OneShot>& GetOneShots() { return m_OneShots; }
    SoundList<VideoAudioTrack>& GetVideoTracks() { return m_VideoTracks; }
    AudioKit::DSP* GetSpatializerDSP() const { return m_SpatializerDSP; }
    AudioEffectSpatializerData* GetSpatializerData() const { return m_SpatializerData; }
    int32_t GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    bool HasScheduledStart() const { return m_HasScheduledStart; }

    AnimationCurve panLevelCustomCurve;
    AnimationCurve reverbZoneMixCustomCurve;
    AnimationCurve spreadCustomCurve;
    AnimationCurve rolloffCustomCurve;
    int32_t Priority;
    float DopplerLevel;
    float MinDistance;
    float MaxDistance;
    float Pan2D;
    float m_Pitch;
    float m_Volume;
    int32_t rolloffMode;
    bool Loop;
    bool Mute;
    bool Spatialize;
    bool SpatializePostEffects;
    bool BypassEffects;
    bool BypassListenerEffects;
    bool BypassReverbZones;
    bool m_IgnoreListenerPause;
    bool m_IgnoreListenerVolume;
    bool m_PlayOnAwake;
    PPtr<AudioClip> m_audioClip;
    PPtr<AudioMixerGroup> OutputAudioMixerGroup;
    // The manager's list of playing sources and of sources waiting to start.
    SoundListNode<AudioSource> m_PlayingNode;
    SoundListNode<AudioSource> m_ScheduledNode;

private:
    void SetDefaults();
    bool IsActiveAndEnabled() const;
    void StopFilterDSPsIfIdle(bool ignoreVideo);
    bool PlayFilterWithoutClip();
    void UpdateChannel3D(SoundChannelInstance& channel);
    void UpdateSpatializer();
    // The spatializer's attenuation (1 without one): the channels' volume
    // factor it returns, or the spatializer unit's input gain.
    float ApplySpatializerAttenuation();
    void PlaceSpatializer();
    void ReleaseSpatializer();
    // Every live one-shot channel, then (with includeVideo) every video
    // track's, then the main channel (AudioSourceChannels.h).
    template<class F>
    void ForEachChannel(bool includeVideo, F&& apply);
    void ConvertOldData();

    int32_t m_SerializedVersion;
    bool m_Upgraded;
    bool m_Paused;
    bool m_HasScheduledStart;
    bool m_HasScheduledEnd;
    int32_t m_VelocityUpdateMode;
    Vector3f m_LastPosition;
    uint64_t m_PauseStartClock;
    uint32_t m_StartPosition;
    double m_ScheduledStartTime;
    SoundChannel m_Channel;
    SoundList<OneShot> m_OneShots;
    SoundList<VideoAudioTrack> m_VideoTracks;
    AudioKit::ChannelGroup* m_dryGroup;
    AudioKit::ChannelGroup* m_wetGroup;
    AudioKit::DSP* m_PlayingDSP;
    AudioKit::DSP* m_SpatializerDSP;
    AudioEffectSpatializerData* m_SpatializerData;

    template<class TransferFunction>
    friend struct AudioSourceOldData;
};

void RegisterAudioSourceClasses();
