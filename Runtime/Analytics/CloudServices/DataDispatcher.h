#pragma once
// Uploads finished sessions to the analytics endpoint: straight from the
// session queue when idle, else later from the archive folder. A session
// goes in batches, one request at a time, in the body form its group
// selects; failed requests are retried on the configured schedule, a run of
// back-to-back requests pauses, expired sessions are dropped, delivered
// folders deleted and folders that resist deletion reported. Work runs as
// jobs on the cloud worker; the request is polled on the main thread.
#include <atomic>
#include <cstdint>
#include <map>
#include "Runtime/Analytics/CloudServices/CloudJobScheduler.h"
#include "Runtime/Analytics/CloudServices/DispatchConfig.h"
#include "Runtime/Analytics/CloudServices/RestDownloader.h"
#include "Runtime/Analytics/CloudServices/SessionContainer.h"
#include "Runtime/Analytics/CloudServices/SessionEventManager.h"
#include "Runtime/Core/Containers/STLAllocator.h"

namespace TarvoEngine
{
namespace CloudWebService
{
class ICloudJobScheduler;
class IRestClient;

class DataDispatcher : public IDataProducerListener, public IRestDownloaderListener
{
public:
    enum State : int32_t { kStopped = 0, kRunning = 1, kIdle = 3 };
    typedef std::map<core::string, int32_t, std::less<core::string>, stl_allocator<std::pair<const core::string, int32_t>, kMemCloudService>> FailureMap;

    // The client is the handler's; the dispatcher gives it its downloader.
    explicit DataDispatcher(IRestClient* restClient);
    DataDispatcher(const DataDispatcher&) = delete;
    DataDispatcher& operator=(const DataDispatcher&) = delete;

    // Only from stopped. Archived files are read through buffer.
    bool Init(const core::string& folder, char* buffer, size_t size, ICloudJobScheduler* jobScheduler);
    bool Shutdown();
    // Running from here; looks for work unless a session is being sent.
    bool Configure(const DispatchConfig* newConfig);
    bool Pause();
    // The retry schedule from its start; a running wait gets the first
    // interval.
    void ResetRetry();
    void RequestDispatch();
    // Main thread, each frame: polls the request and ends waits.
    void Update();

    void OnSessionCreated(SessionContainer* session) override;
    void OnSessionReady(SessionContainer* session) override;
    void OnRestDownloaderDone(RestDownloader* done) override;

    int32_t GetState() const { return state.load(std::memory_order_acquire); }
    uint32_t GetWaitSeconds() const { return waitSeconds.load(); }
    const FailureMap& GetDeleteFailures() const { return deleteFailures; }
    bool IsReady() const { return ready.load(); }

    static void DispatchNextJob(void* dispatcher);
    static void BatchSentJob(void* dispatcher);
    static void RetrySendJob(void* dispatcher);

private:
    enum BatchOutcome { kBatchSent, kNothingToSend, kNoEndpoint };
    enum FinishOutcome { kFinishDeleted, kFinishReporting, kFinishUndeletable };

    bool IsRunning() const { return GetState() == kRunning; }
    bool DispatchSession(SessionContainer& session);
    void DispatchNext();
    bool FindNextArchived();
    // Deletes an archived folder, keeping deleteFailures right.
    bool DeleteArchived(SessionContainer& container, const core::string& name);
    BatchOutcome SendBatch(SessionContainer& session);
    // The form the group text names, or the configured one.
    int32_t FormOf(const SessionContainer& session) const;
    // The request body of the first n events; false when all were invalid.
    void BuildBody(int32_t form, const core::string& header, const SessionContainer::EventList& events, size_t n);
    void PrepareRequest();
    void Send();
    FinishOutcome FinishSession();
    FinishOutcome ReportDeleteFailure(SessionContainer& session);
    // No endpoint for the session's form: its rest stays on disk and nothing
    // is sent until the next Configure.
    void KeepArchived(SessionContainer& session);
    void ReleaseCurrent();
    bool HasExpired(uint32_t startTime) const;
    void Post(CloudJobFunction job);

    std::atomic<int32_t> state{ kStopped };
    const DispatchConfig* config = nullptr;
    core::string archiveFolder{ kMemCloudService };
    ICloudJobScheduler* scheduler = nullptr;
    core::string activeFolderName{ kMemCloudService };
    char* readBuffer = nullptr;
    size_t readBufferSize = 0;
    size_t batchCount = 0;
    size_t skippedInBatch = 0;
    uint32_t attempts = 0;
    size_t retryIndex = 0;
    std::atomic<uint32_t> waitStart{ 0 };
    std::atomic<uint32_t> waitSeconds{ 0 };
    int32_t continuousRequests = 0;
    int32_t expiredSessionsDropped = 0;
    IRestClient* client;
    RestDownloader downloader;
    core::string body{ kMemCloudService };
    std::atomic<bool> ready{ true };
    SessionContainer* current = nullptr;
    SessionContainer ownContainer;
    FailureMap deleteFailures;
    // Set when a session's form has no endpoint: nothing is sent until the
    // next Configure.
    bool endpointMissing = false;
};
} // namespace CloudWebService
} // namespace TarvoEngine
