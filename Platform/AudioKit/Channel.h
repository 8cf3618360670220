#pragma once
// A channel: one play of a sound (System::playSound) or of a unit
// (System::playDSP) in a channel group. Setters reach the mixer from its
// next block; volume and pan changes ramp across that block. The first
// software-channel-count channels by priority (0 first), then audible gain,
// then age are mixed; the others play virtually: their position advances
// and nothing is heard. End and virtual-change callbacks run inside
// System::update (the end of a stopped channel inside stop); after its end
// a channel answers ERR_INVALID_HANDLE. Main thread only.
#include <atomic>
#include <cstdint>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Mixer/GraphCommands.h"
#include "Platform/AudioKit/KitList.h"
#include "Platform/AudioKit/SoundTypes.h"

namespace AudioKit
{
    class AdpcmDecoder;
    class Channel;
    class ChannelGroup;
    class DSP;
    class Sound;
    class Stream;
    class System;

    // System::playSound's channel index: any free channel.
    constexpr int CHANNEL_FREE = -1;
    constexpr int kMaxPriority = 256;

    enum ChannelCallbackType : int
    {
        CHANNEL_CALLBACKTYPE_END = 0,
        CHANNEL_CALLBACKTYPE_VIRTUALVOICE = 1,
    };
    typedef Result (*ChannelCallback)(Channel* channel, ChannelCallbackType type, void* commandData1, void* commandData2);
    // A 3D channel's attenuation (0..1) at a distance from the listener.
    typedef float (*Channel3DRolloffCallback)(Channel* channel, float distance);

    enum DelayType : int
    {
        DELAYTYPE_END_MS = 0,
        DELAYTYPE_DSPCLOCK_START = 1,
        DELAYTYPE_DSPCLOCK_END = 2,
        DELAYTYPE_DSPCLOCK_PAUSE = 3,
    };

    struct Vector3
    {
        float x;
        float y;
        float z;
    };

    // Stored for the caller: the kit has no reverb units.
    struct ReverbChannelProperties
    {
        int Direct;
        int Room;
        unsigned int Flags;
        int ConnectionPoint;
    };

    class Channel
    {
    public:
        // Ends the channel at once: its end callback runs before stop returns.
        Result stop();
        Result isPlaying(bool* playing) const;
        Result isVirtual(bool* isVirtual) const;
        Result getCurrentSound(Sound** sound) const;
        Result getIndex(int* index) const;

        Result setCallback(ChannelCallback callback);
        Result setUserData(void* userData);
        Result getUserData(void** userData) const;

        Result setPaused(bool paused);
        Result getPaused(bool* paused) const;
        // 0..1 (clamped).
        Result setVolume(float volume);
        Result getVolume(float* volume) const;
        // Hz; the sound's rate plays it as it is. Negative plays a sample
        // backwards (ERR_INVALID_PARAM for a compressed sample or a stream).
        Result setFrequency(float frequency);
        Result getFrequency(float* frequency) const;
        // -1 left .. 1 right, equal power.
        Result setPan(float pan);
        Result getPan(float* pan) const;
        Result setMute(bool mute);
        Result getMute(bool* mute) const;
        // 0 (most important) .. 256.
        Result setPriority(int priority);
        Result getPriority(int* priority) const;
        // The loop bits: MODE_LOOP_OFF or MODE_LOOP_NORMAL.
        Result setMode(Mode mode);
        Result getMode(Mode* mode) const;
        // PCM (frames) or MS of the sound.
        Result setPosition(unsigned int position, TimeUnit unit);
        Result getPosition(unsigned int* position, TimeUnit unit) const;
        // Absolute DSP-clock ticks (hi and lo words of 64 bits): start (0: at
        // once; a tick already past: at once), end and pause (0: none).
        Result setDelay(DelayType type, unsigned int hi, unsigned int lo);
        Result getDelay(DelayType type, unsigned int* hi, unsigned int* lo) const;
        Result setChannelGroup(ChannelGroup* group);
        Result getChannelGroup(ChannelGroup** group) const;

        // 3D: position and velocity (either may be null), the cone and the
        // doppler level (stored: the engine computes doppler), the distances
        // (stored: the roll-off callback decides the attenuation), the pan
        // level (0 2D .. 1 3D) and the spread (0..360 degrees).
        Result set3DAttributes(const Vector3* position, const Vector3* velocity);
        Result get3DAttributes(Vector3* position, Vector3* velocity) const;
        Result set3DConeOrientation(const Vector3* orientation);
        Result get3DConeOrientation(Vector3* orientation) const;
        Result set3DDopplerLevel(float level);
        Result get3DDopplerLevel(float* level) const;
        Result set3DMinMaxDistance(float minDistance, float maxDistance);
        Result get3DMinMaxDistance(float* minDistance, float* maxDistance) const;
        Result set3DPanLevel(float level);
        Result get3DPanLevel(float* level) const;
        Result set3DSpread(float angle);
        Result get3DSpread(float* angle) const;
        Result setReverbProperties(const ReverbChannelProperties* properties);
        Result getReverbProperties(ReverbChannelProperties* properties) const;

    private:
        friend class ChannelGroup;
        friend class Mixer;
        friend class System;
        friend class Voices;
        AUDIOKIT_MADE_IN_KIT_MEMORY

        Channel() = default;
        ~Channel() = default;
        bool IsLive() const { return m_Live; }
        // The end: off the live list, the mixer told, the end callback run.
        void End();
        // What the mixer reads of the 3D pan level: 0 for a 2D channel.
        void ApplyPanLevel();

        // Main thread.
        System* m_System = nullptr;
        int m_Index = 0;
        bool m_Live = false;
        // Inside the end callback: the user data can still be read and set.
        bool m_Ending = false;
        Sound* m_Sound = nullptr;
        DSP* m_SourceUnit = nullptr;
        ChannelCallback m_Callback = nullptr;
        void* m_UserData = nullptr;
        uint64_t m_Age = 0;
        int m_VirtualChangesSeen = 0;
        bool m_Is3D = false;
        Vector3 m_Position3D{};
        Vector3 m_Velocity3D{};
        Vector3 m_Cone{ 0.0f, 0.0f, 1.0f };
        float m_DopplerLevel = 1.0f;
        float m_MinDistance = 1.0f;
        float m_MaxDistance = 10000.0f;
        float m_RawPanLevel = 1.0f;
        ReverbChannelProperties m_Reverb{};
        unsigned int m_DelayWords[4][2] = {};
        KitLink<Channel> m_LiveLink;
        KitLink<Channel> m_FreeLink;
        GraphCommand m_LinkCommand;
        GraphCommand m_UnlinkCommand;

        // Written by the main thread, read by the mixer at each block.
        std::atomic<float> m_Volume{ 1.0f };
        std::atomic<float> m_Frequency{ 0.0f };
        std::atomic<float> m_Pan{ 0.0f };
        std::atomic<bool> m_Mute{ false };
        std::atomic<bool> m_Paused{ false };
        std::atomic<int> m_Priority{ 128 };
        std::atomic<bool> m_Loop{ false };
        std::atomic<float> m_PanLevel{ 0.0f };
        std::atomic<float> m_Spread{ 0.0f };
        // From update(): the roll-off callback's attenuation and the
        // direction's pan (-1..1).
        std::atomic<float> m_Attenuation{ 1.0f };
        std::atomic<float> m_Pan3D{ 0.0f };
        std::atomic<uint64_t> m_StartTick{ 0 };
        std::atomic<uint64_t> m_EndTick{ 0 };
        std::atomic<uint64_t> m_PauseTick{ 0 };
        std::atomic<int64_t> m_Seek{ -1 };
        std::atomic<ChannelGroup*> m_Group{ nullptr };
        // Written by the mixer.
        std::atomic<double> m_PlayPosition{ 0.0 };
        std::atomic<bool> m_Ended{ false };
        std::atomic<bool> m_Virtual{ false };
        std::atomic<int> m_VirtualChanges{ 0 };

        // Mixer side.
        ChannelGroup* m_RenderGroup = nullptr;
        KitLink<Channel> m_MixerLink;
        KitLink<Channel> m_GroupRenderLink;
        const float* m_Frames = nullptr;
        Stream* m_Stream = nullptr;
        // A compressed sample's blocks and the decoder the channel holds
        // (none: it plays virtually until one frees).
        const unsigned char* m_Encoded = nullptr;
        std::atomic<AdpcmDecoder*> m_Decoder{ nullptr };
        unsigned int m_LengthFrames = 0;
        int m_SourceChannels = 0;
        float m_SourceRate = 0.0f;
        unsigned int m_LoopStart = 0;
        unsigned int m_LoopEnd = 0;
        double m_ReadPosition = 0.0;
        bool m_RenderVirtual = false;
        bool m_GainsSet = false;
        float m_Gains[8] = {};
        float m_TargetGains[8] = {};
    };
}
