#pragma once
// The sections of the analytics service's configuration document and their
// readers: "connect" (endpoints, protocol, report intervals, session
// batching and retries), "analytics" (custom-event limits) and
// "performance". An absent key keeps the current value; a section or
// sub-record that is not a JSON object is ignored.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Serialization/Json/JsonTypes.h"

namespace TarvoEngine
{
namespace Connect
{
typedef std::vector<uint32_t> ConfigList;

struct GroupingConfig
{
    uint32_t max_num_in_queue = 300;
    uint32_t max_num_in_group = 30;
    uint32_t min_wait_num_in_group = 1;
    uint32_t max_timeout_in_sec = 300;
    uint32_t archived_session_expiry_time_in_sec = 2592000;
    uint32_t max_continuous_request = 20;
    uint32_t max_continuous_request_timeout_in_sec = 60;
};

struct SessionConfig
{
    uint32_t resume_timeout_in_sec = 1800;
    ConfigList dispatch_retry_in_sec{ 1, 2, 30, 60, 120, 300 };
    GroupingConfig grouping;
};

struct ConnectConfig
{
    ConnectConfig();
    // testMode lets an http endpoint on 127.0.0.1 through.
    void Read(const JsonValue& section, bool testMode);

    bool enabled = true;
    // The build's endpoints until a document names others (https only).
    core::string events_end_point;
    core::string events_new_end_point;
    core::string config_end_point;
    int32_t protocol_version = -1;
    ConfigList app_running_timeout_in_sec{ 60, 120, 120, 300, 600, 900 };
    SessionConfig session;
};

struct CustomEventConfig
{
    uint32_t max_name_size = 100;
    uint32_t max_event_per_hour = 100;
    uint32_t max_num_of_items = 10;
    uint32_t max_total_items_size = 500;
};

struct EventsConfig
{
    CustomEventConfig custom_event;
};

struct AnalyticsConfig
{
    void Read(const JsonValue& section);

    bool enabled = true;
    EventsConfig events;
};

struct PerformanceConfig
{
    void Read(const JsonValue& section);

    bool enabled = true;
};

// Whether a document may send uploads to url: https, or in test mode http
// to 127.0.0.1.
bool IsAcceptedEndpoint(const core::string& url, bool testMode);
} // namespace Connect
} // namespace TarvoEngine
