#pragma once
// A movie at a URL: a file URL read straight from the file, or a custom
// scheme served by the asset's resource-loader delegate. The asset loads its
// keys ("tracks", "playable", "duration") on a worker and calls the
// completion on the main run loop. There is no network source: an http or
// https asset fails every key.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "Platform/Video/AVAssetResourceLoader.h"
#include "Platform/Video/MediaTrackInfo.h"
#include "Platform/Video/VideoURL.h"

class MediaByteSource;
class MediaContainer;

enum AVKeyValueStatus
{
    AVKeyValueStatusUnknown = 0,
    AVKeyValueStatusLoading = 1,
    AVKeyValueStatusLoaded = 2,
    AVKeyValueStatusFailed = 3
};

// One track of an asset: what its container says, and its index there.
struct AVAssetTrack
{
    int32_t index = 0;
    MediaTrackInfo info;

    double GetDurationSeconds() const { return info.timeScale > 0 ? double(info.durationTicks) / info.timeScale : 0.0; }
};

class AVURLAsset : public std::enable_shared_from_this<AVURLAsset>
{
public:
    // preciseTiming: durations and times come from the track tables, as
    // they always do here.
    static std::shared_ptr<AVURLAsset> URLAssetWithURL(const VideoURL& url, bool preciseTiming);
    ~AVURLAsset();
    AVURLAsset(const AVURLAsset&) = delete;
    AVURLAsset& operator=(const AVURLAsset&) = delete;

    const VideoURL& GetURL() const { return m_URL; }
    AVAssetResourceLoader& GetResourceLoader() { return m_ResourceLoader; }

    // Loads the keys on a worker; completion runs on the main run loop.
    void LoadValuesAsynchronouslyForKeys(const std::vector<std::string>& keys, std::function<void()> completion);
    // The key's status, and for a failed key the reason.
    AVKeyValueStatus StatusOfValueForKey(const std::string& key, std::string* error = nullptr);

    // Once "tracks" loaded; empty before.
    std::vector<AVAssetTrack> GetTracks();
    std::vector<AVAssetTrack> GetTracksWithMediaType(MediaTrackType type);
    bool IsPlayable();
    double GetDurationSeconds();

    // Opens a container of its own over the asset's bytes, for a reader or
    // a player item; null with the reason in error.
    std::unique_ptr<MediaContainer> OpenContainer(std::unique_ptr<MediaByteSource>& source, std::string& error);

    // Test hook: the next count loads of "tracks" fail.
    static void FailNextTracksLoads(int32_t count);

private:
    explicit AVURLAsset(const VideoURL& url) : m_URL(url) {}
    // On the worker: reads the container once, for every key.
    void LoadOnWorker(const std::vector<std::string>& keys);
    std::unique_ptr<MediaByteSource> MakeSource(std::string& error);

    struct KeyState
    {
        std::string key;
        AVKeyValueStatus status;
        std::string error;
    };

    VideoURL m_URL;
    AVAssetResourceLoader m_ResourceLoader;
    std::mutex m_Lock;
    std::vector<KeyState> m_Keys;
    std::vector<AVAssetTrack> m_Tracks;
    bool m_TracksKnown = false;
    bool m_Playable = false;
    double m_Duration = 0.0;
};
