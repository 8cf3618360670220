#pragma once
// Where the REST clients get their web requests: the engine's CreateWWW
// unless a test installs a scripted factory.
#include <cstdint>
#include "Runtime/Network/WebRequest/WWW.h"

namespace TarvoEngine
{
namespace CloudWebService
{
// A new request holding one reference, or null.
typedef WWW* (*RestWebRequestFactory)(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers);

// Null restores the engine's web request. Returns the previous factory (null
// for the engine's).
RestWebRequestFactory SetRestWebRequestFactory(RestWebRequestFactory factory);
WWW* CreateRestWebRequest(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers);
} // namespace CloudWebService
} // namespace TarvoEngine
