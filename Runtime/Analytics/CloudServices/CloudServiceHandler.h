#pragma once
// One cloud service (here the analytics service): its folder on the device,
// small files saved and read there, file downloads with ETag revalidation
// (one request at a time, in order), and its event session queue with the
// dispatcher that uploads it, all on the service's own job worker.
// Reference-counted with atomic counts; the manager's map holds one.
#include <atomic>
#include <cstdint>
#include <vector>
#include "Runtime/Analytics/CloudServices/CloudJobScheduler.h"
#include "Runtime/Analytics/CloudServices/DataDispatcher.h"
#include "Runtime/Analytics/CloudServices/DispatchConfig.h"
#include "Runtime/Analytics/CloudServices/SessionEventManager.h"
#include "Runtime/Analytics/CloudServices/WWWRestClient.h"
#include "Runtime/Analytics/CloudServices/WebFileDownloader.h"

namespace TarvoEngine
{
namespace CloudWebService
{
class CloudWebServicesManager;

enum CloudServiceType : int32_t
{
    kCloudServiceNone = 0,
    kCloudServiceAnalytics = 1,
    kCloudServiceEditor = 2
};

// A project id names one folder below "Tarvo", which a handler may delete
// whole: it may not be empty, "." or "..", nor hold '/', '\\' or NUL.
bool IsUsableProjectId(const core::string& id);

class ICloudServiceHandlerListener
{
public:
    // Main thread; success and failure alike.
    virtual void OnDownloadComplete(const core::string& name, const core::string& etag, bool changed, unsigned int responseCode) = 0;
    // The worker thread.
    virtual void OnFileRead(const core::string& name, const core::string& content, bool readOk) = 0;
    virtual ~ICloudServiceHandlerListener() {}
};

class CloudServiceHandler
{
public:
    typedef WebFileDownloader<WWWRestClient, WWWRestHeaderMap> Download;
    enum : uint32_t { kReadBufferSize = 2048 };
    // A longer ETag is not reported (a server's values are its own).
    enum : size_t { kMaxETagLength = 256 };
    // Initialize flags.
    enum : int32_t { kDeleteArchiveFolder = 1, kDeleteServiceFolder = 2 };

    CloudServiceHandler(CloudWebServicesManager* owner, CloudServiceType type, const char* name);
    CloudServiceHandler(const CloudServiceHandler&) = delete;
    CloudServiceHandler& operator=(const CloudServiceHandler&) = delete;

    void AddRef() { refCount.fetch_add(1, std::memory_order_acq_rel); }
    // The last release shuts the handler down, takes it out of the
    // manager's map and frees it.
    void Release();
    void SetListener(ICloudServiceHandlerListener* newListener) { listener = newListener; }
    // The manager is going: the handler leaves its lists and forgets it.
    void DetachFromManager();

    // The service folder is <persistent data (or caches)>/Tarvo/<project>/
    // <service>; a project id that cannot be one folder name is refused.
    bool Initialize(const core::string& id, int32_t flags);
    bool Shutdown();
    // Main thread, each frame; true when the manager should drop the
    // handler from its update list.
    bool Update();

    bool StartEventSession(const core::string& header, int32_t maxEventsInSession, int32_t sessionTimeout);
    bool PauseEventSession(bool flush);
    bool StopEventSession();
    bool QueueEvent(SessionEvent* event);
    bool FlushEvents();
    bool StartEventDispatcher(const DispatchConfig& config, const WWWRestHeaderMap* extraHeaders);
    bool PauseEventDispatcher();
    void ResetDispatchRetry();

    // Replaces the named file of the service folder (through a temporary).
    bool SaveFile(const core::string& name, const void* data, size_t length);
    // False for a missing or empty file, which leaves out as it was.
    bool ReadFile(const core::string& name, core::string& out);
    // ReadFile on the worker; the listener's OnFileRead there.
    bool ReadFileAsync(const core::string& name);
    bool StartDownload(const core::string& name, const core::string& url, const WWWRestHeaderMap* headers, const core::string& body);

    CloudServiceType GetServiceType() const { return serviceType; }
    bool IsInitialized() const { return initialized; }
    const core::string& GetServiceFolder() const { return serviceFolder; }
    const core::string& GetArchiveFolder() const { return archiveFolder; }
    size_t GetDownloadCount() const { return downloads.size(); }
    SessionEventManager& GetEventQueue() { return eventQueue; }
    DataDispatcher& GetDispatcher() { return dispatcher; }

    // Run by the last Release.
    ~CloudServiceHandler();

private:
    static void ReadFileJob(void* record);
    void PollFrontDownload();
    static void StartRequest(Download& download);
    core::string FilePath(const core::string& name) const { return serviceFolder + "/" + name; }

    CloudWebServicesManager* manager;
    CloudServiceType serviceType;
    core::string projectId{ kMemCloudService };
    core::string serviceName{ kMemCloudService };
    core::string serviceFolder{ kMemCloudService };
    core::string archiveFolder{ kMemCloudService };
    DispatchConfig dispatchConfig;
    CloudJobScheduler scheduler;
    SessionEventManager eventQueue;
    WWWRestClient dispatchClient;
    DataDispatcher dispatcher{ &dispatchClient };
    char* readBuffer = nullptr;
    bool initialized = false;
    std::atomic<int32_t> refCount{ 1 };
    std::vector<Download*> downloads;
    ICloudServiceHandlerListener* listener = nullptr;
};
} // namespace CloudWebService
} // namespace TarvoEngine
