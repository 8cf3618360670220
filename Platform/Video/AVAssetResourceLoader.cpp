/*
 * Carries a loading request to the delegate on its queue and collects the answer. The delegate
 * copies bytes into the caller's buffer through the data request, then finishes the request with
 * or without an error, and Load turns that state into one result.
 */
#include "Platform/Video/AVAssetResourceLoader.h"

#include <algorithm>
#include <cstring>
#include "Platform/Video/VideoQueues.h"

void AVAssetResourceLoadingDataRequest::RespondWithData(std::shared_ptr<VideoData> data)
{
    if (data == nullptr)
        return;
    // For offset 100, length 50 and current offset 120, the room is 30: a 40-byte block gives 30
    // bytes, written 20 into the destination, and the current offset becomes 150.
    const int64_t room = m_RequestedOffset + m_RequestedLength - m_CurrentOffset;
    const int64_t taken = std::min<int64_t>(room, int64_t(data->GetLength()));
    if (taken <= 0)
        return;
    memcpy(m_Destination + (m_CurrentOffset - m_RequestedOffset), data->GetBytes(), size_t(taken));
    m_CurrentOffset += taken;
}

AVAssetResourceLoadingRequest::AVAssetResourceLoadingRequest(const VideoURL& url, bool wantsContentInformation, int64_t offset, int64_t length,
    uint8_t* destination)
    : m_URL(url), m_WantsContentInformation(wantsContentInformation), m_HasData(length > 0), m_Data(offset, length, destination)
{
}

void AVAssetResourceLoadingRequest::FinishLoading()
{
    m_Finished = true;
}

void AVAssetResourceLoadingRequest::FinishLoadingWithError(const std::string& error)
{
    m_Finished = true;
    // An empty message is replaced because Load reads an empty error as success.
    m_Error = error.empty() ? std::string("failed") : error;
}

void AVAssetResourceLoader::SetDelegate(AVAssetResourceLoaderDelegate* delegate, VideoDispatchQueue* queue)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Delegate = delegate;
    m_Queue = queue;
}

bool AVAssetResourceLoader::Load(AVAssetResourceLoadingRequest& request)
{
    // Held across the call: a delegate cleared meanwhile (its owner closing)
    // waits until the call is over, and is never called after.
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Delegate == nullptr || m_Queue == nullptr)
        return false;
    bool accepted = false;
    m_Queue->Sync([&] { accepted = m_Delegate->ShouldWaitForLoadingOfRequestedResource(*this, request); });
    // Accepting is not enough: the request must already be finished when the delegate returns.
    return accepted && request.IsFinished() && request.GetError().empty();
}
