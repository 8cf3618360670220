/*
 * Sends the game's custom events and scene loads through the connect client, holding custom events
 * to limits that the cloud configuration sets. Start hooks the object into the scene-awake
 * callback and the configuration section; Stop undoes both. A custom event passes the on/off
 * check, the size checks and then the hourly count, while a scene load needs only the on/off check
 * and a named scene of the build. The configuration is guarded by configMutex; the hourly count
 * lives in the client's persistent values.
 */
#include "Runtime/Analytics/Manager/TarvoAnalytics.h"

#include "Runtime/Analytics/Connect/TarvoConnectClient.h"
#include "Runtime/Analytics/Connect/TarvoConnectService.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Player/Scenes/RuntimeSceneManager.h"
#include "Runtime/Player/Scenes/TarvoScene.h"
#include "Runtime/Player/Settings/BuildSettings.h"

namespace TarvoEngine
{
namespace Analytics
{
namespace
{
const char kAnalyticsSection[] = "analytics";
}

TarvoAnalytics::TarvoAnalytics(Connect::TarvoConnectClient& connectClient)
    : client(connectClient)
{
    client.SetUserEnabled(true);
}

TarvoAnalytics::~TarvoAnalytics()
{
    // Both registrations made by Start hold a raw pointer to this object, so they must go before
    // its memory does.
    Stop();
    // After SetEnabled(false) the client has already been told, so telling it again here would
    // report the same user off twice.
    if (enabled)
        client.SetUserEnabled(false);
}

void TarvoAnalytics::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference;
    // a count of 2 leaves the object alive with 1.
    if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        DeleteWithLabel(this, kMemCloudService);
}

bool TarvoAnalytics::IsActive()
{
    std::lock_guard<std::mutex> lock(configMutex);
    return config.enabled && enabled;
}

Connect::AnalyticsConfig TarvoAnalytics::ConfigCopy()
{
    // The copy lets callers read the limits without holding the lock. IsActive takes the same
    // non-recursive mutex, so it must not be called with the lock held.
    std::lock_guard<std::mutex> lock(configMutex);
    return config;
}

void TarvoAnalytics::Start()
{
    if (started)
        return;
    started = true;
    GetGlobalCallbacks().afterSceneAwake.Register(nullptr, &OnSceneAwake, this);
    configSections = &client.GetConfigSections();
    // This reference keeps the registry alive until Stop has unregistered from it.
    configSections->AddRef();
    client.SetAnalyticsStarted(true);
    Connect::RegisterSectionCallback(configSections->GetSection(core::string(kAnalyticsSection)), &OnAnalyticsSection, this);
}

void TarvoAnalytics::Stop()
{
    if (!started)
        return;
    started = false;
    GetGlobalCallbacks().afterSceneAwake.Unregister(&OnSceneAwake, this);
    Connect::UnregisterSectionCallback(configSections->GetSection(core::string(kAnalyticsSection)), &OnAnalyticsSection, this);
    client.SetAnalyticsStarted(false);
    configSections->Release();
    configSections = nullptr;
}

void TarvoAnalytics::SetEnabled(bool enable)
{
    if (enable == enabled)
        return;
    enabled = enable;
    client.SetUserEnabled(enable);
}

void TarvoAnalytics::OnAnalyticsSection(const void* self, const core::string&, const JsonValue& section)
{
    TarvoAnalytics* analytics = const_cast<TarvoAnalytics*>(static_cast<const TarvoAnalytics*>(self));
    std::lock_guard<std::mutex> lock(analytics->configMutex);
    analytics->config.Read(section);
}

AnalyticsResult TarvoAnalytics::SendCustomEventName(const core::string& name)
{
    if (!IsActive())
        return kAnalyticsResultAnalyticsDisabled;
    UserCustomEvent event(name);
    return SendCustomEvent(event);
}

AnalyticsResult TarvoAnalytics::SendCustomEvent(UserCustomEvent& event)
{
    if (!IsActive())
        return kAnalyticsResultAnalyticsDisabled;
    const Connect::CustomEventConfig limits = ConfigCopy().events.custom_event;
    if (event.eventName.size() > limits.max_name_size)
        return kAnalyticsResultSizeLimitReached;
    if (event.GetParameterCount() > limits.max_num_of_items)
        return kAnalyticsResultTooManyItems;
    if (event.GetParametersSize() > limits.max_total_items_size)
        return kAnalyticsResultSizeLimitReached;
    // The rate check comes last because it changes state: it counts the event, so one refused for
    // its size uses none of the hour's allowance.
    if (!AllowByRate(limits.max_event_per_hour))
        return kAnalyticsResultTooManyRequests;
    client.SendEventRecord(event, client.GetServiceName(), client.GetProtocolVersion(), false);
    return kAnalyticsResultOk;
}

// The window opens at the first event counted, not on the clock hour. With a limit of 100, events
// 1 to 100 raise the stored count; the 101st is refused, leaves it at 100 and sends the limit
// report; later refusals only raise droppedCount.
bool TarvoAnalytics::AllowByRate(uint32_t limit)
{
    Connect::PersistentValues& values = client.GetPersistentValues();
    const uint64_t now = Connect::WallClockMs();
    // A clock set back counts as a new hour.
    const uint64_t elapsed = now >= values.custom_event_time ? now - values.custom_event_time : kCustomEventWindowMs;
    if (elapsed < kCustomEventWindowMs)
    {
        const uint32_t count = values.custom_event_count + 1;
        if (count > limit)
        {
            if (droppedCount == 0)
            {
                CustomLimitReachedEvent reached(limit, elapsed, kCustomEventWindowMs - elapsed);
                client.SendEventRecord(reached, client.GetServiceName(), client.GetProtocolVersion(), false);
            }
            ++droppedCount;
            return false;
        }
        values.custom_event_count = count;
        return true;
    }
    // The resumed report goes out before the event that opens the new window, and the count of
    // drops restarts at 0.
    if (droppedCount != 0)
    {
        CustomLimitResumedEvent resumed(droppedCount);
        client.SendEventRecord(resumed, client.GetServiceName(), client.GetProtocolVersion(), false);
        droppedCount = 0;
    }
    values.custom_event_time = now;
    values.custom_event_count = 1;
    return true;
}

void TarvoAnalytics::OnSceneAwake(const void* self, int32_t sceneHandle, AwakeAfterLoadQueue&, int32_t)
{
    const_cast<TarvoAnalytics*>(static_cast<const TarvoAnalytics*>(self))->OnSceneLoaded(sceneHandle);
}

void TarvoAnalytics::OnSceneLoaded(int32_t sceneHandle)
{
    RuntimeSceneManager* scenes = GetRuntimeSceneManager();
    if (const TarvoScene* scene = scenes != nullptr ? scenes->GetSceneByHandle(sceneHandle) : nullptr)
        ReportSceneLoad(scene->GetName(), scene->GetBuildIndex());
}

void TarvoAnalytics::ReportSceneLoad(const core::string& sceneName, int32_t buildIndex)
{
    if (!IsActive() || buildIndex < 0 || sceneName.empty())
        return;
    const BuildSettings* build = GetBuildSettingsPtr();
    UserCustomEvent event(core::string("tarvo.sceneLoad", kMemCloudService));
    event.AddString(core::string("level_name"), sceneName);
    event.AddInt32(core::string("level_num"), buildIndex);
    event.AddUInt32(core::string("total_levels"), build != nullptr ? static_cast<uint32_t>(build->GetSceneCount()) : 0u);
    client.SendEventRecord(event, client.GetServiceName(), client.GetProtocolVersion(), false);
}
} // namespace Analytics
} // namespace TarvoEngine
