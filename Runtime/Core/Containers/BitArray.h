#pragma once
// Plain bit arrays: bit i lives in word i / 32 at bit i % 32. A bit array of
// n bits has (n + 31) / 32 words; the helpers touch whole words only.
#include <cstddef>
#include <cstdint>
#include <cstring>

inline size_t GetBitArrayWordCount(size_t bits) { return bits / 32 + (bits % 32 != 0 ? 1 : 0); }

inline void ClearBitArray(uint32_t* words, size_t bits)
{
    if (bits != 0)
        memset(words, 0, GetBitArrayWordCount(bits) * sizeof(uint32_t));
}

inline void CopyBitArray(const uint32_t* source, size_t bits, uint32_t* destination)
{
    if (bits != 0)
        memcpy(destination, source, GetBitArrayWordCount(bits) * sizeof(uint32_t));
}

// words[i] &= ~mask[i] for every word.
inline void AndNotBitArray(const uint32_t* mask, size_t bits, uint32_t* words)
{
    const size_t count = GetBitArrayWordCount(bits);
    for (size_t i = 0; i < count; ++i)
        words[i] &= ~mask[i];
}

inline bool IsBitSet(const uint32_t* words, size_t index) { return (words[index / 32] >> (index % 32)) & 1u; }
inline void SetBit(uint32_t* words, size_t index) { words[index / 32] |= 1u << (index % 32); }
inline void ClearBit(uint32_t* words, size_t index) { words[index / 32] &= ~(1u << (index % 32)); }
