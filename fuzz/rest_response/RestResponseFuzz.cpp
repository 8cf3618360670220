// The REST clients' response reader under arbitrary peer text: the input up
// to its first NUL is the header text, what follows (when there is a NUL)
// the error text. Every header it keeps has an upper-case name without
// line breaks, and a value without them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include "Runtime/Analytics/CloudServices/RestResponse.h"
#include "fuzz/FuzzCoreStartup.h"

using namespace TarvoEngine::CloudWebService;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartCoreForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const char* nul = static_cast<const char*>(std::memchr(text, 0, size));
    const size_t headerLength = nul != nullptr ? static_cast<size_t>(nul - text) : size;
    const std::string error = nul != nullptr ? std::string(nul + 1, size - headerLength - 1) : std::string();
    WWWRestHeaderMap headers;
    const uint32_t code = ParseRestResponse(text, headerLength, nul != nullptr ? error.c_str() : nullptr, headers);
    for (const auto& header : headers)
    {
        for (char c : header.first)
            if (c == '\n' || (c >= 'a' && c <= 'z'))
                abort();
        if (std::memchr(header.second.c_str(), '\n', header.second.size()) != nullptr)
            abort();
    }
    if (IsRestSuccess(code, nul != nullptr ? error.c_str() : nullptr) && (code < 200 || code > 204 || nul != nullptr))
        abort();
    return 0;
}
