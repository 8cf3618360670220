/*
 * Answers questions about the device from uname, a replaceable version text and the screen table.
 * The uname result is read once and kept, so the name and model pointers stay valid for the
 * process.
 */
#include "Platform/Host/DeviceDescription.h"

#include <sys/utsname.h>
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Host/PlatformInfo.h"

static const utsname& GetUname()
{
    static const utsname s_Name = [] {
        utsname name = {};
        // A failed call leaves empty texts, never null ones.
        if (uname(&name) != 0)
            name = utsname{};
        return name;
    }();
    return s_Name;
}

// Borrowed from the caller, who must keep the text alive until it is replaced or reset.
static const char* s_SystemVersion = nullptr;

const char* GetDeviceSystemName()
{
    return GetUname().sysname;
}

const char* GetDeviceModel()
{
    return GetUname().machine;
}

const char* GetDeviceSystemVersion()
{
    return s_SystemVersion != nullptr ? s_SystemVersion : kHostSystemVersion;
}

void SetDeviceSystemVersion(const char* version)
{
    s_SystemVersion = version;
}

static bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int CompareVersionsNumerically(const char* a, const char* b)
{
    while (*a != '\0' && *b != '\0')
    {
        if (IsDigit(*a) && IsDigit(*b))
        {
            // Leading zeros do not count; then the longer run is larger, and
            // runs of one length compare digit by digit.
            while (*a == '0' && IsDigit(a[1]))
                ++a;
            while (*b == '0' && IsDigit(b[1]))
                ++b;
            const char* endA = a;
            const char* endB = b;
            while (IsDigit(*endA))
                ++endA;
            while (IsDigit(*endB))
                ++endB;
            // Both runs are free of leading zeros here, so length decides first: in "10.0" against
            // "9.1" two digits beat one. No number is built, so long runs cannot overflow.
            if (endA - a != endB - b)
                return endA - a < endB - b ? -1 : 1;
            for (; a != endA; ++a, ++b)
                if (*a != *b)
                    return *a < *b ? -1 : 1;
            continue;
        }
        if (*a != *b)
            return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b) ? -1 : 1;
        ++a;
        ++b;
    }
    if (*a == *b)
        return 0;
    // One text is a prefix of the other, and the shorter orders first: "8" comes before "8.0".
    return *a == '\0' ? -1 : 1;
}

float GetScreenDPI()
{
    return ScreenDPIOfGeneration(GetDeviceGeneration());
}
