// The URL parser under arbitrary text: a URL it accepts writes back as a
// text that parses to the same parts, and resolving a reference against it
// never reads outside what it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include "Platform/Net/NetURL.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NetURL url;
    if (!ParseNetURL(reinterpret_cast<const char*>(data), size, url))
        return 0;
    NetURL again;
    if (!ParseNetURL(url.AbsoluteString(), again) || again.host != url.host || again.port != url.port || again.path != url.path
        || again.query != url.query || again.fragment != url.fragment || again.user != url.user)
        abort();
    NetURL resolved;
    ResolveNetURL(url, std::string(reinterpret_cast<const char*>(data), size / 2), resolved);
    return 0;
}
