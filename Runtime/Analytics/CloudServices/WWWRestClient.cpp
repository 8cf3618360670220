#include "Runtime/Analytics/CloudServices/WWWRestClient.h"

#include <cstdint>
#include "Runtime/Analytics/CloudServices/RestDownloader.h"
#include "Runtime/Analytics/CloudServices/RestResponse.h"
#include "Runtime/Analytics/CloudServices/RestWebRequest.h"
#include "Runtime/Network/WebRequest/WWW.h"

namespace TarvoEngine
{
namespace CloudWebService
{
namespace
{
enum : int32_t { kResultPending = 0, kResultSuccess = 1, kResultFailure = 2 };
}

WWWRestClient::~WWWRestClient()
{
    ReleaseRequest();
}

void WWWRestClient::ReleaseRequest()
{
    if (request != nullptr)
        request->Release();
    request = nullptr;
}

void WWWRestClient::Reset()
{
    responseHeaders.clear();
    responseCode = 0;
    result = kResultPending;
    responseRead = false;
    ReleaseRequest();
    if (downloader != nullptr)
        downloader->ResetState();
}

bool WWWRestClient::Get() { return Start(); }
bool WWWRestClient::Post() { return Start(); }

bool WWWRestClient::Start()
{
    Reset();
    if (postLength > static_cast<size_t>(INT32_MAX))
        return false;
    WWWHeaders headers;
    for (const auto& header : requestHeaders)
        headers[header.first] = header.second;
    request = CreateRestWebRequest(url.c_str(), postLength != 0 ? postData : nullptr, static_cast<int32_t>(postLength), headers);
    return request != nullptr;
}

bool WWWRestClient::IsDone()
{
    return request != nullptr && request->IsDone();
}

void WWWRestClient::ReadResponse(bool evenIfRunning)
{
    if (responseRead || request == nullptr || (!evenIfRunning && !request->IsDone()))
        return;
    responseRead = true;
    const core::string headerText = request->GetResponseHeaders();
    const char* error = request->GetError();
    responseCode = ParseRestResponse(headerText.c_str(), headerText.size(), error, responseHeaders);
    // A request that failed before it was done never succeeds.
    result = request->IsDone() && IsRestSuccess(responseCode, error) && request->GetSize() <= kRestResponseBodyLimit ? kResultSuccess : kResultFailure;
}

uint32_t WWWRestClient::GetResponseCode()
{
    ReadResponse(false);
    return responseCode;
}

WWWRestHeaderMap& WWWRestClient::ResponseHeaders()
{
    ReadResponse(false);
    return responseHeaders;
}

void WWWRestClient::Poll()
{
    if (downloader == nullptr || request == nullptr)
        return;
    if (!request->IsDone() && request->GetError() == nullptr)
    {
        if (request->GetPartialSize() <= kRestResponseBodyLimit)
            return;
        // Too long to be a reply of this service: stop it now.
        request->Cancel();
        result = kResultFailure;
        responseRead = true;
        ReleaseRequest();
        downloader->OnFailed();
        return;
    }
    ReadResponse(true);
    IRestDownloader* target = downloader;
    if (result == kResultSuccess)
    {
        target->OnData(request->GetData(), static_cast<size_t>(request->GetSize()));
        ReleaseRequest();
        target->OnCompleted();
    }
    else
    {
        ReleaseRequest();
        target->OnFailed();
    }
}
} // namespace CloudWebService
} // namespace TarvoEngine
