#pragma once
// A parsed URL: scheme, user information, host, port, path, query and
// fragment, as the URL loading layer requests and the connection delegate
// rewrites them. Parsing refuses what it cannot read rather than guessing.
#include <cstdint>
#include <string>

struct NetURL
{
    std::string scheme;   // as written; compared ignoring case
    std::string user;
    std::string password;
    std::string host;     // without the brackets of an IPv6 literal
    int32_t port = -1;    // -1 when the URL names none
    std::string path;     // as written, "" when there is none
    std::string query;    // without "?"
    std::string fragment; // without "#"
    bool hasUser = false;
    bool hasQuery = false;
    bool hasFragment = false;

    bool IsFileURL() const;
    bool IsHTTPFamily() const; // http or https, ignoring case
    bool IsHTTPS() const;
    // The URL's text, user information included when present.
    std::string AbsoluteString() const;
    // The port the connection uses: the given one, else the scheme's.
    int32_t EffectivePort() const;
};

// Parses an absolute URL ("scheme://authority/path?query#fragment" or
// "file:///path"). False for an empty or malformed text: no scheme, a bad
// port, control characters or spaces, an unclosed IPv6 bracket.
bool ParseNetURL(const char* text, size_t length, NetURL& out);
inline bool ParseNetURL(const std::string& text, NetURL& out) { return ParseNetURL(text.data(), text.size(), out); }

// Resolves a redirect target (absolute, scheme-relative "//host/…", or
// path-relative) against the URL it came from. False when the result does
// not parse.
bool ResolveNetURL(const NetURL& base, const std::string& reference, NetURL& out);

bool EqualsIgnoringASCIICase(const std::string& a, const char* b);
