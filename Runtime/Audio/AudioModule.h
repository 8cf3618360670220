#pragma once
// The audio module: the one object through which the rest of the engine
// reaches audio (the player's pause, shut-down, scene loads), published as
// the IAudio seam, and the three player-loop steps it installs while it
// exists. It forwards to the audio manager of slot 3 and its sound manager.
#include "Runtime/Objects/Modules/AudioModule.h"

class AudioModule : public IAudio
{
public:
    void SetListenerPause(bool paused) override;
    void SetPause(bool paused) override;
    void FixedUpdate() override;
    void Update() override;
    // The video playback objects' hooks.
    void NotifyQuit() override;
    void OnRenderStep() override;
    void PrepareForWorldUnload() override;
    void ForwardVideoOperationA() override;
    void ForwardVideoOperationB() override;
    AudioClip* CreateWebStreamClip(AudioDownloadStream* source, const char* url, bool streamed, bool compressed, int32_t audioType) override;
    bool CanPlayAudioTypeOf(const char* name) override;
    AudioKit::DSP* GetOrCreateFilterDSP(AudioCustomFilter* filter) override;
    AudioCustomFilter* CreateCustomFilter(MonoBehaviour& behaviour) override;
    void DeleteCustomFilter(AudioCustomFilter* filter) override;
    AudioKit::DSP* GetFilterDSP(AudioCustomFilter* filter) override;
    int32_t SetDSPBypass(AudioKit::DSP* dsp, bool bypass) override;
    void ApplyAudioSettings(int32_t mode) override;
    bool SelectOutputDevice(const uint8_t* id) override;
    void SetRequestedOutputDevice(const uint8_t* id) override;
    int32_t GetOutputDeviceCount() override;
    bool IsAudioDisabled() override;
};

// Inside the fixed-step loop: the module's FixedUpdate while the world
// plays.
void PlayerLoopAudioFixedUpdate();
// After the fixed steps, every frame: the module's Update.
void PlayerLoopAudioUpdate();
// The module's render step on a frame that renders on a usable device.
void PlayerLoopAudioModuleRenderStep();

// The module's initialise callback makes and publishes it and installs the
// steps; its cleanup callback withdraws them and frees it.
void RegisterAudioModule();
void AudioModuleInitialize();
void AudioModuleCleanup();
