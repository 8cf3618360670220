// The "tarvovideo" scheme: the media framework asks the loader for a file
// region's bytes, on the high-priority global queue, and gets them in
// pooled 128 KiB buffers it holds without copying.
#include "Classes/Services/Video/AVFoundationMediaLoader.h"

#include <algorithm>
#include "Classes/Services/Video/MediaReadBufferPool.h"
#include "Classes/Services/Video/VideoDataProvider.h"

namespace
{
    // What one call serves at most, so other requests get their turn.
    constexpr int64_t kMaxBytesPerCall = 8388608;
}

bool AVFoundationMediaLoader::ShouldWaitForLoadingOfRequestedResource(AVAssetResourceLoader&, AVAssetResourceLoadingRequest& request)
{
    if (!request.GetURL().HasScheme("tarvovideo") || m_DataProvider == nullptr)
        return false;
    if (AVAssetResourceLoadingContentInformationRequest* information = request.GetContentInformationRequest())
    {
        information->contentType = "public.mpeg-4";
        information->contentLength = int64_t(m_DataProvider->GetSize());
        information->byteRangeAccessSupported = true;
    }
    AVAssetResourceLoadingDataRequest* data = request.GetDataRequest();
    if (data == nullptr)
        return true;
    MediaReadBufferPool& pool = GetMediaReadBufferPool();
    int64_t offset = data->GetRequestedOffset();
    int64_t remaining = data->GetRequestedLength();
    int64_t served = 0;
    while (remaining > 0)
    {
        void* buffer = pool.Acquire();
        if (buffer == nullptr)
            return false;
        const uint64_t read = m_DataProvider->ReadAt(uint64_t(offset), uint64_t(std::min<int64_t>(remaining, int64_t(kMediaReadBufferSize))), buffer);
        if (read == 0)
        {
            pool.Release(buffer);
            return false;
        }
        data->RespondWithData(std::make_shared<VideoData>(buffer, size_t(read), [&pool](void* bytes) { pool.Release(bytes); }));
        offset += int64_t(read);
        remaining -= int64_t(read);
        served += int64_t(read);
        // Once the tracks are known, playback reads little at a time.
        if (m_AssetTracksReady || request.IsCancelled() || served >= kMaxBytesPerCall)
            break;
    }
    request.FinishLoading();
    return true;
}
