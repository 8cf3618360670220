/*
 * Keeps one process-wide list of non-owning pointers to playback objects and calls a chosen member
 * function on them.
 */
#include "Runtime/Audio/VideoPlaybackRegistry.h"

#include <algorithm>
#include <vector>

namespace
{
    // The function-local static is built on first use, so registering also works during static
    // initialisation.
    std::vector<VideoPlaybackHooks*>& Registry()
    {
        static std::vector<VideoPlaybackHooks*> s_Registry;
        return s_Registry;
    }
}

void RegisterVideoPlayback(VideoPlaybackHooks& playback)
{
    std::vector<VideoPlaybackHooks*>& registry = Registry();
    if (std::find(registry.begin(), registry.end(), &playback) == registry.end())
        registry.push_back(&playback);
}

void UnregisterVideoPlayback(VideoPlaybackHooks& playback)
{
    std::vector<VideoPlaybackHooks*>& registry = Registry();
    registry.erase(std::remove(registry.begin(), registry.end(), &playback), registry.end());
}

void ForEachVideoPlayback(void (VideoPlaybackHooks::*hook)())
{
    // A hook may unregister its object: walk a copy.
    const std::vector<VideoPlaybackHooks*> registry = Registry();
    // An object that a hook registers is first called in the next walk.
    for (VideoPlaybackHooks* playback : registry)
        (playback->*hook)();
}
