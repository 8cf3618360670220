#include "Runtime/Analytics/Connect/Config/FetchConfig.h"

namespace TarvoEngine
{
namespace Connect
{
core::string ConfigRequestBody(const core::string& commonName, const AnalyticsCommonHeader& header)
{
    core::string body("{\"", kMemCloudService);
    body += commonName;
    body += "\":";
    body += header.ToJson();
    body += "}";
    return body;
}

const core::string& ConfigRequestUrl(const core::string& urlOverride, const ConnectConfig& config)
{
    return urlOverride.empty() ? config.config_end_point : urlOverride;
}

bool FetchConfig(CloudWebService::CloudServiceHandler& handler, const core::string& urlOverride, const ConnectConfig& config,
    const core::string& commonName, const AnalyticsCommonHeader& header)
{
    const core::string& url = ConfigRequestUrl(urlOverride, config);
    if (url.empty())
        return false;
    CloudWebService::WWWRestHeaderMap headers;
    headers[core::string("Accept")] = core::string("*/*");
    headers[core::string("Content-Type")] = core::string("application/json");
    return handler.StartDownload(core::string("config"), url, &headers, ConfigRequestBody(commonName, header));
}
} // namespace Connect
} // namespace TarvoEngine
