/*
 * Changes the storage of a bit set in whole 32-bit words, storing the counts last so that a
 * refused size or failed allocation leaves the old set unchanged.
 */
#include "Runtime/Objects/Messages/DynamicBitset.h"
#include "Runtime/Core/Memory/Memory.h"

bool dynamic_bitset::resize(size_t bitCount, bool fill)
{
    // Rounding up adds 31, which must not wrap, or a huge size would come out as a tiny word
    // count.
    if (bitCount > SIZE_MAX - (kBitsPerWord - 1))
        return false;
    const size_t wordCount = (bitCount + kBitsPerWord - 1) / kBitsPerWord;
    if (wordCount > SIZE_MAX / sizeof(uint32_t))
        return false;

    if (wordCount != m_WordCount)
    {
        if (wordCount == 0)
        {
            clear_dealloc();
            return true;
        }
        void* words = m_Words == nullptr
            ? MallocWithLabel(wordCount * sizeof(uint32_t), alignof(uint32_t), m_Label, kAllocateOptionNone, __FILE__, __LINE__)
            : ReallocWithLabel(m_Words, wordCount * sizeof(uint32_t), alignof(uint32_t), m_Label, kAllocateOptionNone, __FILE__, __LINE__);
        if (words == nullptr)
            return false;
        m_Words = static_cast<uint32_t*>(words);
    }

    const uint32_t fillWord = fill ? ~0u : 0u;
    // The old last word's unused bits are clear, so only a fill of ones
    // has to reach into it.
    const size_t oldUsedInLastWord = m_BitCount % kBitsPerWord;
    // Going from 40 to 70 bits with ones, 40 % 32 = 8 sets bits 8 to 31 of word 1, and the loop
    // sets word 2 whole.
    if (fill && bitCount > m_BitCount && oldUsedInLastWord != 0)
        m_Words[m_BitCount / kBitsPerWord] |= ~0u << oldUsedInLastWord;
    for (size_t word = m_WordCount; word < wordCount; ++word)
        m_Words[word] = fillWord;

    const size_t usedInLastWord = bitCount % kBitsPerWord;
    // Drops the excess: 70 % 32 = 6 keeps the low six bits of word 2.
    if (usedInLastWord != 0)
        m_Words[wordCount - 1] &= (1u << usedInLastWord) - 1u;

    m_BitCount = bitCount;
    m_WordCount = wordCount;
    return true;
}

void dynamic_bitset::clear_dealloc()
{
    if (m_Words != nullptr)
        FreeWithLabel(m_Words, m_Label);
    m_Words = nullptr;
    m_BitCount = 0;
    m_WordCount = 0;
}
