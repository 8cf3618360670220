#pragma once
// The mixer's per-sample loops over whole buffers, four lanes wide where
// the machine has SSE2: dst = src x gain, or dst += src x gain. The
// buffers never overlap (every unit has its own).
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace AudioKit
{
    // add false writes in place of adding.
    inline void ScaleBuffer(float* __restrict dst, const float* __restrict src, size_t count, float gain, bool add)
    {
        size_t i = 0;
#if defined(__SSE2__)
        const __m128 lanes = _mm_set1_ps(gain);
        for (; i + 4 <= count; i += 4)
        {
            const __m128 scaled = _mm_mul_ps(_mm_loadu_ps(src + i), lanes);
            _mm_storeu_ps(dst + i, add ? _mm_add_ps(_mm_loadu_ps(dst + i), scaled) : scaled);
        }
#endif
        for (; i < count; ++i)
            dst[i] = add ? dst[i] + src[i] * gain : src[i] * gain;
    }
}
