#pragma once
// The device description the shell asks for: system name and model from the
// kernel's uname, and the host's interface level as the system version.

// The interface level this host offers: every version the shell tests for.
constexpr const char* kHostSystemVersion = "10.3";

const char* GetDeviceSystemName();
const char* GetDeviceModel();
// kHostSystemVersion unless replaced.
const char* GetDeviceSystemVersion();
// Replaces the answered version (tests); null restores kHostSystemVersion.
// The text is not copied.
void SetDeviceSystemVersion(const char* version);

// Compares two version texts with runs of digits compared as numbers and
// everything else character by character: -1 when a orders before b, 0 when
// equal, 1 after ("10.0" orders after "9.1").
int CompareVersionsNumerically(const char* a, const char* b);

// The screen's density by device model; 0 for a model the table does not
// know (every desktop host).
float GetScreenDPI();
