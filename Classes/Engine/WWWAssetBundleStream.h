#pragma once
// The link between a web request whose body is a bundle archive and the
// streamed bundle load its bytes feed. Every stream sits in one list under
// one mutex while it waits to be completed: the list holds one reference,
// the request another. The transfer's callback thread feeds it; the player
// loop's completion step (main thread) marks a stream whose final bytes
// arrived done, which is when the request reports done.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Threads/Mutex.h"

class AssetBundleLoadFromStreamAsyncOperation;

class WWWAssetBundleStream : public IntrusiveListNode
{
public:
    // A stream in the list, holding the list's reference; with useCache its
    // load writes the bundle to the cache entry of the URL and hash.
    static WWWAssetBundleStream* Create(const char* url, uint64_t cacheHash0, uint64_t cacheHash1, uint32_t cacheCRC, bool useCache);

    // Only through Create and the last Release.
    WWWAssetBundleStream(const char* url, uint64_t cacheHash0, uint64_t cacheHash1, uint32_t cacheCRC, bool useCache);
    ~WWWAssetBundleStream();
    WWWAssetBundleStream(const WWWAssetBundleStream&) = delete;
    WWWAssetBundleStream& operator=(const WWWAssetBundleStream&) = delete;

    // Both under the list's mutex; the last release leaves the list and
    // frees the stream with its load operation.
    void Retain();
    void Release();

    // Hands received bytes on; with final set the stream is finished. A
    // refusal of the load records its error text.
    void Feed(const void* bytes, uint64_t count, bool final);
    bool IsFailed() const { return m_Failed.load(std::memory_order_acquire); }
    bool IsFinalFed() const { return m_FinalFed.load(std::memory_order_acquire); }
    // Failed, or finished and marked done.
    bool IsDone() const { return IsFailed() || (IsFinalFed() && m_Done.load(std::memory_order_acquire)); }
    // Whether the load wrote to the cache once its final bytes came.
    bool IsCached() const { return m_Cached.load(std::memory_order_acquire); }
    // The load's error text; empty without a failure.
    core::string GetError() const;
    void SetPriority(int32_t priority);
    // Waits, 1 ms at a time, for the final bytes, then marks the stream done.
    void BlockUntilDone();

    // The load operation, to be queued for its integration once done.
    AssetBundleLoadFromStreamAsyncOperation* GetLoadOperation() const { return m_Operation; }

private:
    friend void CompleteWWWAssetBundleStreams();
    // With m_Lock held.
    void Fail();

    // Guards the operation's feeding and settings and the error text: the
    // callback thread feeds while the main thread asks.
    mutable Mutex m_Lock;
    AssetBundleLoadFromStreamAsyncOperation* m_Operation;
    core::string m_Error;
    int32_t m_RefCount = 1;
    std::atomic<bool> m_FinalFed{ false };
    std::atomic<bool> m_Done{ false };
    std::atomic<bool> m_Failed{ false };
    std::atomic<bool> m_Cached{ false };
};

// The player loop's step: every stream that has its final bytes without a
// failure is marked done and leaves the list, which drops its reference. So
// does a stream whose request has gone (a cancelled transfer never feeds
// its final bytes).
void CompleteWWWAssetBundleStreams();
// The web-request module's cleanup: every stream leaves the list, which
// drops its references.
void ReleaseAllWWWAssetBundleStreams();
// Streams in the list.
int32_t GetWWWAssetBundleStreamCount();
