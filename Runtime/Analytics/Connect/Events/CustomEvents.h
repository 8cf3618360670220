#pragma once
// The script-made custom event with its typed parameters, and the two
// events that say the hourly custom-event limit was reached and lifted.
#include <cstdint>
#include <vector>
#include "Runtime/Analytics/CloudServices/CloudServiceEvent.h"

namespace TarvoEngine
{
namespace Analytics
{
class UserCustomEvent : public CloudWebService::CloudServiceEvent
{
public:
    explicit UserCustomEvent(const core::string& eventName);
    // "name", then "custom_params" when a parameter was added, in the order
    // added; both 64-bit kinds as unsigned 64-bit numbers.
    void WriteFields(JsonTreeWriter& writer) override;

    // Each is false and changes nothing when the key is already present;
    // otherwise the size grows by the key's length plus 4, 8, 1 or the
    // text's length.
    bool AddString(const core::string& key, const core::string& text);
    bool AddInt32(const core::string& key, int32_t value);
    bool AddUInt32(const core::string& key, uint32_t value);
    bool AddInt64(const core::string& key, int64_t value);
    bool AddDouble(const core::string& key, double value);
    bool AddBool(const core::string& key, bool value);

    size_t GetParameterCount() const { return parameters.size(); }
    size_t GetParametersSize() const { return parametersSize; }

    core::string eventName{ kMemCloudService };

private:
    enum Kind { kInt32, kUInt32, kInt64, kDouble, kBool, kString };
    struct Parameter
    {
        core::string key{ kMemCloudService };
        Kind kind = kInt32;
        int32_t i32 = 0;
        uint32_t u32 = 0;
        uint64_t u64 = 0;
        double f64 = 0.0;
        bool flag = false;
        core::string text{ kMemCloudService };
    };
    Parameter* Add(const core::string& key, Kind kind, size_t valueSize);
    template<class T>
    bool AddValue(const core::string& key, Kind kind, size_t valueSize, T Parameter::*field, const T& value)
    {
        Parameter* parameter = Add(key, kind, valueSize);
        if (parameter != nullptr)
            parameter->*field = value;
        return parameter != nullptr;
    }

    std::vector<Parameter> parameters;
    size_t parametersSize = 0;
};

class CustomLimitReachedEvent : public CloudWebService::CloudServiceEvent
{
public:
    // "time_remaining_in_msec" carries the elapsed part of the hour,
    // "limit_reached_in_msec" the part left.
    CustomLimitReachedEvent(uint32_t eventLimit, uint64_t elapsedMs, uint64_t remainingMs)
        : CloudServiceEvent("customLimitReached", 0), limit(eventLimit), elapsed(elapsedMs), remaining(remainingMs) {}
    void WriteFields(JsonTreeWriter& writer) override;

    uint32_t limit;
    uint64_t elapsed;
    uint64_t remaining;
};

class CustomLimitResumedEvent : public CloudWebService::CloudServiceEvent
{
public:
    explicit CustomLimitResumedEvent(uint32_t droppedCount) : CloudServiceEvent("customLimitResumed", 0), dropped(droppedCount) {}
    void WriteFields(JsonTreeWriter& writer) override;

    uint32_t dropped;
};
} // namespace Analytics
} // namespace TarvoEngine
