#pragma once
// The game's custom events: sent through the connect client under the
// configuration's limits (name size, parameter count and size, events an
// hour), the limit reported when reached and when lifted, and a
// "tarvo.sceneLoad" event for every scene of the build that finishes
// loading. Reference-counted (the manager and each script handler hold
// one). Main thread; the "analytics" section is read on the cloud worker.
#include <atomic>
#include <cstdint>
#include <mutex>
#include "Runtime/Analytics/Connect/Config/ConfigValues.h"
#include "Runtime/Analytics/Connect/Events/CustomEvents.h"

class AwakeAfterLoadQueue;

namespace TarvoEngine
{
namespace Connect
{
class ConfigSectionRegistry;
class TarvoConnectClient;
}

namespace Analytics
{
enum AnalyticsResult : int32_t
{
    kAnalyticsResultOk = 0,
    kAnalyticsResultNotInitialized = 1,
    kAnalyticsResultAnalyticsDisabled = 2,
    kAnalyticsResultTooManyItems = 3,
    kAnalyticsResultSizeLimitReached = 4,
    kAnalyticsResultTooManyRequests = 5
};

constexpr uint64_t kCustomEventWindowMs = 3600000;

class TarvoAnalytics
{
public:
    // Holds one reference; tells the client one more user is enabled.
    explicit TarvoAnalytics(Connect::TarvoConnectClient& connectClient);
    TarvoAnalytics(const TarvoAnalytics&) = delete;
    TarvoAnalytics& operator=(const TarvoAnalytics&) = delete;
    virtual ~TarvoAnalytics();
    // The configuration's and the caller's switch.
    virtual bool IsActive();

    void AddRef() { refCount.fetch_add(1, std::memory_order_acq_rel); }
    // The last release stops and frees the object.
    void Release();
    // Once: the scene-load subscription, the "analytics" section, and the
    // client's appRunning timer.
    void Start();
    void Stop();
    void SetEnabled(bool enable);

    AnalyticsResult SendCustomEventName(const core::string& name);
    AnalyticsResult SendCustomEvent(UserCustomEvent& event);
    // The scene-loaded notification (after its objects woke).
    void OnSceneLoaded(int32_t sceneHandle);
    // A scene of the build (index 0 or more, with a name) that loaded.
    void ReportSceneLoad(const core::string& sceneName, int32_t buildIndex);

    uint32_t GetDroppedCount() const { return droppedCount; }

private:
    bool AllowByRate(uint32_t limit);
    Connect::AnalyticsConfig ConfigCopy();
    static void OnAnalyticsSection(const void* self, const core::string& name, const JsonValue& section);
    static void OnSceneAwake(const void* self, int32_t sceneHandle, AwakeAfterLoadQueue& queue, int32_t loadMode);

    Connect::TarvoConnectClient& client;
    core::string serviceName{ "analytics", kMemCloudService };
    std::atomic<int32_t> refCount{ 1 };
    bool started = false;
    bool enabled = true;
    uint32_t droppedCount = 0;
    Connect::ConfigSectionRegistry* configSections = nullptr;
    std::mutex configMutex;
    Connect::AnalyticsConfig config;
};
} // namespace Analytics
} // namespace TarvoEngine
