#pragma once
// AudioManager: the global manager of slot 3 that holds the project's audio
// settings, starts the audio kit with them (the master group with four
// named groups under it and the master unit that counts mixed frames),
// keeps the global pause and the effect registry, follows output-device
// changes and tells scripts when the configuration changes. Main thread;
// the kit runs its memory, file and master-unit callbacks on its threads.
#include <cstdint>
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Audio/Effects/AudioEffectRegistry.h"
#include "Runtime/Audio/ScriptBufferCache.h"
#include "Runtime/Audio/sound/SoundList.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

namespace AudioKit { class ChannelGroup; class DSP; class System; }
class AudioListener;
class AudioMixer;
class AudioSource;
class SoundManager;

enum : int32_t { kAudioManagerSlot = 3 };

// The settings a running kit was started with.
struct AudioConfiguration
{
    int32_t speakerMode = 2;
    int32_t sampleRate = 0;
    int32_t dspBufferSize = 0;
    int32_t virtualVoiceCount = 512;
    int32_t realVoiceCount = 32;
    bool virtualizeEffects = false;
};

class AudioManager : public GlobalGameManager
{
public:
    AudioManager(MemoryLabel label, ObjectCreationMode mode);
    ~AudioManager() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void Reset() override;
    void CheckConsistency() override;
    // Applies the settings: starts the kit (unless audio is disabled),
    // restarts it when an output setting changed, sets the volume and the
    // 3D settings.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CleanupBeforeDestroy() override;

    DECLARE_OBJECT_SERIALIZE()

    bool StartAudioKit();
    void StopAudioKit();
    void RestartAudioKit();
    void Update();
    void FixedUpdate();

    void SetListenerPaused(bool paused);
    void SetApplicationPaused(bool paused);
    bool IsPaused(bool ignoreListenerPause) const;
    uint64_t GetPausedTicks() const { return m_PausedTicks; }
    // The DSP tick a source scheduled for `time` seconds starts at: t x rate
    // past the start plus the ticks spent paused for t > 0, -t x rate after
    // now for t < 0; 0 (no delay) for t = 0.
    uint64_t GetScheduledStartTick(double time, uint64_t now) const;

    uint64_t GetDSPClock() const;
    int32_t GetDriverCount() const;
    // Chooses the output driver with that GUID (null or all zeros: driver 0).
    bool SelectDriverById(const AudioKit::GUID* id);
    // Invokes the audio-configuration callbacks and the script method when
    // a change is due (at most two nested).
    void RaiseConfigurationChanged();

    // The sources with channels, the sources waiting for their start (at
    // the next update) and the enabled listeners (AudioManagerSources.cpp).
    void AddPlayingSource(AudioSource& source);
    void RemoveSource(AudioSource& source);
    void UnscheduleSource(AudioSource& source);
    void ScheduleSource(AudioSource& source, double time);
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    // The loaded mixers, each updated every frame, the newest first.
    void AddMixer(AudioMixer& mixer);
    template<class F>
    void ForEachMixer(F&& apply)
    {
        for (SoundListNode<AudioMixer>* node = m_Mixers.GetFirst(); node != nullptr;)
        {
            SoundListNode<AudioMixer>* next = node->GetNext();
            apply(*node->GetOwner());
            node = next;
        }
    }
    // Playing sources into the mixer find their channel group again.
    void RerouteSourcesOfMixer(const AudioMixer& mixer);
    // The first listener; null without one.
    AudioListener* GetListener() const;
    const SoundList<AudioSource>& GetPlayingSources() const { return m_Sources; }
    const SoundList<AudioSource>& GetScheduledSources() const { return m_ScheduledSources; }

    bool HasSpatializer() const { return !m_SpatializerPlugin.empty(); }
    AudioEffectRegistryEntry* FindSpatializerDefinition();
    AudioEffectRegistry& GetEffectRegistry() { return m_EffectRegistry; }
    // The cached script array of `length` floats (ScriptBufferCache::Get),
    // the cache made and filled on first use; null while audio is
    // disabled or the kit is not running.
    ScriptingObjectPtr GetScriptBuffer(ScriptBufferCache::Which which, int32_t length);
    ScriptBufferCache* GetScriptBufferCache() const { return m_ScriptBufferCache; }
    // Makes the cache when it is missing (main thread only), so that the
    // kit's threads find it; null while audio is disabled or off.
    ScriptBufferCache* PrepareScriptBufferCache();

    AudioKit::System* GetKitSystem() const { return m_KitSystem; }
    // Made at the end of a start-up, deleted at shut-down.
    SoundManager* GetSoundManager() const { return m_SoundManager; }
    AudioKit::ChannelGroup* GetMasterGroup() const { return m_ChannelGroup_KitMaster; }
    AudioKit::ChannelGroup* GetChannelGroup_FX_IgnoreVolume() const { return m_ChannelGroup_FX_IgnoreVolume; }
    AudioKit::ChannelGroup* GetChannelGroup_FX_UseVolume() const { return m_ChannelGroup_FX_UseVolume; }
    AudioKit::ChannelGroup* GetChannelGroup_NoFX_IgnoreVolume() const { return m_ChannelGroup_NoFX_IgnoreVolume; }
    AudioKit::ChannelGroup* GetChannelGroup_NoFX_UseVolume() const { return m_ChannelGroup_NoFX_UseVolume; }
    const AudioConfiguration& GetActiveConfiguration() const { return m_ActiveConfiguration; }

    float m_Volume;
    float m_RolloffScale;
    float m_DopplerFactor;
    int32_t m_DefaultSpeakerMode;
    int32_t m_SampleRate;
    int32_t m_DSPBufferSize;
    int32_t m_VirtualVoiceCount;
    int32_t m_RealVoiceCount;
    core::string m_SpatializerPlugin;
    bool m_DisableAudio;
    bool m_VirtualizeEffects;
    // Stored by the audio module; zero after Reset.
    AudioKit::GUID m_RequestedDeviceId;

private:
    friend AudioKit::Result AudioManagerKitSystemCallback(AudioKit::System* system, AudioKit::SystemCallbackType type, void* commandData1, void* commandData2);
    bool SetUpOutput();
    bool CreateChannelGroups();
    void RerouteReverbUnits();
    void RefreshPauseState();
    // Starts the sources scheduled since the last update.
    void StartScheduledSources();
    // Behaviour::Update (or FixedUpdate) of every listener, then of every
    // playing source.
    void UpdateListenersAndSources(bool fixedStep);
    void UpdateMixers();
    void RefreshSourcePauseStates();
    // The engine's callback list 1: the cache made when missing, refilled.
    static void RefreshScriptBuffers(const void* manager);
    void RefillScriptBuffers();

    float m_AppliedVolume;
    bool m_ListenerPaused;
    bool m_ApplicationPaused;
    AudioKit::System* m_KitSystem;
    AudioKit::ChannelGroup* m_ChannelGroup_KitMaster;
    AudioKit::ChannelGroup* m_ChannelGroup_FX_IgnoreVolume;
    AudioKit::ChannelGroup* m_ChannelGroup_FX_UseVolume;
    AudioKit::ChannelGroup* m_ChannelGroup_NoFX_IgnoreVolume;
    AudioKit::ChannelGroup* m_ChannelGroup_NoFX_UseVolume;
    unsigned int m_DriverCaps;
    int32_t m_DriverSpeakerMode;
    AudioConfiguration m_ActiveConfiguration;
    uint64_t m_PausedTicks;
    uint64_t m_PauseStart;
    unsigned int m_DefaultDSPBufferLength;
    bool m_ConfigurationChanged;
    bool m_DeviceWasChanged;
    bool m_RestartRequested;
    int32_t m_NotificationDepth;
    AudioKit::DSP* m_MasterDSP;
    AudioEffectRegistry m_EffectRegistry;
    AudioKit::GUID m_CurrentDeviceId;
    ScriptBufferCache* m_ScriptBufferCache;
    SoundManager* m_SoundManager;
    SoundList<AudioSource> m_Sources;
    SoundList<AudioSource> m_ScheduledSources;
    SoundList<AudioListener> m_Listeners;
    SoundList<AudioMixer> m_Mixers;
};

// The manager of slot 3; null before the global managers are loaded.
AudioManager* GetAudioManagerPtr();
// Only where the manager is known to exist.
inline AudioManager& GetAudioManager() { return *GetAudioManagerPtr(); }

// The kit-error report of a failing kit call that does not end the
// operation: "<file>(<line>) : Error executing <call> (<kit text>)".
void ReportKitError(const char* file, int line, const char* call, int result);
#define AUDIO_KIT_LOGGED(file, call) \
    do \
    { \
        const AudioKit::Result kitResult_ = (call); \
        if (kitResult_ != AudioKit::OK) \
            ReportKitError(file, __LINE__, #call, kitResult_); \
    } while (0)

// The system callback the manager gives the kit: a device-list change is
// followed by the driver with the current device id (or a restart at the
// next update); type 7 answers ERR_INVALID_PARAM when its second argument is
// set; every other type OK.
AudioKit::Result AudioManagerKitSystemCallback(AudioKit::System* system, AudioKit::SystemCallbackType type, void* commandData1, void* commandData2);

void RegisterAudioClasses();
