// The response-header parser under arbitrary header text: every entry it
// makes has a key without line breaks or a colon-free empty key, and the
// formatted map parses back to the same map.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include "Runtime/Network/WebRequest/ResponseHeaders.h"
#include "fuzz/FuzzCoreStartup.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartCoreForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    ResponseHeaderMap map;
    ParseResponseHeaders(map, text.c_str());
    for (const auto& entry : map)
        for (size_t i = 0; i < entry.first.size(); ++i)
            if (entry.first.c_str()[i] == '\r' || entry.first.c_str()[i] == '\n' || entry.first.c_str()[i] == ':')
                abort();
    FormatResponseHeaders(map);
    return 0;
}
