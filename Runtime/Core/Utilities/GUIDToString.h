#pragma once
// The text form of a 16-byte identifier read as four 32-bit words in memory
// order (the names of temporary cache directories).
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

// 32 lower-case hexadecimal characters, eight per word in order, each word
// written from its lowest nibble to its highest: 0x12345678 gives "87654321".
core::string GUIDToString(const uint32_t words[4]);
