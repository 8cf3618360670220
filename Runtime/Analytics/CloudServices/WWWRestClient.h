#pragma once
// The REST client over the engine's web request. Requests start on the
// thread that calls Get or Post; Poll, the response reading and the
// downloader's callbacks run on the main thread. One request at a time.
#include "Runtime/Analytics/CloudServices/RestClient.h"

class WWW;

namespace TarvoEngine
{
namespace CloudWebService
{
class WWWRestClient : public RestClient<WWWRestHeaderMap>
{
public:
    WWWRestClient() = default;
    WWWRestClient(const WWWRestClient&) = delete;
    WWWRestClient& operator=(const WWWRestClient&) = delete;
    ~WWWRestClient() override;

    // Empties the response, releases the request, resets the downloader.
    void Reset() override;
    // Both send the post data when there is any (the web request picks the
    // method); true when a request was made.
    bool Get() override;
    bool Post() override;
    bool IsDone() override;
    void Cancel() override {}
    bool NeedsPolling() override { return true; }
    // Once the request is done (or has failed), hands a successful body to
    // the downloader and calls its OnCompleted, else its OnFailed. A body
    // past kRestResponseBodyLimit fails the request as soon as it shows.
    void Poll() override;
    // Read once per request, after it is done.
    uint32_t GetResponseCode() override;
    WWWRestHeaderMap& ResponseHeaders() override;

    // 0 pending, 1 success, 2 failure.
    int32_t GetResult() const { return result; }

private:
    bool Start();
    // Parses the response once: when the request is done, or at once.
    void ReadResponse(bool evenIfRunning);
    void ReleaseRequest();

    WWW* request = nullptr;
    uint32_t responseCode = 0;
    int32_t result = 0;
    bool responseRead = false;
    WWWRestHeaderMap responseHeaders;
};
} // namespace CloudWebService
} // namespace TarvoEngine
