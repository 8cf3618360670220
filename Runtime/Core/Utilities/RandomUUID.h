#pragma once
// Random (version 4) UUIDs: the names of temporary cache directories and the
// device's identifiers.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Utilities/GUID.h"

// Sixteen random bytes from the kernel with the version and variant bits
// set, read as four words in memory order; false when the kernel gave none.
bool MakeRandomUUID(uint32_t words[4]);

// The usual text of the UUID's bytes in memory order: 36 upper-case
// characters in groups of 8, 4, 4, 4 and 12 hexadecimal digits joined by "-".
core::string UUIDToText(const uint32_t words[4]);

// A new identifier from the system's UUID generator (the cloud services'
// install and session identifiers); all zero when the kernel gave none.
GUID GenerateGUID();
