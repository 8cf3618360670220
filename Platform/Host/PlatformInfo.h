#pragma once
// Device facts the engine asks the platform for: the generation code of the
// device model, stylus support, the operating-system text, the processor
// type, the system language, the CJK font order, advertising information and
// the system uptime. Answers that cannot change are computed once.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

// The generation code of a device model text ("iPhone7,1" is 22); 10001,
// 10002 and 10003 for other phones, tablets and players; 0 for every other
// family.
int32_t DeviceGenerationOfModel(const char* model);
// The screen density of a generation code; 0 for codes without one.
float ScreenDPIOfGeneration(int32_t generation);
// Whether this device's generation supports a stylus.
bool IsStylusCapable();
// The host name, computed once; null when the host has none.
const char* GetDeviceName();
// Whether the system version is not lower than the version text, with runs
// of digits compared as numbers.
bool IsOSVersionAtLeast(const char* version);
// The device model starts with "iPhone".
bool IsPhoneModel();
// "<system name> <system version>".
core::string GetOperatingSystem();
// The machine's architecture name; "UNKNOWN" when the host gives none.
core::string GetProcessorType();
// No processor-frequency source here: 0.
int32_t GetProcessorFrequencyMHz();

// The first preferred language of the user: the first set variable of
// LC_ALL, LC_MESSAGES and LANG with "_" read as "-"; "" for none, "C" or
// "POSIX".
core::string PreferredLanguageFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang);
// The process's preferred language, read once.
const char* GetFirstPreferredLanguage();
// The platform language number of a language text; 42 for none or one the
// table does not know.
int32_t SystemLanguageOfName(const char* language);
int32_t GetSystemLanguage();
// Four font names for text that needs East Asian glyphs, in the order that
// suits the language.
const char* const* CJKFontOrderFor(const char* language);
// Decided once from the preferred language.
const char* const* GetCJKFontOrder();

// No advertising framework exists on this host: no identifier, tracking off.
struct AdvertisingInfo
{
    core::string advertisingIdentifier;
    bool trackingEnabled = false;
};
const char* GetAdvertisingIdentifier();
bool IsAdvertisingTrackingEnabled();
void GetAdvertisingInfo(AdvertisingInfo& info);

// The launch storyboard name of the bundle's information keys; this host's
// bundles carry none, so null.
const char* GetLaunchStoryboardName();

// Seconds since the machine booted, from the boot-time clock (setting the
// wall clock does not move it).
double GetSystemUptime();
