/*
 * Reverses a scalar in place: its bits are copied to an unsigned integer of equal size, swapped
 * and copied back.
 */
#pragma once
// Byte-order reversal of 1-, 2-, 4- and 8-byte values; an 8-byte value is
// reversed as a whole.
#include <cstdint>
#include <cstring>

template<class T>
inline void SwapEndianBytes(T& value)
{
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8, "scalars only");
    // One-byte types match no branch and stay unchanged.
    if constexpr (sizeof(T) == 2)
    {
        uint16_t bits;
        // Copying through memcpy lets floats be swapped without breaking aliasing rules.
        memcpy(&bits, &value, 2);
        bits = __builtin_bswap16(bits);
        memcpy(&value, &bits, 2);
    }
    else if constexpr (sizeof(T) == 4)
    {
        uint32_t bits;
        memcpy(&bits, &value, 4);
        // For example, 0x11223344 becomes 0x44332211.
        bits = __builtin_bswap32(bits);
        memcpy(&value, &bits, 4);
    }
    else if constexpr (sizeof(T) == 8)
    {
        uint64_t bits;
        memcpy(&bits, &value, 8);
        bits = __builtin_bswap64(bits);
        memcpy(&value, &bits, 8);
    }
}
