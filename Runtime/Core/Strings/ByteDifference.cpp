#include "Runtime/Core/Strings/ByteDifference.h"
#include "Runtime/Core/Utilities/CpuFeatures.h"
#include <cstdint>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{
// Compares whole words; a short or trailing piece is read as the last whole
// word of the range, overlapping bytes already known to match.
inline size_t FirstDifferingByteByWords(const unsigned char* a, const unsigned char* b, size_t n)
{
    if (n < sizeof(uint64_t))
    {
        size_t i = 0;
        while (i < n && a[i] == b[i])
            ++i;
        return i;
    }
    for (size_t i = 0;; i += sizeof(uint64_t))
    {
        if (i + sizeof(uint64_t) > n)
            i = n - sizeof(uint64_t);
        uint64_t wa, wb;
        memcpy(&wa, a + i, sizeof(wa));
        memcpy(&wb, b + i, sizeof(wb));
        if (wa != wb)
        {
            const uint64_t differing = wa ^ wb;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            return i + static_cast<size_t>(__builtin_ctzll(differing)) / 8;
#else
            return i + static_cast<size_t>(__builtin_clzll(differing)) / 8;
#endif
        }
        if (i + sizeof(uint64_t) == n)
            return n;
    }
}

#if defined(__x86_64__)
// Bit i set where byte i of the two 16-byte pieces differs.
inline unsigned Differing16(const unsigned char* a, const unsigned char* b)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) & 0xffffu;
}

// n is from 17 to 64: up to four 16-byte pieces, the last ending at n,
// without a loop. Short texts are the common compare, and going to the
// 32-byte path would cost a second call.
inline size_t FirstDifferingByteUpTo64(const unsigned char* a, const unsigned char* b, size_t n)
{
    if (const unsigned mask = Differing16(a, b))
        return static_cast<size_t>(__builtin_ctz(mask));
    if (n > 32)
    {
        if (const unsigned mask = Differing16(a + 16, b + 16))
            return 16 + static_cast<size_t>(__builtin_ctz(mask));
        if (n > 48)
            if (const unsigned mask = Differing16(a + 32, b + 32))
                return 32 + static_cast<size_t>(__builtin_ctz(mask));
    }
    if (const unsigned mask = Differing16(a + n - 16, b + n - 16))
        return n - 16 + static_cast<size_t>(__builtin_ctz(mask));
    return n;
}

// n is at least 16.
size_t FirstDifferingByteSse2(const unsigned char* a, const unsigned char* b, size_t n)
{
    for (size_t i = 0;; i += 16)
    {
        if (i + 16 > n)
            i = n - 16;
        if (const unsigned mask = Differing16(a + i, b + i))
            return i + static_cast<size_t>(__builtin_ctz(mask));
        if (i + 16 == n)
            return n;
    }
}

__attribute__((target("avx2"))) inline unsigned Differing32(const unsigned char* a, const unsigned char* b)
{
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    return ~static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, y)));
}

// Four 32-byte pieces per step, tested together; the piece that differs is
// picked from the step's own comparisons once a step found a difference.
__attribute__((target("avx2"))) size_t FirstDifferingByteAvx2(const unsigned char* a, const unsigned char* b, size_t n)
{
    size_t i = 0;
    for (; i + 128 <= n; i += 128)
    {
        const __m256i e0 = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i)), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i)));
        const __m256i e1 = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i + 32)), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i + 32)));
        const __m256i e2 = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i + 64)), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i + 64)));
        const __m256i e3 = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i + 96)), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i + 96)));
        const __m256i all = _mm256_and_si256(_mm256_and_si256(e0, e1), _mm256_and_si256(e2, e3));
        if (static_cast<unsigned>(_mm256_movemask_epi8(all)) == 0xffffffffu)
            continue;
        if (const unsigned mask = ~static_cast<unsigned>(_mm256_movemask_epi8(e0)))
            return i + static_cast<size_t>(__builtin_ctz(mask));
        if (const unsigned mask = ~static_cast<unsigned>(_mm256_movemask_epi8(e1)))
            return i + 32 + static_cast<size_t>(__builtin_ctz(mask));
        if (const unsigned mask = ~static_cast<unsigned>(_mm256_movemask_epi8(e2)))
            return i + 64 + static_cast<size_t>(__builtin_ctz(mask));
        return i + 96 + static_cast<size_t>(__builtin_ctz(~static_cast<unsigned>(_mm256_movemask_epi8(e3))));
    }
    for (;; i += 32)
    {
        if (i + 32 > n)
            i = n - 32;
        if (const unsigned mask = Differing32(a + i, b + i))
            return i + static_cast<size_t>(__builtin_ctz(mask));
        if (i + 32 == n)
            return n;
    }
}

// Read once at start-up; a call made before that takes the 16-byte path.
const bool kHasAvx2 = CpuHasAvx2();
#endif
} // namespace

size_t FirstDifferingByteOutOfLine(const void* a, const void* b, size_t n)
{
    const unsigned char* x = static_cast<const unsigned char*>(a);
    const unsigned char* y = static_cast<const unsigned char*>(b);
#if defined(__x86_64__)
    if (n - 17 < 48)
        return FirstDifferingByteUpTo64(x, y, n);
    if (n >= 32 && kHasAvx2)
        return FirstDifferingByteAvx2(x, y, n);
    if (n >= 16)
        return FirstDifferingByteSse2(x, y, n);
#endif
    return FirstDifferingByteByWords(x, y, n);
}
