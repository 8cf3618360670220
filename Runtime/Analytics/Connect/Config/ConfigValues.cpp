#include "Runtime/Analytics/Connect/Config/ConfigValues.h"

#include <cstdlib>
#include <utility>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialization/Json/JsonDocument.h"

#ifndef TARVO_ANALYTICS_CONFIG_URL
#define TARVO_ANALYTICS_CONFIG_URL ""
#endif
#ifndef TARVO_ANALYTICS_EVENTS_URL
#define TARVO_ANALYTICS_EVENTS_URL ""
#endif
#ifndef TARVO_ANALYTICS_EVENTS_NEW_URL
#define TARVO_ANALYTICS_EVENTS_NEW_URL ""
#endif

namespace TarvoEngine
{
namespace Connect
{
namespace
{
// The member when the value is an object that has it, else null.
const JsonValue* ConfigMember(const JsonValue& object, const char* name)
{
    if (!object.IsObject())
        return nullptr;
    const auto found = object.FindMember(name);
    return found != object.MemberEnd() ? &found->value : nullptr;
}

// A sub-record: the member when it is an object, else null.
const JsonValue* SubRecord(const JsonValue* object, const char* name)
{
    const JsonValue* member = object != nullptr ? ConfigMember(*object, name) : nullptr;
    return member != nullptr && member->IsObject() ? member : nullptr;
}

// Integral numbers as they are, others truncated, numeric strings parsed,
// anything else 0.
int64_t ConfigNumber(const JsonValue& value)
{
    if (value.IsInt64())
        return value.GetInt64();
    if (value.IsUint64())
        return static_cast<int64_t>(value.GetUint64());
    if (value.IsDouble())
    {
        const double number = value.GetDouble();
        return number >= -9.2e18 && number <= 9.2e18 ? static_cast<int64_t>(number) : 0;
    }
    if (value.IsString())
        return std::strtoll(value.GetString(), nullptr, 10);
    return 0;
}

void ReadUInt32(const JsonValue& object, const char* name, uint32_t& field)
{
    if (const JsonValue* value = ConfigMember(object, name))
        field = static_cast<uint32_t>(ConfigNumber(*value));
}

void ReadInt32(const JsonValue& object, const char* name, int32_t& field)
{
    if (const JsonValue* value = ConfigMember(object, name))
        field = static_cast<int32_t>(ConfigNumber(*value));
}

void ReadBool(const JsonValue& object, const char* name, bool& field)
{
    if (const JsonValue* value = ConfigMember(object, name))
        field = value->IsBool() ? value->GetBool() : ConfigNumber(*value) != 0;
}

template<class Record, size_t N>
void ReadUInt32Fields(const JsonValue& object, Record& record, const std::pair<const char*, uint32_t Record::*> (&fields)[N])
{
    for (const auto& field : fields)
        ReadUInt32(object, field.first, record.*field.second);
}

// The non-zero values among the array's first 20 entries replace the list;
// without one the list stays.
void ReadList(const JsonValue& object, const char* name, ConfigList& list)
{
    const JsonValue* value = ConfigMember(object, name);
    if (value == nullptr || !value->IsArray())
        return;
    ConfigList taken;
    for (rapidjson::SizeType i = 0; i < value->Size() && i < 20; ++i)
        if (const uint32_t entry = static_cast<uint32_t>(ConfigNumber((*value)[i])))
            taken.push_back(entry);
    if (!taken.empty())
        list.swap(taken);
}

// An upload endpoint from the document: kept only when accepted.
void ReadEndpoint(const JsonValue& object, const char* name, core::string& field, bool testMode)
{
    const JsonValue* value = ConfigMember(object, name);
    if (value == nullptr)
        return;
    const core::string url(value->IsString() ? value->GetString() : "");
    if (IsAcceptedEndpoint(url, testMode))
        field = url;
    else
        WarningString(FormatString("The analytics configuration's \"%s\" is not an https address; the previous endpoint stays.", name).c_str());
}
} // namespace

bool IsAcceptedEndpoint(const core::string& url, bool testMode)
{
    if (StrStartsWith(url.c_str(), "https://") && url.size() > 8)
        return true;
    static const char kLoopback[] = "http://127.0.0.1";
    if (!testMode || !StrStartsWith(url.c_str(), kLoopback))
        return false;
    const char next = url.size() > sizeof(kLoopback) - 1 ? url[sizeof(kLoopback) - 1] : '\0';
    return next == '\0' || next == ':' || next == '/';
}

ConnectConfig::ConnectConfig()
{
    events_end_point = TARVO_ANALYTICS_EVENTS_URL;
    events_new_end_point = TARVO_ANALYTICS_EVENTS_NEW_URL;
    config_end_point = TARVO_ANALYTICS_CONFIG_URL;
}

void ConnectConfig::Read(const JsonValue& section, bool testMode)
{
    if (!section.IsObject())
        return;
    ReadBool(section, "enabled", enabled);
    ReadEndpoint(section, "events_end_point", events_end_point, testMode);
    ReadEndpoint(section, "events_new_end_point", events_new_end_point, testMode);
    ReadInt32(section, "protocol_version", protocol_version);
    ReadList(section, "app_running_timeout_in_sec", app_running_timeout_in_sec);
    const JsonValue* sessionValue = SubRecord(&section, "session");
    if (sessionValue == nullptr)
        return;
    uint32_t resume = 0;
    ReadUInt32(*sessionValue, "resume_timeout_in_sec", resume);
    if (resume != 0)
        session.resume_timeout_in_sec = resume;
    ReadList(*sessionValue, "dispatch_retry_in_sec", session.dispatch_retry_in_sec);
    static const std::pair<const char*, uint32_t GroupingConfig::*> kGrouping[] = {
        { "max_num_in_queue", &GroupingConfig::max_num_in_queue },
        { "max_num_in_group", &GroupingConfig::max_num_in_group },
        { "min_wait_num_in_group", &GroupingConfig::min_wait_num_in_group },
        { "max_timeout_in_sec", &GroupingConfig::max_timeout_in_sec },
        { "archived_session_expiry_time_in_sec", &GroupingConfig::archived_session_expiry_time_in_sec },
        { "max_continuous_request", &GroupingConfig::max_continuous_request },
        { "max_continuous_request_timeout_in_sec", &GroupingConfig::max_continuous_request_timeout_in_sec },
    };
    if (const JsonValue* grouping = SubRecord(sessionValue, "grouping"))
        ReadUInt32Fields(*grouping, session.grouping, kGrouping);
}

void AnalyticsConfig::Read(const JsonValue& section)
{
    if (!section.IsObject())
        return;
    ReadBool(section, "enabled", enabled);
    static const std::pair<const char*, uint32_t CustomEventConfig::*> kCustomEvent[] = {
        { "max_name_size", &CustomEventConfig::max_name_size },
        { "max_event_per_hour", &CustomEventConfig::max_event_per_hour },
        { "max_num_of_items", &CustomEventConfig::max_num_of_items },
        { "max_total_items_size", &CustomEventConfig::max_total_items_size },
    };
    if (const JsonValue* custom = SubRecord(SubRecord(&section, "events"), "custom_event"))
        ReadUInt32Fields(*custom, events.custom_event, kCustomEvent);
}

void PerformanceConfig::Read(const JsonValue& section)
{
    if (section.IsObject())
        ReadBool(section, "enabled", enabled);
}
} // namespace Connect
} // namespace TarvoEngine
