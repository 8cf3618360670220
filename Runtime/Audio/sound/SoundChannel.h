#pragma once
// SoundChannel: a counted weak handle to a SoundChannelInstance, the engine
// side of one kit channel. Until the kit channel exists (the sound still
// loads, or its play was deferred) every parameter is buffered with a
// pending bit and sent in one pass when it arrives. The instance lives
// until the kit channel ends (the end callback frees it) or, without one,
// until its sound is destroyed. Main thread only.
#include <cstdint>
#include "Platform/AudioKit/Channel.h"
#include "Runtime/Audio/sound/SoundHandle.h"

class AudioSource;

class SoundChannelInstance
{
public:
    class SharedData;

    struct ParameterBuffer
    {
        AudioKit::Vector3 position;
        AudioKit::Vector3 velocity;
        AudioKit::Vector3 coneOrientation;
        float dopplerLevel;
        float minDistance;
        float maxDistance;
        float panLevel;
        float spread;
        AudioKit::ChannelGroup* channelGroup;
        uint32_t delayHigh[4];
        uint32_t delayLow[4];
        float pan;
        uint32_t positionPCM;
        int32_t priority;
        AudioKit::ReverbChannelProperties reverb;
        bool mute;
        bool loop;
        uint16_t flagsA;
        uint16_t flagsB;

        // Sends what is pending, in a fixed order, when bit 15 of B is set.
        void Apply(AudioKit::Channel* channel);
    };
    // Pending bits of word A (A_*) and word B (B_*).
    enum : uint16_t
    {
        kA_Position = 1u << 0,
        kA_Velocity = 1u << 1,
        kA_ConeOrientation = 1u << 2,
        kA_DopplerLevel = 1u << 6,
        kA_MinDistance = 1u << 7,
        kA_MaxDistance = 1u << 8,
        kA_PanLevel = 1u << 9,
        kA_Spread = 1u << 10,
        kA_ChannelGroup = 1u << 12,
        kB_Pan = 1u << 8,
        kB_PositionPCM = 1u << 9,
        kB_Priority = 1u << 11,
        kB_Reverb = 1u << 12,
        kB_Mute = 1u << 13,
        kB_Loop = 1u << 14,
        kB_AnyPending = 1u << 15,
    };

    SoundChannelInstance(const SoundHandle& sound, bool paused);
    ~SoundChannelInstance();
    SoundChannelInstance(const SoundChannelInstance&) = delete;
    SoundChannelInstance& operator=(const SoundChannelInstance&) = delete;

    void SetKitChannel(AudioKit::Channel* channel);
    AudioKit::Channel* GetKitChannel() const { return m_KitChannel; }
    void ApplyBufferedParameters();
    void UpdateVolume();
    void UpdatePitch();
    void UpdatePauseState();
    void Stop();
    void Update();

    AudioKit::Result isPlaying(bool* playing) const;
    AudioKit::Result isVirtual(bool* isVirtual) const;
    AudioKit::Result set3DAttributes(const AudioKit::Vector3* position, const AudioKit::Vector3* velocity);
    AudioKit::Result set3DConeOrientation(const AudioKit::Vector3* orientation);
    AudioKit::Result get3DConeOrientation(AudioKit::Vector3* orientation) const;
    AudioKit::Result set3DDopplerLevel(float level);
    AudioKit::Result set3DPanLevel(float level);
    AudioKit::Result set3DSpread(float spread);
    AudioKit::Result setPan(float pan);
    AudioKit::Result set3DMinMaxDistance(float minimum, float maximum);
    AudioKit::Result setChannelGroup(AudioKit::ChannelGroup* group);
    AudioKit::Result setDelay(AudioKit::DelayType type, unsigned int high, unsigned int low);
    AudioKit::Result getDelay(AudioKit::DelayType type, unsigned int* high, unsigned int* low) const;
    AudioKit::Result setMute(bool mute);
    AudioKit::Result SetLoop(bool loop);
    AudioKit::Result setPriority(int priority);
    AudioKit::Result setReverbProperties(const AudioKit::ReverbChannelProperties* properties);
    AudioKit::Result getReverbProperties(AudioKit::ReverbChannelProperties* properties) const;
    AudioKit::Result SetPositionPCM(unsigned int position);

    static AudioKit::Result KitChannelCallback(AudioKit::Channel* channel, AudioKit::ChannelCallbackType type, void* commandData1, void* commandData2);

    const SoundHandle& GetSound() const { return m_Sound; }
    SharedData* GetSharedData() const { return m_WeakData; }
    bool IsStopped() const { return m_Stopped; }
    const ParameterBuffer& GetParameters() const { return m_Parameters; }

    ParameterBuffer m_Parameters;
    SoundUserDataGeneric m_UserData;
    SoundListNode<SoundChannelInstance> m_SoundNode;
    SoundListNode<SoundChannelInstance> m_PendingNode;
    SoundListNode<SoundChannelInstance> m_ManagerNode;
    // The factors the owning source writes, then the composed update.
    float m_Volume;
    float m_OneShotVolumeScale;
    float m_Pitch;
    float m_DopplerPitch;
    float m_BaseFrequency;
    bool m_Paused;
    bool m_OneShot;
    AudioSource* m_Source;

private:
    // Stores the pending bits a, b when there is no kit channel (true),
    // else clears them.
    bool Buffer(uint16_t a, uint16_t b);

    AudioKit::Channel* m_KitChannel;
    SoundHandle m_Sound;
    bool m_Stopped;
    SharedData* m_WeakData;
};

class SoundChannelInstance::SharedData : public WeakPtrSharedData
{
public:
    explicit SharedData(SoundChannelInstance* target) : WeakPtrSharedData(kMemAudio), m_Target(target) {}
    void* GetTarget() const override { return m_Target; }
    SoundChannelInstance* GetInstance() const { return m_Target; }
    void ClearTarget() { m_Target = nullptr; }

private:
    SoundChannelInstance* m_Target;
};

class SoundChannel
{
public:
    SoundChannel() = default;
    explicit SoundChannel(SoundChannelInstance* instance);
    SoundChannel(const SoundChannel& other);
    SoundChannel& operator=(const SoundChannel& other);
    ~SoundChannel();

    // A new instance on the sound manager's channel list.
    static SoundChannel Create(const SoundHandle& sound, bool paused);
    // Null when empty, when the instance died, and off the main thread.
    SoundChannelInstance* operator->() const;
    SoundChannelInstance* GetInstance() const { return m_Shared != nullptr ? m_Shared->GetInstance() : nullptr; }
    bool IsNull() const { return GetInstance() == nullptr; }

private:
    SoundChannelInstance::SharedData* m_Shared = nullptr;
};
