#pragma once
// The system's message digests.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

// The SHA-1 digest of the bytes as exactly 40 lower-case hexadecimal digits.
core::string ComputeSHA1HexString(const void* data, uint32_t length);
