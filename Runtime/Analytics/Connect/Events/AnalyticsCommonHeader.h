#pragma once
// The header every analytics session carries: who sends (application, user,
// session, device) and with what. Its JSON is the session header of the
// event queue and, inside {"common": …}, the configuration request's body.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

namespace TarvoEngine
{
namespace Connect
{
struct AnalyticsCommonHeader
{
    // "appid", "userid", "sessionid", "platform", "platformid", "sdk_ver",
    // then "debug_device" only when true, and "localprojectid",
    // "build_guid", "deviceid" each only when not empty.
    core::string ToJson() const;

    core::string appid{ kMemCloudService };
    core::string userid{ kMemCloudService };
    uint64_t sessionid = 0;
    core::string sdk_ver{ kMemCloudService };
    bool debug_device = false;
    core::string platform{ kMemCloudService };
    uint32_t platformid = 0;
    core::string localprojectid{ kMemCloudService };
    core::string build_guid{ kMemCloudService };
    core::string deviceid{ kMemCloudService };
};
} // namespace Connect
} // namespace TarvoEngine
