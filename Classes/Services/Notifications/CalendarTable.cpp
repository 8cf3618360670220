/*
 * Translates between calendar indices and platform identifiers over one fixed array, of which only
 * the first m_Entered entries can be seen. The constructor derives that count from the system
 * version, and both lookups stop at it.
 */
#include "Classes/Services/Notifications/CalendarTable.h"
#include <cstring>
#include "Platform/Host/DeviceDescription.h"
#include "Platform/Host/HostCalendars.h"

// The position is the index scripts use, so entries must not be reordered.
static const char* const kCalendarIdentifiers[kCalendarTableSize] = {
    kHostGregorianCalendar, kHostBuddhistCalendar, kHostChineseCalendar, kHostHebrewCalendar,
    kHostIslamicCalendar, kHostIslamicCivilCalendar, kHostJapaneseCalendar, kHostRepublicOfChinaCalendar,
    kHostPersianCalendar, kHostIndianCalendar, kHostISO8601Calendar,
};

// The first seven calendars exist on every system version.
static const int32_t kCalendarsBeforeVersion4 = 7;

CalendarTable::CalendarTable() : CalendarTable(GetDeviceSystemVersion())
{
}

// A null version gets the short table. The comparison is numeric, so "10.0" counts as later than
// "4.0".
CalendarTable::CalendarTable(const char* systemVersion)
    : m_Entered(systemVersion != nullptr && CompareVersionsNumerically(systemVersion, "4.0") >= 0 ? kCalendarTableSize : kCalendarsBeforeVersion4)
{
}

const char* CalendarTable::CalendarIndexToIdentifier(int32_t index) const
{
    return index >= 0 && index < m_Entered ? kCalendarIdentifiers[index] : nullptr;
}

int32_t CalendarTable::CalendarIdentifierToIndex(const char* identifier) const
{
    if (identifier == nullptr)
        return 0;
    for (int32_t index = 0; index < m_Entered; ++index)
    {
        if (strcmp(kCalendarIdentifiers[index], identifier) == 0)
            return index;
    }
    // 0 is also the Gregorian calendar's index, so an unknown identifier reads as Gregorian.
    return 0;
}

const CalendarTable& GetCalendarTable()
{
    // Built on the first call and kept.
    static const CalendarTable s_Table;
    return s_Table;
}
