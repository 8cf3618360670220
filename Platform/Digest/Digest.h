#pragma once
// The system's message digests.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

// The SHA-1 digest of the bytes as exactly 40 lower-case hexadecimal digits.
core::string ComputeSHA1HexString(const void* data, uint32_t length);

enum { kHMACSHA256Size = 32 };
// The HMAC-SHA256 of the bytes under the key.
void ComputeHMACSHA256(const void* key, size_t keyLength, const void* data, size_t dataLength, uint8_t out[kHMACSHA256Size]);
// Whether the two runs of bytes are equal, in a time that does not depend on
// where they differ.
bool ConstantTimeEquals(const void* a, const void* b, size_t length);
