/*
 * Loads a movie's keys by opening its container on a worker and copying the tracks, playability
 * and duration into the asset. A load first marks its keys as loading, then LoadOnWorker picks a
 * byte source by URL scheme, reads the container and settles each key as loaded or failed. The
 * results are shared between the worker and the callers, so they are read and written under
 * m_Lock.
 */
#include "Platform/Video/AVURLAsset.h"

#include <algorithm>
#include <atomic>
#include "Platform/Video/AssetByteSources.h"
#include "Platform/Video/MediaContainer.h"
#include "Platform/Video/VideoQueues.h"

namespace
{
    // Atomic because loads of different assets can take from the count on different workers, where
    // no asset's lock covers it.
    std::atomic<int32_t> s_TracksFailures{0};

    // True once per injected failure.
    bool TakeInjectedTracksFailure()
    {
        int32_t left = s_TracksFailures.load();
        while (left > 0)
        {
            // A failed exchange puts the current count into left, so the loop tries again with it
            // and gives up at zero. A count of 2 thus yields true twice, then false, whichever
            // threads ask.
            if (s_TracksFailures.compare_exchange_weak(left, left - 1))
                return true;
        }
        return false;
    }
}

void AVURLAsset::FailNextTracksLoads(int32_t count)
{
    s_TracksFailures.store(count > 0 ? count : 0);
}

std::shared_ptr<AVURLAsset> AVURLAsset::URLAssetWithURL(const VideoURL& url, bool)
{
    if (url.IsEmpty())
        return nullptr;
    // The constructor is private, which rules out std::make_shared here.
    return std::shared_ptr<AVURLAsset>(new AVURLAsset(url));
}

AVURLAsset::~AVURLAsset() = default;

std::unique_ptr<MediaByteSource> AVURLAsset::MakeSource(std::string& error)
{
    if (m_URL.HasScheme("http") || m_URL.HasScheme("https"))
    {
        error = "The network is not available to the media player: \"" + m_URL.GetAbsoluteString() + "\"";
        return nullptr;
    }
    if (m_URL.IsFileURL())
    {
        std::unique_ptr<FileByteSource> file(new FileByteSource());
        if (!file->Open(m_URL.GetPath(), error))
            return nullptr;
        return file;
    }
    // Any scheme that is neither network nor file goes to the resource loader. The source keeps a
    // reference to this asset's loader, so the asset must outlive it.
    std::unique_ptr<ResourceLoaderByteSource> loaded(new ResourceLoaderByteSource(m_ResourceLoader, m_URL));
    if (!loaded->Open(error))
        return nullptr;
    return loaded;
}

// The container is given the source by reference, so the caller owns both and gets the source
// through the parameter. If the container cannot be opened, the result is null but source is still
// set.
std::unique_ptr<MediaContainer> AVURLAsset::OpenContainer(std::unique_ptr<MediaByteSource>& source, std::string& error)
{
    source = MakeSource(error);
    if (source == nullptr)
        return nullptr;
    std::unique_ptr<MediaContainer> container(new MediaContainer());
    if (!container->Open(*source, error))
        return nullptr;
    return container;
}

void AVURLAsset::LoadValuesAsynchronouslyForKeys(const std::vector<std::string>& keys, std::function<void()> completion)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        for (const std::string& key : keys)
        {
            // A key that is already loaded keeps its status, while a failed one goes back to
            // loading and gets another try. The statuses change before the work is queued, so a
            // caller sees them as soon as this returns.
            auto known = std::find_if(m_Keys.begin(), m_Keys.end(), [&](const KeyState& state) { return state.key == key; });
            if (known == m_Keys.end())
                m_Keys.push_back(KeyState{key, AVKeyValueStatusLoading, std::string()});
            else if (known->status != AVKeyValueStatusLoaded)
                known->status = AVKeyValueStatusLoading;
        }
    }
    // The worker's closure shares ownership, so the asset lives until the load has run even if the
    // caller lets go of it.
    std::shared_ptr<AVURLAsset> self = shared_from_this();
    DispatchVideoWorkThenMain(GetVideoGlobalQueue(kVideoQueueDefault), [self, keys] { self->LoadOnWorker(keys); }, std::move(completion));
}

void AVURLAsset::LoadOnWorker(const std::vector<std::string>& keys)
{
    std::string error;
    std::unique_ptr<MediaByteSource> source;
    // Opened before m_Lock is taken, so that slow reads do not block callers asking for a status.
    std::unique_ptr<MediaContainer> container = OpenContainer(source, error);
    const bool injected = TakeInjectedTracksFailure();
    std::lock_guard<std::mutex> lock(m_Lock);
    if (container != nullptr)
    {
        m_Tracks.clear();
        for (size_t i = 0; i < container->GetTracks().size(); ++i)
            m_Tracks.push_back(AVAssetTrack{int32_t(i), container->GetTracks()[i]});
        // An injected failure hides the tracks from GetTracks but still stores them, because the
        // playable check below is made from them.
        m_TracksKnown = !injected;
        m_Playable = std::any_of(m_Tracks.begin(), m_Tracks.end(), [](const AVAssetTrack& track) { return track.info.type != kMediaTrackOther; });
        m_Duration = container->GetDurationSeconds();
    }
    for (KeyState& state : m_Keys)
    {
        if (std::find(keys.begin(), keys.end(), state.key) == keys.end() || state.status == AVKeyValueStatusLoaded)
            continue;
        // Without a container every requested key fails with the reason from opening it. With one,
        // an injected failure affects "tracks" alone, and a name outside the three known keys
        // fails as unknown.
        const bool failed = container == nullptr || (state.key == "tracks" && injected)
            || (state.key != "tracks" && state.key != "playable" && state.key != "duration");
        state.status = failed ? AVKeyValueStatusFailed : AVKeyValueStatusLoaded;
        state.error = !failed ? std::string() : container == nullptr ? error : state.key == "tracks" ? "The tracks could not be loaded" : "Unknown key \"" + state.key + "\"";
    }
}

AVKeyValueStatus AVURLAsset::StatusOfValueForKey(const std::string& key, std::string* error)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    for (const KeyState& state : m_Keys)
    {
        if (state.key != key)
            continue;
        if (error != nullptr)
            *error = state.error;
        return state.status;
    }
    // A key that was never asked for is unknown, and error is then left untouched.
    return AVKeyValueStatusUnknown;
}

std::vector<AVAssetTrack> AVURLAsset::GetTracks()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_TracksKnown ? m_Tracks : std::vector<AVAssetTrack>();
}

std::vector<AVAssetTrack> AVURLAsset::GetTracksWithMediaType(MediaTrackType type)
{
    // GetTracks takes the lock and returns a copy to filter. Locking here as well would deadlock,
    // since std::mutex is not recursive.
    std::vector<AVAssetTrack> tracks = GetTracks();
    tracks.erase(std::remove_if(tracks.begin(), tracks.end(), [type](const AVAssetTrack& track) { return track.info.type != type; }), tracks.end());
    return tracks;
}

bool AVURLAsset::IsPlayable()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Playable;
}

double AVURLAsset::GetDurationSeconds()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Duration;
}
