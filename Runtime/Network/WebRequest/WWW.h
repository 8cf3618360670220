#pragma once
// One HTTP or HTTPS transfer as engine services see it: created by
// CreateWWW, polled on the main thread until IsDone, then read (error,
// headers, data) and released. Reference-counted with atomic counts; the
// last release destroys it. A release of a running request cancels it first,
// so no release waits on a transfer.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Network/WebRequest/iPhoneWebRequestTransport.h"

struct Coroutine;
class MonoBehaviour;
class Object;
class WWWAssetBundleStream;

class WWW
{
public:
    WWW(bool useCache, uint64_t cacheHash0, uint64_t cacheHash1, uint32_t cacheCRC);
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() = 0;
    virtual uint64_t GetSize() = 0;
    virtual uint64_t GetPartialSize() = 0;
    virtual double GetETA() = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual void Cancel() = 0;
    // With a bundle stream: once it failed or was completed.
    virtual bool IsDone();
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    // Null when there is no error; a bundle stream's failure gives its text,
    // " URL: " and the URL.
    virtual const char* GetError();
    virtual void SetError(const core::string& error);
    virtual const char* GetUrl() = 0;
    virtual core::string GetResponseHeaders() { return m_ResponseHeaders; }
    virtual bool IsDataComplete() = 0;
    virtual void BlockUntilDone() = 0;
    virtual bool IsSupported() { return true; }
    virtual WWWAssetBundleStream* GetAssetBundleStream() { return m_AssetBundleStream.load(std::memory_order_acquire); }
    virtual bool IsCached();
    virtual int32_t GetThreadPriority() { return m_ThreadPriority.load(std::memory_order_relaxed); }
    virtual void SetThreadPriority(int32_t priority);
    virtual void* GetUserData() { return m_UserData; }
    virtual void SetUserData(void* data) { m_UserData = data; }
    virtual bool IsDownloadFinished() = 0;
    // On the transfer's callback thread. The first call decides whether the
    // body is a bundle archive: a first chunk too short to tell is never
    // streamed. With a stream, the bytes not yet handed on go to it.
    void FeedAssetBundleStream(bool final);
    virtual uint64_t GetExpectedSize() = 0;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // Adds a reference unless the count has already reached zero.
    bool TryRetain();
    void Release();
    // With cancel set the cancel and the release run on a job thread.
    static void ReleaseFromScripts(WWW* request, bool cancel);

    // When a coroutine yields the request: the continuation runs for the
    // owner once the request is done, polled each frame; then, or when the
    // owner goes, the cleanup runs with the coroutine.
    static void CallWhenDone(WWW* request, int (*continuation)(Object*, void*), MonoBehaviour* owner, Coroutine* coroutine,
        void (*cleanup)(void*));

    // Run by the last release.
    virtual ~WWW();

protected:
    core::string m_Error{ kMemString };
    Mutex m_ErrorLock;
    core::string m_ResponseHeaders{ kMemString };

private:
    std::atomic<WWWAssetBundleStream*> m_AssetBundleStream{ nullptr };
    bool m_StreamTested = false;
    uint64_t m_BytesFed = 0;
    void* m_UserData = nullptr;
    bool m_UseCache;
    uint64_t m_CacheHash[2];
    uint32_t m_CacheCRC;
    std::atomic<int32_t> m_ThreadPriority{ 2 };
    std::atomic<int32_t> m_RefCount{ 1 };
};

// A new request holding one reference; the transfer runs from here on.
// "X-Tarvo-Version" is set on URLs whose first four characters are exactly
// "http".
WWW* CreateWWW(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers,
    bool useCache, uint64_t cacheHash0, uint64_t cacheHash1, uint32_t cacheCRC);

// Seconds left at the rate seen since the start.
double EstimateRemainingTime(int32_t receivedBytes, int32_t expectedBytes, double startTime);

// The most body bytes one request accepts (256 MiB unless set); a longer
// body fails the request with an error naming its URL.
uint64_t GetWWWBodyLimit();
void SetWWWBodyLimit(uint64_t bytes);
