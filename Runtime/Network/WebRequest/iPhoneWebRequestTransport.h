#pragma once
// The engine's half of a transfer: turns a request into calls of the shell's
// connection functions, keeps the shell's connection, and routes the shell's
// reports (response, data, upload progress, failure, completion) to the
// response record and the handlers. The shell calls back with the transport
// as its user data; one transfer's reports come in order from one queue
// thread.
#include <atomic>
#include <cstdint>
#include <map>
#include "Classes/Engine/WWWConnection.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Network/WebRequest/StatusHelper.h"

class DownloadHandler;
class UploadHandler;

typedef std::map<core::string, core::string, std::less<core::string>, stl_allocator<std::pair<const core::string, core::string>, kMemWebRequest>> WWWHeaders;

class iPhoneWebRequestTransport
{
public:
    enum Method { kMethodGet = 0, kMethodPost = 1, kMethodPut = 2, kMethodHead = 3, kMethodCustom = 4 };

    iPhoneWebRequestTransport() = default;
    iPhoneWebRequestTransport(const iPhoneWebRequestTransport&) = delete;
    iPhoneWebRequestTransport& operator=(const iPhoneWebRequestTransport&) = delete;

    void StartTransfer(const core::string& url, int32_t method, const char* customMethod, const WWWHeaders* headers,
        UploadHandler* uploadHandler, DownloadHandler* downloadHandler, ResponseRecord* statusHolder);
    void AbortTransfer();
    void WaitForCompletion();
    void WaitThenCancel();
    // True once the shell has let go of the connection's request (or there
    // never was a connection).
    bool IsFinished() const;
    bool IsAborted() const { return m_Aborted.load(std::memory_order_acquire); }
    const core::string& GetErrorText() const { return m_ErrorText; }
    void DestroyTransport();

    // The shell's reports.
    void ReportResponse(int32_t status, int32_t expectedLength, const char* headerText);
    void ReportData(const void* bytes, int32_t length, int32_t expectedLength);
    void ReportSentData(int64_t totalSent, int64_t totalExpected);
    void ReportFailure(int32_t code, const char* message);
    void ReportFinished();

private:
    UploadHandler* m_UploadHandler = nullptr;
    DownloadHandler* m_DownloadHandler = nullptr;
    ResponseRecord* m_StatusHolder = nullptr;
    core::string m_ErrorText{ kMemString };
    WWWConnectionRef m_Connection;
    std::atomic<bool> m_Aborted{ false };
    bool m_CompletionNoticeArmed = false;
};

// The table of report entry points the network module gives the shell.
const WWWConnectionReports& GetWWWTransportReports();
