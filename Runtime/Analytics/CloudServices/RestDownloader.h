#pragma once
// Downloaders take a REST response's body and tell a listener when the
// request is done. The base drops the bytes; RestFileDownloader writes them
// to one file, through a temporary beside it, so that a failed download
// (or a kill) leaves the target as it was.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Files/FileAccessor.h"

namespace TarvoEngine
{
namespace CloudWebService
{
class IRestClient;
class RestDownloader;

class IRestDownloaderListener
{
public:
    virtual void OnRestDownloaderDone(RestDownloader* downloader) = 0;
    virtual ~IRestDownloaderListener() {}
};

class IRestDownloader
{
public:
    virtual ~IRestDownloader() {}
    // The bytes taken.
    virtual size_t OnData(const void* data, size_t length) = 0;
    virtual void SetClient(IRestClient* client) = 0;
    virtual void OnCompleted() = 0;
    virtual void OnFailed() = 0;
    virtual bool IsDone() = 0;
    virtual bool IsFailed() = 0;
    virtual void ResetState() = 0;
};

class RestDownloader : public IRestDownloader
{
public:
    size_t OnData(const void*, size_t length) override { return length; }
    void SetClient(IRestClient*) override {}
    void OnCompleted() override;
    void OnFailed() override;
    bool IsDone() override { return done; }
    bool IsFailed() override { return failed; }
    void ResetState() override
    {
        done = false;
        failed = false;
    }

    void SetListener(IRestDownloaderListener* newListener) { listener = newListener; }

private:
    void Finish(bool failure);

    bool done = false;
    bool failed = false;
    IRestDownloaderListener* listener = nullptr;
};

class RestFileDownloader : public RestDownloader
{
public:
    RestFileDownloader() = default;
    RestFileDownloader(const RestFileDownloader&) = delete;
    RestFileDownloader& operator=(const RestFileDownloader&) = delete;
    // A download still open leaves its target as it was.
    ~RestFileDownloader() override;

    // Creates the parent folders and, when missing, an empty target; false
    // when either fails.
    virtual bool SetFilePath(const core::string& newPath);
    // 0 from the first failed open on. The first call opens the temporary
    // from empty; the bytes reach the target at OnCompleted.
    size_t OnData(const void* data, size_t length) override;
    void SetClient(IRestClient* newClient) override { client = newClient; }
    // Puts the written temporary in place of the target.
    void OnCompleted() override;
    // Removes the temporary: the target keeps its content.
    void OnFailed() override;

    const core::string& GetPath() const { return path; }
    uint64_t GetBytesWritten() const { return bytesWritten; }
    IRestClient* GetClient() const { return client; }

private:
    // Closes and removes an open temporary.
    void Discard();

    bool pathReady = false;
    bool fileOpen = false;
    bool openFailed = false;
    core::string path{ kMemCloudService };
    FileSystemEntry entry;
    FileAccessor file;
    IRestClient* client = nullptr;
    uint64_t bytesWritten = 0;
};
} // namespace CloudWebService
} // namespace TarvoEngine
