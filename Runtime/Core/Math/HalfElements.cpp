#include "Runtime/Core/Math/HalfElements.h"

#include <cpuid.h>
#include <cstring>
#include <immintrin.h>
#include "Runtime/Core/Math/Half.h"

namespace
{
    void ScalarHalfElement(const uint8_t* source, uint8_t* dest, uint32_t components)
    {
        for (uint32_t c = 0; c < components; ++c)
        {
            float value;
            std::memcpy(&value, source + c * 4, 4);
            const uint16_t bits = HalfConversion::FloatToHalf(value);
            std::memcpy(dest + c * 2, &bits, 2);
        }
    }

    // The instruction truncates as FloatToHalf does for every finite value
    // below 2^16 in magnitude, including subnormal results and signed zeros.
    // Above that it gives the largest half where FloatToHalf gives infinity,
    // and it quiets NaNs that FloatToHalf keeps as they are: an element
    // holding such a value takes the scalar path.
    __attribute__((target("avx,f16c"))) inline bool HasValueBeyondHalfRange(__m256 values)
    {
        const __m256 magnitude = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), values);
        // Not less than 2^16, or unordered (NaN).
        return _mm256_movemask_ps(_mm256_cmp_ps(magnitude, _mm256_set1_ps(65536.0f), _CMP_NLT_UQ)) != 0;
    }

    // Two elements of up to four floats each per step: lanes past an
    // element's floats are zero and never stored. The float count is a
    // template argument so that the element copies are single moves.
    template<uint32_t Components>
    __attribute__((target("avx,f16c"))) void HardwareHalfElementsOf(const uint8_t* source, size_t sourceStride, uint8_t* dest, size_t destStride,
        size_t count)
    {
        const size_t inBytes = Components * 4;
        const size_t outBytes = Components * 2;
        size_t i = 0;
        for (; i + 2 <= count; i += 2)
        {
            const uint8_t* first = source + i * sourceStride;
            const uint8_t* second = first + sourceStride;
            __m256 values;
            if constexpr (Components == 4)
                values = _mm256_loadu2_m128(reinterpret_cast<const float*>(second), reinterpret_cast<const float*>(first));
            else
            {
                alignas(32) float lanes[8] = {};
                std::memcpy(lanes, first, inBytes);
                std::memcpy(lanes + 4, second, inBytes);
                values = _mm256_load_ps(lanes);
            }
            uint8_t* out = dest + i * destStride;
            if (__builtin_expect(HasValueBeyondHalfRange(values), 0))
            {
                ScalarHalfElement(first, out, Components);
                ScalarHalfElement(second, out + destStride, Components);
                continue;
            }
            alignas(16) uint16_t halves[8];
            _mm_store_si128(reinterpret_cast<__m128i*>(halves), _mm256_cvtps_ph(values, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
            std::memcpy(out, halves, outBytes);
            std::memcpy(out + destStride, halves + 4, outBytes);
        }
        if (i < count)
            ScalarHalfElement(source + i * sourceStride, dest + i * destStride, Components);
    }

    void HardwareHalfElements(const uint8_t* source, size_t sourceStride, uint8_t* dest, size_t destStride, uint32_t components, size_t count)
    {
        switch (components)
        {
            case 1: HardwareHalfElementsOf<1>(source, sourceStride, dest, destStride, count); return;
            case 2: HardwareHalfElementsOf<2>(source, sourceStride, dest, destStride, count); return;
            case 3: HardwareHalfElementsOf<3>(source, sourceStride, dest, destStride, count); return;
            case 4: HardwareHalfElementsOf<4>(source, sourceStride, dest, destStride, count); return;
            default: return;
        }
    }

    bool DetectHardwareHalfConversion()
    {
        __builtin_cpu_init();
#if defined(__clang__)
        // clang's feature check knows no "f16c": read its CPUID bit. The "avx"
        // check also covers the system saving the vector registers.
        unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
        return __builtin_cpu_supports("avx") && __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_F16C) != 0;
#else
        return __builtin_cpu_supports("avx") && __builtin_cpu_supports("f16c");
#endif
    }
}

namespace HalfConversion
{
    bool HasHardwareHalfConversion()
    {
        static const bool s_Has = DetectHardwareHalfConversion();
        return s_Has;
    }

    void FloatElementsToHalvesScalar(const uint8_t* source, size_t sourceStride, uint8_t* dest, size_t destStride, uint32_t components, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            ScalarHalfElement(source + i * sourceStride, dest + i * destStride, components);
    }

    void FloatElementsToHalvesHardware(const uint8_t* source, size_t sourceStride, uint8_t* dest, size_t destStride, uint32_t components, size_t count)
    {
        HardwareHalfElements(source, sourceStride, dest, destStride, components, count);
    }

    void FloatElementsToHalves(const uint8_t* source, size_t sourceStride, uint8_t* dest, size_t destStride, uint32_t components, size_t count)
    {
        if (HasHardwareHalfConversion())
            HardwareHalfElements(source, sourceStride, dest, destStride, components, count);
        else
            FloatElementsToHalvesScalar(source, sourceStride, dest, destStride, components, count);
    }
}
