#pragma once
#include <cstddef>

// Index of the first byte at which a and b differ among their first n bytes,
// else n. Runs as fast as the C library's memcmp, which tells only the sign.
size_t FirstDifferingByte(const void* a, const void* b, size_t n);
