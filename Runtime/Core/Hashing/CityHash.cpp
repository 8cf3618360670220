/*
 * Hashes a byte range by handing it to one of four routines according to its length. Each routine
 * relies on the minimum length its branch guarantees: it reads words from the front and words
 * counted back from the end, which may overlap, so the bytes between multiples of the word size
 * need no separate loop. The multiply and shift helpers then fold these words into one value.
 * Nothing is kept between calls.
 */
#include "Runtime/Core/Hashing/CityHash.h"

#include <cstring>
#include <utility>

namespace CityHashSteps
{
    constexpr uint64_t k0 = 0xc3a5c85c97cb3127ull;
    constexpr uint64_t k1 = 0xb492b66fbe98f273ull;
    constexpr uint64_t k2 = 0x9ae16a3b2f90404full;
    constexpr uint64_t kMul = 0x9ddfea08eb382d69ull;

    typedef std::pair<uint64_t, uint64_t> Pair64;

    // Copying through memcpy permits any alignment, which the reads counted back from the end
    // need.
    uint64_t Fetch64(const uint8_t* p)
    {
        uint64_t value;
        std::memcpy(&value, p, sizeof(value));
        return value;
    }

    // The value is widened to 64 bits so that a later shift left by 3 loses no bits.
    uint64_t Fetch32(const uint8_t* p)
    {
        uint32_t value;
        std::memcpy(&value, p, sizeof(value));
        return value;
    }

    // Rotates right. Shift 0 is handled apart because shifting a 64-bit value by 64 is undefined.
    uint64_t Rotate(uint64_t value, int shift)
    {
        return shift == 0 ? value : (value >> shift) | (value << (64 - shift));
    }

    // Folds the top 17 bits onto the lowest 17, since multiplication carries changes only upward.
    uint64_t ShiftMix(uint64_t value)
    {
        return value ^ (value >> 47);
    }

    uint64_t HashLen16(uint64_t u, uint64_t v, uint64_t mul)
    {
        uint64_t a = (u ^ v) * mul;
        a ^= a >> 47;
        uint64_t b = (v ^ a) * mul;
        b ^= b >> 47;
        return b * mul;
    }

    uint64_t HashLen16(uint64_t u, uint64_t v)
    {
        return HashLen16(u, v, kMul);
    }

    uint64_t HashLen0to16(const uint8_t* s, size_t length)
    {
        if (length >= 8)
        {
            // k2 is odd and stays odd after adding an even number, so multiplying by mul loses no
            // information, while the length still affects the result.
            const uint64_t mul = k2 + length * 2;
            const uint64_t a = Fetch64(s) + k2;
            // For 12 bytes the two reads cover bytes 0-7 and 4-11; for 8 bytes they coincide.
            const uint64_t b = Fetch64(s + length - 8);
            const uint64_t c = Rotate(b, 37) * mul + a;
            const uint64_t d = (Rotate(a, 25) + b) * mul;
            return HashLen16(c, d, mul);
        }
        if (length >= 4)
        {
            const uint64_t mul = k2 + length * 2;
            const uint64_t a = Fetch32(s);
            return HashLen16(length + (a << 3), Fetch32(s + length - 4), mul);
        }
        if (length > 0)
        {
            // First, middle and last byte cover lengths 1 to 3: length 1 takes s[0] three times,
            // length 2 takes bytes 0, 1, 1.
            const uint32_t y = uint32_t(s[0]) + (uint32_t(s[length >> 1]) << 8);
            // The length is at most 3 here and fits in the two bits below the shifted byte.
            const uint32_t z = uint32_t(length) + (uint32_t(s[length - 1]) << 2);
            return ShiftMix(y * k2 ^ z * k0) * k2;
        }
        // An empty message gives this constant without s being read.
        return k2;
    }

    // Two words from each end: for 17 bytes they cover 0-15 and 1-16, for 32 they just meet.
    uint64_t HashLen17to32(const uint8_t* s, size_t length)
    {
        const uint64_t mul = k2 + length * 2;
        const uint64_t a = Fetch64(s) * k1;
        const uint64_t b = Fetch64(s + 8);
        const uint64_t c = Fetch64(s + length - 8) * mul;
        const uint64_t d = Fetch64(s + length - 16) * k2;
        return HashLen16(Rotate(a + b, 43) + Rotate(c, 30) + d, a + Rotate(b + k2, 18) + c, mul);
    }

    // Four words from each end, which overlap by 31 bytes at length 33 and just meet at 64.
    uint64_t HashLen33to64(const uint8_t* s, size_t length)
    {
        const uint64_t mul = k2 + length * 2;
        uint64_t a = Fetch64(s) * k2;
        uint64_t b = Fetch64(s + 8);
        const uint64_t c = Fetch64(s + length - 24);
        const uint64_t d = Fetch64(s + length - 32);
        const uint64_t e = Fetch64(s + 16) * k2;
        const uint64_t f = Fetch64(s + 24) * 9;
        const uint64_t g = Fetch64(s + length - 8);
        const uint64_t h = Fetch64(s + length - 16) * mul;
        const uint64_t u = Rotate(a + g, 43) + (Rotate(b, 30) + c) * 9;
        const uint64_t v = ((a + g) ^ d) + f + 1;
        // The byte swap brings the well-mixed high bytes of the product down, where the next
        // multiplication can spread them again.
        const uint64_t w = __builtin_bswap64((u + v) * mul) + h;
        const uint64_t x = Rotate(e + f, 42) + c;
        const uint64_t y = (__builtin_bswap64((v + w) * mul) + g) * mul;
        const uint64_t z = e + f + c;
        a = __builtin_bswap64((x + z) * mul + y) + b;
        b = ShiftMix((z + a) * mul + d + h) * mul;
        return b + x;
    }

    // Mixes 32 bytes into two seeds with additions and rotations alone. c keeps the sum before x
    // and y join it, so the two results differ in what they contain.
    Pair64 WeakHashLen32WithSeeds(uint64_t w, uint64_t x, uint64_t y, uint64_t z, uint64_t a, uint64_t b)
    {
        a += w;
        b = Rotate(b + a + z, 21);
        const uint64_t c = a;
        a += x;
        a += y;
        b += Rotate(a, 44);
        return Pair64(a + z, b + c);
    }

    Pair64 WeakHashLen32WithSeeds(const uint8_t* s, uint64_t a, uint64_t b)
    {
        return WeakHashLen32WithSeeds(Fetch64(s), Fetch64(s + 8), Fetch64(s + 16), Fetch64(s + 24), a, b);
    }

    // More than 64 bytes.
    uint64_t HashLen65Plus(const uint8_t* s, size_t length)
    {
        // The last 64 bytes seed the state; then every whole block from the
        // start is mixed in.
        uint64_t x = Fetch64(s + length - 40);
        uint64_t y = Fetch64(s + length - 16) + Fetch64(s + length - 56);
        uint64_t z = HashLen16(Fetch64(s + length - 48) + length, Fetch64(s + length - 24));
        Pair64 v = WeakHashLen32WithSeeds(s + length - 64, length, z);
        Pair64 w = WeakHashLen32WithSeeds(s + length - 32, y + k1, x);
        x = x * k1 + Fetch64(s);
        // Rounds length - 1 down to whole blocks: 65 and 128 give one, 129 gives two. The 1 to 64
        // bytes after them enter through the seeding alone. Lengths above 64 make this at least
        // 64; from 0 the loop's subtraction would wrap.
        size_t left = (length - 1) & ~size_t(63);
        do
        {
            x = Rotate(x + y + v.first + Fetch64(s + 8), 37) * k1;
            y = Rotate(y + v.second + Fetch64(s + 48), 42) * k1;
            x ^= w.second;
            y += v.first + Fetch64(s + 40);
            z = Rotate(z + w.first, 33) * k1;
            v = WeakHashLen32WithSeeds(s, v.second * k1, x + w.first);
            w = WeakHashLen32WithSeeds(s + 32, z + y, y + Fetch64(s + 16));
            std::swap(z, x);
            s += 64;
            left -= 64;
        } while (left != 0);
        return HashLen16(HashLen16(v.first, w.first) + ShiftMix(y) * k1 + z, HashLen16(v.second, w.second) + x);
    }
}

// The tests must stay in ascending order, as each routine takes its minimum length from the ones
// before it.
uint64_t CityHash64(const void* message, size_t length)
{
    const uint8_t* s = static_cast<const uint8_t*>(message);
    if (length <= 16)
        return CityHashSteps::HashLen0to16(s, length);
    if (length <= 32)
        return CityHashSteps::HashLen17to32(s, length);
    if (length <= 64)
        return CityHashSteps::HashLen33to64(s, length);
    return CityHashSteps::HashLen65Plus(s, length);
}
