#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// Any length; FirstDifferingByte below answers the short ones inline.
size_t FirstDifferingByteOutOfLine(const void* a, const void* b, size_t n);

// Index of the first byte at which a and b differ among their first n bytes,
// else n. Runs as fast as the C library's memcmp, which tells only the sign.
// From 8 to 16 bytes it is two word compares, the second overlapping the
// first, without a call.
inline size_t FirstDifferingByte(const void* a, const void* b, size_t n)
{
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (n - 8 <= 8)
    {
        const unsigned char* x = static_cast<const unsigned char*>(a);
        const unsigned char* y = static_cast<const unsigned char*>(b);
        uint64_t wa, wb;
        memcpy(&wa, x, sizeof(wa));
        memcpy(&wb, y, sizeof(wb));
        if (wa != wb)
            return static_cast<size_t>(__builtin_ctzll(wa ^ wb)) / 8;
        memcpy(&wa, x + n - 8, sizeof(wa));
        memcpy(&wb, y + n - 8, sizeof(wb));
        if (wa != wb)
            return n - 8 + static_cast<size_t>(__builtin_ctzll(wa ^ wb)) / 8;
        return n;
    }
#endif
    return FirstDifferingByteOutOfLine(a, b, n);
}
