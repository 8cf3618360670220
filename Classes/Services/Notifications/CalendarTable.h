#pragma once
// The calendars a script names by index, and the two maps between index and
// identifier. Indices 7 to 10 exist only on system versions from "4.0" on.
#include <cstdint>

constexpr int32_t kCalendarTableSize = 11;

class CalendarTable
{
public:
    // Built for the device's system version.
    CalendarTable();
    // Built for the given system version (tests).
    explicit CalendarTable(const char* systemVersion);

    // Null for an index outside the table or not entered.
    const char* CalendarIndexToIdentifier(int32_t index) const;
    // 0 for an identifier outside the table.
    int32_t CalendarIdentifierToIndex(const char* identifier) const;
    int32_t GetEnteredCount() const { return m_Entered; }

private:
    int32_t m_Entered;
};

// The table made once for the process.
const CalendarTable& GetCalendarTable();
