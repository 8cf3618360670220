#pragma once
// dynamic_bitset: a resizable run of bits in 32-bit words under a memory
// label. Bit i is bit (i % 32) of word i / 32; the bits of the last word past
// the bit count are always clear.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Memory/MemoryLabels.h"

class dynamic_bitset
{
public:
    explicit dynamic_bitset(MemoryLabel label) : m_Label(label), m_Words(nullptr), m_BitCount(0), m_WordCount(0) {}
    ~dynamic_bitset() { clear_dealloc(); }
    dynamic_bitset(const dynamic_bitset&) = delete;
    dynamic_bitset& operator=(const dynamic_bitset&) = delete;

    // Keeps the bits common to both sizes and gives every new bit the fill
    // value. Returns false, leaving the set as it was, when the memory
    // manager could not serve the new size.
    bool resize(size_t bitCount, bool fill);
    // Frees the words; the size becomes 0.
    void clear_dealloc();

    // bit < size().
    bool test(size_t bit) const { return (m_Words[bit / kBitsPerWord] >> (bit % kBitsPerWord)) & 1u; }
    void set(size_t bit, bool value)
    {
        const uint32_t mask = 1u << (bit % kBitsPerWord);
        uint32_t& word = m_Words[bit / kBitsPerWord];
        word = value ? (word | mask) : (word & ~mask);
    }

    size_t size() const { return m_BitCount; }
    size_t word_count() const { return m_WordCount; }
    const uint32_t* words() const { return m_Words; }

private:
    static constexpr size_t kBitsPerWord = 32;

    MemoryLabel m_Label;
    uint32_t* m_Words;
    size_t m_BitCount;
    size_t m_WordCount;
};
