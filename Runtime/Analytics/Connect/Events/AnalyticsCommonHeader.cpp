#include "Runtime/Analytics/Connect/Events/AnalyticsCommonHeader.h"

#include "Runtime/Serialization/Json/JsonTreeWriter.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"

namespace TarvoEngine
{
namespace Connect
{
core::string AnalyticsCommonHeader::ToJson() const
{
    // The writer takes its fields by reference.
    AnalyticsCommonHeader h = *this;
    JsonTreeWriter writer(0);
    writer.Transfer(h.appid, "appid");
    writer.Transfer(h.userid, "userid");
    writer.Transfer(h.sessionid, "sessionid");
    writer.Transfer(h.platform, "platform");
    writer.Transfer(h.platformid, "platformid");
    writer.Transfer(h.sdk_ver, "sdk_ver");
    if (h.debug_device)
        writer.Transfer(h.debug_device, "debug_device");
    const std::pair<core::string*, const char*> optional[] = { { &h.localprojectid, "localprojectid" }, { &h.build_guid, "build_guid" },
        { &h.deviceid, "deviceid" } };
    for (const auto& field : optional)
        if (!field.first->empty())
            writer.Transfer(*field.first, field.second);
    core::string text(kMemCloudService);
    writer.OutputToString(text);
    return text;
}
} // namespace Connect
} // namespace TarvoEngine
