/*
 * Runs one transfer between the engine's handlers and the shell's connection. StartTransfer stores
 * the handler pointers, creates the connection with this object as user data, reads the whole
 * upload body into a temporary block and starts the connection. The shell's reports come back
 * through the kReports table to the Report methods, which fill the response record and call the
 * handlers. ReportFinished ends the sequence and lets go of the download handler. The handlers and
 * the record are not owned, so they must outlive the reports.
 */
#include "Runtime/Network/WebRequest/iPhoneWebRequestTransport.h"

#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Network/WebRequest/DownloadHandler.h"
#include "Runtime/Network/WebRequest/UploadHandler.h"

namespace
{
const char* MethodText(int32_t method, const char* customMethod)
{
    switch (method)
    {
        case iPhoneWebRequestTransport::kMethodGet: return "GET";
        case iPhoneWebRequestTransport::kMethodPost: return "POST";
        case iPhoneWebRequestTransport::kMethodPut: return "PUT";
        case iPhoneWebRequestTransport::kMethodHead: return "HEAD";
        case iPhoneWebRequestTransport::kMethodCustom: return customMethod != nullptr ? customMethod : "unknown";
        default: return "unknown";
    }
}

iPhoneWebRequestTransport& Transport(void* udata) { return *static_cast<iPhoneWebRequestTransport*>(udata); }

// Filled by position: the entries must stay in the order of the fields of WWWConnectionReports.
const WWWConnectionReports kReports = {
    [](void* udata, int32_t status, int32_t expected, const char* text) { Transport(udata).ReportResponse(status, expected, text); },
    [](void* udata, const void* bytes, int32_t length, int32_t expected) { Transport(udata).ReportData(bytes, length, expected); },
    [](void* udata, int64_t total, int64_t expected) { Transport(udata).ReportSentData(total, expected); },
    [](void* udata, int32_t code, const char* message) { Transport(udata).ReportFailure(code, message); },
    [](void* udata) { Transport(udata).ReportFinished(); },
};
} // namespace

const WWWConnectionReports& GetWWWTransportReports() { return kReports; }

void iPhoneWebRequestTransport::StartTransfer(const core::string& url, int32_t method, const char* customMethod, const WWWHeaders* headers,
    UploadHandler* uploadHandler, DownloadHandler* downloadHandler, ResponseRecord* statusHolder)
{
    // An aborted transport cannot be reused. The return comes before the pointers are stored, so
    // the earlier transfer's handlers stay in place.
    if (m_Aborted)
        return;
    const char* methodText = MethodText(method, customMethod);
    NetHeaderFields fields;
    if (headers != nullptr)
    {
        fields.reserve(headers->size());
        for (const auto& header : *headers)
            fields.emplace_back(header.first.c_str(), header.second.c_str());
    }
    // Stored before the connection exists, so that even the first report finds its targets.
    m_UploadHandler = uploadHandler;
    m_DownloadHandler = downloadHandler;
    m_StatusHolder = statusHolder;
    m_CompletionNoticeArmed = downloadHandler != nullptr;
    m_Connection = WWWConnectionCreate(this, methodText, headers != nullptr ? &fields : nullptr, url.c_str());
    if (!m_Connection)
        return;
    uint8_t* body = nullptr;
    uint64_t bodyLength = 0;
    if (uploadHandler != nullptr)
    {
        uint64_t remaining = uploadHandler->GetRemaining();
        body = static_cast<uint8_t*>(MallocWithLabel(remaining, 16, kMemTempAlloc));
        while (bodyLength < remaining)
        {
            // Read takes a 32-bit count, so a large body is read in pieces: 5000000000 bytes take
            // two reads of 2147483647 and one of 705032706, if each read is filled.
            uint32_t chunk = remaining - bodyLength > 0x7fffffffu ? 0x7fffffffu : static_cast<uint32_t>(remaining - bodyLength);
            uint32_t read = uploadHandler->Read(body + bodyLength, 1, chunk);
            if (read == UploadHandler::kReadFailed)
            {
                FreeWithLabel(body, kMemTempAlloc);
                return;
            }
            // The handler has run out early; the bytes read so far are sent as the body.
            if (read == 0)
                break;
            bodyLength += read;
        }
    }
    // The transport policy's connect time-out and stall limit bound the
    // transfer; the request itself carries none.
    WWWConnectionStart(m_Connection, body, bodyLength, false, UINT64_MAX);
    if (body != nullptr)
        FreeWithLabel(body, kMemTempAlloc);
}

// Without a connection there is nothing to cancel, and the transport is not marked as aborted.
void iPhoneWebRequestTransport::AbortTransfer()
{
    if (!m_Connection)
        return;
    WWWConnectionCancel(m_Connection);
    m_Aborted.store(true, std::memory_order_release);
}

void iPhoneWebRequestTransport::WaitForCompletion()
{
    if (m_Connection)
        WWWConnectionWait(m_Connection);
}

// Blocks until the connection is done. A caller that must not wait on the network calls
// AbortTransfer first, as the destructor of iPhoneWWW does.
void iPhoneWebRequestTransport::WaitThenCancel()
{
    if (!m_Connection)
        return;
    WWWConnectionWait(m_Connection);
    WWWConnectionCancel(m_Connection);
}

bool iPhoneWebRequestTransport::IsFinished() const { return !m_Connection || WWWConnectionIsDone(m_Connection); }

void iPhoneWebRequestTransport::DestroyTransport()
{
    if (m_Connection)
        WWWConnectionDestroy(m_Connection);
    m_ErrorText.clear();
}

void iPhoneWebRequestTransport::ReportResponse(int32_t status, int32_t expectedLength, const char* headerText)
{
    if (m_StatusHolder != nullptr)
    {
        m_StatusHolder->status.SetStatusCode(status);
        if (headerText != nullptr)
        {
            ParseResponseHeaders(m_StatusHolder->headers, headerText);
            if (m_DownloadHandler != nullptr)
                m_DownloadHandler->SetResponseReceived();
        }
    }
    // Zero means no length was given and leaves the handler's figure alone. The cast through
    // uint32_t prevents sign extension: -1294967296 becomes 3000000000 instead of a huge 64-bit
    // value.
    if (expectedLength != 0 && m_DownloadHandler != nullptr)
        m_DownloadHandler->ReceiveContentLength(static_cast<uint64_t>(static_cast<uint32_t>(expectedLength)));
}

void iPhoneWebRequestTransport::ReportData(const void* bytes, int32_t length, int32_t expectedLength)
{
    // The length test also protects the unsigned cast below, which would turn a negative length
    // into a huge one.
    if (m_Aborted || length <= 0)
        return;
    int64_t status = m_StatusHolder != nullptr ? m_StatusHolder->status.GetStatusCode() : -1;
    if (StatusHelper::IsRedirectStatus(status))
        return; // a redirect's body is not kept
    if (m_DownloadHandler == nullptr)
        return;
    m_DownloadHandler->ReceiveContentLength(static_cast<uint64_t>(static_cast<uint32_t>(expectedLength)));
    m_DownloadHandler->ReceiveData(bytes, static_cast<uint32_t>(length));
}

void iPhoneWebRequestTransport::ReportSentData(int64_t totalSent, int64_t)
{
    if (m_UploadHandler != nullptr && totalSent >= 0)
        m_UploadHandler->OnBytesSent(static_cast<uint64_t>(totalSent));
}

// The failure code takes the place of the HTTP status in the record, for example -1004. This does
// not complete the download; ReportFinished does that.
void iPhoneWebRequestTransport::ReportFailure(int32_t code, const char* message)
{
    if (m_StatusHolder != nullptr)
        m_StatusHolder->status.SetStatusCode(code);
    if (message != nullptr)
        m_ErrorText = message;
}

void iPhoneWebRequestTransport::ReportFinished()
{
    // Armed only when there is a download handler, so the call needs no null check. Disarming
    // first means a repeated report cannot complete the content twice.
    if (m_CompletionNoticeArmed)
    {
        m_CompletionNoticeArmed = false;
        m_DownloadHandler->CompleteContent();
    }
    // Data reported after this point finds no handler and is dropped.
    m_DownloadHandler = nullptr;
}
