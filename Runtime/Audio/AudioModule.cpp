/*
 * Passes the engine's audio calls on to the audio manager, the video playbacks, clips and filters,
 * and ties the module into the engine's life cycle. RegisterAudioModule hands the initialise and
 * cleanup functions to the module registry. Initialising makes the one module, publishes it
 * through SetIAudio and fills the player loop's slots, whose functions reach it again through
 * GetIAudio. The manager is looked up at each call that needs it and may be null; the call then
 * does nothing or returns a fallback.
 */
#include "Runtime/Audio/AudioModule.h"

#include <cstring>
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioDownloadStream.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/VideoPlaybackRegistry.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Modules/GfxDeviceModule.h"
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"

void AudioModule::SetListenerPause(bool paused)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetListenerPaused(paused);
}

void AudioModule::SetPause(bool paused)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetApplicationPaused(paused);
}

void AudioModule::FixedUpdate()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->FixedUpdate();
}

void AudioModule::Update()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    manager->Update();
    // Asked for after the manager's update, which can restart the kit, so the pointer is not one
    // held across that restart.
    if (SoundManager* sounds = manager->GetSoundManager())
        sounds->Update();
}

void AudioModule::NotifyQuit() { ForEachVideoPlayback(&VideoPlaybackHooks::OnShutdown); }

void AudioModule::OnRenderStep() { ForEachVideoPlayback(&VideoPlaybackHooks::OnRenderStep); }

void AudioModule::PrepareForWorldUnload() { ForEachVideoPlayback(&VideoPlaybackHooks::OnSceneLoad); }

void AudioModule::ForwardVideoOperationA() { ForEachVideoPlayback(&VideoPlaybackHooks::OnOperationA); }

void AudioModule::ForwardVideoOperationB() { ForEachVideoPlayback(&VideoPlaybackHooks::OnOperationB); }

// Takes charge of source when it fails: both failure paths destroy it, so a caller that gets null
// back must not use source again. A null source is allowed for in that clean-up.
AudioClip* AudioModule::CreateWebStreamClip(AudioDownloadStream* source, const char* url, bool streamed, bool compressed, int32_t audioType)
{
    AudioClip* clip = static_cast<AudioClip*>(Object::Produce(&TypeRecords::AudioClip, 0, kMemBaseObject, kCreateObjectDefault));
    if (clip == nullptr)
    {
        if (source != nullptr)
            source->Destroy();
        return nullptr;
    }
    clip->EnsureLegacyData();
    // The defaults go in before InitFromStream, so they cannot overwrite what the stream sets up.
    clip->Reset();
    if (clip->InitFromStream(source, url, streamed, compressed, audioType))
        return clip;
    if (source != nullptr)
        source->Destroy();
    DestroySingleObject(clip);
    return nullptr;
}

bool AudioModule::CanPlayAudioTypeOf(const char* name) { return AudioClip::IsFormatSupportedByURL(name); }

AudioKit::DSP* AudioModule::GetOrCreateFilterDSP(AudioCustomFilter* filter) { return filter != nullptr ? filter->GetOrCreateDSP() : nullptr; }

// Allocated under kMemAudio, so it has to be freed through DeleteCustomFilter, which uses the same
// label.
AudioCustomFilter* AudioModule::CreateCustomFilter(MonoBehaviour& behaviour) { return NewWithLabel<AudioCustomFilter>(kMemAudio, &behaviour); }

void AudioModule::DeleteCustomFilter(AudioCustomFilter* filter)
{
    if (filter != nullptr)
        DeleteWithLabel(filter, kMemAudio);
}

// Unlike GetOrCreateFilterDSP, this does not ask the filter to make a unit.
AudioKit::DSP* AudioModule::GetFilterDSP(AudioCustomFilter* filter) { return filter != nullptr ? filter->GetDSP() : nullptr; }

int32_t AudioModule::SetDSPBypass(AudioKit::DSP* dsp, bool bypass) { return dsp != nullptr ? dsp->setBypass(bypass) : AudioKit::ERR_INVALID_PARAM; }

void AudioModule::ApplyAudioSettings(int32_t mode)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AwakeAfterLoad(AwakeFromLoadMode(mode));
}

// A non-null id must point to at least sizeof(guid.bytes) readable bytes. A null id is passed on
// as a zeroed GUID.
bool AudioModule::SelectOutputDevice(const uint8_t* id)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return false;
    AudioKit::GUID guid{};
    if (id != nullptr)
        std::memcpy(guid.bytes, id, sizeof(guid.bytes));
    return manager->SelectDriverById(&guid);
}

void AudioModule::SetRequestedOutputDevice(const uint8_t* id)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    // Cleared first, so a null id removes an earlier request. The id is only stored here; no
    // driver is switched.
    manager->m_RequestedDeviceId = AudioKit::GUID{};
    if (id != nullptr)
        std::memcpy(manager->m_RequestedDeviceId.bytes, id, sizeof(manager->m_RequestedDeviceId.bytes));
}

int32_t AudioModule::GetOutputDeviceCount()
{
    const AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetDriverCount() : 0;
}

bool AudioModule::IsAudioDisabled()
{
    const AudioManager* manager = GetAudioManagerPtr();
    // Having no manager counts as disabled. Otherwise this reads the setting, not whether the kit
    // is running.
    return manager == nullptr || manager->m_DisableAudio;
}

void PlayerLoopAudioFixedUpdate()
{
    // The fixed step is skipped while the game world is not running; PlayerLoopAudioUpdate has no
    // such condition.
    if (IsGameWorldRunningThisFrame())
        GetIAudio()->FixedUpdate();
}

void PlayerLoopAudioUpdate() { GetIAudio()->Update(); }

void PlayerLoopAudioModuleRenderStep()
{
    IGfxDevice* device = GetIGfxDevice();
    IGfxDeviceFrameOperations* operations = GetGfxDeviceFrameOperations();
    // The null checks come before IsDeviceUsable, which needs both pointers.
    if (IsRenderingThisFrame() && device != nullptr && operations != nullptr && operations->IsDeviceUsable(*device))
        GetIAudio()->OnRenderStep();
}

namespace
{
    AudioModule* s_AudioModule = nullptr;

    struct AudioModuleStep
    {
        PlayerLoopSlot slot;
        PlayerLoopFunction function;
    };

    // Initialising and cleanup both walk this table, so a step added here is also cleared again.
    const AudioModuleStep kAudioModuleSteps[] = {
        { kPlayerLoopAudioFixedUpdateSlot, &PlayerLoopAudioFixedUpdate },
        { kPlayerLoopAudioUpdateSlot, &PlayerLoopAudioUpdate },
        { kPlayerLoopAudioModuleRenderStepSlot, &PlayerLoopAudioModuleRenderStep },
    };

    // The module has no per-module step.
    void AudioModuleNoStep() {}

    void MarkAudioEngineTearingDown() { AudioSource::SetEngineTearingDown(true); }
}

void AudioModuleInitialize()
{
    // A second call keeps the existing module and does not register the teardown handler twice.
    if (s_AudioModule != nullptr)
        return;
    s_AudioModule = NewWithLabel<AudioModule>(kMemAudio);
    // Published before the slots are filled, because the step functions use GetIAudio without a
    // null check. Cleanup goes the other way and empties the slots first.
    SetIAudio(s_AudioModule);
    for (const AudioModuleStep& step : kAudioModuleSteps)
        GetPlayerLoopCallbacks().steps[step.slot] = step.function;
    GetGlobalCallbacks().beforeEngineCleanup.Register(&MarkAudioEngineTearingDown);
}

void AudioModuleCleanup()
{
    for (const AudioModuleStep& step : kAudioModuleSteps)
        GetPlayerLoopCallbacks().steps[step.slot] = nullptr;
    GetGlobalCallbacks().beforeEngineCleanup.Unregister(&MarkAudioEngineTearingDown);
    // Lowers the flag that beforeEngineCleanup raised, so it does not carry over into a later
    // initialisation. This runs even when there is no module to delete.
    AudioSource::SetEngineTearingDown(false);
    if (s_AudioModule == nullptr)
        return;
    // Withdrawn only if it is still this module, so another one published since then stays in
    // place.
    if (GetIAudio() == s_AudioModule)
        SetIAudio(nullptr);
    DeleteWithLabel(s_AudioModule, kMemAudio);
    s_AudioModule = nullptr;
}

void RegisterAudioModule()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.initialize.Register(&AudioModuleInitialize);
    registry.perModule.Register(&AudioModuleNoStep);
    registry.cleanup.Register(&AudioModuleCleanup);
}
