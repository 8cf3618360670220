/*
 * Holds the parts of a request that do not depend on the transport: its reference count, its error
 * text, and the handing of a body to an asset bundle stream. FeedAssetBundleStream may create the
 * stream on its first call; from then on IsDone, GetError and IsCached answer from it. The stream
 * pointer is atomic because the callback thread sets it while others read it.
 */
#include "Runtime/Network/WebRequest/WWW.h"

#include "Classes/Engine/WWWAssetBundleStream.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Files/Archive/ArchiveFormat.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Platform/Host/TimeSinceStartup.h"

namespace
{
std::atomic<uint64_t> g_BodyLimit{ 256ull * 1024 * 1024 };

// Uses up the reference the caller hands over, so the request must not be touched by that caller
// afterwards.
void CancelAndRelease(void* userData)
{
    WWW* request = static_cast<WWW*>(userData);
    request->Cancel();
    request->Release();
}
} // namespace

uint64_t GetWWWBodyLimit() { return g_BodyLimit.load(std::memory_order_relaxed); }
void SetWWWBodyLimit(uint64_t bytes) { g_BodyLimit.store(bytes, std::memory_order_relaxed); }

WWW::WWW(bool useCache, uint64_t cacheHash0, uint64_t cacheHash1, uint32_t cacheCRC)
    : m_UseCache(useCache), m_CacheHash{ cacheHash0, cacheHash1 }, m_CacheCRC(cacheCRC)
{
}

WWW::~WWW()
{
    if (WWWAssetBundleStream* stream = GetAssetBundleStream())
        stream->Release();
}

bool WWW::IsDone()
{
    // A transfer that ended without handing the stream its final bytes
    // (cancelled) is done too.
    if (WWWAssetBundleStream* stream = GetAssetBundleStream())
        return stream->IsDone() || (!stream->IsFinalFed() && IsDownloadFinished());
    return IsDownloadFinished();
}

const char* WWW::GetError()
{
    // Held across both the test and the store, so a concurrent SetError cannot slip in between.
    ScopedMutexLock lock(m_ErrorLock);
    if (m_Error.empty())
    {
        WWWAssetBundleStream* stream = GetAssetBundleStream();
        if (stream == nullptr || !stream->IsFailed())
            return nullptr;
        // Built once and kept; later calls find m_Error filled and skip the stream.
        m_Error = stream->GetError() + " URL: " + GetUrl();
    }
    return m_Error.c_str();
}

bool WWW::IsCached()
{
    if (WWWAssetBundleStream* stream = GetAssetBundleStream())
        return stream->IsCached();
    return m_UseCache;
}

void WWW::SetThreadPriority(int32_t priority)
{
    // Stored before the stream is looked up, since a stream created later takes its priority from
    // this value.
    m_ThreadPriority.store(priority, std::memory_order_relaxed);
    if (WWWAssetBundleStream* stream = GetAssetBundleStream())
        stream->SetPriority(priority);
}

void WWW::FeedAssetBundleStream(bool final)
{
    if (!m_StreamTested)
    {
        // Set whatever the outcome, so later chunks are never tested again.
        m_StreamTested = true;
        LockPartialData();
        const bool isArchive = IsArchiveFile(GetPartialData(), GetPartialSize());
        UnlockPartialData();
        if (isArchive)
        {
            WWWAssetBundleStream* stream = WWWAssetBundleStream::Create(GetUrl(), m_CacheHash[0], m_CacheHash[1], m_CacheCRC, m_UseCache);
            // The list holds the first reference, the request the second.
            stream->Retain();
            stream->SetPriority(GetThreadPriority());
            // Published last: the release store pairs with the acquire load in
            // GetAssetBundleStream, so a reader that sees the pointer also sees the priority and
            // the added reference.
            m_AssetBundleStream.store(stream, std::memory_order_release);
        }
    }
    WWWAssetBundleStream* stream = GetAssetBundleStream();
    if (stream == nullptr)
        return;
    LockPartialData();
    const uint64_t size = GetPartialSize();
    // With 100 bytes fed and 150 present, this passes 50 bytes from offset 100. A final call with
    // nothing new still goes through, to deliver the flag.
    stream->Feed(GetPartialData() + m_BytesFed, size - m_BytesFed, final);
    m_BytesFed = GetPartialSize();
    UnlockPartialData();
}

void WWW::SetError(const core::string& error)
{
    m_ErrorLock.Lock();
    m_Error = error;
    m_ErrorLock.Unlock();
}

bool WWW::TryRetain()
{
    int32_t count = m_RefCount.load(std::memory_order_relaxed);
    // A failed exchange reloads count, so the loop retries with the current value and stops if it
    // has dropped to zero.
    while (count > 0)
        if (m_RefCount.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel))
            return true;
    return false;
}

void WWW::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        DeleteWithLabel(this, kMemWebRequest);
}

void WWW::ReleaseFromScripts(WWW* request, bool cancel)
{
    if (!cancel)
    {
        request->Release();
        return;
    }
    // Without a job queue the cancel runs on the calling thread instead.
    if (GetJobQueue() == nullptr)
    {
        CancelAndRelease(request);
        return;
    }
    JobFence fence;
    ScheduleJob(fence, &CancelAndRelease, request);
}

double EstimateRemainingTime(int32_t receivedBytes, int32_t expectedBytes, double startTime)
{
    int32_t remaining = expectedBytes - receivedBytes;
    if (remaining < 0)
        remaining = 0;
    double elapsed = GetTimeSinceStartup() - startTime;
    // The floor keeps a very early call from yielding an extreme rate. With 50 of 200 bytes after
    // 0.05 s, elapsed becomes 0.1, the rate 500 bytes a second, and the result 150 / 500 = 0.3 s.
    if (elapsed < 0.1)
        elapsed = 0.1;
    double rate = receivedBytes / elapsed;
    return remaining / rate;
}
