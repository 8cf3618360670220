/*
 * Rotates every 32-bit word of a pixel row, on x86-64 with vectors when the rotation is 8, 16 or
 * 24 bits. RotatePixelWords turns the run-time rotation into a template argument, and
 * ChooseRotation picks the AVX2 or SSE2 row for it. Both take sixteen words a step and leave the
 * remainder to RotateWordsOneByOne, which also does whole rows on other processors and for other
 * rotations. Each step loads all its words before it stores any, which is what lets a row be
 * rotated in place.
 */
#include "Runtime/GfxDevice/Image/PixelWordRotation.h"
#include "Runtime/Core/Utilities/CpuFeatures.h"
#include <bit>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{
void RotateWordsOneByOne(uint8_t* dst, const uint8_t* src, size_t count, uint32_t rotationBits)
{
    for (size_t i = 0; i < count; ++i)
    {
        // The copy through a local word lets the rows start at any byte address.
        uint32_t word;
        memcpy(&word, src + 4 * i, 4);
        word = std::rotl(word, int(rotationBits));
        memcpy(dst + 4 * i, &word, 4);
    }
}

#if defined(__x86_64__)
// Four vectors a step keep more loads in flight than the compiler's own
// one-vector loop: the rows come from memory, not from the cache.
template <int Bits>
void RotateWordsSse2(uint8_t* dst, const uint8_t* src, size_t count)
{
    size_t i = 0;
    // With 33 words the loop runs for i = 0 and 16, and the last word goes to the scalar tail.
    for (; i + 16 <= count; i += 16)
    {
        __m128i v[4];
        for (int k = 0; k < 4; ++k)
            v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i + 16 * k));
        // SSE2 has no byte shuffle, so the rotation is two shifts joined: for 8 bits, left by 8
        // and right by 24.
        for (int k = 0; k < 4; ++k)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i + 16 * k), _mm_or_si128(_mm_slli_epi32(v[k], Bits), _mm_srli_epi32(v[k], 32 - Bits)));
    }
    RotateWordsOneByOne(dst + 4 * i, src + 4 * i, count - i, Bits);
}

// Byte j of each word takes byte (j - Bits / 8) mod 4 of the same word.
constexpr char ShuffleSource(int j, int bits)
{
    // For 8 bits, bytes 0 to 3 take bytes 3, 0, 1 and 2. The & 3 wraps a negative difference, and
    // j & ~3 stays in the same word.
    return char((j & ~3) + ((j - bits / 8) & 3));
}

// Only this function is built for AVX2, so it may run only after CpuHasAvx2 has said yes, as
// ChooseRotation ensures.
template <int Bits>
__attribute__((target("avx2"))) void RotateWordsAvx2(uint8_t* dst, const uint8_t* src, size_t count)
{
    // The 256-bit shuffle works within each 128-bit half, so both halves get the same sixteen
    // indices.
    const __m256i order = _mm256_broadcastsi128_si256(_mm_setr_epi8(ShuffleSource(0, Bits), ShuffleSource(1, Bits), ShuffleSource(2, Bits),
        ShuffleSource(3, Bits), ShuffleSource(4, Bits), ShuffleSource(5, Bits), ShuffleSource(6, Bits), ShuffleSource(7, Bits), ShuffleSource(8, Bits),
        ShuffleSource(9, Bits), ShuffleSource(10, Bits), ShuffleSource(11, Bits), ShuffleSource(12, Bits), ShuffleSource(13, Bits),
        ShuffleSource(14, Bits), ShuffleSource(15, Bits)));
    size_t i = 0;
    for (; i + 16 <= count; i += 16)
    {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * i + 32));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 4 * i), _mm256_shuffle_epi8(a, order));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 4 * i + 32), _mm256_shuffle_epi8(b, order));
    }
    RotateWordsOneByOne(dst + 4 * i, src + 4 * i, count - i, Bits);
}

using RotateRow = void (*)(uint8_t*, const uint8_t*, size_t);

template <int Bits>
RotateRow ChooseRotation(PixelWordRotationPath path)
{
    return path == PixelWordRotationPath::kWidest && CpuHasAvx2() ? &RotateWordsAvx2<Bits> : &RotateWordsSse2<Bits>;
}
#endif
}

void RotatePixelWords(uint8_t* dst, const uint8_t* src, size_t count, uint32_t rotationBits, PixelWordRotationPath path)
{
#if defined(__x86_64__)
    switch (rotationBits)
    {
        case 8: ChooseRotation<8>(path)(dst, src, count); return;
        case 16: ChooseRotation<16>(path)(dst, src, count); return;
        case 24: ChooseRotation<24>(path)(dst, src, count); return;
        default: break;
    }
#else
    (void)path;
#endif
    RotateWordsOneByOne(dst, src, count, rotationBits);
}
