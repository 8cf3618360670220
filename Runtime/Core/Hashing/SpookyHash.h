#pragma once
// SpookyHash, version 2: a 128-bit non-cryptographic hash of a byte range
// with two 64-bit seeds. Messages below 192 bytes take the short path, the
// rest are mixed in 96-byte blocks. Bytes are read little-endian.
#include <cstddef>
#include <cstdint>

// In: the seeds; out: the two halves of the hash.
void SpookyHash128(const void* message, size_t length, uint64_t* hash1, uint64_t* hash2);
// The first half of the 128-bit hash with both seeds set to seed.
uint64_t SpookyHash64(const void* message, size_t length, uint64_t seed);
uint32_t SpookyHash32(const void* message, size_t length, uint32_t seed);
