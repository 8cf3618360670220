#pragma once
// The identifiers the device reports for this application: a random UUID
// made on first use and kept in the Library folder, so it stays the same
// across restarts and says nothing about the hardware.
#include "Runtime/Core/Strings/CoreString.h"

constexpr const char* kDeviceIdentifierFileName = "DeviceIdentifier.txt";

// The identifier kept in folder's kDeviceIdentifierFileName. A missing file,
// or one that holds anything but one UUID text, gets a new random UUID
// written atomically (the folder is made when missing); when that write
// fails the new identifier still answers, for this process only, and the
// failure is logged. Empty only when no random bytes could be had.
core::string LoadOrCreateDeviceIdentifier(const char* folder);

// The Library folder's identifier, computed once.
const char* GetVendorIdentifier();
// The vendor identifier.
const char* GetDeviceUniqueIdentifier();
