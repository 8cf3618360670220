#pragma once
// Calendars by identifier, time zones by name, and the notification sound
// the system plays by default.

// The eleven calendar identifiers the platform knows.
extern const char kHostGregorianCalendar[];
extern const char kHostBuddhistCalendar[];
extern const char kHostChineseCalendar[];
extern const char kHostHebrewCalendar[];
extern const char kHostIslamicCalendar[];
extern const char kHostIslamicCivilCalendar[];
extern const char kHostJapaneseCalendar[];
extern const char kHostRepublicOfChinaCalendar[];
extern const char kHostPersianCalendar[];
extern const char kHostIndianCalendar[];
extern const char kHostISO8601Calendar[];

// Whether a calendar can be made from the identifier (one of the eleven).
bool IsHostCalendarIdentifier(const char* identifier);
// The user's current calendar: the Gregorian one.
const char* HostCurrentCalendarIdentifier();

// Whether a time zone can be made from the name: a zone of the system's
// zone database ("Europe/Helsinki", "UTC"). Names are checked before any
// file is looked at: letters, digits and "_+-" in parts separated by single
// slashes, no part starting with a dot.
bool HostTimeZoneExists(const char* name);

// The name that stands for the default notification sound.
const char* HostDefaultSoundName();
