#pragma once
// A small request/response layer over the engine's web requests: a client
// holds the URL, the post data and the request headers, starts the request
// and reads the response status and headers; a downloader (RestDownloader.h)
// takes the body.
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"

namespace TarvoEngine
{
namespace CloudWebService
{
class IRestDownloader;

// Header names to values, in bytewise name order.
typedef std::map<core::string, core::string, std::less<core::string>, stl_allocator<std::pair<const core::string, core::string>, kMemCloudService>> WWWRestHeaderMap;

class IRestClient
{
public:
    virtual void SetUrl(const core::string& url) = 0;
    // The data is not copied: it must outlive the request.
    virtual void SetPostData(const void* data, size_t length) = 0;
    virtual void Reset() = 0;
    virtual bool Get() = 0;
    virtual bool Post() = 0;
    virtual bool IsDone() = 0;
    virtual void Cancel() = 0;
    virtual bool NeedsPolling() = 0;
    virtual void Poll() = 0;
    virtual uint32_t GetResponseCode() = 0;
    virtual void SetDownloader(IRestDownloader* downloader) = 0;
    virtual void SetRequestHeader(const core::string& name, const core::string& value) = 0;
    // Pointers to the stored value, or null.
    virtual const core::string* GetRequestHeader(const core::string& name) = 0;
    virtual const core::string* GetResponseHeader(const core::string& name) = 0;
    virtual ~IRestClient() {}
    virtual WWWRestHeaderMap& RequestHeaders() = 0;
    virtual WWWRestHeaderMap& ResponseHeaders() = 0;
};

// The parts every client shares: URL, post data, downloader and headers.
template<class HeaderMap>
class RestClient : public IRestClient
{
public:
    void SetUrl(const core::string& newUrl) override { url = newUrl; }
    void SetPostData(const void* data, size_t length) override
    {
        postData = data;
        postLength = length;
    }
    void SetDownloader(IRestDownloader* newDownloader) override { downloader = newDownloader; }
    void SetRequestHeader(const core::string& name, const core::string& value) override { requestHeaders[name] = value; }
    const core::string* GetRequestHeader(const core::string& name) override { return Find(requestHeaders, name); }
    // The name as given, then in ASCII upper case (stored response names are
    // upper-cased).
    const core::string* GetResponseHeader(const core::string& name) override
    {
        HeaderMap& headers = ResponseHeaders();
        if (const core::string* value = Find(headers, name))
            return value;
        core::string upper(name);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return Find(headers, upper);
    }
    bool NeedsPolling() override { return false; }
    void Poll() override {}
    HeaderMap& RequestHeaders() override { return requestHeaders; }

    const core::string& GetUrl() const { return url; }

protected:
    static const core::string* Find(const HeaderMap& headers, const core::string& name)
    {
        typename HeaderMap::const_iterator found = headers.find(name);
        return found != headers.end() ? &found->second : nullptr;
    }

    core::string url{ kMemCloudService };
    const void* postData = nullptr;
    size_t postLength = 0;
    IRestDownloader* downloader = nullptr;
    HeaderMap requestHeaders;
};
} // namespace CloudWebService
} // namespace TarvoEngine
