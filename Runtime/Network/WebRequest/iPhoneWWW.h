#pragma once
// The request as the iOS transport carries it: a raw upload handler for the
// body, a memory download buffer, the response record and the transport.
// Network callbacks write the buffer and the progress figures on the shell's
// queue threads; the main thread reads them.
#include "Runtime/Network/WebRequest/DownloadHandler.h"
#include "Runtime/Network/WebRequest/UploadHandler.h"
#include "Runtime/Network/WebRequest/WWW.h"

class iPhoneWWW;

class iPhoneWWWDownloadBuffer : public DownloadHandlerBuffer
{
public:
    explicit iPhoneWWWDownloadBuffer(iPhoneWWW* request) : m_Request(request) {}
    uint32_t ReceiveData(const void* bytes, uint32_t length) override;
    void ReceiveContentLength(uint64_t length) override;
    void CompleteContent() override;
    uint64_t GetContentLength() const override { return m_RecordedContentLength.load(std::memory_order_relaxed); }

private:
    iPhoneWWW* m_Request;
    std::atomic<uint64_t> m_RecordedContentLength{ 0 };
};

class iPhoneWWWUploadHandler : public UploadHandlerRaw
{
public:
    iPhoneWWWUploadHandler(iPhoneWWW* request, const void* body, uint64_t length) : UploadHandlerRaw(body, length), m_Request(request) {}
    void OnBytesSent(uint64_t totalBytesSent) override;

private:
    iPhoneWWW* m_Request;
};

class iPhoneWWW : public WWW
{
public:
    iPhoneWWW(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers,
        bool useCache, uint64_t cacheHash0, uint64_t cacheHash1, uint32_t cacheCRC);
    ~iPhoneWWW() override;

    const uint8_t* GetData() override { return m_DownloadBuffer->GetData(); }
    const uint8_t* GetPartialData() override { return m_DownloadBuffer->GetData(); }
    uint64_t GetSize() override { return m_DownloadBuffer->GetSize(); }
    uint64_t GetPartialSize() override { return m_DownloadBuffer->GetSize(); }
    double GetETA() override;
    void LockPartialData() override { m_DownloadBuffer->LockData(); }
    void UnlockPartialData() override { m_DownloadBuffer->UnlockData(); }
    void Cancel() override { m_Transport.AbortTransfer(); }
    float GetProgress() override { return m_DownloadBuffer->GetProgress(); }
    float GetUploadProgress() override;
    const char* GetError() override;
    const char* GetUrl() override { return m_Url.c_str(); }
    core::string GetResponseHeaders() override { return FormatResponseHeaders(m_Response.headers); }
    bool IsDataComplete() override { return m_DownloadBuffer->IsDone(); }
    // With a bundle stream, also until its final bytes are in; it is then
    // marked done.
    void BlockUntilDone() override;
    bool IsDownloadFinished() override;
    uint64_t GetExpectedSize() override { return m_DownloadBuffer->GetContentLength(); }

    int64_t GetStatusCode() const { return m_Response.status.GetStatusCode(); }

private:
    friend class iPhoneWWWDownloadBuffer;
    friend class iPhoneWWWUploadHandler;
    void OnReceived();
    void FailOverBodyLimit();

    iPhoneWWWUploadHandler* m_UploadHandler = nullptr;
    iPhoneWWWDownloadBuffer* m_DownloadBuffer = nullptr;
    ResponseRecord m_Response;
    core::string m_Url{ kMemString };
    iPhoneWebRequestTransport m_Transport;
    double m_StartTime = 0;
    std::atomic<double> m_EstimatedTimeRemaining{ 0 };
    std::atomic<float> m_UploadProgress{ 0 };
    std::atomic<bool> m_DownloadStarted{ false };
    std::atomic<bool> m_OverBodyLimit{ false };
};
