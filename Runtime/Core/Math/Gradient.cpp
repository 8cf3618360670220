/*
 * Stores gradient keys and evaluates them four times at once with SSE2, then bakes a gradient into
 * a compact lookup table. The setters quantize times, sort them and repair short lists, and
 * evaluation relies on that ascending order. All evaluation entry points go through one
 * component-wise routine, which runs the same segment search once for colour and once for alpha;
 * they differ only in how they pack the result. Baking collects the key times of both lists and
 * samples the byte evaluation at each of them.
 */
#include "Runtime/Core/Math/Gradient.h"

#include <emmintrin.h>

#include <algorithm>

namespace
{
    constexpr uint16_t kLastKeyTime = 65535;

    uint16_t KeyTimeFromFloat(float time)
    {
        // Rounds to the nearest of 65536 steps: 0.5 becomes 32767.5 + 0.5 = 32768, and 1 becomes
        // 65535.5, which truncates to 65535 and so still fits.
        return static_cast<uint16_t>(std::clamp(time, 0.0f, 1.0f) * 65535.0f + 0.5f);
    }

    // Gnome sort by ascending time: stable, and what the short key lists need.
    // swapKeys(j) exchanges keys j and j + 1 (everything a key owns except the
    // parts of the shared entry that belong to the other key list).
    template<class Time, class SwapKeys>
    void SortKeysByTime(Time* times, int count, SwapKeys swapKeys)
    {
        int j = 0;
        while (j + 1 < count)
        {
            // The strict comparison leaves equal times alone, which keeps the sort stable. After a
            // swap the index steps back, because the smaller time may also belong before its new
            // left neighbour.
            if (times[j + 1] < times[j])
            {
                std::swap(times[j], times[j + 1]);
                swapKeys(j);
                if (j > 0)
                    --j;
            }
            else
                ++j;
        }
    }

    int ClampKeyCount(int count)
    {
        return std::clamp(count, 0, static_cast<int>(Gradient::kMaxKeys));
    }

    // Each lane of mask must be all ones or all zeros, as the SSE comparisons produce; then every
    // lane takes one input whole.
    __m128 Select(__m128 mask, __m128 ifSet, __m128 ifClear)
    {
        return _mm_or_ps(_mm_and_ps(mask, ifSet), _mm_andnot_ps(mask, ifClear));
    }

    // Evaluates one key list (colour keys for red, green and blue, or alpha
    // keys for alpha) at four key-scaled times. Segments are visited from the
    // first one any lane needs; each lane keeps the result of the first segment
    // whose end time reaches its time.
    template<int ChannelCount>
    void EvaluateKeyList(__m128 scaledTimes, const uint16_t* keyTimes, int count, bool fixed, const ColorRGBAf* keys,
        float ColorRGBAf::* const (&channels)[ChannelCount], __m128 (&result)[ChannelCount])
    {
        // Max and min return their second operand for a NaN, so a NaN time
        // lands on the first key instead of matching no segment.
        const __m128 t = _mm_min_ps(_mm_max_ps(scaledTimes, _mm_set1_ps(keyTimes[0])), _mm_set1_ps(keyTimes[count - 1]));
        // Lanes still without a result, all four at first.
        __m128 pending = _mm_castsi128_ps(_mm_set1_epi32(-1));
        // A fixed key answers for times up to its own, so key 0 counts. A blend segment needs the
        // key before it, so the first one ends at key 1.
        for (int k = fixed ? 0 : 1; k < count; ++k)
        {
            // Restricting the hit to pending lanes stops later segments, whose end times also
            // reach t, from overwriting a result. As t was clamped to the last key time, sorted
            // keys give every lane a hit by the last segment.
            const __m128 hit = _mm_and_ps(pending, _mm_cmpge_ps(_mm_set1_ps(keyTimes[k]), t));
            if (_mm_movemask_ps(hit) == 0)
                continue;
            if (fixed)
            {
                // Fixed mode takes the colour of the key that ends the segment: with keys at 0 and
                // 1, any time just above 0 already has the second colour.
                for (int c = 0; c < ChannelCount; ++c)
                    result[c] = Select(hit, _mm_set1_ps(keys[k].*channels[c]), result[c]);
            }
            else
            {
                const float start = keyTimes[k - 1];
                // Two keys may share a time; the floor keeps the division finite. A lane at
                // exactly that time then gets f = 0 and the earlier key.
                const float length = std::max(static_cast<float>(keyTimes[k]) - start, 1e-5f);
                const __m128 f = _mm_min_ps(_mm_div_ps(_mm_sub_ps(t, _mm_set1_ps(start)), _mm_set1_ps(length)), _mm_set1_ps(1.0f));
                for (int c = 0; c < ChannelCount; ++c)
                {
                    const float from = keys[k - 1].*channels[c];
                    const float to = keys[k].*channels[c];
                    const __m128 value = _mm_add_ps(_mm_set1_ps(from), _mm_mul_ps(f, _mm_set1_ps(to - from)));
                    result[c] = Select(hit, value, result[c]);
                }
            }
            pending = _mm_andnot_ps(hit, pending);
            if (_mm_movemask_ps(pending) == 0)
                break;
        }
    }
}

Gradient::Gradient()
    : m_Keys(), m_ColorTimes(), m_AlphaTimes(), m_NumColorKeys(2), m_NumAlphaKeys(2), m_Mode(kGradientModeBlend)
{
    m_Keys[0] = m_Keys[1] = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    // The first times are already 0 from the member initializers.
    m_ColorTimes[1] = m_AlphaTimes[1] = kLastKeyTime;
}

void Gradient::SetColorKeys(const ColorKey* keys, int count)
{
    const int n = ClampKeyCount(count);
    for (int i = 0; i < n; ++i)
    {
        // Only red, green and blue are written, since the entry's alpha belongs to the alpha key
        // of the same index. With a count of 0 nothing is written, and the repair below spreads
        // the colour already in entry 0.
        m_Keys[i].r = keys[i].color.r;
        m_Keys[i].g = keys[i].color.g;
        m_Keys[i].b = keys[i].color.b;
        m_ColorTimes[i] = KeyTimeFromFloat(keys[i].time);
    }
    // The count must be stored before the validation at the end, which reads it from the member.
    m_NumColorKeys = static_cast<uint8_t>(n);
    SortKeysByTime(m_ColorTimes, n, [this](int j) {
        std::swap(m_Keys[j].r, m_Keys[j + 1].r);
        std::swap(m_Keys[j].g, m_Keys[j + 1].g);
        std::swap(m_Keys[j].b, m_Keys[j + 1].b);
    });
    ValidateColorKeys();
}

void Gradient::SetAlphaKeys(const AlphaKey* keys, int count)
{
    const int n = ClampKeyCount(count);
    for (int i = 0; i < n; ++i)
    {
        m_Keys[i].a = keys[i].alpha;
        m_AlphaTimes[i] = KeyTimeFromFloat(keys[i].time);
    }
    m_NumAlphaKeys = static_cast<uint8_t>(n);
    SortKeysByTime(m_AlphaTimes, n, [this](int j) { std::swap(m_Keys[j].a, m_Keys[j + 1].a); });
    ValidateAlphaKeys();
}

void Gradient::ValidateColorKeys()
{
    if (m_NumColorKeys >= 2)
        return;
    m_NumColorKeys = 2;
    // This copies alpha too, so a lone colour key also changes alpha key 1. Alpha keys set
    // afterwards write their own values over it.
    m_Keys[1] = m_Keys[0];
    m_ColorTimes[0] = 0;
    m_ColorTimes[1] = kLastKeyTime;
}

void Gradient::ValidateAlphaKeys()
{
    if (m_NumAlphaKeys >= 2)
        return;
    m_NumAlphaKeys = 2;
    m_Keys[1].a = m_Keys[0].a;
    m_AlphaTimes[0] = 0;
    m_AlphaTimes[1] = kLastKeyTime;
}

void Gradient::EvaluateComponents4(const float times[4], bool fixed, float components[4][4]) const
{
    static constexpr float ColorRGBAf::* kColorChannels[3] = { &ColorRGBAf::r, &ColorRGBAf::g, &ColorRGBAf::b };
    static constexpr float ColorRGBAf::* kAlphaChannel[1] = { &ColorRGBAf::a };

    // Times are scaled up to key units once, so the stored key times need no division.
    const __m128 scaledTimes = _mm_mul_ps(_mm_loadu_ps(times), _mm_set1_ps(65535.0f));
    // A list with fewer than two keys, possible in a loaded gradient, is skipped and leaves these
    // ones: white, or opaque for alpha.
    __m128 rgb[3] = { _mm_set1_ps(1.0f), _mm_set1_ps(1.0f), _mm_set1_ps(1.0f) };
    __m128 alpha[1] = { _mm_set1_ps(1.0f) };

    // Counts are bounded again here: a loaded gradient may carry any byte.
    const int colorCount = std::min<int>(m_NumColorKeys, kMaxKeys);
    const int alphaCount = std::min<int>(m_NumAlphaKeys, kMaxKeys);
    if (colorCount >= 2)
        EvaluateKeyList(scaledTimes, m_ColorTimes, colorCount, fixed, m_Keys, kColorChannels, rgb);
    if (alphaCount >= 2)
        EvaluateKeyList(scaledTimes, m_AlphaTimes, alphaCount, fixed, m_Keys, kAlphaChannel, alpha);

    _mm_storeu_ps(components[0], rgb[0]);
    _mm_storeu_ps(components[1], rgb[1]);
    _mm_storeu_ps(components[2], rgb[2]);
    _mm_storeu_ps(components[3], alpha[0]);
}

void Gradient::Evaluate4(const float times[4], ColorRGBAf out[4]) const
{
    float components[4][4];
    EvaluateComponents4(times, m_Mode == kGradientModeFixed, components);
    __m128 r = _mm_loadu_ps(components[0]), g = _mm_loadu_ps(components[1]);
    __m128 b = _mm_loadu_ps(components[2]), a = _mm_loadu_ps(components[3]);
    // Turns four component vectors into four colours; afterwards the variable r holds the first
    // lane's r, g, b and a.
    _MM_TRANSPOSE4_PS(r, g, b, a);
    // Each store writes 16 bytes starting at r, which relies on the colour being four packed
    // floats.
    _mm_storeu_ps(&out[0].r, r);
    _mm_storeu_ps(&out[1].r, g);
    _mm_storeu_ps(&out[2].r, b);
    _mm_storeu_ps(&out[3].r, a);
}

void Gradient::EvaluateColor4Float(const float times[4], float components[4][4]) const
{
    EvaluateComponents4(times, m_Mode == kGradientModeFixed, components);
}

void Gradient::EvaluateBytes4(const float times[4], bool fixed, ColorRGBA32 out[4]) const
{
    float components[4][4];
    EvaluateComponents4(times, fixed, components);
    __m128i bytes[4];
    for (int c = 0; c < 4; ++c)
    {
        // Max returns its second operand for a NaN: NaN clamps to 0 before the
        // conversion to an integer.
        const __m128 clamped = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(components[c]), _mm_setzero_ps()), _mm_set1_ps(1.0f));
        bytes[c] = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(clamped, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
    }
    // Component vectors to lanes: lane i's bytes are r, g, b, a.
    const __m128i rg = _mm_or_si128(bytes[0], _mm_slli_epi32(bytes[1], 8));
    const __m128i ba = _mm_or_si128(_mm_slli_epi32(bytes[2], 16), _mm_slli_epi32(bytes[3], 24));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(rg, ba));
}

void Gradient::EvaluateColor32x4(const float times[4], ColorRGBA32 out[4]) const
{
    EvaluateBytes4(times, m_Mode == kGradientModeFixed, out);
}

void Gradient::EvaluateBlend4(const float times[4], ColorRGBA32 out[4]) const
{
    EvaluateBytes4(times, false, out);
}

void Gradient::EvaluateFixed4(const float times[4], ColorRGBA32 out[4]) const
{
    EvaluateBytes4(times, true, out);
}

void OptimizedGradient::Build(const Gradient& gradient)
{
    // Bounded because the counts index fixed arrays here as well; two lists of eight fill the 16
    // times at most.
    const int colorCount = std::min<int>(gradient.GetNumColorKeys(), Gradient::kMaxKeys);
    const int alphaCount = std::min<int>(gradient.GetNumAlphaKeys(), Gradient::kMaxKeys);
    int count = 0;
    for (int i = 0; i < colorCount; ++i)
        times[count++] = gradient.GetColorTime(i) / 65535.0f;
    for (int i = 0; i < alphaCount; ++i)
        times[count++] = gradient.GetAlphaTime(i) / 65535.0f;

    // Drop duplicates: a later equal time takes the list's last time, and that
    // moved time is compared again so no duplicate survives.
    for (int i = 0; i < count; ++i)
    {
        for (int j = i + 1; j < count;)
        {
            // j stays put after a replacement. With 0, 0.5, 0, 0 the third time takes the last 0,
            // is found equal again and is dropped too, leaving 0 and 0.5.
            if (times[j] == times[i])
                times[j] = times[--count];
            else
                ++j;
        }
    }

    if (gradient.GetMode() == kGradientModeFixed)
    {
        // Each sample moves one key step earlier, just before its key. A key at 0 gives a slightly
        // negative time, which evaluation clamps to the first key.
        for (int i = 0; i < count; ++i)
            times[i] -= 1.0f / 65535.0f;
    }

    // Makes room for a closing time of 1. With all 16 slots in use there is no room, so the
    // largest time is overwritten instead; this is why the sort must come first.
    if (count < 2)
        ++count;
    else
    {
        SortKeysByTime(times, count, [](int) {});
        if (count < kMaxTimes)
            ++count;
    }
    times[count - 1] = 1.0f;

    // Rounded up to a multiple of four, as evaluation works on four times: 3 becomes 4. The result
    // never exceeds 16, so the padding stays inside the arrays.
    const int paddedCount = (count + 3) & ~3;
    for (int i = count; i < paddedCount; ++i)
        times[i] = 1.0f;
    for (int i = 0; i < paddedCount; i += 4)
        gradient.EvaluateColor32x4(&times[i], &colors[i]);

    // Counts the closing time but not the padding.
    keyCount = count;
    invDeltaTimes[0] = 0.0f;
    for (int i = 1; i < paddedCount; ++i)
        invDeltaTimes[i] = 1.0f / (times[i] - times[i - 1]);
}
