/*
 * Measures engine start and scene loads and sends the times as events through the connect client.
 * From construction on, global callbacks note time stamps, even with no session running. A session
 * start calls Start if the settings allow it, which adds the scene load and configuration
 * callbacks; a session stop or the destructor takes them away again. Both reports also ask a flag
 * that the configuration section sets and a mutex guards.
 */
#include "Runtime/Analytics/Manager/PerformanceReportingManager.h"

#include "Platform/Host/TimeSinceStartup.h"
#include "Runtime/Analytics/Connect/Config/ConfigSectionRegistry.h"
#include "Runtime/Analytics/Connect/Events/PerformanceEvents.h"
#include "Runtime/Analytics/Connect/TarvoConnectClient.h"
#include "Runtime/Analytics/Connect/TarvoConnectService.h"
#include "Runtime/Analytics/Connect/TarvoConnectSettings.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Json/JsonDocument.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

using TarvoEngine::Connect::GetTarvoConnectClient;

namespace
{
// Start and Stop both look up the section by this name, so the callback is removed from where it
// was added.
const char kPerformanceSection[] = "performance";
const char kPerfPrefix[] = "perf";

// Cuts off the fraction: 0.25 seconds gives 250000. The input must not be negative, as that
// conversion to an unsigned type is undefined.
uint64_t Microseconds(double seconds) { return static_cast<uint64_t>(seconds * 1000000.0); }
// Milliseconds times a million in single precision: nanoseconds.
uint64_t Nanoseconds(float milliseconds) { return static_cast<uint64_t>(milliseconds * 1000000.0f); }

// Callbacks carry the manager as a const void pointer. Casting back is valid because Subscribe and
// Start register this with exactly this type, and the object itself is not const.
PerformanceReportingManager* Self(const void* self) { return const_cast<PerformanceReportingManager*>(static_cast<const PerformanceReportingManager*>(self)); }
} // namespace

PerformanceReportingManager::PerformanceReportingManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
    // Subscribing waits for no session, since graphics may be ready before one starts and that
    // time stamp would be lost.
    Subscribe(true);
    GetTarvoConnectClient().SetUserEnabled(true);
}

PerformanceReportingManager::~PerformanceReportingManager()
{
    // The session callback goes first, so nothing can call Start again after Stop. After both
    // calls no callback registered here still points to this object.
    Subscribe(false);
    Stop();
}

void PerformanceReportingManager::Subscribe(bool subscribe)
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    // A repeated call changes nothing, so no callback is registered twice.
    if (subscribe == subscribed)
        return;
    subscribed = subscribe;
    if (subscribe)
    {
        callbacks.afterEngineGraphicsInitialized.Register(nullptr, &OnGraphicsReady, this);
        callbacks.beforeFirstSceneLoad.Register(nullptr, &OnFirstSceneLoad, this);
        callbacks.beforeSceneAwake.Register(nullptr, &OnSceneInit, this);
        callbacks.afterSceneAwake.Register(nullptr, &OnSceneDone, this);
        callbacks.analyticsSessionStateChanged.Register(nullptr, &OnSessionState, this);
        return;
    }
    // Each removal names the same function and object as its registration above.
    callbacks.afterEngineGraphicsInitialized.Unregister(&OnGraphicsReady, this);
    callbacks.beforeFirstSceneLoad.Unregister(&OnFirstSceneLoad, this);
    callbacks.beforeSceneAwake.Unregister(&OnSceneInit, this);
    callbacks.afterSceneAwake.Unregister(&OnSceneDone, this);
    callbacks.analyticsSessionStateChanged.Unregister(&OnSessionState, this);
}

void PerformanceReportingManager::OnGraphicsReady(const void* self) { Self(self)->gfxDoneTime = GetTimeSinceStartup(); }
void PerformanceReportingManager::OnFirstSceneLoad(const void* self) { Self(self)->firstSceneTime = GetTimeSinceStartup(); }
void PerformanceReportingManager::OnSceneInit(const void* self, int32_t, AwakeAfterLoadQueue&, int32_t)
{
    // Overwritten at each scene, so the startup report uses the stamp of the scene that triggers
    // it.
    Self(self)->sceneInitTime = GetTimeSinceStartup();
}
void PerformanceReportingManager::OnSceneDone(const void* self, int32_t, AwakeAfterLoadQueue&, int32_t) { Self(self)->ReportStartup(); }

void PerformanceReportingManager::OnSessionState(const void* self, uint64_t state, uint64_t, uint64_t)
{
    PerformanceReportingManager* manager = Self(self);
    if (state == TarvoEngine::Connect::kSessionStopped)
    {
        manager->Stop();
        return;
    }
    // Other states neither start nor stop the reporting.
    if (state != TarvoEngine::Connect::kSessionStarted)
        return;
    // The settings are read only at a session start, so switching them later has no effect until
    // the next one. Either of the two flags is enough.
    TarvoConnectSettings* settings = GetTarvoConnectSettings();
    if (settings != nullptr && (settings->GetTarvoAnalyticsSettings().m_Enabled || settings->GetPerformanceReportingSettings().m_Enabled))
        manager->Start();
}

void PerformanceReportingManager::Start()
{
    if (started)
        return;
    started = true;
    GetSceneLoadTimesCallbacks().Register(nullptr, &OnSceneLoadTimes, this);
    configSections = &GetTarvoConnectClient().GetConfigSections();
    // The reference held until Stop keeps the registry alive, so the callback is removed from the
    // same object it was added to.
    configSections->AddRef();
    TarvoEngine::Connect::RegisterSectionCallback(configSections->GetSection(core::string(kPerformanceSection)), &OnPerformanceSection, this);
}

void PerformanceReportingManager::Stop()
{
    if (!started)
        return;
    started = false;
    GetSceneLoadTimesCallbacks().Unregister(&OnSceneLoadTimes, this);
    // Must come before Release, which may give up the last reference. The started check above
    // guarantees that configSections is set.
    TarvoEngine::Connect::UnregisterSectionCallback(configSections->GetSection(core::string(kPerformanceSection)), &OnPerformanceSection, this);
    configSections->Release();
    configSections = nullptr;
}

void PerformanceReportingManager::OnPerformanceSection(const void* self, const core::string&, const JsonValue& section)
{
    PerformanceReportingManager* manager = Self(self);
    TarvoEngine::Connect::PerformanceConfig config;
    {
        std::lock_guard<std::mutex> lock(manager->configMutex);
        // Starts from the current value, so a section that leaves the flag out of what Read
        // changes keeps the last setting. The lock spans reading and writing back, so no other
        // update falls in between.
        config.enabled = manager->configEnabled;
        config.Read(section);
        manager->configEnabled = config.enabled;
    }
}

bool PerformanceReportingManager::ConfigEnabled()
{
    std::lock_guard<std::mutex> lock(configMutex);
    return configEnabled;
}

void PerformanceReportingManager::OnSceneLoadTimes(const void* self, const SceneLoadTimes& times, const char* sceneName)
{
    Self(self)->ReportSceneLoad(times, sceneName);
}

void PerformanceReportingManager::ReportSceneLoad(const SceneLoadTimes& times, const char* sceneName)
{
    // Scenes with a negative build index are not reported, while index 0 is a valid scene. The
    // started flag is not asked, because the callback leading here is registered only between
    // Start and Stop.
    if (!ConfigEnabled() || !enabled || times.buildIndex < 0)
        return;
    TarvoEngine::Analytics::SceneLoadTimeEvent event;
    event.scene_name = sceneName != nullptr ? sceneName : "";
    event.scene_index = times.buildIndex;
    // 1.0 ms becomes 1000000. Single precision holds whole numbers exactly up to 16777216, so
    // times beyond about 16.8 ms are rounded to coarser steps.
    event.background_time = Nanoseconds(times.performMs);
    event.integrate_time = Nanoseconds(times.finalStepMs);
    event.ts_integrate_time = Nanoseconds(times.integrationMs);
    event.total_time = Nanoseconds(times.totalMs);
    // The prefix and the 1 become part of the event's type, as in perf.sceneLoadingTime.v1.
    GetTarvoConnectClient().SendEventRecord(event, core::string(kPerfPrefix), 1, false);
}

void PerformanceReportingManager::ReportStartup()
{
    // While the configuration is off, startupSent stays false, so the report goes out with the
    // first scene after it is switched on.
    if (!started || startupSent || !ConfigEnabled())
        return;
    // Stop does not reset this, so a second session on the same manager sends no second startup
    // report.
    startupSent = true;
    TarvoEngine::Analytics::StartupTimeEvent event;
    event.gfx_done = Microseconds(gfxDoneTime);
    event.assemblies_done = Microseconds(assembliesDoneTime);
    event.domain_done = Microseconds(domainDoneTime);
    event.first_scene = Microseconds(firstSceneTime);
    event.scene_init = Microseconds(sceneInitTime);
    // Taken now instead of from a stored stamp, because this runs from the callback after the
    // scene's awake step.
    event.scene_done = Microseconds(GetTimeSinceStartup());
    GetTarvoConnectClient().SendEventRecord(event, core::string(kPerfPrefix), 1, false);
}

const TypeRecord* PerformanceReportingManager::GetTypeRecord() const { return GetStaticTypeRecord(); }
const TypeRecord* PerformanceReportingManager::GetStaticTypeRecord() { return &TypeRecords::PerformanceReportingManager; }

template<class TransferFunction>
void PerformanceReportingManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(PerformanceReportingManager)

PerformanceReportingManager* GetPerformanceReportingManager()
{
    Object* manager = GetGlobalManager(kPerformanceReportingManagerSlot);
    // The slot yields a plain Object, so its type is checked before the static cast; a different
    // type gives null, like an empty slot.
    return manager != nullptr && manager->IsDerivedFrom(&TypeRecords::PerformanceReportingManager) ? static_cast<PerformanceReportingManager*>(manager)
                                                                                                     : nullptr;
}
