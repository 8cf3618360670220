#pragma once
// How the data dispatcher sends sessions: the request forms and their
// endpoints, batch size, expiry, the back-to-back pause and the retry
// schedule. The connect client fills it from the remote configuration.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Strings/CoreString.h"

namespace TarvoEngine
{
namespace CloudWebService
{
struct DispatchConfig
{
    // The configured form: 1 object form, 2 line form.
    int32_t protocol = 1;
    // 0: no limit.
    int32_t maxEventsPerRequest = 1;
    // Seconds after its start after which an undelivered session is
    // dropped; 0 never.
    int32_t archivedSessionExpiry = 2592000;
    // Back-to-back requests before a pause; 0 no pause.
    int32_t maxContinuousRequests = 20;
    int32_t continuousRequestPause = 60;
    core::string headerName{ "header", kMemCloudService };
    core::string commonName{ "common", kMemCloudService };
    core::string eventsName{ "events", kMemCloudService };
    // No endpoint, nothing sent: both are empty unless configured.
    core::string objectFormUrl{ kMemCloudService };
    core::string lineFormUrl{ kMemCloudService };
    // Seconds before retry 1, 2, ...
    std::vector<uint32_t> retryIntervals;
};
} // namespace CloudWebService
} // namespace TarvoEngine
