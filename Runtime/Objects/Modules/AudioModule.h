#pragma once
// The seam to the audio module. Null until the module's initialise callback
// installs it and again after its cleanup callback; callers skip the step.
// Every operation has a default that does nothing, so a test double only
// overrides what it watches.
#include <cstdint>

class AudioClip;
class AudioCustomFilter;
class AudioDownloadStream;
class MonoBehaviour;
namespace AudioKit { class DSP; }

class IAudio
{
public:
    virtual ~IAudio() = default;

    // The global pause a script asks for; sources may ignore it.
    virtual void SetListenerPause(bool paused) { (void)paused; }
    // The player paused (true) or resumed.
    virtual void SetPause(bool paused) { (void)paused; }
    // Once per fixed step while the world plays.
    virtual void FixedUpdate() {}
    // Once per frame: sounds keep loading, streaming and starting.
    virtual void Update() {}
    // The player is about to quit.
    virtual void NotifyQuit() {}
    // Once per frame that renders on a usable device.
    virtual void OnRenderStep() {}
    // A single or first-scene load is about to unload the world; a module
    // without preparation to make keeps the default.
    virtual void PrepareForWorldUnload() {}
    // Two further events the module hands on to video playback.
    virtual void ForwardVideoOperationA() {}
    virtual void ForwardVideoOperationB() {}
    // A clip that plays a download from its stream (the clip takes the
    // stream over); null, with the stream destroyed, when the URL and the
    // type name no sound the clip can make.
    virtual AudioClip* CreateWebStreamClip(AudioDownloadStream* source, const char* url, bool streamed, bool compressed, int32_t audioType)
    {
        (void)source, (void)url, (void)streamed, (void)compressed, (void)audioType;
        return nullptr;
    }
    // Whether a file or URL of that name holds a sound type the player can
    // stream or download.
    virtual bool CanPlayAudioTypeOf(const char* name) { (void)name; return false; }
    // A script behaviour's audio filter (made for a behaviour whose script
    // reads audio) and its kit unit, made first when missing; null while
    // audio is off.
    virtual AudioKit::DSP* GetOrCreateFilterDSP(AudioCustomFilter* filter) { (void)filter; return nullptr; }
    virtual AudioCustomFilter* CreateCustomFilter(MonoBehaviour& behaviour) { (void)behaviour; return nullptr; }
    // Null does nothing.
    virtual void DeleteCustomFilter(AudioCustomFilter* filter) { (void)filter; }
    // The unit without making it.
    virtual AudioKit::DSP* GetFilterDSP(AudioCustomFilter* filter) { (void)filter; return nullptr; }
    // The kit's result.
    virtual int32_t SetDSPBypass(AudioKit::DSP* dsp, bool bypass) { (void)dsp, (void)bypass; return 0; }
    // Applies the audio settings again (the audio manager's AwakeAfterLoad
    // with that mode).
    virtual void ApplyAudioSettings(int32_t mode) { (void)mode; }
    // The 16-byte id of an output device.
    virtual bool SelectOutputDevice(const uint8_t* id) { (void)id; return false; }
    // Null stores zeros.
    virtual void SetRequestedOutputDevice(const uint8_t* id) { (void)id; }
    virtual int32_t GetOutputDeviceCount() { return 0; }
    virtual bool IsAudioDisabled() { return true; }
};

IAudio* GetIAudio();
// Installs (or, with null, removes) the module; main thread.
void SetIAudio(IAudio* audio);
