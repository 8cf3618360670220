#pragma once
// The seam to the audio module. Null until the module's initialise callback
// installs it and again after its cleanup callback; callers skip the step.
class IAudio
{
public:
    virtual ~IAudio() = default;

    // A single or first-scene load is about to unload the world; a module
    // without preparation to make keeps the default.
    virtual void PrepareForWorldUnload() {}
    // The player paused (true) or resumed.
    virtual void SetPause(bool paused) { (void)paused; }
    // The player is about to quit.
    virtual void NotifyQuit() {}
};

IAudio* GetIAudio();
// Installs (or, with null, removes) the module; main thread.
void SetIAudio(IAudio* audio);
