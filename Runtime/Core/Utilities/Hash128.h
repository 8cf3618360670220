#pragma once
// A 128-bit hash value: two 64-bit words, zero when default-constructed.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

struct Hash128
{
    uint64_t u64[2] = { 0, 0 };
};

// 32 lower-case hexadecimal characters: the 16 bytes in memory order, two
// characters each, high nibble first.
core::string Hash128ToString(const Hash128& hash);
