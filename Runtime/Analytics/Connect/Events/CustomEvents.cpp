#include "Runtime/Analytics/Connect/Events/CustomEvents.h"

#include "Runtime/Serialization/Json/JsonTreeWriter.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"

namespace TarvoEngine
{
namespace Analytics
{
UserCustomEvent::UserCustomEvent(const core::string& name)
    : CloudServiceEvent("custom", 0)
{
    eventName = name;
}

UserCustomEvent::Parameter* UserCustomEvent::Add(const core::string& key, Kind kind, size_t valueSize)
{
    for (const Parameter& parameter : parameters)
        if (parameter.key == key)
            return nullptr;
    parameters.emplace_back();
    Parameter& added = parameters.back();
    added.key = key;
    added.kind = kind;
    parametersSize += key.size() + valueSize;
    return &added;
}

bool UserCustomEvent::AddString(const core::string& key, const core::string& text)
{
    return AddValue(key, kString, text.size(), &Parameter::text, text);
}

bool UserCustomEvent::AddInt32(const core::string& key, int32_t value)
{
    return AddValue(key, kInt32, 4, &Parameter::i32, value);
}

bool UserCustomEvent::AddUInt32(const core::string& key, uint32_t value)
{
    return AddValue(key, kUInt32, 4, &Parameter::u32, value);
}

bool UserCustomEvent::AddInt64(const core::string& key, int64_t value)
{
    // Written as its unsigned 64-bit value, as unsigned ones are.
    return AddValue(key, kInt64, 8, &Parameter::u64, static_cast<uint64_t>(value));
}

bool UserCustomEvent::AddDouble(const core::string& key, double value)
{
    return AddValue(key, kDouble, 8, &Parameter::f64, value);
}

bool UserCustomEvent::AddBool(const core::string& key, bool value)
{
    return AddValue(key, kBool, 1, &Parameter::flag, value);
}

void UserCustomEvent::WriteFields(JsonTreeWriter& writer)
{
    CloudServiceEvent::WriteFields(writer);
    writer.Transfer(eventName, "name");
    if (parameters.empty())
        return;
    JsonValue* parent = nullptr;
    if (!writer.BeginField("custom_params", 0, parent))
        return;
    for (Parameter& parameter : parameters)
    {
        const char* key = parameter.key.c_str();
        switch (parameter.kind)
        {
            case kInt32: writer.Transfer(parameter.i32, key); break;
            case kUInt32: writer.Transfer(parameter.u32, key); break;
            case kInt64: writer.Transfer(parameter.u64, key); break;
            case kDouble: writer.Transfer(parameter.f64, key); break;
            case kBool: writer.Transfer(parameter.flag, key); break;
            case kString: writer.Transfer(parameter.text, key); break;
        }
    }
    writer.EndField(parent);
}

void CustomLimitReachedEvent::WriteFields(JsonTreeWriter& writer)
{
    CloudServiceEvent::WriteFields(writer);
    writer.Transfer(limit, "limit");
    writer.Transfer(elapsed, "time_remaining_in_msec");
    writer.Transfer(remaining, "limit_reached_in_msec");
}

void CustomLimitResumedEvent::WriteFields(JsonTreeWriter& writer)
{
    CloudServiceEvent::WriteFields(writer);
    writer.Transfer(dropped, "dropped_events");
}
} // namespace Analytics
} // namespace TarvoEngine
