#pragma once
// CityHash64, version 1.1: a 64-bit non-cryptographic hash of a byte range.
// Up to 64 bytes take one of three short paths by length; longer messages
// are mixed in 64-byte blocks. Bytes are read little-endian.
#include <cstddef>
#include <cstdint>

uint64_t CityHash64(const void* message, size_t length);
