#pragma once
// Observers of an object's key paths and notifications: callbacks by name,
// called on the thread that changes the value (the main run loop here).
// Removing an observer from inside a callback is allowed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class VideoObservers
{
public:
    // Returns a token (never 0) for RemoveObserver.
    int32_t AddObserver(const std::string& name, std::function<void()> callback);
    void RemoveObserver(int32_t token);
    // Calls every observer of the name, in the order they were added.
    void Notify(const std::string& name);
    size_t GetCount() const { return m_Observers.size(); }

private:
    struct Observer
    {
        int32_t token;
        std::string name;
        std::function<void()> callback;
    };
    std::vector<Observer> m_Observers;
    int32_t m_NextToken = 1;
};

// Posted by a player item.
constexpr const char* AVPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";
constexpr const char* AVPlayerItemPlaybackStalledNotification = "AVPlayerItemPlaybackStalledNotification";
