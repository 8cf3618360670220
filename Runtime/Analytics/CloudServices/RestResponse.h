#pragma once
// Reading a web request's outcome for the REST clients: the status code and
// the response headers from the request's header text and error text.
#include <cstdint>
#include "Runtime/Analytics/CloudServices/RestClient.h"

namespace TarvoEngine
{
namespace CloudWebService
{
// The most body bytes a REST request accepts; a longer body fails it.
const uint64_t kRestResponseBodyLimit = 1024 * 1024;

// Header lines are split at '\n' (a '\r' before it is dropped). The first
// line that starts with "HTTP", or a "Status" header whose value does (the
// engine's web request hands the status line so), is the status line: its
// second space-separated part is the code. Every other line holding ": " is
// a header, stored under its name in ASCII upper case. Error text that
// starts with a number gives the code; error text without one keeps the
// status line's code (the web request's error for an HTTP failure is the
// reason phrase alone). No status line and no error text leave 0: no
// response was read.
uint32_t ParseRestResponse(const char* headerText, size_t headerLength, const char* errorText, WWWRestHeaderMap& headers);

// 200 to 204 without error text.
bool IsRestSuccess(uint32_t responseCode, const char* errorText);
} // namespace CloudWebService
} // namespace TarvoEngine
