#include "Platform/Video/VideoURL.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace
{
    // What may stand in a URL as it is: printable ASCII other than the
    // space and "%<>\^`{|}.
    bool LegalInURL(unsigned char c)
    {
        return c > 0x20 && c < 0x7f && strchr("\"%<>\\^`{|}", c) == nullptr;
    }

    int HexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }
}

std::string PercentEscape(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : text)
    {
        if (LegalInURL(c))
            escaped += char(c);
        else
        {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        }
    }
    return escaped;
}

std::string PercentDecode(const std::string& text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0)
        {
            decoded += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        }
        else
            decoded += text[i];
    }
    return decoded;
}

VideoURL VideoURL::FileURL(const std::string& absolutePath)
{
    return WithString("file://" + PercentEscape(absolutePath));
}

VideoURL VideoURL::WithString(const std::string& text)
{
    VideoURL url;
    url.m_Absolute = text;
    const size_t separator = text.find("://");
    if (separator != std::string::npos && separator > 0)
    {
        bool letters = isalpha(static_cast<unsigned char>(text[0])) != 0;
        for (size_t i = 0; letters && i < separator; ++i)
        {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            letters = isalnum(c) || c == '+' || c == '-' || c == '.';
        }
        if (letters)
        {
            for (size_t i = 0; i < separator; ++i)
                url.m_Scheme += char(tolower(static_cast<unsigned char>(text[i])));
        }
    }
    return url;
}

bool VideoURL::HasScheme(const char* scheme) const
{
    return strcasecmp(m_Scheme.c_str(), scheme) == 0;
}

std::string VideoURL::GetPath() const
{
    if (m_Scheme.empty())
        return PercentDecode(m_Absolute);
    return PercentDecode(m_Absolute.substr(m_Scheme.size() + 3));
}
