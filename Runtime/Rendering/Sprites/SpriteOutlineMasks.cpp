// Bit masks of outline tracing: the alpha test 16 or 32 pixels at a time,
// growth and corners by shifting whole words.
#include "Runtime/Rendering/Sprites/SpriteOutlineMasks.h"
#include "Runtime/Core/Utilities/CpuFeatures.h"
#include <immintrin.h>
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Math/Color.h"

namespace
{
size_t SpriteMaskStride(int32_t width)
{
    return (size_t(width) + 63) / 64;
}

// The valid bits of a row's last word.
uint64_t SpriteMaskLastWordBits(int32_t width)
{
    const int32_t used = width & 63;
    return used == 0 ? ~uint64_t(0) : (uint64_t(1) << used) - 1;
}

// Bit i set where pixel i's alpha (the fourth byte) is 0, for 16 pixels:
// the alphas shifted down, narrowed to bytes and compared with 0.
uint64_t SpriteClearAlphaBits16(const ColorRGBA32* pixels)
{
    const __m128i* source = reinterpret_cast<const __m128i*>(pixels);
    const __m128i a0 = _mm_srli_epi32(_mm_loadu_si128(source + 0), 24);
    const __m128i a1 = _mm_srli_epi32(_mm_loadu_si128(source + 1), 24);
    const __m128i a2 = _mm_srli_epi32(_mm_loadu_si128(source + 2), 24);
    const __m128i a3 = _mm_srli_epi32(_mm_loadu_si128(source + 3), 24);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(a0, a1), _mm_packs_epi32(a2, a3));
    return uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()))));
}

// The alpha test of 64 pixels with the instructions every target has.
struct SpriteClearAlphaBaseline
{
    uint64_t operator()(const ColorRGBA32* pixels) const
    {
        return SpriteClearAlphaBits16(pixels) | SpriteClearAlphaBits16(pixels + 16) << 16 | SpriteClearAlphaBits16(pixels + 32) << 32
            | SpriteClearAlphaBits16(pixels + 48) << 48;
    }
};

// The same for 32 pixels in 256-bit lanes: the packs narrow within each
// 128-bit half, so the bytes come out as four pixels of each of the four
// loads per half; one permutation of their dwords puts them in order.
__attribute__((target("avx2"))) uint64_t SpriteClearAlphaBits32(const ColorRGBA32* pixels)
{
    const __m256i* source = reinterpret_cast<const __m256i*>(pixels);
    const __m256i a0 = _mm256_srli_epi32(_mm256_loadu_si256(source + 0), 24);
    const __m256i a1 = _mm256_srli_epi32(_mm256_loadu_si256(source + 1), 24);
    const __m256i a2 = _mm256_srli_epi32(_mm256_loadu_si256(source + 2), 24);
    const __m256i a3 = _mm256_srli_epi32(_mm256_loadu_si256(source + 3), 24);
    const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(a0, a1), _mm256_packs_epi32(a2, a3));
    const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    return uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(ordered, _mm256_setzero_si256()))));
}

// The alpha test of 64 pixels where the CPU has AVX2: half the steps.
struct SpriteClearAlphaWidest
{
    __attribute__((target("avx2"))) uint64_t operator()(const ColorRGBA32* pixels) const
    {
        return SpriteClearAlphaBits32(pixels) | SpriteClearAlphaBits32(pixels + 32) << 32;
    }
};

// Whole words of 64 pixels by the given test, then each row's tail a pixel
// at a time.
template<class ClearAlpha64>
__attribute__((always_inline)) inline void FillSpritePixelMask(const ColorRGBA32* pixels, int32_t w, int32_t h, SpriteBitRows& mask, ClearAlpha64 clearAlpha)
{
    for (int32_t y = 0; y < h; ++y)
    {
        const ColorRGBA32* source = pixels + size_t(y) * w;
        uint64_t* row = mask.Row(y);
        int32_t x = 0;
        for (; x + 64 <= w; x += 64)
            row[size_t(x) >> 6] = ~clearAlpha(source + x);
        if (x < w)
        {
            uint64_t tail = 0;
            for (int32_t i = 0; x + i < w; ++i)
                tail |= uint64_t(source[x + i].a > 0 ? 1 : 0) << i;
            row[size_t(x) >> 6] = tail;
        }
    }
}

void FillSpritePixelMaskBaseline(const ColorRGBA32* pixels, int32_t w, int32_t h, SpriteBitRows& mask)
{
    FillSpritePixelMask(pixels, w, h, mask, SpriteClearAlphaBaseline());
}

__attribute__((target("avx2"))) void FillSpritePixelMaskWidest(const ColorRGBA32* pixels, int32_t w, int32_t h, SpriteBitRows& mask)
{
    FillSpritePixelMask(pixels, w, h, mask, SpriteClearAlphaWidest());
}

}

SpriteBitRows::SpriteBitRows()
    : m_Width(0), m_Height(0), m_Stride(0), m_Words(kMemTempAlloc)
{
}

bool SpriteBitRows::Resize(int32_t width, int32_t height)
{
    const size_t stride = SpriteMaskStride(width);
    m_Words.resize_uninitialized(stride * size_t(height), true);
    if (m_Words.size() != stride * size_t(height))
    {
        m_Width = m_Height = 0;
        m_Stride = 0;
        m_Words.clear();
        return false;
    }
    m_Width = width;
    m_Height = height;
    m_Stride = stride;
    return true;
}

void SpriteBitRows::ToggleSpan(int32_t y, int32_t from, int32_t to)
{
    from = std::max(from, 0);
    to = std::min(to, m_Width);
    if (from >= to)
        return;
    uint64_t* row = Row(y);
    const size_t first = size_t(from) >> 6, last = size_t(to - 1) >> 6;
    const uint64_t firstBits = ~uint64_t(0) << (from & 63);
    const uint64_t lastBits = ~uint64_t(0) >> (63 - ((to - 1) & 63));
    if (first == last)
    {
        row[first] ^= firstBits & lastBits;
        return;
    }
    row[first] ^= firstBits;
    for (size_t k = first + 1; k < last; ++k)
        row[k] = ~row[k];
    row[last] ^= lastBits;
}

// The bits past each row's width are clear, so the rows from (x, y) on read
// as one run of words, four of them a test while they are all zero (after a
// path's removal most of the working mask is).
bool SpriteBitRows::FindSet(int32_t& x, int32_t& y) const
{
    if (y >= m_Height || x >= m_Width)
    {
        x = 0;
        ++y;
    }
    if (y >= m_Height)
        return false;
    const uint64_t* words = m_Words.data();
    const size_t total = m_Stride * size_t(m_Height);
    size_t k = size_t(y) * m_Stride + (size_t(x) >> 6);
    uint64_t word = words[k] & (~uint64_t(0) << (x & 63));
    while (word == 0)
    {
        ++k;
        while (k + 4 <= total && (words[k] | words[k + 1] | words[k + 2] | words[k + 3]) == 0)
            k += 4;
        if (k == total)
            return false;
        word = words[k];
    }
    y = int32_t(k / m_Stride);
    x = int32_t((k % m_Stride) * 64) + __builtin_ctzll(word);
    return true;
}

bool BuildSpritePixelMask(const ColorRGBA32* pixels, int32_t w, int32_t h, SpriteBitRows& mask, SpriteMaskPath path)
{
    if (!mask.Resize(w, h))
        return false;
    if (path == SpriteMaskPath::kWidest && CpuHasAvx2())
        FillSpritePixelMaskWidest(pixels, w, h, mask);
    else
        FillSpritePixelMaskBaseline(pixels, w, h, mask);
    return true;
}

namespace
{
// One round of growing by the four neighbours: each row's words ORed with
// their shifts by one (the bits carried in from the words beside them) and
// the rows below and above (a border row ORs itself for the missing one,
// which changes nothing). The walk keeps the row's next word in hand, so a
// word is read once for its own shifts and the carry is a shift, not a
// test of the word's place.
void GrowSpriteMaskRound(const SpriteBitRows& from, SpriteBitRows& to, uint64_t lastBits)
{
    const int32_t h = from.Height();
    const size_t stride = from.Stride();
    const uint64_t* row = from.Row(0);
    uint64_t* out = to.Row(0);
    for (int32_t y = 0; y < h; ++y, row += stride, out += stride)
    {
        const uint64_t* below = y > 0 ? row - stride : row;
        const uint64_t* above = y + 1 < h ? row + stride : row;
        uint64_t carry = 0, word = row[0];
        for (size_t k = 0; k + 1 < stride; ++k)
        {
            const uint64_t following = row[k + 1];
            out[k] = word | below[k] | above[k] | word << 1 | carry | word >> 1 | following << 63;
            carry = word >> 63;
            word = following;
        }
        out[stride - 1] = (word | below[stride - 1] | above[stride - 1] | word << 1 | carry | word >> 1) & lastBits;
    }
}
}

// extrude rounds of growing by the four neighbours (a diamond of radius e is
// e plus-shaped steps).
bool GrowSpritePixelMask(SpriteBitRows& mask, uint32_t extrude)
{
    const int32_t w = mask.Width(), h = mask.Height();
    const size_t stride = mask.Stride();
    if (extrude == 0 || stride == 0 || h == 0)
        return true;
    SpriteBitRows grown;
    if (!grown.Resize(w, h))
    {
        mask.Resize(0, 0);
        return false;
    }
    const uint64_t lastBits = SpriteMaskLastWordBits(w);
    SpriteBitRows* from = &mask;
    SpriteBitRows* to = &grown;
    for (uint32_t round = 0; round < extrude; ++round)
    {
        GrowSpriteMaskRound(*from, *to, lastBits);
        std::swap(from, to);
    }
    if (from != &mask)
        std::memcpy(mask.Row(0), from->Row(0), stride * size_t(h) * sizeof(uint64_t));
    return true;
}

// Corner row y ORs pixel rows y - 1 and y (a border corner row takes its one
// pixel row as both); corner x is pixel x or pixel x - 1, so the row ORs
// itself shifted up by one, the top pixel reaching the corner past the
// width. Each word goes to both masks as it is made, instead of a second
// pass copying one mask into the other.
bool BuildSpriteCornerMasks(const SpriteBitRows& pixels, SpriteBitRows& reference, SpriteBitRows& working)
{
    const int32_t w = pixels.Width(), h = pixels.Height();
    if (w == 0 || h == 0 || !reference.Resize(w + 1, h + 1) || !working.Resize(w + 1, h + 1))
    {
        reference.Resize(0, 0);
        working.Resize(0, 0);
        return false;
    }
    const size_t stride = pixels.Stride(), cornerStride = reference.Stride();
    for (int32_t y = 0; y <= h; ++y)
    {
        const uint64_t* below = pixels.Row(std::max(y - 1, 0));
        const uint64_t* above = pixels.Row(std::min(y, h - 1));
        uint64_t* out = reference.Row(y);
        uint64_t* copy = working.Row(y);
        uint64_t carry = 0;
        for (size_t k = 0; k < stride; ++k)
        {
            const uint64_t either = below[k] | above[k];
            out[k] = copy[k] = either | (either << 1) | carry;
            carry = either >> 63;
        }
        if (cornerStride > stride)
            out[stride] = copy[stride] = carry;
    }
    return true;
}
