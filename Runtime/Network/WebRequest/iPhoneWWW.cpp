/*
 * Carries one web request over the iOS transport from creation to release. CreateWWW prepares the
 * headers and builds the request, whose constructor makes the handlers and starts the transfer at
 * once. Reports then reach the handlers on a queue thread: received bytes pass the body limit, go
 * into the buffer, and update the time estimate and the bundle stream. The main thread reads the
 * progress figures through atomics, and the destructor ends the transfer before it releases the
 * handlers.
 */
#include "Runtime/Network/WebRequest/iPhoneWWW.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include "Classes/Engine/WWWAssetBundleStream.h"
#include "Platform/Host/TimeSinceStartup.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Utilities/EngineVersion.h"

uint32_t iPhoneWWWDownloadBuffer::ReceiveData(const void* bytes, uint32_t length)
{
    // The limit itself is allowed: with a limit of 100 and 90 bytes held, a chunk of 10 is stored,
    // while one of 11 fails the request and none of it is kept.
    if (GetSize() + length > GetWWWBodyLimit())
    {
        m_Request->FailOverBodyLimit();
        return 0;
    }
    m_Request->m_DownloadStarted.store(true, std::memory_order_release);
    uint32_t accepted = DownloadHandlerBuffer::ReceiveData(bytes, length);
    m_Request->OnReceived();
    return accepted;
}

void iPhoneWWWDownloadBuffer::ReceiveContentLength(uint64_t length)
{
    // Without a hint from the response there is nothing better to go on.
    m_RecordedContentLength.store(length, std::memory_order_relaxed);
    DownloadHandlerBuffer::ReceiveContentLength(length);
}

void iPhoneWWWDownloadBuffer::CompleteContent()
{
    // The main thread may be releasing the request meanwhile: its destructor
    // cancels the transfer first, which waits for this report to return.
    bool held = m_Request->TryRetain();
    if (held)
        m_Request->FeedAssetBundleStream(true);
    // Runs with or without the hold, and after the stream's final feed; a request already being
    // released just skips the stream.
    DownloadHandlerBuffer::CompleteContent();
    if (held)
        m_Request->Release();
}

void iPhoneWWWUploadHandler::OnBytesSent(uint64_t totalBytesSent)
{
    // The length is never zero here, because the constructor makes this handler only for a body of
    // at least one byte. 50 of 200 bytes gives 0.25.
    m_Request->m_UploadProgress.store(static_cast<float>(totalBytesSent) / static_cast<float>(GetLength()), std::memory_order_relaxed);
}

iPhoneWWW::iPhoneWWW(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers,
    bool useCache, uint64_t cacheHash0, uint64_t cacheHash1, uint32_t cacheCRC)
    : WWW(useCache, cacheHash0, cacheHash1, cacheCRC), m_Url(url, kMemString)
{
    m_StartTime = GetTimeSinceStartup();
    int32_t method = iPhoneWebRequestTransport::kMethodGet;
    if (body != nullptr && bodyLength > 0)
    {
        m_UploadHandler = NewWithLabel<iPhoneWWWUploadHandler>(kMemWebRequest, this, body, static_cast<uint64_t>(bodyLength));
        method = iPhoneWebRequestTransport::kMethodPost;
    }
    m_DownloadBuffer = NewWithLabel<iPhoneWWWDownloadBuffer>(kMemWebRequest, this);
    // Starts last: reports may arrive on another thread from here on, and they use the start time
    // and both handlers.
    m_Transport.StartTransfer(m_Url, method, nullptr, &headers, m_UploadHandler, m_DownloadBuffer, &m_Response);
}

// The transport and the handlers hold plain pointers to each other's data, so the handlers are
// released only after the wait has ended the reports.
iPhoneWWW::~iPhoneWWW()
{
    // A running transfer is cancelled before the wait, so the last release
    // never blocks on the network.
    if (!m_Transport.IsFinished())
        m_Transport.AbortTransfer();
    m_Transport.WaitThenCancel();
    if (m_UploadHandler != nullptr)
        m_UploadHandler->Release();
    m_DownloadBuffer->Release();
    m_Transport.DestroyTransport();
}

void iPhoneWWW::OnReceived()
{
    // The estimate takes 32-bit sizes, so larger ones are capped: 3000000000 becomes 2147483647.
    int32_t received = static_cast<int32_t>(m_DownloadBuffer->GetSize() > INT32_MAX ? INT32_MAX : m_DownloadBuffer->GetSize());
    uint64_t expected = m_DownloadBuffer->GetContentLength();
    m_EstimatedTimeRemaining.store(EstimateRemainingTime(received, static_cast<int32_t>(expected > INT32_MAX ? INT32_MAX : expected), m_StartTime),
        std::memory_order_relaxed);
    FeedAssetBundleStream(false);
}

void iPhoneWWW::BlockUntilDone()
{
    m_Transport.WaitForCompletion();
    // A cancelled transfer never hands the stream its final bytes.
    WWWAssetBundleStream* stream = GetAssetBundleStream();
    if (stream != nullptr && !m_Transport.IsAborted())
        stream->BlockUntilDone();
}

// Runs on the reporting thread. The error text is set before the flag's release store, so a reader
// that sees the flag in GetError also sees the text.
void iPhoneWWW::FailOverBodyLimit()
{
    char text[64];
    std::snprintf(text, sizeof(text), "%" PRIu64, GetWWWBodyLimit());
    SetError(core::string("The response is larger than the limit of ") + text + " bytes. URL: " + m_Url);
    m_OverBodyLimit.store(true, std::memory_order_release);
    m_Transport.AbortTransfer();
}

double iPhoneWWW::GetETA()
{
    return m_DownloadBuffer->IsDone() ? 0 : m_EstimatedTimeRemaining.load(std::memory_order_relaxed);
}

float iPhoneWWW::GetUploadProgress()
{
    return m_DownloadStarted.load(std::memory_order_acquire) ? 1.0f : m_UploadProgress.load(std::memory_order_relaxed);
}

const char* iPhoneWWW::GetError()
{
    // The body-limit failure is the request's own error; otherwise the
    // transport's text wins once the transfer has reported one.
    if (!m_OverBodyLimit.load(std::memory_order_acquire) && IsDone() && !m_Transport.GetErrorText().empty())
        return m_Transport.GetErrorText().c_str();
    return WWW::GetError();
}

// An abort counts as finished at once. Otherwise the connection must be done and the buffer
// completed as well, since the two can change at different moments.
bool iPhoneWWW::IsDownloadFinished()
{
    if (m_Transport.IsAborted())
        return true;
    if (!m_Transport.IsFinished())
        return false;
    return m_DownloadBuffer->IsDone();
}

WWW* CreateWWW(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers,
    bool useCache, uint64_t cacheHash0, uint64_t cacheHash1, uint32_t cacheCRC)
{
    // A copy, because the caller's headers are const. Both http and https URLs match the prefix
    // and get the version header, replacing a caller's value of that name; a file URL gets none.
    WWWHeaders sent(headers);
    if (std::strncmp(url, "http", 4) == 0)
        sent[core::string("X-Tarvo-Version")] = core::string(kEngineVersionString);
    return NewWithLabel<iPhoneWWW>(kMemWebRequest, url, body, bodyLength, sent, useCache, cacheHash0, cacheHash1, cacheCRC);
}
