/*
 * Creates the web requests through an installed factory, or through CreateWWW when there is none.
 */
#include "Runtime/Analytics/CloudServices/RestWebRequest.h"

#include <atomic>

namespace TarvoEngine
{
namespace CloudWebService
{
namespace
{
// Atomic, so the factory can be swapped while another thread creates requests.
std::atomic<RestWebRequestFactory> s_Factory{ nullptr };
}

RestWebRequestFactory SetRestWebRequestFactory(RestWebRequestFactory factory)
{
    return s_Factory.exchange(factory);
}

WWW* CreateRestWebRequest(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers)
{
    // Loaded once: the pointer tested is the pointer called.
    if (RestWebRequestFactory factory = s_Factory.load())
        return factory(url, body, bodyLength, headers);
    // The analytics requests use no cache.
    return CreateWWW(url, body, bodyLength, headers, false, 0, 0, 0);
}
} // namespace CloudWebService
} // namespace TarvoEngine
