#pragma once
// A file download with its own client, as the service handler queues them:
// the client hands the body to this downloader, which writes the file.
#include "Runtime/Analytics/CloudServices/RestDownloader.h"

namespace TarvoEngine
{
namespace CloudWebService
{
template<class Client, class HeaderMap>
class WebFileDownloader : public RestFileDownloader
{
public:
    WebFileDownloader()
    {
        client.SetDownloader(this);
        SetClient(&client);
    }

    Client client;
    // The response's ETag, whether the file changed, the download's name
    // and the body it posts (empty: none).
    core::string etag{ kMemCloudService };
    bool changed = false;
    core::string name{ kMemCloudService };
    core::string postBody{ kMemCloudService };
};
} // namespace CloudWebService
} // namespace TarvoEngine
