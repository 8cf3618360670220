#pragma once
// The connect client's lifecycle events: appStart, appStop, appInstall,
// appUpdate and appRunning. "ts" always comes first (the base writes it).
#include <cstdint>
#include "Runtime/Analytics/CloudServices/CloudServiceEvent.h"

namespace TarvoEngine
{
namespace Connect
{
class AppStartEvent : public CloudWebService::CloudServiceEvent
{
public:
    AppStartEvent() : CloudServiceEvent("appStart", 1) {}
};

class AppStopEvent : public CloudWebService::CloudServiceEvent
{
public:
    AppStopEvent() : CloudServiceEvent("appStop", 1) {}
};

class AppInstallEvent : public CloudWebService::CloudServiceEvent
{
public:
    AppInstallEvent() : CloudServiceEvent("appInstall", 1) {}
    // "tarvo_ver" and "app_ver", each only when not empty.
    void WriteFields(JsonTreeWriter& writer) override;

    core::string tarvo_ver{ kMemCloudService };
    core::string app_ver{ kMemCloudService };

protected:
    explicit AppInstallEvent(const char* eventName) : CloudServiceEvent(eventName, 1) {}
};

class AppUpdateEvent : public AppInstallEvent
{
public:
    AppUpdateEvent() : AppInstallEvent("appUpdate") {}
};

class AppRunningEvent : public CloudWebService::CloudServiceEvent
{
public:
    explicit AppRunningEvent(uint32_t durationSeconds) : CloudServiceEvent("appRunning", 0), duration(durationSeconds) {}
    void WriteFields(JsonTreeWriter& writer) override;

    // Foreground seconds of the session.
    uint32_t duration;
    // Milliseconds; set by the caller (LocalTimeOffsetMs).
    int32_t local_time_offset = 0;
};

// The current UTC time read as a local time, minus the local time, in
// milliseconds: a zone two hours east of UTC gives -7200000.
int32_t LocalTimeOffsetMs();
} // namespace Connect
} // namespace TarvoEngine
