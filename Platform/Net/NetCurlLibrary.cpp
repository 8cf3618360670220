#include "Platform/Net/NetCurlLibrary.h"

#include "Runtime/Core/Utilities/RuntimeLibrary.h"

namespace
{
    void LoadCurl(CurlCalls& calls, std::string& failure)
    {
        void* library = OpenRuntimeLibrary(TARVO_CURL_LIBRARY);
        if (library == nullptr)
        {
            failure = std::string("URL loading is unavailable: " TARVO_CURL_LIBRARY " could not be loaded (") + RuntimeLibraryError() + ")";
            return;
        }
#define TARVO_CURL_RESOLVE(name)                                                    \
    if (failure.empty() && !ResolveRuntimeCall(library, #name, calls.name))        \
        failure = "URL loading is unavailable: " TARVO_CURL_LIBRARY " has no " #name;
        TARVO_CURL_CALLS(TARVO_CURL_RESOLVE)
#undef TARVO_CURL_RESOLVE
        if (failure.empty() && calls.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            failure = "URL loading is unavailable: " TARVO_CURL_LIBRARY " refused to start";
    }

    RuntimeCallTable<CurlCalls>& GetCurlTable()
    {
        static RuntimeCallTable<CurlCalls> s_Table(&LoadCurl);
        return s_Table;
    }
}

bool LoadCurlCalls(std::string& error)
{
    return GetCurlTable().Load(error);
}

const CurlCalls& Curl()
{
    return GetCurlTable().Get();
}
