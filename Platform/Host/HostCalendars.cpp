/*
 * Calendar identifiers are accepted by comparing them with a fixed list. Zone names pass a
 * spelling check first and only then reach the file system, so the order of steps inside the zone
 * lookup matters. The current calendar and the default sound are constant strings.
 */
#include "Platform/Host/HostCalendars.h"
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include "Runtime/Core/Strings/CoreString.h"

const char kHostGregorianCalendar[] = "gregorian";
const char kHostBuddhistCalendar[] = "buddhist";
const char kHostChineseCalendar[] = "chinese";
const char kHostHebrewCalendar[] = "hebrew";
const char kHostIslamicCalendar[] = "islamic";
const char kHostIslamicCivilCalendar[] = "islamic-civil";
const char kHostJapaneseCalendar[] = "japanese";
const char kHostRepublicOfChinaCalendar[] = "roc";
const char kHostPersianCalendar[] = "persian";
const char kHostIndianCalendar[] = "indian";
const char kHostISO8601Calendar[] = "iso8601";

bool IsHostCalendarIdentifier(const char* identifier)
{
    // A calendar constant added above must be listed here too, or it is refused. Matching is exact
    // and case-sensitive, so "islamic" does not stand for "islamic-civil".
    static const char* const kIdentifiers[] = {
        kHostGregorianCalendar, kHostBuddhistCalendar, kHostChineseCalendar, kHostHebrewCalendar,
        kHostIslamicCalendar, kHostIslamicCivilCalendar, kHostJapaneseCalendar, kHostRepublicOfChinaCalendar,
        kHostPersianCalendar, kHostIndianCalendar, kHostISO8601Calendar,
    };
    if (identifier == nullptr)
        return false;
    for (const char* known : kIdentifiers)
    {
        if (strcmp(known, identifier) == 0)
            return true;
    }
    return false;
}

const char* HostCurrentCalendarIdentifier()
{
    return kHostGregorianCalendar;
}

static bool IsZoneNameCharacter(char c)
{
    // Dots are excluded, so ".." can never be a part.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '+' || c == '-';
}

// Parts of letters, digits and "_+-" between single slashes: the name can
// only ever name a file inside the zone database.
static bool IsWellFormedZoneName(const char* name)
{
    size_t partLength = 0;
    for (const char* c = name;; ++c)
    {
        if (*c == '/' || *c == '\0')
        {
            // Catches an empty name, a leading or trailing slash and a double slash: in
            // "Europe//Helsinki" the second slash arrives with partLength 0.
            if (partLength == 0)
                return false;
            if (*c == '\0')
                return true;
            partLength = 0;
            continue;
        }
        if (!IsZoneNameCharacter(*c) || (partLength == 0 && *c == '-'))
            return false;
        ++partLength;
    }
}

bool HostTimeZoneExists(const char* name)
{
    if (name == nullptr || strlen(name) > 255 || !IsWellFormedZoneName(name))
        return false;
    const char* folder = getenv("TZDIR");
    core::string path = folder != nullptr && folder[0] != '\0' ? folder : "/usr/share/zoneinfo";
    path += "/";
    path += name;
    struct stat info;
    // A folder such as "Europe" passes the spelling check but is not a regular file, so it is no
    // zone. stat follows links, so a linked zone file counts.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

const char* HostDefaultSoundName()
{
    return "UILocalNotificationDefaultSoundName";
}
