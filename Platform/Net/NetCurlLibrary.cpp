/*
 * Opens libcurl at run time and fills a table with its calls. LoadCurlCalls and Curl both go
 * through GetLoadedCurl, where the first caller does the loading and later ones get the stored
 * result, a failure included.
 */
#include "Platform/Net/NetCurlLibrary.h"

#include <mutex>
#include "Runtime/Core/Utilities/RuntimeLibrary.h"

namespace
{
    struct LoadedCurl
    {
        CurlCalls calls;
        // Empty when the library and every call were found.
        std::string failure;
    };

    void LoadInto(LoadedCurl& curl)
    {
        void* library = OpenRuntimeLibrary(TARVO_CURL_LIBRARY);
        if (library == nullptr)
        {
            curl.failure = std::string("URL loading is unavailable: " TARVO_CURL_LIBRARY " could not be loaded (") + RuntimeLibraryError() + ")";
            return;
        }
// Once a failure is set the remaining names are skipped, so the message names the first missing
// call. The start-up after it runs through the table and needs every call resolved.
#define TARVO_CURL_RESOLVE(name)                                                                \
    if (curl.failure.empty() && !ResolveRuntimeCall(library, #name, curl.calls.name))          \
        curl.failure = "URL loading is unavailable: " TARVO_CURL_LIBRARY " has no " #name;
        TARVO_CURL_CALLS(TARVO_CURL_RESOLVE)
#undef TARVO_CURL_RESOLVE
        if (curl.failure.empty() && curl.calls.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            curl.failure = "URL loading is unavailable: " TARVO_CURL_LIBRARY " refused to start";
    }

    LoadedCurl& GetLoadedCurl()
    {
        static LoadedCurl s_Curl;
        static std::once_flag s_Once;
        // Threads arriving during the first load wait here until it has finished.
        std::call_once(s_Once, [] { LoadInto(s_Curl); });
        return s_Curl;
    }
}

bool LoadCurlCalls(std::string& error)
{
    const LoadedCurl& curl = GetLoadedCurl();
    if (!curl.failure.empty())
        error = curl.failure;
    return curl.failure.empty();
}

const CurlCalls& Curl()
{
    return GetLoadedCurl().calls;
}
