/*
 * Pushes downloaded bytes into a streamed bundle load and decides when a stream leaves the shared
 * list. Feed hands the bytes to the load operation and publishes the outcome through atomic flags,
 * which CompleteWWWAssetBundleStreams reads without taking m_Lock. The list's mutex guards
 * membership and m_RefCount, while m_Lock guards feeding and the error text; no function here
 * takes both.
 */
#include "Classes/Engine/WWWAssetBundleStream.h"

#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Player/Cache/Cache.h"

namespace
{
const double kBlockPollSeconds = 0.001;

// As function-local statics, the mutex and the list are built on first use, whatever order other
// source files set up their static objects in.
Mutex& StreamListMutex()
{
    static Mutex s_Mutex;
    return s_Mutex;
}

IntrusiveList<WWWAssetBundleStream>& StreamList()
{
    static IntrusiveList<WWWAssetBundleStream> s_List;
    return s_List;
}
} // namespace

WWWAssetBundleStream* WWWAssetBundleStream::Create(const char* url, uint64_t cacheHash0, uint64_t cacheHash1, uint32_t cacheCRC, bool useCache)
{
    // m_RefCount starts at 1, the list's share. A caller that keeps the pointer has to Retain it
    // before the next CompleteWWWAssetBundleStreams, which drops a stream whose count is 1.
    WWWAssetBundleStream* stream = NewWithLabel<WWWAssetBundleStream>(kMemFile, url, cacheHash0, cacheHash1, cacheCRC, useCache);
    ScopedMutexLock lock(StreamListMutex());
    StreamList().push_front(*stream);
    return stream;
}

WWWAssetBundleStream::WWWAssetBundleStream(const char* url, uint64_t cacheHash0, uint64_t cacheHash1, uint32_t cacheCRC, bool useCache)
    : m_Operation(AssetBundleLoadFromStreamAsyncOperation::Create(core::string(url))), m_Error(kMemString)
{
    if (useCache)
    {
        Hash128 hash;
        hash.u64[0] = cacheHash0;
        hash.u64[1] = cacheHash1;
        // Feed later takes a non-empty cache name as the sign that the load wrote to the cache.
        m_Operation->SetCacheName(Cache::GetBundleEntryName(core::string(url), hash));
    }
    m_Operation->SetExpectedCrc(cacheCRC);
}

WWWAssetBundleStream::~WWWAssetBundleStream()
{
    // The operation is made with two references, both the stream's.
    m_Operation->Release();
    m_Operation->Release();
}

void WWWAssetBundleStream::Retain()
{
    ScopedMutexLock lock(StreamListMutex());
    ++m_RefCount;
}

void WWWAssetBundleStream::Release()
{
    ScopedMutexLock lock(StreamListMutex());
    if (--m_RefCount > 0)
        return;
    // After a completion step the stream is already unlinked, so RemoveFromList has to accept a
    // node that is in no list.
    RemoveFromList();
    DeleteWithLabel(this, kMemFile);
}

void WWWAssetBundleStream::Fail()
{
    // The text goes in before the flag, so whoever sees IsFailed finds the error in place.
    m_Error = m_Operation->GetErrorMessage();
    m_Failed.store(true, std::memory_order_release);
}

void WWWAssetBundleStream::Feed(const void* bytes, uint64_t count, bool final)
{
    ScopedMutexLock lock(m_Lock);
    if (IsFailed() || IsFinalFed())
        return;
    if (!m_Operation->FeedData(bytes, count))
    {
        Fail();
        return;
    }
    if (!final)
        return;
    if (!m_Operation->FinishStream())
    {
        Fail();
        return;
    }
    // Stored before m_FinalFed: a thread that sees the final flag also sees the right m_Cached.
    m_Cached.store(!m_Operation->GetCacheName().empty(), std::memory_order_release);
    m_FinalFed.store(true, std::memory_order_release);
}

core::string WWWAssetBundleStream::GetError() const
{
    ScopedMutexLock lock(m_Lock);
    return m_Error;
}

void WWWAssetBundleStream::SetPriority(int32_t priority)
{
    ScopedMutexLock lock(m_Lock);
    m_Operation->SetPriority(priority);
}

void WWWAssetBundleStream::BlockUntilDone()
{
    // Polls the atomics without m_Lock, which Feed needs to make progress. The feeding has to
    // happen on another thread.
    while (!IsFinalFed() && !IsFailed())
        Thread::Sleep(kBlockPollSeconds);
    m_Done.store(true, std::memory_order_release);
}

void CompleteWWWAssetBundleStreams()
{
    ScopedMutexLock lock(StreamListMutex());
    IntrusiveList<WWWAssetBundleStream>::RemovalSafeIterator it(StreamList());
    while (it.Next())
    {
        WWWAssetBundleStream& stream = *it;
        // The list's reference alone: the request is gone, and with it
        // anything that could feed or read the stream.
        const bool orphaned = stream.m_RefCount == 1;
        // With a count of 2, a finished stream goes on to be marked done, while a failed or
        // unfinished one stays listed. With a count of 1 it is dropped in any state.
        if (!orphaned && (stream.IsFailed() || !stream.IsFinalFed()))
            continue;
        stream.m_Done.store(true, std::memory_order_release);
        stream.RemoveFromList();
        // Release locks the list's mutex again on this thread, so Mutex has to be recursive. The
        // iterator tolerates the removal.
        stream.Release();
    }
}

void ReleaseAllWWWAssetBundleStreams()
{
    ScopedMutexLock lock(StreamListMutex());
    while (WWWAssetBundleStream* stream = StreamList().back())
    {
        stream->RemoveFromList();
        // A stream its request still holds survives this with a count of 1.
        stream->Release();
    }
}

int32_t GetWWWAssetBundleStreamCount()
{
    ScopedMutexLock lock(StreamListMutex());
    int32_t count = 0;
    for (WWWAssetBundleStream& stream : StreamList())
    {
        (void)stream;
        ++count;
    }
    return count;
}
