#pragma once
// The kit's system: its settings (made before init), its output and
// drivers, the master channel group and the groups and units made from it,
// the DSP clock, and update(), inside which every system callback runs.
#include <cstdint>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/Codec/AdpcmDecoderPool.h"
#include "Platform/AudioKit/Codec/CodecRegistry.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/KitList.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/SoundLoader.h"
#include "Platform/AudioKit/Stream/StreamThread.h"

namespace AudioKit
{
    class Mixer;
    class Output;

    class System
    {
    public:
        // Settings the engine hands the kit before init.
        Result setFileSystem(FileOpenCallback open, FileCloseCallback close, FileReadCallback read, FileSeekCallback seek, int blockAlign);
        Result getVersion(unsigned int* version) const;
        Result setStreamBufferSize(unsigned int size, TimeUnit unit);
        Result getStreamBufferSize(unsigned int* size, TimeUnit* unit) const;
        Result setCallback(SystemCallback callback);

        // Drivers are the output's devices; the choice holds for init and,
        // after it, reopens the output on the new driver (ERR_OUTPUT_INIT when
        // that fails, the output then stopped).
        Result getNumDrivers(int* count);
        Result getDriver(int* driver) const;
        // name (may be null) gets at most nameLength characters.
        Result getDriverInfo(int driver, char* name, int nameLength, GUID* guid);
        Result setDriver(int driver);
        // caps: none are reported (0); the rate is the kit's default.
        Result getDriverCaps(int driver, unsigned int* caps, int* controlPanelOutputRate, SpeakerMode* controlPanelSpeakerMode);

        // Before init only (ERR_INITIALIZED after).
        Result setOutput(OutputType output);
        Result getOutput(OutputType* output) const;
        Result setSpeakerMode(SpeakerMode mode);
        Result getSpeakerMode(SpeakerMode* mode) const;
        // 0 keeps the current value (1024 frames, 4 blocks at first).
        Result setDSPBufferSize(unsigned int bufferLength, int numBuffers);
        Result getDSPBufferSize(unsigned int* bufferLength, int* numBuffers) const;
        // outputChannels 0: the speaker mode's count. A rate outside
        // 8000..192000 answers ERR_INVALID_PARAM.
        Result setSoftwareFormat(int sampleRate, SoundFormat format, int outputChannels, int maxInputChannels, DSPResampler resampler);
        Result getSoftwareFormat(int* sampleRate, SoundFormat* format, int* outputChannels, int* maxInputChannels, DSPResampler* resampler, int* bits) const;
        Result setSoftwareChannels(int count);
        Result getSoftwareChannels(int* count) const;

        // Starts the output. extraDriverData is ignored: there is no audio
        // session here.
        Result init(int maxChannels, unsigned int flags, void* extraDriverData);
        // Stops the output and frees every group and unit; the settings stay
        // and init may run again.
        Result close();
        // close, then the system itself.
        Result release();

        Result getMasterChannelGroup(ChannelGroup** group) const;
        // A new group under the master group.
        Result createChannelGroup(const char* name, ChannelGroup** group);
        Result createDSP(const DSPDescription* description, DSP** unit);
        Result createDSPByType(DSPType type, DSP** unit);

        // A sound from a path, or from memory (MODE_OPENMEMORY: the
        // create-info's length bytes at nameOrData, copied;
        // MODE_OPENMEMORY_POINT: read in place), or from user callbacks
        // (MODE_OPENUSER). The create-info (may be null for a path) says how.
        Result createSound(const char* nameOrData, Mode mode, CreateSoundExInfo* exinfo, Sound** sound);
        // createSound with MODE_CREATESTREAM.
        Result createStream(const char* nameOrData, Mode mode, CreateSoundExInfo* exinfo, Sound** sound);
        // A codec tried beside the kit's own (CodecRegistry.h); the
        // description must outlive the system.
        Result registerCodec(const CodecDescription* description, unsigned int* handle, unsigned int priority);
        Result setAdvancedSettings(const AdvancedSettings* settings);
        Result getAdvancedSettings(AdvancedSettings* settings) const;

        // A new channel for the sound (a ready one without sub-sounds) or the
        // unit; channelid must be CHANNEL_FREE. ERR_CHANNEL_ALLOC when every
        // virtual voice (init's maxChannels) plays, ERR_NOTREADY while the
        // sound is not ready.
        Result playSound(int channelid, Sound* sound, bool paused, Channel** channel);
        Result playDSP(int channelid, DSP* dsp, bool paused, Channel** channel);
        Result getChannelsPlaying(int* channels) const;

        // Listener 0 (the only one): where it is, how it moves and faces.
        Result set3DListenerAttributes(int listener, const Vector3* position, const Vector3* velocity, const Vector3* forward, const Vector3* up);
        Result get3DListenerAttributes(int listener, Vector3* position, Vector3* velocity, Vector3* forward, Vector3* up) const;
        // Asked inside update() for every 3D channel's attenuation at its
        // distance from the listener; without it 3D channels are not
        // attenuated (the kit has no roll-off of its own).
        Result set3DRolloffCallback(Channel3DRolloffCallback callback);

        // Frames mixed since init, as two 32-bit words.
        Result getDSPClock(unsigned int* hi, unsigned int* lo) const;
        Result set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
        Result get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale) const;

        // Main thread, once a frame: runs the system callbacks that are due
        // (a changed device list) and frees what the mixer has let go.
        Result update();

        // The manual-step output only: renders `blocks` blocks on the calling
        // thread and writes their interleaved floats to out (may be null).
        // One caller at a time.
        Result MixBlocks(int blocks, float* out);
        // Blocks the device wanted before the mixer had them (SDL output).
        Result getUnderrunCount(unsigned int* count) const;

    private:
        friend class Channel;
        friend class ChannelGroup;
        friend class DSP;
        friend class Sound;
        friend struct SoundOpen;
        friend Result System_Create(System** system);
        friend struct SystemTestAccess;
        AUDIOKIT_MADE_IN_KIT_MEMORY

        System() = default;
        ~System() = default;

        Result OpenOutput();
        Result StartOutput();
        void StopOutput();
        int OutputChannels() const;
        Mixer& GetMixer() const { return *m_Mixer; }
        // Frees what the mixer has let go of; main thread.
        void ReclaimRetired();
        void ReleaseSound(Sound* sound);
        // The stream buffer size in bytes of a sound's frames.
        unsigned int StreamBufferBytes(const CodecWaveFormat& format) const;
        // playSound's part for a stream: ERR_NOTREADY until its ring holds
        // the first buffer from where it must start.
        Result PrepareStream(Sound& sound, int64_t& start);
        Result StartChannel(bool paused, Channel** channel, Channel*& started);
        // The mixer is told of the channel set up since StartChannel.
        Result LinkChannel(Channel* started, Channel** channel);
        void RecycleChannel(Channel* channel);
        // Stops every channel playing the sound (or one of its sub-sounds) or
        // the unit.
        void StopChannelsOf(const Sound* sound, const DSP* unit);
        void MoveChannels(const ChannelGroup* from, ChannelGroup* to);
        int CountChannels(const ChannelGroup* group) const;
        Channel* ChannelInGroup(const ChannelGroup* group, int index) const;
        void DeliverChannelEvents();
        // Decoders freed since go to the compressed channels waiting, oldest
        // first.
        void AssignDecoders();
        void Update3D();
        bool CreateChannelPool();
        void DestroyChannelPool();

        OutputType m_OutputType = OUTPUTTYPE_AUTODETECT;
        Output* m_Output = nullptr;
        int m_Driver = 0;
        SpeakerMode m_SpeakerMode = SPEAKERMODE_STEREO;
        unsigned int m_BufferLength = 1024;
        int m_BufferCount = 4;
        int m_SampleRate = 48000;
        SoundFormat m_Format = SOUND_FORMAT_PCMFLOAT;
        int m_OutputChannels = 0;
        int m_MaxInputChannels = kMaxChannels;
        DSPResampler m_Resampler = DSP_RESAMPLER_LINEAR;
        int m_SoftwareChannels = 64;
        int m_VirtualChannels = 0;
        unsigned int m_StreamBufferSize = 16384;
        TimeUnit m_StreamBufferUnit = TIMEUNIT_RAWBYTES;
        FileOpenCallback m_FileOpen = nullptr;
        FileCloseCallback m_FileClose = nullptr;
        FileReadCallback m_FileRead = nullptr;
        FileSeekCallback m_FileSeek = nullptr;
        int m_FileBlockAlign = -1;
        SystemCallback m_Callback = nullptr;
        float m_DopplerScale = 1.0f;
        float m_DistanceFactor = 1.0f;
        float m_RolloffScale = 1.0f;

        bool m_Initialized = false;
        Mixer* m_Mixer = nullptr;
        ChannelGroup* m_MasterGroup = nullptr;
        DSP* m_Root = nullptr;
        KitList<DSP, &DSP::m_SystemLink> m_Units;
        KitList<ChannelGroup, &ChannelGroup::m_SystemLink> m_Groups;
        CodecRegistry m_Codecs;
        AdvancedSettings m_AdvancedSettings{};
        KitList<Sound, &Sound::m_SystemLink> m_Sounds;
        SoundLoader m_Loader;
        StreamThread m_StreamThread;
        AdpcmDecoderPool m_AdpcmDecoders;
        Channel* m_ChannelPool = nullptr;
        int m_ChannelPoolSize = 0;
        uint64_t m_PlayCount = 0;
        KitList<Channel, &Channel::m_LiveLink> m_LiveChannels;
        KitList<Channel, &Channel::m_FreeLink> m_FreeChannels;
        Vector3 m_ListenerPosition{};
        Vector3 m_ListenerVelocity{};
        Vector3 m_ListenerForward{ 0.0f, 0.0f, 1.0f };
        Vector3 m_ListenerUp{ 0.0f, 1.0f, 0.0f };
        Channel3DRolloffCallback m_Rolloff = nullptr;
    };
}
