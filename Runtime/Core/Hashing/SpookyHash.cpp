/*
 * Hashes a byte range with two seeds, which SpookyHash128 reads from and replaces in the same two
 * variables. Short messages run through four words and an end step that takes the tail bytes
 * directly; longer ones run through twelve words, with the tail copied into a padded block. Both
 * ways end in extra rounds without new data before two words are returned. The 64-bit and 32-bit
 * functions are cuts of the 128-bit result.
 */
#include "Runtime/Core/Hashing/SpookyHash.h"

#include <cstring>

namespace
{
const size_t kVariables = 12;
const size_t kBlockSize = kVariables * 8;
const size_t kShortLimit = 2 * kBlockSize;
// An odd constant with irregular bits.
const uint64_t kConstant = 0xdeadbeefdeadbeefull;

// Rotates left; k must be 1 to 63, as 0 would shift by 64. The rotation tables below stay within
// that.
inline uint64_t Rotate(uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

// Little-endian reads at any alignment.
inline uint64_t Read64(const uint8_t* p)
{
    uint64_t value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}
inline uint32_t Read32(const uint8_t* p)
{
    uint32_t value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

struct LongState
{
    uint64_t h[kVariables];
};

// One 96-byte block into the twelve words: each step adds a data word, and
// xors, rotates and adds neighbours (the rotation amounts are the
// algorithm's).
void Mix(const uint8_t* data, LongState& state)
{
    static const int kRotations[kVariables] = { 11, 32, 43, 31, 17, 28, 39, 57, 55, 54, 22, 46 };
    uint64_t* s = state.h;
    // The steps must run in order, since each uses words the earlier ones changed. Indices wrap:
    // step 11 touches words 1, 9, 10, 11 and 0.
    for (size_t i = 0; i < kVariables; ++i)
    {
        s[i] += Read64(data + 8 * i);
        s[(i + 2) % kVariables] ^= s[(i + 10) % kVariables];
        s[(i + 11) % kVariables] ^= s[i];
        s[i] = Rotate(s[i], kRotations[i]);
        s[(i + 11) % kVariables] += s[(i + 1) % kVariables];
    }
}

void EndPartial(LongState& state)
{
    static const int kRotations[kVariables] = { 44, 15, 34, 21, 38, 33, 10, 13, 38, 53, 42, 54 };
    uint64_t* h = state.h;
    for (size_t i = 0; i < kVariables; ++i)
    {
        h[(i + 11) % kVariables] += h[(i + 1) % kVariables];
        h[(i + 2) % kVariables] ^= h[(i + 11) % kVariables];
        h[(i + 1) % kVariables] = Rotate(h[(i + 1) % kVariables], kRotations[i]);
    }
}

// Reads a full 96 bytes, so the caller has to pad the tail.
void End(const uint8_t* data, LongState& state)
{
    for (size_t i = 0; i < kVariables; ++i)
        state.h[i] += Read64(data + 8 * i);
    // Only h[0] and h[1] are returned, so these rounds have to carry the other ten words into
    // them.
    EndPartial(state);
    EndPartial(state);
    EndPartial(state);
}

void ShortMix(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3)
{
    // The pointers let the four words change roles from step to step; in 12 steps each is rotated
    // three times.
    uint64_t* h[4] = { &h0, &h1, &h2, &h3 };
    static const int kRotations[12] = { 50, 52, 30, 41, 54, 48, 38, 37, 62, 34, 5, 36 };
    for (int i = 0; i < 12; ++i)
    {
        uint64_t& a = *h[(i + 2) % 4];
        a = Rotate(a, kRotations[i]);
        a += *h[(i + 3) % 4];
        *h[i % 4] ^= a;
    }
}

void ShortEnd(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3)
{
    uint64_t* h[4] = { &h0, &h1, &h2, &h3 };
    static const int kRotations[11] = { 15, 52, 26, 51, 28, 9, 47, 54, 32, 25, 63 };
    for (int i = 0; i < 11; ++i)
    {
        uint64_t& target = *h[(i + 3) % 4];
        uint64_t& source = *h[(i + 2) % 4];
        target ^= source;
        source = Rotate(source, kRotations[i]);
        target += source;
    }
}

void ShortHash(const uint8_t* p, size_t length, uint64_t* hash1, uint64_t* hash2)
{
    uint64_t a = *hash1;
    uint64_t b = *hash2;
    uint64_t c = kConstant;
    uint64_t d = kConstant;
    size_t remainder = length % 32;
    if (length > 15)
    {
        // For 16 to 31 bytes end equals p and the loop is skipped. 63 bytes take one round here,
        // then the 16-byte step, and leave 15.
        const uint8_t* end = p + (length / 32) * 32;
        for (; p < end; p += 32)
        {
            c += Read64(p);
            d += Read64(p + 8);
            ShortMix(a, b, c, d);
            // These two words are mixed by the next ShortMix or, at the latest, by ShortEnd.
            a += Read64(p + 16);
            b += Read64(p + 24);
        }
        if (remainder >= 16)
        {
            c += Read64(p);
            d += Read64(p + 8);
            ShortMix(a, b, c, d);
            p += 16;
            remainder -= 16;
        }
    }
    // The last 0 to 15 bytes, with the length in the top byte.
    d += static_cast<uint64_t>(length) << 56;
    // The length stays below 192 on this path and so fits in the top byte of d.
    if (remainder == 0)
    {
        c += kConstant;
        d += kConstant;
    }
    else if (remainder >= 12)
    {
        c += Read64(p);
        d += Read32(p + 8);
        // Byte 12 goes to bit 32, just above the four bytes read before, and byte 14 to bit 48,
        // which ends below the length.
        for (size_t i = 12; i < remainder; ++i)
            d += static_cast<uint64_t>(p[i]) << (8 * (i - 8));
    }
    else if (remainder >= 8)
    {
        c += Read64(p);
        for (size_t i = 8; i < remainder; ++i)
            d += static_cast<uint64_t>(p[i]) << (8 * (i - 8));
    }
    else if (remainder >= 4)
    {
        c += Read32(p);
        // Byte 4 goes to bit 32 and byte 6 to bit 48, above the four bytes already in c.
        for (size_t i = 4; i < remainder; ++i)
            c += static_cast<uint64_t>(p[i]) << (8 * i);
    }
    else
    {
        for (size_t i = 0; i < remainder; ++i)
            c += static_cast<uint64_t>(p[i]) << (8 * i);
    }
    ShortEnd(a, b, c, d);
    *hash1 = a;
    *hash2 = b;
}
} // namespace

void SpookyHash128(const void* message, size_t length, uint64_t* hash1, uint64_t* hash2)
{
    const uint8_t* p = static_cast<const uint8_t*>(message);
    if (length < kShortLimit)
    {
        ShortHash(p, length, hash1, hash2);
        return;
    }
    LongState state;
    // Fills the state with seed, seed, constant, four times over.
    for (size_t i = 0; i < kVariables; i += 3)
    {
        state.h[i] = *hash1;
        state.h[i + 1] = *hash2;
        state.h[i + 2] = kConstant;
    }
    const size_t blocks = length / kBlockSize;
    for (size_t i = 0; i < blocks; ++i)
        Mix(p + i * kBlockSize, state);
    // The last partial block, zero-padded, its length in its last byte.
    const size_t remainder = length - blocks * kBlockSize;
    // The remainder is at most 95, so the last byte is free for it. With 294 bytes, three blocks
    // leave 6, and last[95] is 6. With 288 the remainder is 0 and a block of zeros still goes
    // through End.
    uint8_t last[kBlockSize];
    std::memcpy(last, p + blocks * kBlockSize, remainder);
    std::memset(last + remainder, 0, kBlockSize - remainder);
    last[kBlockSize - 1] = static_cast<uint8_t>(remainder);
    End(last, state);
    *hash1 = state.h[0];
    *hash2 = state.h[1];
}

uint64_t SpookyHash64(const void* message, size_t length, uint64_t seed)
{
    // Copies are needed because the call overwrites its seeds with the hash.
    uint64_t hash1 = seed;
    uint64_t hash2 = seed;
    SpookyHash128(message, length, &hash1, &hash2);
    return hash1;
}

uint32_t SpookyHash32(const void* message, size_t length, uint32_t seed)
{
    // Keeps the low 32 bits; the seed is widened with zeros.
    return static_cast<uint32_t>(SpookyHash64(message, length, seed));
}
