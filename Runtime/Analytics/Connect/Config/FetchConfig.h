#pragma once
// The request for a fresh configuration document: to the override URL or
// the configured endpoint, JSON headers, and a body of one member (the
// dispatcher's common name) holding the common header. The handler keeps
// the answer in its file "config".
#include "Runtime/Analytics/CloudServices/CloudServiceHandler.h"
#include "Runtime/Analytics/Connect/Config/ConfigValues.h"
#include "Runtime/Analytics/Connect/Events/AnalyticsCommonHeader.h"

namespace TarvoEngine
{
namespace Connect
{
// "{"<commonName>":<header>}".
core::string ConfigRequestBody(const core::string& commonName, const AnalyticsCommonHeader& header);
// The download's URL: the override when set, else the configured endpoint.
const core::string& ConfigRequestUrl(const core::string& urlOverride, const ConnectConfig& config);
// Starts the download; false when no request was made (no endpoint, or the
// handler refused), so the caller applies what it has at once instead of
// waiting for an answer that cannot come.
bool FetchConfig(CloudWebService::CloudServiceHandler& handler, const core::string& urlOverride, const ConnectConfig& config,
    const core::string& commonName, const AnalyticsCommonHeader& header);
} // namespace Connect
} // namespace TarvoEngine
