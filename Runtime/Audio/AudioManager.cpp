/*
 * Takes the project's audio settings from load to a running kit, then keeps that kit going frame
 * by frame. Loaded values are clamped, and AwakeAfterLoad starts the kit or, by comparing them
 * with m_ActiveConfiguration, decides whether it must be restarted. Update then moves scheduled
 * sources into play, updates listeners, sources and mixers, and runs the kit's own update last,
 * before any requested restart and the change notification. A null m_KitSystem is the shared sign
 * that audio is off, and the per-frame, pause and clock methods test it first. Ticks spent paused
 * are summed here so that start times of scheduled sources can be shifted by them.
 */
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/mixer/AudioMixer.h"

#include <cstring>
#include "Platform/AudioKit/AudioKitResult.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioHostInfo.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/SampleClip.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/PlayerRuntime/Startup/PlayerRunning.h"
#include "Runtime/Scripting/ModuleScriptClassCaches.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    const char* const kAudioManagerSource = "Runtime/Audio/AudioManager";

    // A value that is no number (a damaged float) takes the low end.
    template<class T>
    T Clamped(T value, T low, T high)
    {
        // The comparison is negated on purpose: with a NaN, `value >= low` is false, so low is
        // chosen. Written as `value < low ? low`, a NaN would fail both tests and come through
        // unchanged.
        return !(value >= low) ? low : value > high ? high : value;
    }
}

AudioManager::AudioManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_Volume(1.0f)
    , m_RolloffScale(1.0f)
    , m_DopplerFactor(1.0f)
    , m_DefaultSpeakerMode(AudioKit::SPEAKERMODE_STEREO)
    , m_SampleRate(0)
    , m_DSPBufferSize(0)
    , m_VirtualVoiceCount(512)
    , m_RealVoiceCount(32)
    , m_SpatializerPlugin(label)
    , m_DisableAudio(false)
    , m_VirtualizeEffects(true)
    , m_RequestedDeviceId{}
    , m_AppliedVolume(1.0f)
    , m_ListenerPaused(false)
    , m_ApplicationPaused(false)
    , m_KitSystem(nullptr)
    , m_ChannelGroup_KitMaster(nullptr)
    , m_ChannelGroup_FX_IgnoreVolume(nullptr)
    , m_ChannelGroup_FX_UseVolume(nullptr)
    , m_ChannelGroup_NoFX_IgnoreVolume(nullptr)
    , m_ChannelGroup_NoFX_UseVolume(nullptr)
    , m_DriverCaps(0)
    , m_DriverSpeakerMode(AudioKit::SPEAKERMODE_STEREO)
    , m_PausedTicks(0)
    , m_PauseStart(0)
    , m_DefaultDSPBufferLength(0)
    , m_ConfigurationChanged(false)
    , m_DeviceWasChanged(false)
    , m_RestartRequested(false)
    , m_NotificationDepth(0)
    , m_MasterDSP(nullptr)
    , m_CurrentDeviceId{}
    , m_ScriptBufferCache(nullptr)
    , m_SoundManager(nullptr)
{
    // The callback gets this pointer back as its user data. The destructor has to unregister the
    // same function and pointer pair, or the list would later call into a destroyed manager.
    GetGlobalCallbacks().slot1.Register(nullptr, &AudioManager::RefreshScriptBuffers, this);
}

AudioManager::~AudioManager()
{
    GetGlobalCallbacks().slot1.Unregister(&AudioManager::RefreshScriptBuffers, this);
}

void AudioManager::RefreshScriptBuffers(const void* manager)
{
    const_cast<AudioManager*>(static_cast<const AudioManager*>(manager))->RefillScriptBuffers();
}

void AudioManager::RefillScriptBuffers()
{
    // The cache object is made even when audio is off; filling it needs a running kit, whose
    // format the cache reads.
    if (m_ScriptBufferCache == nullptr)
        m_ScriptBufferCache = NewWithLabel<ScriptBufferCache>(kMemAudio);
    if (!m_DisableAudio && m_KitSystem != nullptr)
        m_ScriptBufferCache->Refill(*m_KitSystem);
}

ScriptingObjectPtr AudioManager::GetScriptBuffer(ScriptBufferCache::Which which, int32_t length)
{
    ScriptBufferCache* cache = PrepareScriptBufferCache();
    return cache != nullptr ? cache->Get(which, length) : nullptr;
}

ScriptBufferCache* AudioManager::PrepareScriptBufferCache()
{
    if (m_DisableAudio || m_KitSystem == nullptr)
        return nullptr;
    // The test above has already ruled out a disabled or stopped kit, so this call both makes the
    // cache and fills it.
    if (m_ScriptBufferCache == nullptr)
        RefillScriptBuffers();
    return m_ScriptBufferCache;
}

const TypeRecord* AudioManager::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* AudioManager::GetStaticTypeRecord()
{
    return &TypeRecords::AudioManager;
}

void AudioManager::Reset()
{
    // Puts settings and device ids back to their constructor values. The kit, its groups and the
    // pause counters are left alone, so a running kit keeps its old configuration until the next
    // AwakeAfterLoad compares the two.
    GlobalGameManager::Reset();
    m_Volume = 1.0f;
    m_RolloffScale = 1.0f;
    m_DopplerFactor = 1.0f;
    m_DefaultSpeakerMode = AudioKit::SPEAKERMODE_STEREO;
    m_SampleRate = 0;
    m_DSPBufferSize = 0;
    m_VirtualVoiceCount = 512;
    m_RealVoiceCount = 32;
    m_SpatializerPlugin.clear();
    m_DisableAudio = false;
    m_VirtualizeEffects = true;
    m_RequestedDeviceId = AudioKit::GUID{};
    m_CurrentDeviceId = AudioKit::GUID{};
}

void AudioManager::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    m_Volume = Clamped(m_Volume, 0.0f, 1.0f);
    m_RolloffScale = Clamped(m_RolloffScale, 0.0f, 10.0f);
    m_DopplerFactor = Clamped(m_DopplerFactor, 0.0f, 10.0f);
    m_DefaultSpeakerMode = Clamped(m_DefaultSpeakerMode, 1, 7);
    // Zero stays a valid value for the sample rate and the DSP buffer size: SetUpOutput reads it
    // as "keep the kit's own value". The voice counts have no such meaning for zero and are raised
    // to 1; a real voice count of 300 comes down to 255.
    m_SampleRate = Clamped(m_SampleRate, 0, 96000);
    m_DSPBufferSize = Clamped(m_DSPBufferSize, 0, 8192);
    m_VirtualVoiceCount = Clamped(m_VirtualVoiceCount, 1, 4095);
    m_RealVoiceCount = Clamped(m_RealVoiceCount, 1, 255);
}

template<class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    // The name strings and the order of the calls make up the stored layout, so three keys keep
    // their spaced spelling although the members are named differently. The requested device id is
    // not stored.
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    transfer.Transfer(m_VirtualVoiceCount, "m_VirtualVoiceCount");
    transfer.Transfer(m_RealVoiceCount, "m_RealVoiceCount");
    transfer.Transfer(m_SpatializerPlugin, "m_SpatializerPlugin");
    // The string before this can have any length, and the two bools below take less than a full
    // word, so each is followed by an alignment step. Removing one would shift whatever is read
    // next.
    transfer.Align();
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
    transfer.Transfer(m_VirtualizeEffects, "m_VirtualizeEffects");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(AudioManager)

void AudioManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeAfterLoad(mode);
    if (m_DisableAudio)
        return;
    // A first load starts the kit. StartAudioKit can leave the pointer null when no output could
    // be set up, and the groups used below would then not exist.
    if (m_KitSystem == nullptr)
    {
        StartAudioKit();
        m_ListenerPaused = false;
        if (m_KitSystem == nullptr)
            return;
    }
    const AudioConfiguration& active = m_ActiveConfiguration;
    // These five values are handed to the kit while it is being initialised, so a change to one of
    // them needs a restart. After a successful start they match, because StartAudioKit records
    // them; virtualizeEffects can be changed in place.
    if (m_DefaultSpeakerMode != active.speakerMode || m_SampleRate != active.sampleRate || m_DSPBufferSize != active.dspBufferSize
        || m_VirtualVoiceCount != active.virtualVoiceCount || m_RealVoiceCount != active.realVoiceCount)
    {
        RestartAudioKit();
        if (m_KitSystem == nullptr)
            return;
    }
    else if (m_VirtualizeEffects != active.virtualizeEffects)
        m_ActiveConfiguration.virtualizeEffects = m_VirtualizeEffects;
    m_AppliedVolume = m_Volume;
    // Volume goes to the two UseVolume groups alone. They are children of the IgnoreVolume groups,
    // so sounds routed straight into a parent are not scaled by it.
    AUDIO_KIT_LOGGED(kAudioManagerSource, m_ChannelGroup_FX_UseVolume->setVolume(m_AppliedVolume));
    AUDIO_KIT_LOGGED(kAudioManagerSource, m_ChannelGroup_NoFX_UseVolume->setVolume(m_AppliedVolume));
    AUDIO_KIT_LOGGED(kAudioManagerSource, m_KitSystem->set3DSettings(0.0f, 1.0f, m_RolloffScale));
}

void AudioManager::CleanupBeforeDestroy()
{
    // StopAudioKit finds sources and listeners by type, not through these lists, so emptying them
    // first hides nothing from it. It does walk m_Mixers, which is therefore not cleared here.
    m_ScheduledSources.Clear();
    m_Sources.Clear();
    m_Listeners.Clear();
    if (m_KitSystem != nullptr)
    {
        StopAudioKit();
        m_KitSystem->release();
        m_KitSystem = nullptr;
    }
    // Deleted after the kit has been stopped, because the kit's threads may use the cache while it
    // runs.
    DeleteWithLabel(m_ScriptBufferCache, kMemAudio);
    m_ScriptBufferCache = nullptr;
    m_EffectRegistry.ReleaseAll();
    GlobalGameManager::CleanupBeforeDestroy();
}

void AudioManager::Update()
{
    if (m_KitSystem == nullptr)
        return;
    // Scheduled sources go first so that they are in the playing list, and get their Update, in
    // the same frame, before the kit's own update.
    StartScheduledSources();
    UpdateListenersAndSources(false);
    UpdateMixers();
    AudioHostInfo& host = GetAudioHostInfo();
    int rate = 0;
    m_KitSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    host.sampleRate.store(uint32_t(rate), std::memory_order_relaxed);
    const uint32_t paused = GetPlayerPause() != 0 ? kAudioHostPaused : 0u;
    // Both of this method's bits are cleared and then set afresh, so a pause that has ended drops
    // its bit while flags owned by others are kept.
    host.flags.store((host.flags.load(std::memory_order_relaxed) & ~uint32_t(kAudioHostUpdated | kAudioHostPaused)) | kAudioHostUpdated | paused, std::memory_order_relaxed);
    AUDIO_KIT_LOGGED(kAudioManagerSource, m_KitSystem->update());
    // The system callback just sets this flag, since restarting from inside it would close the kit
    // that is still calling. The flag is cleared first so that a request made during the restart
    // survives to the next update.
    if (m_RestartRequested)
    {
        m_RestartRequested = false;
        RestartAudioKit();
    }
    RaiseConfigurationChanged();
}

void AudioManager::FixedUpdate()
{
    if (m_KitSystem != nullptr)
        UpdateListenersAndSources(true);
}

void AudioManager::SetListenerPaused(bool paused)
{
    if (m_ListenerPaused == paused)
        return;
    m_ListenerPaused = paused;
    RefreshPauseState();
}

void AudioManager::SetApplicationPaused(bool paused)
{
    if (m_ApplicationPaused == paused)
        return;
    m_ApplicationPaused = paused;
    RefreshPauseState();
}

bool AudioManager::IsPaused(bool ignoreListenerPause) const
{
    // An application pause stops everything; a caller that ignores the listener pause is still
    // held by it.
    return m_ApplicationPaused || (m_ListenerPaused && !ignoreListenerPause);
}

// Both pause flags are merged into one span, with m_PauseStart at 0 meaning that no span is open.
// If the listener pauses at tick 1000, the application at 1500, and they resume at 2000 and 3000,
// the span closes once and adds 2000 ticks.
void AudioManager::RefreshPauseState()
{
    if (m_KitSystem == nullptr)
        return;
    const uint64_t now = GetDSPClock();
    const bool paused = m_ListenerPaused || m_ApplicationPaused;
    if (paused && m_PauseStart == 0)
        m_PauseStart = now;
    else if (!paused && m_PauseStart != 0)
    {
        m_PausedTicks += now - m_PauseStart;
        m_PauseStart = 0;
    }
    RefreshSourcePauseStates();
}

uint64_t AudioManager::GetScheduledStartTick(double time, uint64_t now) const
{
    if (time == 0.0)
        return 0;
    int rate = 0;
    if (m_KitSystem != nullptr)
        m_KitSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    // At a rate of 48000 with 4800 paused ticks, 2.0 gives 96000 + 4800 = 100800. With now at
    // 200000, -0.5 gives 24000 + 200000 = 224000; paused ticks are not added there because now
    // already includes them.
    if (time > 0.0)
        return uint64_t(time * double(rate)) + m_PausedTicks;
    return uint64_t(-time * double(rate)) + now;
}

uint64_t AudioManager::GetDSPClock() const
{
    if (m_KitSystem == nullptr)
        return 0;
    unsigned int hi = 0;
    unsigned int lo = 0;
    m_KitSystem->getDSPClock(&hi, &lo);
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // Halves 1 and 5 give 4294967301.
    return uint64_t(hi) << 32 | lo;
}

int32_t AudioManager::GetDriverCount() const
{
    int count = 0;
    // A failed query and a machine without drivers both give 0.
    if (m_KitSystem == nullptr || m_KitSystem->getNumDrivers(&count) != AudioKit::OK)
        return 0;
    return count;
}

void AudioManager::RaiseConfigurationChanged()
{
    if (!m_ConfigurationChanged)
        return;
    // The flags are copied and cleared before anyone is called, so a change made by a callback
    // raises a new notification instead of being wiped afterwards.
    const bool deviceWasChanged = m_DeviceWasChanged;
    m_ConfigurationChanged = false;
    m_DeviceWasChanged = false;
    // Nesting comes from callbacks that restart the kit, as RestartAudioKit calls back into this
    // method. The outer call sees depth 0, the nested one 1, and a third sees 2 and is refused.
    // The decrement at the end runs on both branches and keeps the count balanced.
    if (m_NotificationDepth++ >= 2)
        ErrorString("It appears that OnAudioConfigurationChanged is being called recursively and therefore the calls have been aborted after two recursions. Use the deviceWasChanged argument to only call AudioSettings.SetConfiguration in response to device changes.");
    else
    {
        GetGlobalCallbacks().audioConfigurationChanged.Invoke();
        if (const ScriptMethodInfo* method = GetAudioScriptClasses().invokeOnAudioConfigurationChanged)
        {
            ScriptInvocation invocation(method);
            invocation.AddBool(deviceWasChanged);
            invocation.Invoke();
        }
    }
    --m_NotificationDepth;
}

AudioEffectRegistryEntry* AudioManager::FindSpatializerDefinition()
{
    if (m_SpatializerPlugin.empty())
        return nullptr;
    // The array is temporary, but the entries it points to belong to the effect registry, so the
    // returned pointer outlives it. The first entry whose name agrees within
    // kAudioEffectNameLength characters wins; a configured name that matches none gives null even
    // though HasSpatializer is true.
    dynamic_array<AudioEffectRegistryEntry*> spatializers(kMemTempAlloc);
    CollectSpatializerEffects(m_EffectRegistry, m_DisableAudio, spatializers);
    for (AudioEffectRegistryEntry* entry : spatializers)
        if (std::strncmp(entry->GetDefinition()->name, m_SpatializerPlugin.c_str(), kAudioEffectNameLength) == 0)
            return entry;
    return nullptr;
}

AudioManager* GetAudioManagerPtr()
{
    return static_cast<AudioManager*>(GetGlobalManager(kAudioManagerSlot));
}

void ReportKitError(const char* file, int line, const char* call, int result)
{
    ErrorString(FormatString("%s(%d) : Error executing %s (%s)", file, line, call, AudioKit::ErrorString(result)).c_str());
}

void RegisterAudioClasses()
{
    SetClassFactory(TypeRecords::AudioManager, &ObjectFactoryOf<AudioManager>, sizeof(AudioManager));
    RegisterSampleClipClasses();
    RegisterAudioSourceClasses();
    RegisterAudioListenerClasses();
    RegisterAudioMixerClasses();
}
