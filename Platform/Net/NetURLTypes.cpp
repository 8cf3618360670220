#include "Platform/Net/NetURLTypes.h"

namespace
{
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
            field.second = value;
            return;
        }
    headerFields.emplace_back(name, value);
}

const std::string* NetMutableURLRequest::ValueForHTTPHeaderField(const char* name) const { return FindField(headerFields, name); }
const std::string* NetURLResponse::ValueForHeaderField(const char* name) const { return FindField(allHeaderFields, name); }

NetError MakeNetError(int32_t code, const std::string& detail)
{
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
        default: text = "An unknown error occurred."; break;
    }
    NetError error;
    error.code = code;
    error.localizedDescription = detail.empty() ? std::string(text) : std::string(text) + " (" + detail + ")";
    return error;
}

const char* LocalizedStringForStatusCode(int64_t statusCode)
{
    switch (statusCode)
    {
        case 100: return "continue";
        case 101: return "switching protocols";
        case 200: return "no error";
        case 201: return "created";
        case 202: return "accepted";
        case 204: return "no content";
        case 206: return "partial content";
        case 301: return "moved permanently";
        case 302: return "found";
        case 303: return "see other";
        case 304: return "not modified";
        case 307: return "temporarily redirected";
        case 308: return "permanent redirect";
        case 400: return "bad request";
        case 401: return "unauthorized";
        case 403: return "forbidden";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 408: return "request timed out";
        case 410: return "no longer exists";
        case 413: return "request too large";
        case 429: return "too many requests";
        case 500: return "internal server error";
        case 501: return "unimplemented";
        case 502: return "bad gateway";
        case 503: return "service unavailable";
        case 504: return "gateway timed out";
        default: break;
    }
    if (statusCode >= 100 && statusCode < 200) return "informational";
    if (statusCode >= 200 && statusCode < 300) return "success";
    if (statusCode >= 300 && statusCode < 400) return "redirected";
    if (statusCode >= 400 && statusCode < 500) return "client error";
    if (statusCode >= 500 && statusCode < 600) return "server error";
    return "unknown";
}
