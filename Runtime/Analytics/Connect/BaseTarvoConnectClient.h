#pragma once
// The engine's one client of the analytics service: a six-state machine
// driven by the session tracker's announcements and by configuration
// arrivals. It identifies the application, device and user, fetches the
// remote configuration, keeps the persistent values, sends the lifecycle
// events and hands every event record to the analytics service handler,
// holding records back (at most kMaxPendingEvents) until it runs.
// Main thread, except OnFileRead and the section callbacks, which run on
// the handler's worker.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>
#include "Runtime/Analytics/CloudServices/CloudServiceEvent.h"
#include "Runtime/Analytics/CloudServices/CloudServiceHandler.h"
#include "Runtime/Analytics/CloudServices/SessionEvent.h"
#include "Runtime/Analytics/Connect/Config/ConfigSectionRegistry.h"
#include "Runtime/Analytics/Connect/Config/ConfigValues.h"
#include "Runtime/Analytics/Connect/Events/AnalyticsCommonHeader.h"

namespace TarvoEngine
{
namespace Connect
{
class PersistentValues;

enum ConnectClientState : int32_t
{
    kClientStateNone = 0,
    kClientStateInitialized = 1,
    kClientStateFetchingConfig = 2,
    kClientStateRunning = 3,
    kClientStatePaused = 4,
    kClientStateStopped = 5
};

class BaseTarvoConnectClient : public CloudWebService::ICloudServiceHandlerListener
{
public:
    // Records beyond this many wait nowhere: a newer one is dropped (one
    // warning a run).
    enum : size_t { kMaxPendingEvents = 1000 };

    BaseTarvoConnectClient();
    BaseTarvoConnectClient(const BaseTarvoConnectClient&) = delete;
    BaseTarvoConnectClient& operator=(const BaseTarvoConnectClient&) = delete;
    ~BaseTarvoConnectClient() override;

    void OnDownloadComplete(const core::string& name, const core::string& etag, bool changed, unsigned int responseCode) override;
    void OnFileRead(const core::string& name, const core::string& content, bool readOk) override;

    // Takes the record's reference: to the handler when one exists and the
    // record is immediate or the client runs, else to the pending list.
    virtual void QueueEventRecord(CloudWebService::SessionEvent* record, bool immediate);
    // With serviceName and protocolVersion.
    virtual void SendEvent(CloudWebService::CloudServiceEvent& event, bool immediate);
    // Stamps ts and makes the record "prefix.name.v<version>".
    void SendEventRecord(CloudWebService::CloudServiceEvent& event, const core::string& prefix, int32_t version, bool immediate);

    // The session tracker's announcement (state, id, foreground ms).
    void OnSessionStateChanged(int32_t sessionState, uint64_t sessionId, uint64_t elapsedMs);
    // The state machine's one entry; ignored while a transition runs.
    void RequestState(int32_t requested);
    // The state that RequestState would move to (-1: no transition).
    static int32_t TransitionTarget(int32_t current, int32_t requested, bool connectEnabled, bool configApplied, bool newSession);
    // The appRunning timer, each frame.
    void UpdateRunningTimer();
    // Main thread: the configuration the worker read takes effect.
    void ApplyConfig();

    int32_t GetState() const { return state.load(std::memory_order_acquire); }
    size_t GetPendingCount();
    // The waiting records' texts, oldest first.
    std::vector<core::string> GetPendingTexts();
    const core::string& GetServiceName() const { return serviceName; }
    int32_t GetProtocolVersion() const { return protocolVersion; }
    ConfigSectionRegistry& GetConfigSections() { return *configSections; }
    CloudWebService::CloudServiceHandler* GetCloudService() const { return cloudService; }
    const AnalyticsCommonHeader& GetCommonHeader() const { return commonHeader; }
    void SetAnalyticsStarted(bool started) { analyticsStarted = started; }
    uint32_t GetRunningReportInterval() const { return runningReportInterval; }
    bool IsConfigApplied() const { return configApplied; }

protected:
    virtual CloudWebService::CloudServiceHandler* CreateCloudServiceHandler() = 0;
    virtual void OnInitialized();
    virtual void OnFetchingConfig();
    virtual void OnRunning();
    virtual void ReportRunningAndSave();
    virtual void OnPaused();
    virtual void OnStopped();
    virtual void SendAppRunning() = 0;
    // A session's start moved the client on.
    virtual void OnSessionBegun() {}
    // Gives a record to the handler (its reference with it).
    virtual void HandOver(CloudWebService::SessionEvent* record);

    bool InitializeFromSettings();
    void Shutdown();
    void SavePersistentValues();
    void LoadPersistentValues();

    std::atomic<int32_t> state{ kClientStateNone };
    int32_t baseVersion = 0;
    int32_t protocolVersion = 1;
    core::string serviceName{ kMemCloudService };
    core::string appId{ kMemCloudService };
    core::string cloudProjectId{ kMemCloudService };
    core::string productGuid{ kMemCloudService };
    core::string configUrlOverride{ kMemCloudService };
    core::string eventUrlOverride{ kMemCloudService };
    core::string eventUrlOverride2{ kMemCloudService };
    CloudWebService::DispatchConfig dispatchConfig;
    CloudWebService::CloudServiceHandler* cloudService = nullptr;
    int32_t initMode = 0;
    AnalyticsCommonHeader commonHeader;
    uint32_t lastRunningReport = 0;
    uint32_t runningReportIndex = 0;
    uint32_t runningReportInterval = 3600;
    bool analyticsStarted = false;
    bool newSession = false;
    bool valuesInFile = false;
    bool configApplied = false;
    bool configReceivedOnce = false;
    bool connectEnabled = true;
    bool transitionInProgress = false;
    bool testMode = false;
    // The "connect" section as the worker read it, and as applied.
    ConnectConfig connectConfig;
    ConnectConfig appliedConnect;
    bool connectSectionRegistered = false;
    PersistentValues* persistentValues = nullptr;
    ConfigSectionRegistry* configSections = nullptr;

private:
    static void OnConnectSection(const void* client, const core::string& name, const JsonValue& section);
    static void ApplyConfigJob(void* client);
    static void FirstConfigReadJob(void* client);
    void StartDispatcher();
    void ReportDeviceInfo(bool installed);
    // FetchConfig, or ApplyConfig at once when no request can be made.
    void FetchFreshConfig();
    void DropPending();

    std::mutex pendingMutex;
    std::vector<CloudWebService::SessionEvent*> pendingEvents;
    bool pendingWarned = false;
    std::mutex configMutex;
    core::string lastOsVersion{ kMemCloudService };
    core::string lastAppVersion{ kMemCloudService };
    core::string lastEngineVersion{ kMemCloudService };
    bool lastRooted = false;
    bool lastDebug = false;
};
} // namespace Connect
} // namespace TarvoEngine
