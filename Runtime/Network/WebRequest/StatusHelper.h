#pragma once
// A transfer's HTTP status code and what it implies; the response record
// the transport fills is one of these followed by the header fields.
#include <cstdint>
#include "Runtime/Network/WebRequest/ResponseHeaders.h"

class StatusHelper
{
public:
    virtual ~StatusHelper() = default;
    virtual int64_t GetStatusCode() const { return m_StatusCode; }
    virtual int32_t SetStatusCode(int64_t code) { m_StatusCode = code; return 0; }
    virtual bool IsError() const { return m_StatusCode > 399; }
    // False for a redirect and for 100 and 101.
    virtual bool ExpectsContent() const { return !IsRedirect() && m_StatusCode != 100 && m_StatusCode != 101; }
    // 300 to 308 except 304 and 306.
    virtual bool IsRedirect() const { return IsRedirectStatus(m_StatusCode); }

    static bool IsRedirectStatus(int64_t code) { return code >= 300 && code <= 308 && code != 304 && code != 306; }

private:
    int64_t m_StatusCode = 0;
};

struct ResponseRecord
{
    StatusHelper status;
    ResponseHeaderMap headers;
};
