#pragma once
// Custom-scheme assets get their bytes from a resource-loader delegate: the
// asset asks it, on the delegate's queue, for the content's information and
// for byte ranges, and the delegate answers through the loading request.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include "Platform/Video/VideoURL.h"

class AVAssetResourceLoader;
class AVAssetResourceLoadingRequest;
class VideoDispatchQueue;

// Bytes handed over without copying; the deallocator runs once the bytes
// are no longer needed.
class VideoData
{
public:
    VideoData(const void* bytes, size_t length, std::function<void(void*)> deallocator)
        : m_Bytes(bytes), m_Length(length), m_Deallocator(std::move(deallocator)) {}
    ~VideoData()
    {
        if (m_Deallocator)
            m_Deallocator(const_cast<void*>(m_Bytes));
    }
    VideoData(const VideoData&) = delete;
    VideoData& operator=(const VideoData&) = delete;

    const void* GetBytes() const { return m_Bytes; }
    size_t GetLength() const { return m_Length; }

private:
    const void* m_Bytes;
    size_t m_Length;
    std::function<void(void*)> m_Deallocator;
};

struct AVAssetResourceLoadingContentInformationRequest
{
    std::string contentType;
    int64_t contentLength = 0;
    bool byteRangeAccessSupported = false;
};

class AVAssetResourceLoadingDataRequest
{
public:
    AVAssetResourceLoadingDataRequest(int64_t offset, int64_t length, uint8_t* destination)
        : m_RequestedOffset(offset), m_RequestedLength(length), m_CurrentOffset(offset), m_Destination(destination) {}

    int64_t GetRequestedOffset() const { return m_RequestedOffset; }
    int64_t GetRequestedLength() const { return m_RequestedLength; }
    // Where the next bytes go: the requested offset plus what was answered.
    int64_t GetCurrentOffset() const { return m_CurrentOffset; }
    // Takes the bytes in; bytes beyond the requested range are ignored.
    void RespondWithData(std::shared_ptr<VideoData> data);

private:
    int64_t m_RequestedOffset;
    int64_t m_RequestedLength;
    int64_t m_CurrentOffset;
    uint8_t* m_Destination;
};

class AVAssetResourceLoadingRequest
{
public:
    AVAssetResourceLoadingRequest(const VideoURL& url, bool wantsContentInformation, int64_t offset, int64_t length, uint8_t* destination);

    const VideoURL& GetURL() const { return m_URL; }
    // Null when the request asks for none.
    AVAssetResourceLoadingContentInformationRequest* GetContentInformationRequest()
    {
        return m_WantsContentInformation ? &m_ContentInformation : nullptr;
    }
    // Null for a content-information request alone.
    AVAssetResourceLoadingDataRequest* GetDataRequest() { return m_HasData ? &m_Data : nullptr; }

    void FinishLoading();
    void FinishLoadingWithError(const std::string& error);
    bool IsFinished() const { return m_Finished; }
    bool IsCancelled() const { return m_Cancelled; }
    void Cancel() { m_Cancelled = true; }
    const std::string& GetError() const { return m_Error; }

private:
    VideoURL m_URL;
    bool m_WantsContentInformation;
    bool m_HasData;
    AVAssetResourceLoadingContentInformationRequest m_ContentInformation;
    AVAssetResourceLoadingDataRequest m_Data;
    bool m_Finished = false;
    bool m_Cancelled = false;
    std::string m_Error;
};

class AVAssetResourceLoaderDelegate
{
public:
    virtual ~AVAssetResourceLoaderDelegate() = default;
    // YES when the delegate takes the request on (and finishes it).
    virtual bool ShouldWaitForLoadingOfRequestedResource(AVAssetResourceLoader& loader, AVAssetResourceLoadingRequest& request) = 0;
    virtual void DidCancelLoadingRequest(AVAssetResourceLoader& loader, AVAssetResourceLoadingRequest& request) = 0;
};

class AVAssetResourceLoader
{
public:
    // The delegate is not owned; null clears it, once a call in progress
    // has ended.
    void SetDelegate(AVAssetResourceLoaderDelegate* delegate, VideoDispatchQueue* queue);

    // Asks the delegate on its queue, one request at a time; false without
    // one, when it refuses, or when it returns without finishing the request.
    bool Load(AVAssetResourceLoadingRequest& request);

private:
    std::mutex m_Lock;
    AVAssetResourceLoaderDelegate* m_Delegate = nullptr;
    VideoDispatchQueue* m_Queue = nullptr;
};
