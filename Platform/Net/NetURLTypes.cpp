/*
 * Finds and sets header fields by name, ignoring ASCII case, and turns error codes and HTTP status
 * codes into text. Request and response lookups share one linear search, and the setter compares
 * names the same way, so a field set under one spelling is found under another. The text functions
 * are plain switches that keep no state.
 */
#include "Platform/Net/NetURLTypes.h"

namespace
{
// Returns the first match, so of a header sent twice only the earlier value is seen. The pointer
// goes into the vector and lasts only until the fields are changed or destroyed; null means the
// name is absent, which differs from an empty value.
const std::string* FindField(const NetHeaderFields& fields, const char* name)
{
    for (const auto& field : fields)
        if (EqualsIgnoringASCIICase(field.first, name))
            return &field.second;
    return nullptr;
}
} // namespace

void NetMutableURLRequest::SetValueForHTTPHeaderField(const std::string& value, const std::string& name)
{
    for (auto& field : headerFields)
        if (EqualsIgnoringASCIICase(field.first, name.c_str()))
        {
            // Only the value changes: setting "Accept" and then "accept" leaves one entry, still
            // spelled "Accept" and in its old place.
            field.second = value;
            return;
        }
    // Appending can reallocate the vector, which leaves pointers from earlier lookups dangling.
    headerFields.emplace_back(name, value);
}

const std::string* NetMutableURLRequest::ValueForHTTPHeaderField(const char* name) const { return FindField(headerFields, name); }
const std::string* NetURLResponse::ValueForHeaderField(const char* name) const { return FindField(allHeaderFields, name); }

NetError MakeNetError(int32_t code, const std::string& detail)
{
    // Starts unset, so each case, the default included, has to assign it before the break.
    const char* text;
    switch (code)
    {
        case kNetErrorCancelled: text = "cancelled"; break;
        case kNetErrorBadURL: text = "bad URL"; break;
        case kNetErrorTimedOut: text = "The request timed out."; break;
        case kNetErrorUnsupportedURL: text = "unsupported URL"; break;
        case kNetErrorCannotFindHost: text = "A server with the specified hostname could not be found."; break;
        case kNetErrorCannotConnectToHost: text = "Could not connect to the server."; break;
        case kNetErrorNetworkConnectionLost: text = "The network connection was lost."; break;
        case kNetErrorHTTPTooManyRedirects: text = "too many HTTP redirects"; break;
        case kNetErrorUserCancelledAuthentication: text = "The server asked for credentials that could not be given."; break;
        case kNetErrorFileDoesNotExist: text = "The requested URL was not found on this server."; break;
        case kNetErrorServerCertificateUntrusted: text = "The certificate for this server is invalid."; break;
        case kNetErrorLoopbackOnly: text = "The transport is restricted to loopback hosts."; break;
        // kNetErrorUnknown has no case of its own and gets this text too; the error still carries
        // the code it was given.
        default: text = "An unknown error occurred."; break;
    }
    NetError error;
    error.code = code;
    // With the detail "port 80", a timeout reads "The request timed out. (port 80)".
    error.localizedDescription = detail.empty() ? std::string(text) : std::string(text) + " (" + detail + ")";
    return error;
}

// The result is a string literal: never null, and not to be freed.
const char* LocalizedStringForStatusCode(int64_t statusCode)
{
    switch (statusCode)
    {
        case 100: return "Continue";
        case 101: return "Switching Protocols";
        case 200: return "OK";
        case 201: return "Created";
        case 202: return "Accepted";
        case 204: return "No Content";
        case 206: return "Partial Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 304: return "Not Modified";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 410: return "Gone";
        case 413: return "Content Too Large";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: break;
    }
    // Codes without a phrase fall back to their hundred: 418 gives "Client Error", while 0 and 600
    // give "Unknown".
    if (statusCode >= 100 && statusCode < 200) return "Informational";
    if (statusCode >= 200 && statusCode < 300) return "Success";
    if (statusCode >= 300 && statusCode < 400) return "Redirection";
    if (statusCode >= 400 && statusCode < 500) return "Client Error";
    if (statusCode >= 500 && statusCode < 600) return "Server Error";
    return "Unknown";
}
