/*
 * Drives the analytics client through its states: session announcements enter at
 * OnSessionStateChanged, TransitionTarget picks the next state and RequestState runs its handler.
 * The first fetch reads the stored config file on the worker, which fills connectConfig; a
 * main-thread job then requests a fresh one, and the file is read again after the download.
 * ApplyConfig copies connectConfig into appliedConnect under configMutex and moves a fetching
 * client on. Events reach the service handler while the client runs, or in other states when
 * immediate; the rest wait in pendingEvents, under pendingMutex, until OnRunning hands them over.
 */
#include "Runtime/Analytics/Connect/BaseTarvoConnectClient.h"

#include "Platform/Host/TimeSinceStartup.h"
#include "Runtime/Analytics/Connect/ApplicationInfo.h"
#include "Runtime/Analytics/Connect/Config/FetchConfig.h"
#include "Runtime/Analytics/Connect/Events/AppEvents.h"
#include "Runtime/Analytics/Connect/Events/DeviceInfoEvent.h"
#include "Runtime/Analytics/Connect/GuidText.h"
#include "Runtime/Analytics/Connect/PersistentValues.h"
#include "Runtime/Analytics/Connect/TarvoConnectService.h"
#include "Runtime/Analytics/Connect/TarvoConnectSettings.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Jobs/BackgroundWorkerQueue.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Player/Settings/PlayerSettings.h"

namespace TarvoEngine
{
namespace Connect
{
using CloudWebService::CloudServiceEvent;
using CloudWebService::SessionEvent;

namespace
{
const char kConnectSection[] = "connect";

bool IsDebugBuild()
{
    const BuildSettings* build = GetBuildSettingsPtr();
    return build != nullptr && build->isDebugBuild;
}

// Without a worker queue the job is dropped, not run in place.
void PostToMainThread(void (*job)(void*), void* userData)
{
    if (BackgroundWorkerQueue* queue = GetBackgroundWorkerQueue())
        queue->QueueMainThreadCallback(job, userData);
}
} // namespace

BaseTarvoConnectClient::BaseTarvoConnectClient()
    : configSections(NewWithLabel<ConfigSectionRegistry>(kMemCloudService))
{
}

BaseTarvoConnectClient::~BaseTarvoConnectClient()
{
    Shutdown();
    DropPending();
    // Shutdown returns early from kClientStateNone or during a transition, so a handler may still
    // be held here. Clearing the listener first keeps it from calling a destroyed client.
    if (cloudService != nullptr)
    {
        cloudService->SetListener(nullptr);
        cloudService->Release();
        cloudService = nullptr;
    }
    configSections->Release();
}

// Returns the next step toward the request, not always the request itself: a client asked to run
// goes Initialized, FetchingConfig, then Running over separate calls. From None or Stopped only
// Initialized is granted.
int32_t BaseTarvoConnectClient::TransitionTarget(int32_t current, int32_t requested, bool enabled, bool applied, bool isNewSession)
{
    if (current == requested)
        return -1;
    if (current == kClientStateNone || current == kClientStateStopped)
        return requested == kClientStateInitialized ? requested : -1;
    if (current == kClientStateInitialized && requested == kClientStatePaused)
        return -1;
    if (requested == kClientStateRunning)
    {
        if (current == kClientStateInitialized)
            return kClientStateFetchingConfig;
        if (current == kClientStateFetchingConfig)
            return enabled ? kClientStateRunning : kClientStatePaused;
        // Skips the fetch only if a configuration was applied and the session is the same. Applied
        // with a new session gives FetchingConfig, so that session asks again.
        if (current == kClientStatePaused)
            return applied && !isNewSession ? kClientStateRunning : kClientStateFetchingConfig;
    }
    return requested;
}

void BaseTarvoConnectClient::RequestState(int32_t requested)
{
    // The handlers run with this flag set, so a request made inside one is dropped, not queued.
    // The posted config jobs make theirs after the handler has returned.
    if (transitionInProgress)
        return;
    const int32_t target = TransitionTarget(GetState(), requested, connectEnabled, configApplied, newSession);
    if (target < 0)
        return;
    transitionInProgress = true;
    switch (target)
    {
        case kClientStateInitialized: OnInitialized(); break;
        case kClientStateFetchingConfig: OnFetchingConfig(); break;
        case kClientStateRunning: OnRunning(); break;
        case kClientStatePaused: OnPaused(); break;
        case kClientStateStopped: OnStopped(); break;
        default: break;
    }
    transitionInProgress = false;
}

void BaseTarvoConnectClient::OnSessionStateChanged(int32_t sessionState, uint64_t sessionId, uint64_t)
{
    // A new session stays new until the running state has announced it: a
    // pause and resume in it before then must not lose its appStart.
    newSession = newSession || sessionId != commonHeader.sessionid;
    commonHeader.sessionid = sessionId;
    if (sessionState == kSessionPaused)
    {
        RequestState(kClientStatePaused);
        return;
    }
    if (sessionState == kSessionStopped)
    {
        Shutdown();
        return;
    }
    const int32_t current = GetState();
    if ((current == kClientStateNone || current == kClientStateStopped) && !InitializeFromSettings())
        return;
    // The start announcement (or a resume into a new session) begins one.
    const bool starts = sessionState == kSessionStarted || newSession;
    // Read after the initialization, so only the run request counts as a move. On a first start
    // this is Initialized (1), the request leads to FetchingConfig (2), and OnSessionBegun runs.
    const int32_t before = GetState();
    RequestState(kClientStateRunning);
    if (starts && GetState() != before)
        OnSessionBegun();
}

// Addresses and ids are collected before the state request, because that runs OnInitialized at
// once, which copies appId and productGuid into the common header.
bool BaseTarvoConnectClient::InitializeFromSettings()
{
    TarvoConnectSettings* settings = GetTarvoConnectSettings();
    if (settings == nullptr)
        return false;
    testMode = settings->m_TestMode;
    if (testMode)
    {
        if (!settings->m_TestConfigUrl.empty())
            configUrlOverride = settings->m_TestConfigUrl.c_str();
        if (!settings->m_TestEventUrl.empty())
            eventUrlOverride = eventUrlOverride2 = settings->m_TestEventUrl.c_str();
        const int32_t mode = settings->m_TestInitMode;
        // A mode outside 0 to 2 falls back to 0, so 3 and -1 both give 0.
        initMode = mode >= 0 && mode <= 2 ? mode : 0;
    }
    else
    {
        if (!IsRunningInteractively())
            return false;
        initMode = 0;
    }
    // Without an address to ask or to send to, nothing could leave: the
    // client stays as in a batch run.
    if (configUrlOverride.empty() && eventUrlOverride.empty() && appliedConnect.config_end_point.empty() &&
        appliedConnect.events_end_point.empty() && appliedConnect.events_new_end_point.empty())
        return false;
    if (const PlayerSettings* player = GetPlayerSettingsPtr())
    {
        cloudProjectId = player->cloudProjectId.c_str();
        productGuid = GUIDToAnalyticsText(player->productGUID);
    }
    // Without a cloud project the id is "local." followed by the product GUID text.
    appId = cloudProjectId.empty() ? core::string("local.", kMemCloudService) + productGuid : cloudProjectId;
    RequestState(kClientStateInitialized);
    return GetState() == kClientStateInitialized;
}

// Has no effect before initialization, inside a transition, or a second time, when cloudService is
// already null.
void BaseTarvoConnectClient::Shutdown()
{
    if (GetState() == kClientStateNone || cloudService == nullptr || transitionInProgress)
        return;
    // Must come while the handler still exists, since OnStopped sends the stop event through it
    // and flushes.
    RequestState(kClientStateStopped);
    if (connectSectionRegistered)
    {
        UnregisterSectionCallback(configSections->GetSection(core::string(kConnectSection)), &OnConnectSection, this);
        connectSectionRegistered = false;
    }
    cloudService->SetListener(nullptr);
    cloudService->Release();
    cloudService = nullptr;
}

void BaseTarvoConnectClient::OnInitialized()
{
    state.store(kClientStateInitialized, std::memory_order_release);
    configApplied = false;
    commonHeader.appid = appId;
    commonHeader.sdk_ver = core::string("u", kMemCloudService) + kEngineVersionString;
    commonHeader.platform = "iPhonePlayer";
    commonHeader.platformid = 8;
    commonHeader.localprojectid = productGuid;
    commonHeader.debug_device = IsDebugBuild();
    TarvoConnectSettings* settings = GetTarvoConnectSettings();
    commonHeader.userid = settings != nullptr ? settings->GetCloudUserId() : core::string(kMemCloudService);
    valuesInFile = GetPersistentValuesPlace() == kValuesInServiceFile;
    if (cloudService == nullptr)
        cloudService = CreateCloudServiceHandler();
    if (cloudService == nullptr)
        return;
    // Registered before a file read can be requested, so the first dispatch finds the callback.
    // The flag keeps a repeated initialization from adding it twice.
    if (!connectSectionRegistered)
    {
        RegisterSectionCallback(configSections->GetSection(core::string(kConnectSection)), &OnConnectSection, this);
        connectSectionRegistered = true;
    }
    cloudService->Initialize(appId, initMode);
    cloudService->SetListener(this);
}

void BaseTarvoConnectClient::OnFetchingConfig()
{
    const int32_t previous = state.exchange(kClientStateFetchingConfig, std::memory_order_acq_rel);
    // The client was paused while its configuration was still on the way. That arrival still ends
    // in ApplyConfig, which now finds FetchingConfig and moves on, so no second request is
    // started.
    if (previous == kClientStatePaused && !configApplied)
        return;
    configApplied = false;
    if (cloudService == nullptr)
        return;
    // The stored file comes first, once per client. If no read can be started, OnFileRead is
    // called as for a failed read, so the sequence continues through the same job.
    if (configReceivedOnce)
        FetchFreshConfig();
    else if (!cloudService->ReadFileAsync(core::string("config")))
        OnFileRead(core::string("config"), core::string(), false);
}

void BaseTarvoConnectClient::FetchFreshConfig()
{
    if (cloudService == nullptr ||
        !FetchConfig(*cloudService, configUrlOverride, appliedConnect, dispatchConfig.commonName, commonHeader))
        ApplyConfig();
}

void BaseTarvoConnectClient::OnRunning()
{
    state.store(kClientStateRunning, std::memory_order_release);
    const bool wasNew = newSession;
    if (cloudService == nullptr)
        return;
    if (wasNew)
        cloudService->ResetDispatchRetry();
    const GroupingConfig& grouping = appliedConnect.session.grouping;
    // The session is opened with the current common header before the events below are queued.
    cloudService->StartEventSession(commonHeader.ToJson(), static_cast<int32_t>(grouping.max_num_in_queue),
        static_cast<int32_t>(grouping.max_timeout_in_sec));
    StartDispatcher();
    // Read before appInstall sets it, so ReportDeviceInfo can recognise a first run, which sends
    // no update event.
    const bool installed = persistentValues->app_installed;
    if (wasNew)
    {
        AppStartEvent start;
        SendEvent(start, true);
        if (!installed)
        {
            AppInstallEvent install;
            install.tarvo_ver = kEngineVersionString;
            if (ApplicationInfo* info = GetApplicationInfo())
                install.app_ver = info->GetApplicationVersion();
            SendEvent(install, true);
            persistentValues->app_installed = true;
        }
    }
    ReportDeviceInfo(installed);
    // Saved after the steps that change app_installed, the hash and the stored versions.
    SavePersistentValues();
    {
        // Held events follow the lifecycle events. HandOver is virtual and runs under
        // pendingMutex, which is not recursive, so an override must not call GetPendingCount or
        // anything else that locks it.
        std::lock_guard<std::mutex> lock(pendingMutex);
        for (SessionEvent* record : pendingEvents)
            HandOver(record);
        pendingEvents.clear();
    }
    newSession = false;
}

void BaseTarvoConnectClient::StartDispatcher()
{
    const GroupingConfig& grouping = appliedConnect.session.grouping;
    dispatchConfig.objectFormUrl = eventUrlOverride.empty() ? appliedConnect.events_end_point : eventUrlOverride;
    dispatchConfig.lineFormUrl = eventUrlOverride2.empty() ? appliedConnect.events_new_end_point : eventUrlOverride2;
    dispatchConfig.protocol = baseVersion != 0 ? 2 : 1;
    dispatchConfig.maxEventsPerRequest = static_cast<int32_t>(grouping.max_num_in_group);
    dispatchConfig.archivedSessionExpiry = static_cast<int32_t>(grouping.archived_session_expiry_time_in_sec);
    dispatchConfig.maxContinuousRequests = static_cast<int32_t>(grouping.max_continuous_request);
    dispatchConfig.continuousRequestPause = static_cast<int32_t>(grouping.max_continuous_request_timeout_in_sec);
    dispatchConfig.retryIntervals = appliedConnect.session.dispatch_retry_in_sec;
    CloudWebService::WWWRestHeaderMap extra;
    if (IsDebugBuild())
        extra[core::string("debug_device")] = core::string("true");
    cloudService->StartEventDispatcher(dispatchConfig, &extra);
}

void BaseTarvoConnectClient::ReportDeviceInfo(bool installed)
{
    DeviceInfoEvent info;
    // Two filters apply: the last* members catch a resume in this process with nothing changed,
    // and the stored hash catches an unchanged device across launches. Either one ends the report.
    const bool changed = info.os_ver != lastOsVersion || info.app_ver != lastAppVersion || info.engine_ver != lastEngineVersion ||
        info.rooted_jailbroken != lastRooted || info.debug_build != lastDebug;
    lastOsVersion = info.os_ver;
    lastAppVersion = info.app_ver;
    lastEngineVersion = info.engine_ver;
    lastRooted = info.rooted_jailbroken;
    lastDebug = info.debug_build;
    if (!changed || info.device_info_hash == persistentValues->app_info_hash)
        return;
    info.FillDetails();
    persistentValues->app_info_hash = info.device_info_hash;
    bool updateSent = false;
    if (installed)
    {
        // Only changed fields are set: with the same engine and the app going from 1.0 to 1.1, the
        // update carries app_ver alone. A new OS version by itself sends just the device info.
        AppUpdateEvent update;
        if (info.engine_ver != persistentValues->engine_ver)
            update.tarvo_ver = info.engine_ver;
        if (info.app_ver != persistentValues->app_ver)
            update.app_ver = info.app_ver;
        updateSent = !update.tarvo_ver.empty() || !update.app_ver.empty();
        if (updateSent)
            SendEvent(update, true);
    }
    SendEvent(info, true);
    // A first run stores the versions that later runs compare with. When installed and no update
    // went out, the stored versions already match.
    if (updateSent || !installed)
    {
        persistentValues->engine_ver = info.engine_ver;
        persistentValues->app_ver = info.app_ver;
    }
}

void BaseTarvoConnectClient::ReportRunningAndSave()
{
    SendAppRunning();
    SavePersistentValues();
}

void BaseTarvoConnectClient::OnPaused()
{
    // Reported before the state changes: once a running client is marked paused, a record that is
    // not immediate would be held back and miss the flush below.
    ReportRunningAndSave();
    state.store(kClientStatePaused, std::memory_order_release);
    if (cloudService == nullptr)
        return;
    cloudService->FlushEvents();
    cloudService->PauseEventSession(true);
}

void BaseTarvoConnectClient::OnStopped()
{
    if (GetState() == kClientStateRunning)
        ReportRunningAndSave();
    // Immediate, because the client may be paused here and would otherwise hold the event back.
    AppStopEvent stop;
    SendEvent(stop, true);
    if (cloudService != nullptr)
        cloudService->FlushEvents();
    state.store(kClientStateStopped, std::memory_order_release);
    if (cloudService == nullptr)
        return;
    cloudService->StopEventSession();
    cloudService->PauseEventDispatcher();
}

void BaseTarvoConnectClient::OnFileRead(const core::string&, const core::string& content, bool readOk)
{
    if (GetState() == kClientStateStopped)
        return;
    // Dispatch fills connectConfig through OnConnectSection before a job is posted, so the job
    // sees the new values. After a failed read the earlier values stand.
    if (readOk)
        configSections->Dispatch(content);
    if (configReceivedOnce)
    {
        PostToMainThread(&ApplyConfigJob, this);
        return;
    }
    // The first read does not start the client yet: its job asks for a fresh configuration, whose
    // own read takes the branch above.
    configReceivedOnce = true;
    PostToMainThread(&FirstConfigReadJob, this);
}

void BaseTarvoConnectClient::FirstConfigReadJob(void* client)
{
    BaseTarvoConnectClient* self = static_cast<BaseTarvoConnectClient*>(client);
    // Loaded before the fetch, because OnDownloadComplete writes config_etag into these values and
    // OnRunning compares against them.
    self->LoadPersistentValues();
    self->FetchFreshConfig();
}

// The changed flag and response code are not consulted: the file is read in either case, since
// that read leads on to ApplyConfig. An empty etag keeps the stored one.
void BaseTarvoConnectClient::OnDownloadComplete(const core::string&, const core::string& etag, bool, unsigned int)
{
    if (GetState() == kClientStateStopped || cloudService == nullptr)
        return;
    if (!etag.empty())
        persistentValues->config_etag = etag;
    cloudService->ReadFileAsync(core::string("config"));
}

void BaseTarvoConnectClient::OnConnectSection(const void* client, const core::string&, const JsonValue& section)
{
    BaseTarvoConnectClient* self = const_cast<BaseTarvoConnectClient*>(static_cast<const BaseTarvoConnectClient*>(client));
    // The worker writes connectConfig under this lock and ApplyConfig copies it on the main
    // thread, so the other methods here read appliedConnect without locking.
    std::lock_guard<std::mutex> lock(self->configMutex);
    self->connectConfig.Read(section, self->testMode);
}

void BaseTarvoConnectClient::ApplyConfigJob(void* client) { static_cast<BaseTarvoConnectClient*>(client)->ApplyConfig(); }

void BaseTarvoConnectClient::ApplyConfig()
{
    {
        std::lock_guard<std::mutex> lock(configMutex);
        appliedConnect = connectConfig;
    }
    connectEnabled = appliedConnect.enabled;
    // When disabled, the waiting records are given up, and a run request from FetchingConfig ends
    // in Paused.
    if (!connectEnabled)
        DropPending();
    // A negative version means no change: -5 leaves protocolVersion at its current value.
    if (appliedConnect.protocol_version >= 0)
        protocolVersion = appliedConnect.protocol_version;
    const ConfigList& intervals = appliedConnect.app_running_timeout_in_sec;
    runningReportIndex = 0;
    runningReportInterval = intervals.empty() ? 3600u : intervals[0];
    configApplied = true;
    // A client paused meanwhile only takes over the values; a resume within the same session then
    // goes straight to Running.
    if (GetState() == kClientStateFetchingConfig)
        RequestState(kClientStateRunning);
}

void BaseTarvoConnectClient::UpdateRunningTimer()
{
    if (!analyticsStarted || GetState() != kClientStateRunning)
        return;
    const uint32_t t = static_cast<uint32_t>(GetTimeSinceStartup());
    // Zero means the timer has not begun, so the first running frame only marks the start.
    if (lastRunningReport == 0)
    {
        lastRunningReport = t;
        return;
    }
    // Signed 64-bit arithmetic makes a clock value below the last report a negative difference,
    // not a huge unsigned one.
    if (static_cast<int64_t>(t) - static_cast<int64_t>(lastRunningReport) < static_cast<int64_t>(runningReportInterval))
        return;
    const ConfigList& intervals = appliedConnect.app_running_timeout_in_sec;
    // The last interval repeats. With 60, 120, 300 and a start at 10 seconds, reports come at 70,
    // 190, 490 and then every 300 seconds.
    if (runningReportIndex + 1 < intervals.size())
        ++runningReportIndex;
    runningReportInterval = intervals.empty() ? 3600u : intervals[runningReportIndex];
    lastRunningReport = t;
    SendAppRunning();
}

void BaseTarvoConnectClient::SendEvent(CloudServiceEvent& event, bool immediate)
{
    SendEventRecord(event, serviceName, protocolVersion, immediate);
}

void BaseTarvoConnectClient::SendEventRecord(CloudServiceEvent& event, const core::string& prefix, int32_t version, bool immediate)
{
    event.ts = WallClockMs();
    SessionEvent* record = SessionEvent::Create();
    record->text = event.ToJson(static_cast<uint32_t>(version), prefix);
    record->flags = static_cast<uint32_t>(event.flags);
    // With baseVersion 0, version 0 gives kind 0 and version 1 gives 2. Kind 1 arises only for
    // version 0 under a nonzero baseVersion.
    record->kind = version == baseVersion ? 0 : (version != 0 ? 2 : 1);
    QueueEventRecord(record, immediate);
}

void BaseTarvoConnectClient::QueueEventRecord(SessionEvent* record, bool immediate)
{
    // Immediate skips the state check but not the handler check, so even such a record waits when
    // no handler exists.
    if (cloudService != nullptr && (immediate || GetState() == kClientStateRunning))
    {
        HandOver(record);
        return;
    }
    std::lock_guard<std::mutex> lock(pendingMutex);
    // When the list is full the newest record is the one lost, so the held ones keep their order.
    // The reference taken over must still be released.
    if (pendingEvents.size() >= kMaxPendingEvents)
    {
        if (!pendingWarned)
            WarningString("The analytics client holds 1000 events while it cannot send; newer events are dropped.");
        pendingWarned = true;
        record->Release();
        return;
    }
    pendingEvents.push_back(record);
}

// The caller must have checked cloudService, and must not use the record afterwards, as its
// reference ends here.
void BaseTarvoConnectClient::HandOver(SessionEvent* record)
{
    cloudService->QueueEvent(record);
    record->Release();
}

size_t BaseTarvoConnectClient::GetPendingCount()
{
    std::lock_guard<std::mutex> lock(pendingMutex);
    return pendingEvents.size();
}

std::vector<core::string> BaseTarvoConnectClient::GetPendingTexts()
{
    std::lock_guard<std::mutex> lock(pendingMutex);
    std::vector<core::string> texts;
    for (const SessionEvent* record : pendingEvents)
        texts.push_back(record->text);
    return texts;
}

void BaseTarvoConnectClient::DropPending()
{
    std::lock_guard<std::mutex> lock(pendingMutex);
    for (SessionEvent* record : pendingEvents)
        record->Release();
    pendingEvents.clear();
}

void BaseTarvoConnectClient::SavePersistentValues()
{
    // Qualified with the namespace because the member of the same name hides the free function.
    if (cloudService != nullptr)
        Connect::SavePersistentValues(*persistentValues, *cloudService, valuesInFile ? kValuesInServiceFile : kValuesInPreferences);
}

void BaseTarvoConnectClient::LoadPersistentValues()
{
    if (cloudService != nullptr)
        Connect::LoadPersistentValues(*persistentValues, *cloudService, valuesInFile ? kValuesInServiceFile : kValuesInPreferences);
}
} // namespace Connect
} // namespace TarvoEngine
