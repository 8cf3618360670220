// The audio manager's start-up, shut-down and restart of the kit, the
// output device choice and the system callback.
#include <cstring>
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioSourceAttenuation.h"
#include "Runtime/Audio/AudioHostInfo.h"
#include "Runtime/Audio/AudioKitCallbacks.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/Banks/Fsb5Codec.h"
#include "Runtime/Audio/Effects/AudioEffectState.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
    // Same text as the source name in AudioManager.cpp, so kit errors from both places report one
    // path. The line number comes from __LINE__ where the macro stands, and the call text tells
    // which of the two is meant.
    const char* const kStartupSource = "Runtime/Audio/AudioManager";
    constexpr unsigned int kKitDebugLevel = 0x9000000;
    constexpr unsigned int kStreamBufferBytes = 64000;
    constexpr int kMaxInputChannels = 8;
    // Before the file codecs, which refuse banks anyway.
    constexpr unsigned int kBankCodecPriority = 100;

    // A required step: false, with the step's message and the kit's text
    // logged, when the kit refuses.
    bool Required(AudioKit::Result result, const char* message)
    {
        if (result == AudioKit::OK)
            return true;
        ErrorString((core::string(message) + AudioKit::ErrorString(result)).c_str());
        return false;
    }

    // The master unit: counts the frames mixed into the host clock and
    // passes its input on.
    int MasterProcess(AudioEffectState* state, float* in, float* out, unsigned int length, int inChannels, int)
    {
        // Relaxed order is enough because the counter stands alone and publishes no other data. A
        // block of 1024 frames adds 1024, whatever its channel count.
        state->hostInfo->dspClock.fetch_add(length, std::memory_order_relaxed);
        // Samples are interleaved floats, so 1024 frames of 2 channels are 8192 bytes. memmove
        // also copes with the kit passing the same buffer for input and output.
        std::memmove(out, in, size_t(length) * size_t(inChannels) * sizeof(float));
        return 0;
    }

    struct ExtraDriverData
    {
        int32_t sessionCategory;
        bool forceSpeakerOutput;
        bool allowOthersToMix;
    };

    // Every live object of the class, including inactive ones.
    template<class T, class F>
    void ForEachObjectOf(F&& visit)
    {
        // The list holds plain pointers collected before the first visit, so a visitor must not
        // destroy other objects of the class.
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfType(T::GetStaticTypeRecord(), objects, true);
        for (Object* object : objects)
            visit(*static_cast<T*>(object));
    }

    // Every script behaviour's filter unit that exists.
    template<class F>
    void ForEachScriptFilterUnit(F&& visit)
    {
        ForEachObjectOf<MonoBehaviour>([&visit](MonoBehaviour& behaviour) {
            // A filter whose unit has not been made is passed over, so its bypass state is neither
            // saved at a stop nor written back after a restart.
            AudioCustomFilter* filter = behaviour.GetAudioCustomFilter();
            if (filter != nullptr && filter->GetDSP() != nullptr)
                visit(*filter, *filter->GetDSP());
        });
    }
}

AudioKit::Result AudioManagerKitSystemCallback(AudioKit::System* system, AudioKit::SystemCallbackType type, void*, void* commandData2)
{
    if (int(type) == 7)
        return commandData2 != nullptr ? AudioKit::ERR_INVALID_PARAM : AudioKit::OK;
    if (type != AudioKit::SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED)
        return AudioKit::OK;
    int count = 0;
    const AudioKit::Result counted = system->getNumDrivers(&count);
    if (counted != AudioKit::OK)
        return counted;
    // With no driver left there is nothing to switch to, so the manager stays null and the change
    // is let go.
    AudioManager* manager = count != 0 ? GetAudioManagerPtr() : nullptr;
    if (manager == nullptr)
        return AudioKit::OK;
    const AudioKit::GUID current = manager->m_CurrentDeviceId;
    // The flags are set here as well because SelectDriverById returns true without setting them
    // when the id is all zeros or the current driver already matches. The next Update then
    // notifies the scripts.
    if (manager->SelectDriverById(&current))
    {
        manager->m_ConfigurationChanged = true;
        manager->m_DeviceWasChanged = true;
    }
    else
    {
        // The driver choice reports only that it failed.
        WarningString(FormatString("Default audio device was changed, but the audio system failed to initialize it (%s). Attempting to reset sound system.", AudioKit::ErrorString(AudioKit::ERR_OUTPUT_INIT)).c_str());
        manager->m_RestartRequested = true;
    }
    return AudioKit::OK;
}

// Starts the kit from nothing, or again after StopAudioKit, which keeps the system object. The
// result tells whether every required step succeeded, but callers look at m_KitSystem instead: of
// the failures after the system is made, just the one in SetUpOutput releases it.
bool AudioManager::StartAudioKit()
{
    if (m_DisableAudio)
        return false;
    unsigned int level = 0;
    // The level is written when it differs from the wanted one, and ERR_UNSUPPORTED is the one
    // answer reported; other failures are passed over because logging is not needed to play sound.
    if (AudioKit::Debug_GetLevel(&level) == AudioKit::OK && level != kKitDebugLevel && AudioKit::Debug_SetLevel(kKitDebugLevel) == AudioKit::ERR_UNSUPPORTED)
        ErrorString("This version of Audio kit does not support debug output. Please rebuild Tarvo with the Debug (-D postfixed) version of the Audio kit libraries, or turn off the Audio kit logging switches.");
    // Runs once for each system object, so a restart keeps the file callbacks and the bank codec.
    // The memory callbacks are installed before System_Create so that the system itself is
    // allocated through them.
    if (m_KitSystem == nullptr)
    {
        AudioKit::Memory_Initialize(nullptr, 0, &AudioKitCallbacks::Allocate, &AudioKitCallbacks::Reallocate, &AudioKitCallbacks::Free, AudioKit::MEMORY_ALL);
        if (!Required(AudioKit::System_Create(&m_KitSystem), "Audio kit failed to initialize ... "))
            return false;
        AUDIO_KIT_LOGGED(kStartupSource, m_KitSystem->setFileSystem(&AudioKitCallbacks::FileOpen, &AudioKitCallbacks::FileClose, &AudioKitCallbacks::FileRead, &AudioKitCallbacks::FileSeek, -1));
        // Asset clips keep their sounds in sound banks.
        AUDIO_KIT_LOGGED(kStartupSource, m_KitSystem->registerCodec(&Fsb5CodecDescription(), nullptr, kBankCodecPriority));
    }
    unsigned int version = 0;
    AUDIO_KIT_LOGGED(kStartupSource, m_KitSystem->getVersion(&version));
    // Unlike the block above, these are repeated at every start, and they come before SetUpOutput
    // initialises the system.
    if (!Required(m_KitSystem->setStreamBufferSize(kStreamBufferBytes, AudioKit::TIMEUNIT_RAWBYTES), "Audio kit failed to initialize ... ")
        || !Required(m_KitSystem->setCallback(&AudioManagerKitSystemCallback), "Audio kit failed to setup system callbacks ... ")
        || !Required(m_KitSystem->set3DRolloffCallback(&RolloffCallback), "Audio kit failed to setup channel callbacks ... "))
        return false;
    if (!SetUpOutput())
    {
        // No groups or master unit exist yet on this path, and StopAudioKit skips null ones.
        // Setting m_DisableAudio makes later AwakeAfterLoad calls return early instead of trying
        // the output again, until Reset or a new load puts the setting back.
        StopAudioKit();
        m_KitSystem->release();
        m_KitSystem = nullptr;
        m_DisableAudio = true;
        return false;
    }
    if (!Required(m_KitSystem->getMasterChannelGroup(&m_ChannelGroup_KitMaster), "Audio kit failed to setup channel groups ... "))
        return false;
    AudioHostInfo& host = GetAudioHostInfo();
    int rate = 0;
    unsigned int bufferLength = 0;
    m_KitSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    m_KitSystem->getDSPBufferSize(&bufferLength, nullptr);
    host.sampleRate.store(uint32_t(rate), std::memory_order_relaxed);
    host.dspBufferLength.store(bufferLength, std::memory_order_relaxed);
    // The host clock starts from the kit's clock and has to be stored before the master unit is
    // attached. From then on MasterProcess adds to it on a kit thread, and a later store would
    // wipe out frames already counted.
    host.dspClock.store(GetDSPClock(), std::memory_order_relaxed);

    AudioEffectDefinition master{};
    master.structSize = kAudioEffectDefinitionSize;
    master.parameterStructSize = kAudioEffectParameterDefinitionSize;
    // The definition is zeroed above and one byte is held back from the copy, so the name stays
    // terminated.
    std::strncpy(master.name, "MasterDSP", sizeof(master.name) - 1);
    master.process = &MasterProcess;
    AudioEffectRegistryEntry masterEntry(master);
    m_MasterDSP = CreateAudioEffectUnit(masterEntry, *m_KitSystem, nullptr, nullptr, nullptr);
    AUDIO_KIT_LOGGED(kStartupSource, m_ChannelGroup_KitMaster->addDSP(m_MasterDSP, NULL));
    // The result is kept rather than returned at once, because the master entry must be released
    // whether or not the groups were made.
    const bool grouped = CreateChannelGroups();
    if (grouped)
    {
        RerouteReverbUnits();
        // Records the settings as asked for, after clamping, not what the kit settled on. With
        // m_SampleRate at 0 the record is 0 even if the kit runs at 48000; storing 48000 would
        // make the next AwakeAfterLoad see a difference and restart for nothing.
        m_ActiveConfiguration = AudioConfiguration{ m_DefaultSpeakerMode, m_SampleRate, m_DSPBufferSize, m_VirtualVoiceCount, m_RealVoiceCount, m_VirtualizeEffects };
        m_SoundManager = NewWithLabel<SoundManager>(kMemAudio, m_KitSystem);
    }
    masterEntry.Release();
    return grouped;
}

// Chooses the output and hands over speaker mode, buffer size, format and voice counts, all ahead
// of init, which opens the device with them. False means that not even the null output could be
// brought up, or that a required query or setting was refused.
bool AudioManager::SetUpOutput()
{
    // The settings are public fields and may have been written since the load, so they are clamped
    // again before the kit sees them.
    CheckConsistency();
    int drivers = 0;
    if (!Required(m_KitSystem->getNumDrivers(&drivers), "Audio kit failed to get number of drivers ... "))
        drivers = 0;
    if ((drivers == 0 || m_DisableAudio) && !Required(m_KitSystem->setOutput(AudioKit::OUTPUTTYPE_NOSOUND), "Audio kit failed to initialize nosound device ... "))
        return false;
    int driver = 0;
    m_KitSystem->getDriver(&driver);
    AudioKit::SpeakerMode driverMode = AudioKit::SPEAKERMODE_STEREO;
    if (!Required(m_KitSystem->getDriverCaps(driver, &m_DriverCaps, nullptr, &driverMode), "Audio kit failed to get driver capabilities ... "))
        return false;
    m_DriverSpeakerMode = driverMode;
    int speakerMode = m_DefaultSpeakerMode;
    // The project's mode is lowered to what the driver reports: asking for 6 on a driver with 3
    // gives 3, while asking for 2 on a driver with 6 stays 2. Mode 7 is exempt and passed on as it
    // is.
    if (speakerMode != 7 && m_DriverSpeakerMode < speakerMode)
        speakerMode = m_DriverSpeakerMode;
    if (m_KitSystem->setSpeakerMode(AudioKit::SpeakerMode(speakerMode)) != AudioKit::OK)
    {
        WarningString("Audio kit could not set speaker mode to the one specified in the project settings. Falling back to stereo.");
        if (!Required(m_KitSystem->setSpeakerMode(AudioKit::SPEAKERMODE_STEREO), "Audio kit failed to set speaker mode ... "))
            return false;
    }
    // The kit's own length is read a single time, before the first setDSPBufferSize replaces it.
    // Without this copy, a restart after changing the setting from 1024 back to 0 would find 1024
    // and take it for the default.
    if (m_DefaultDSPBufferLength == 0)
        m_KitSystem->getDSPBufferSize(&m_DefaultDSPBufferLength, nullptr);
    int bufferCount = 0;
    // The buffer count is read back just to be passed on unchanged, as the setter takes both
    // values.
    if (!Required(m_KitSystem->getDSPBufferSize(nullptr, &bufferCount), "Audio kit failed to get number of DSP buffers")
        || !Required(m_KitSystem->setDSPBufferSize(m_DSPBufferSize != 0 ? unsigned(m_DSPBufferSize) : m_DefaultDSPBufferLength, bufferCount), "Audio kit failed to set DSP Buffer size ... "))
        return false;
    int rate = 0;
    AudioKit::SoundFormat format = AudioKit::SOUND_FORMAT_PCMFLOAT;
    AudioKit::DSPResampler resampler = AudioKit::DSPResampler(0);
    if (!Required(m_KitSystem->getSoftwareFormat(&rate, &format, nullptr, nullptr, &resampler, nullptr), "Audio kit failed to get driver capabilities ... "))
        return false;
    // A rate of 0 keeps the kit's current one. If the kit refuses a project rate as invalid, the
    // second call repeats the request with its own rate: 11025 refused on a kit at 48000 ends at
    // 48000. Other errors are not retried.
    AudioKit::Result formatResult = m_KitSystem->setSoftwareFormat(m_SampleRate != 0 ? m_SampleRate : rate, format, 0, kMaxInputChannels, resampler);
    if (formatResult == AudioKit::ERR_INVALID_PARAM)
        formatResult = m_KitSystem->setSoftwareFormat(rate, format, 0, kMaxInputChannels, resampler);
    if (!Required(formatResult, "Audio kit failed to get driver capabilities ... ")
        || !Required(m_KitSystem->setSoftwareChannels(m_RealVoiceCount), "Audio kit failed to set software channel count ... "))
        return false;
    // The kit ignores the extra driver record on this machine.
    ExtraDriverData extra = { 1, false, true };
    // The virtual voice count is given to init, while the real one was set just before as the
    // number of software channels.
    AudioKit::Result initResult = m_KitSystem->init(m_VirtualVoiceCount, 0, &extra);
    if (initResult != AudioKit::OK)
    {
        ErrorString("Audio kit failed to initialize the output device, attempting to initialize the null output.");
        // A device that fails to open is replaced by the null output, so the game runs on silently
        // with a working clock. This method then returns true, and the logged error is the sign
        // that the device was not opened.
        m_KitSystem->setOutput(AudioKit::OUTPUTTYPE_NOSOUND);
        initResult = m_KitSystem->init(m_VirtualVoiceCount, 0, &extra);
    }
    return Required(initResult, "Audio kit failed to initialize ... ");
}

// Builds two branches under the master group, each with a UseVolume group inside an IgnoreVolume
// one. That nesting lets AwakeAfterLoad set the project volume on the inner groups without
// touching sounds in the outer ones. The first refusal skips the remaining steps and leaves the
// groups made so far in their members, where StopAudioKit finds and releases them.
bool AudioManager::CreateChannelGroups()
{
    const char* const message = "Audio kit failed to setup channel groups ... ";
    return Required(m_KitSystem->createChannelGroup("FX_IgnoreVol", &m_ChannelGroup_FX_IgnoreVolume), message)
        && Required(m_KitSystem->createChannelGroup("FX_UseVol", &m_ChannelGroup_FX_UseVolume), message)
        && Required(m_KitSystem->createChannelGroup("NoFX_IgnoreVol", &m_ChannelGroup_NoFX_IgnoreVolume), message)
        && Required(m_KitSystem->createChannelGroup("NoFX_UseVol", &m_ChannelGroup_NoFX_UseVolume), message)
        && Required(m_ChannelGroup_KitMaster->addGroup(m_ChannelGroup_FX_IgnoreVolume), message)
        && Required(m_ChannelGroup_FX_IgnoreVolume->addGroup(m_ChannelGroup_FX_UseVolume), message)
        && Required(m_ChannelGroup_KitMaster->addGroup(m_ChannelGroup_NoFX_IgnoreVolume), message)
        && Required(m_ChannelGroup_NoFX_IgnoreVolume->addGroup(m_ChannelGroup_NoFX_UseVolume), message);
}

void AudioManager::RerouteReverbUnits()
{
    // This kit makes no "SFX Reverb" units, so the walk finds none to move;
    // it stays for kits that do.
    AUDIO_KIT_LOGGED(kStartupSource, m_KitSystem->update());
    // Kit errors in this walk are logged without ending it, so the pointers start as null and each
    // is tested before it is followed.
    AudioKit::DSP* dspMaster = nullptr;
    AudioKit::DSP* dspMasterParent = nullptr;
    AudioKit::DSP* dspTarget = nullptr;
    AUDIO_KIT_LOGGED(kStartupSource, m_ChannelGroup_KitMaster->getDSPHead(&dspMaster));
    if (dspMaster == nullptr)
        return;
    AUDIO_KIT_LOGGED(kStartupSource, dspMaster->getOutput(0, &dspMasterParent, NULL));
    AUDIO_KIT_LOGGED(kStartupSource, dspMaster->getInput(0, &dspTarget, NULL));
    if (dspMasterParent == nullptr || dspTarget == nullptr)
        return;
    // The target lies two steps below the head of the master group: its first input, then that
    // unit's first input. Units are moved there from beside the master, where they are inputs of
    // the master's parent.
    AudioKit::DSP* below = nullptr;
    AUDIO_KIT_LOGGED(kStartupSource, dspTarget->getInput(0, &below, NULL));
    dspTarget = below;
    if (dspTarget == nullptr)
        return;
    int inputs = 0;
    AUDIO_KIT_LOGGED(kStartupSource, dspMasterParent->getNumInputs(&inputs));
    for (int n = 0; n < inputs; ++n)
    {
        AudioKit::DSP* dspToBeRerouted = nullptr;
        AUDIO_KIT_LOGGED(kStartupSource, dspMasterParent->getInput(n, &dspToBeRerouted, NULL));
        if (dspToBeRerouted == nullptr)
            continue;
        char name[AudioKit::kDSPNameLength] = {};
        AUDIO_KIT_LOGGED(kStartupSource, dspToBeRerouted->getInfo(name, NULL, NULL));
        if (std::strcmp(name, "SFX Reverb") != 0)
            continue;
        // The unit has to leave its old place before it is joined to the target, or it would feed
        // both.
        AUDIO_KIT_LOGGED(kStartupSource, dspToBeRerouted->disconnectAll(false, true));
        AUDIO_KIT_LOGGED(kStartupSource, dspTarget->addInput(dspToBeRerouted, NULL));
    }
}

// Takes everything down from the users of the kit to the kit itself: sources, mixers and listener
// filters, then groups, the master unit, sounds and finally the output. The system object is
// closed but not released, so StartAudioKit can use it again; CleanupBeforeDestroy and a failed
// output set-up release it themselves.
void AudioManager::StopAudioKit()
{
    if (m_KitSystem == nullptr)
        return;
    // The bypass state lives in the unit, so it is copied to the filter while the unit still
    // exists. RestartAudioKit writes it back.
    ForEachScriptFilterUnit([](AudioCustomFilter& filter, AudioKit::DSP& dsp) { AUDIO_KIT_LOGGED(kStartupSource, dsp.getBypass(&filter.m_SavedBypassState)); });
    ForEachObjectOf<AudioSource>([](AudioSource& source) { source.ReleaseChannelGroups(); });
    // Their graphs go with the kit; the next use after a restart builds them.
    ForEachMixer([](AudioMixer& mixer) { mixer.UnloadRuntime(); });
    ForEachObjectOf<AudioListener>([](AudioListener& listener) {
        if (const GameObject* gameObject = listener.GetGameObject())
            ReleaseFilterUnits(*gameObject);
    });
    // Null entries are skipped, which covers a start that failed part-way, and each pointer is
    // cleared so that a second stop does not release it twice.
    AudioKit::ChannelGroup** groups[] = { &m_ChannelGroup_FX_IgnoreVolume, &m_ChannelGroup_NoFX_IgnoreVolume, &m_ChannelGroup_FX_UseVolume, &m_ChannelGroup_NoFX_UseVolume };
    for (AudioKit::ChannelGroup** group : groups)
    {
        if (*group != nullptr)
            AUDIO_KIT_LOGGED(kStartupSource, (*group)->release());
        *group = nullptr;
    }
    if (m_MasterDSP != nullptr)
        AUDIO_KIT_LOGGED(kStartupSource, m_MasterDSP->release());
    m_MasterDSP = nullptr;
    // The master group was obtained from the kit, not created here, so the pointer is dropped
    // without a release.
    m_ChannelGroup_KitMaster = nullptr;
    dynamic_array<Object*> clips(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::AudioClip, clips, true);
    // Clips give up their sounds while the sound manager still exists, since its destructor is
    // what flushes the disposed ones.
    for (Object* clip : clips)
        static_cast<AudioClip*>(clip)->ReleaseSound();
    // Its destructor flushes every disposed sound.
    DeleteWithLabel(m_SoundManager, kMemAudio);
    m_SoundManager = nullptr;
    AUDIO_KIT_LOGGED(kStartupSource, m_KitSystem->close());
}

// Applies new output settings by a full stop and start, then gives the surviving objects their kit
// side back. Without a system it does nothing, so it cannot serve as a first start.
void AudioManager::RestartAudioKit()
{
    if (m_KitSystem == nullptr)
        return;
    StopAudioKit();
    StartAudioKit();
    // The stop released the channel groups of every source, including inactive ones, so all are
    // woken again and not just those in the playing list.
    ForEachObjectOf<AudioSource>([](AudioSource& source) { source.AwakeAfterLoad(AwakeFromLoadMode(0)); });
    for (SoundListNode<AudioListener>* node = m_Listeners.GetFirst(); node != nullptr; node = node->GetNext())
        node->GetOwner()->ApplyFilters();
    // Comes after the sources and listeners are back, and reaches the filter units that exist by
    // then.
    ForEachScriptFilterUnit([](AudioCustomFilter& filter, AudioKit::DSP& dsp) { AUDIO_KIT_LOGGED(kStartupSource, dsp.setBypass(filter.m_SavedBypassState)); });
    m_ConfigurationChanged = true;
    // Raised at once instead of at the next Update. m_DeviceWasChanged is left as it was, so a
    // restart for settings alone tells scripts false unless a device change was still waiting.
    RaiseConfigurationChanged();
}

// Switches to the driver with the given id and reports whether that driver is now in use. The
// change flags are set just where the search below finds and selects a driver; callers that need a
// notification in the other successful cases must set them, as the system callback does.
bool AudioManager::SelectDriverById(const AudioKit::GUID* id)
{
    static const AudioKit::GUID kNone{};
    if (m_KitSystem == nullptr)
        return false;
    if (id == nullptr || std::memcmp(id->bytes, kNone.bytes, sizeof(kNone.bytes)) == 0)
    {
        // All zeros stands for "no particular device", so a later device-list change picks driver
        // 0 again instead of searching for an id.
        m_CurrentDeviceId = kNone;
        return m_KitSystem->setDriver(0) == AudioKit::OK;
    }
    const AudioKit::GUID wanted = *id;
    int count = 0;
    int current = 0;
    if (m_KitSystem->getNumDrivers(&count) != AudioKit::OK || m_KitSystem->getDriver(&current) != AudioKit::OK)
        return false;
    char name[64];
    AudioKit::GUID guid{};
    // The wanted driver may already be active, and selecting it again is avoided.
    if (m_KitSystem->getDriverInfo(current, name, sizeof(name), &guid) == AudioKit::OK && std::memcmp(guid.bytes, wanted.bytes, sizeof(guid.bytes)) == 0)
        return true;
    for (int i = 0; i < count; ++i)
    {
        // A driver whose details cannot be read is passed over like one with another id, so one
        // bad entry does not end the search.
        if (m_KitSystem->getDriverInfo(i, name, sizeof(name), &guid) != AudioKit::OK || std::memcmp(guid.bytes, wanted.bytes, sizeof(guid.bytes)) != 0)
            continue;
        const AudioKit::Result result = m_KitSystem->setDriver(i);
        if (result == AudioKit::OK)
        {
            m_ConfigurationChanged = true;
            m_DeviceWasChanged = true;
            m_CurrentDeviceId = wanted;
            return true;
        }
        // The device was found but would not open, so the earlier driver is put back and the
        // search ends. After any other error the loop goes on, and running out of drivers gives
        // false.
        if (result == AudioKit::ERR_OUTPUT_INIT)
        {
            m_KitSystem->setDriver(current);
            return false;
        }
    }
    return false;
}
