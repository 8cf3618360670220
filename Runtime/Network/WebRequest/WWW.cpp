#include "Runtime/Network/WebRequest/WWW.h"

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Platform/Host/TimeSinceStartup.h"

namespace
{
std::atomic<uint64_t> g_BodyLimit{ 256ull * 1024 * 1024 };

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

bool WWW::IsDone() { return IsDownloadFinished(); }

const char* WWW::GetError()
{
    m_ErrorLock.Lock();
    const char* error = m_Error.empty() ? nullptr : m_Error.c_str();
    m_ErrorLock.Unlock();
    return error;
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
    if (elapsed < 0.1)
        elapsed = 0.1;
    double rate = receivedBytes / elapsed;
    return remaining / rate;
}
