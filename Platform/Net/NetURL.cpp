/*
 * Splits URL text into the fields of a NetURL, joins them back into text, and resolves redirect
 * targets. ParseNetURL checks the characters and the scheme, passes the authority to
 * ParseAuthority, then cuts off fragment and query. ResolveNetURL builds a full URL text from the
 * base and the reference and parses that, so a resolved target meets the same checks as a typed
 * one. Nothing is percent-decoded, and no state is kept between calls.
 */
#include "Platform/Net/NetURL.h"

namespace
{
char LowerASCII(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsSchemeChar(char c, bool first)
{
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first)
        return letter;
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Five digits at most keep the value under 100000, so the sum cannot overflow: "65536" passes the
// length check and fails the range check. An empty text, as in "host:", is refused, and port is
// written only on success.
bool ParsePort(const std::string& text, int32_t& port)
{
    if (text.empty() || text.size() > 5)
        return false;
    int32_t value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value > 65535)
        return false;
    port = value;
    return true;
}

// Fills out as it goes, so after false some fields may already be set.
bool ParseAuthority(const std::string& authority, NetURL& out)
{
    std::string hostPort = authority;
    // The last "@" ends the user information, so "a@b@host" gives user "a@b" and host "host".
    size_t at = authority.rfind('@');
    if (at != std::string::npos)
    {
        std::string userInfo = authority.substr(0, at);
        hostPort = authority.substr(at + 1);
        size_t colon = userInfo.find(':');
        out.hasUser = true;
        out.user = userInfo.substr(0, colon);
        if (colon != std::string::npos)
            out.password = userInfo.substr(colon + 1);
    }
    std::string portText;
    bool hasPort = false;
    if (!hostPort.empty() && hostPort[0] == '[')
    {
        size_t close = hostPort.find(']');
        if (close == std::string::npos)
            return false;
        out.host = hostPort.substr(1, close - 1);
        // A bracket inside an address literal could never be written back
        // as the same URL.
        if (out.host.find('[') != std::string::npos)
            return false;
        std::string rest = hostPort.substr(close + 1);
        if (!rest.empty())
        {
            if (rest[0] != ':')
                return false;
            portText = rest.substr(1);
            hasPort = true;
        }
    }
    else
    {
        // Without brackets the first colon starts the port, so a bare "::1" leaves ":1" as port
        // text and is refused.
        size_t colon = hostPort.find(':');
        out.host = hostPort.substr(0, colon);
        if (colon != std::string::npos)
        {
            portText = hostPort.substr(colon + 1);
            hasPort = true;
        }
    }
    if (hasPort && !ParsePort(portText, out.port))
        return false;
    return true;
}
} // namespace

bool EqualsIgnoringASCIICase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (LowerASCII(a[i]) != LowerASCII(b[i]))
            return false;
    return i == a.size() && b[i] == '\0';
}

bool NetURL::IsFileURL() const { return EqualsIgnoringASCIICase(scheme, "file"); }
bool NetURL::IsHTTPS() const { return EqualsIgnoringASCIICase(scheme, "https"); }
bool NetURL::IsHTTPFamily() const { return EqualsIgnoringASCIICase(scheme, "http") || IsHTTPS(); }

int32_t NetURL::EffectivePort() const
{
    // Zero counts as a given port; only -1 falls back to the scheme's.
    if (port >= 0)
        return port;
    return IsHTTPS() ? 443 : 80;
}

std::string NetURL::AbsoluteString() const
{
    std::string text = scheme + "://";
    if (hasUser)
    {
        text += user;
        if (!password.empty())
            text += ":" + password;
        text += "@";
    }
    // ParseAuthority lets a colon into a host only from brackets, so a colon here means the
    // brackets must be put back.
    text += host.find(':') != std::string::npos ? "[" + host + "]" : host;
    if (port >= 0)
        text += ":" + std::to_string(port);
    text += path;
    if (hasQuery)
        text += "?" + query;
    if (hasFragment)
        text += "#" + fragment;
    return text;
}

bool ParseNetURL(const char* text, size_t length, NetURL& out)
{
    // Cleared first, so a refused text leaves nothing from an earlier parse.
    out = NetURL();
    if (text == nullptr || length == 0)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        // Unsigned, so that bytes above 127 are not taken for negative values and refused as
        // control characters.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c <= 32 || c == 127)
            return false;
    }
    std::string url(text, length);
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    for (size_t i = 0; i < colon; ++i)
        if (!IsSchemeChar(url[i], i == 0))
            return false;
    out.scheme = url.substr(0, colon);
    if (url.compare(colon + 1, 2, "//") != 0)
        return false;
    size_t authorityStart = colon + 3;
    size_t authorityEnd = url.find_first_of("/?#", authorityStart);
    if (authorityEnd == std::string::npos)
        authorityEnd = url.size();
    if (!ParseAuthority(url.substr(authorityStart, authorityEnd - authorityStart), out))
        return false;
    if (out.host.empty() && !out.IsFileURL())
        return false;
    std::string rest = url.substr(authorityEnd);
    // The fragment goes first because a "?" after "#" belongs to it: "/p#a?b" has the fragment
    // "a?b" and no query.
    size_t hash = rest.find('#');
    if (hash != std::string::npos)
    {
        out.hasFragment = true;
        out.fragment = rest.substr(hash + 1);
        rest.resize(hash);
    }
    size_t question = rest.find('?');
    if (question != std::string::npos)
    {
        out.hasQuery = true;
        out.query = rest.substr(question + 1);
        rest.resize(question);
    }
    out.path = rest;
    return true;
}

bool ResolveNetURL(const NetURL& base, const std::string& reference, NetURL& out)
{
    // Must come before the test for a single "/", which would turn "//host/x" into a path on the
    // base's own host.
    if (reference.compare(0, 2, "//") == 0)
        return ParseNetURL(base.scheme + ":" + reference, out);
    size_t colon = reference.find(':');
    size_t slash = reference.find('/');
    // A colon ahead of any slash marks a scheme; in "a/b:c" it is part of the path.
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash))
        return ParseNetURL(reference, out);
    NetURL origin = base;
    origin.hasUser = false;
    origin.user.clear();
    origin.password.clear();
    origin.hasQuery = false;
    origin.hasFragment = false;
    // Only scheme, host and port are carried over, so the base's user information does not reach
    // the target.
    std::string prefix = origin.scheme + "://" + (origin.host.find(':') != std::string::npos ? "[" + origin.host + "]" : origin.host)
        + (origin.port >= 0 ? ":" + std::to_string(origin.port) : std::string());
    if (!reference.empty() && reference[0] == '/')
        return ParseNetURL(prefix + reference, out);
    // Keeps the base path up to its last slash: "/dir/page" with "next" gives "/dir/next". A base
    // without a path uses "/".
    std::string directory = base.path.substr(0, base.path.rfind('/') == std::string::npos ? 0 : base.path.rfind('/') + 1);
    if (directory.empty())
        directory = "/";
    return ParseNetURL(prefix + directory + reference, out);
}
