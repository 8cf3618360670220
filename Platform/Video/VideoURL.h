#pragma once
// A URL as the media framework takes it: a scheme, the absolute string, and
// for a file URL its path. Schemes compare without case.
#include <string>

class VideoURL
{
public:
    VideoURL() = default;
    // "file://" and the path, percent-escaped; the path must be absolute.
    static VideoURL FileURL(const std::string& absolutePath);
    // The text as given; its scheme is what precedes the first "://"
    // (empty when it has none).
    static VideoURL WithString(const std::string& text);

    bool IsEmpty() const { return m_Absolute.empty(); }
    const std::string& GetAbsoluteString() const { return m_Absolute; }
    // Lower case.
    const std::string& GetScheme() const { return m_Scheme; }
    bool HasScheme(const char* scheme) const;
    bool IsFileURL() const { return m_Scheme == "file"; }
    // The percent-decoded part after "scheme://" (after "file://" for a file URL).
    std::string GetPath() const;

private:
    std::string m_Absolute;
    std::string m_Scheme;
};

// Every byte that may not stand in a URL as %XX: controls, the space,
// bytes above ASCII and "%<>\^`{|}.
std::string PercentEscape(const std::string& text);
// %XX back to bytes; a malformed escape stays as written.
std::string PercentDecode(const std::string& text);
