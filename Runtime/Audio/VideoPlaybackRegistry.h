#pragma once
// The video playback objects the audio module tells of the player's
// shut-down, each rendered frame, scene loads and two further events. A
// video playback component registers while it lives; nothing in this
// system does yet, so every walk visits an empty list. Main thread.
class VideoPlaybackHooks
{
public:
    virtual ~VideoPlaybackHooks() = default;
    virtual void OnShutdown() = 0;
    virtual void OnRenderStep() = 0;
    virtual void OnSceneLoad() = 0;
    virtual void OnOperationA() = 0;
    virtual void OnOperationB() = 0;
};

void RegisterVideoPlayback(VideoPlaybackHooks& playback);
void UnregisterVideoPlayback(VideoPlaybackHooks& playback);
// Calls the hook on every registered object in registration order.
void ForEachVideoPlayback(void (VideoPlaybackHooks::*hook)());
