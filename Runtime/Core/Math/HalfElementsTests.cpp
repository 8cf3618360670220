#include "Runtime/Core/Math/HalfElements.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>
#include "Runtime/Core/Math/Half.h"

namespace
{
    // Every class of float bit pattern: signed zeros, float subnormals,
    // results that are half subnormals or too small for any half, normals,
    // the edges of the half range, overflow to infinity, infinities and NaNs
    // (quiet, signalling, payload only in the low bits) of both signs; then
    // every exponent with mantissas at the truncation boundaries, and a
    // sweep across all bit patterns.
    std::vector<uint32_t> HalfElementPatterns()
    {
        std::vector<uint32_t> patterns = {
            0x00000000, 0x00000001, 0x007FFFFF, 0x33800000, 0x33000000, 0x387FC000, 0x38800000, 0x3F800000, 0x3F801FFF,
            0x477FE000, 0x477FEFFF, 0x477FF000, 0x477FFFFF, 0x47800000, 0x47800001, 0x7F7FFFFF, 0x7F800000, 0x7FC00000,
            0x7F800001, 0x7FA00000, 0x7FBFFFFF, 0x7F802000, 0x7FFFFFFF,
        };
        const size_t listed = patterns.size();
        for (size_t i = 0; i < listed; ++i)
            patterns.push_back(patterns[i] | 0x80000000u);
        const uint32_t mantissas[] = { 0, 1, 0xFFF, 0x1000, 0x1FFF, 0x2000, 0x3FFFFF, 0x400000, 0x7FE000, 0x7FFFFF };
        for (uint32_t exponent = 0; exponent < 256; ++exponent)
            for (uint32_t mantissa : mantissas)
                for (uint32_t sign : { 0u, 0x80000000u })
                    patterns.push_back(sign | (exponent << 23) | mantissa);
        for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 0x10003)
            patterns.push_back(static_cast<uint32_t>(bits));
        return patterns;
    }

    typedef void (*HalfElementsPath)(const uint8_t*, size_t, uint8_t*, size_t, uint32_t, size_t);

    // Runs path over the patterns as elements of components floats, source
    // elements 4 bytes apart beyond their floats and destination elements 6
    // bytes apart beyond their halves; the gaps must keep their filler.
    void ExpectHalfElementsMatchFloatToHalf(HalfElementsPath path, const char* name)
    {
        const std::vector<uint32_t> patterns = HalfElementPatterns();
        const uint8_t kFiller = 0xAB;
        for (uint32_t components = 1; components <= 4; ++components)
        {
            // An odd count leaves one element for the single-element tail.
            size_t count = patterns.size() / components;
            count -= (count % 2 == 0) ? 1 : 0;
            const size_t sourceStride = components * 4 + 4;
            const size_t destStride = components * 2 + 6;
            std::vector<uint8_t> source(count * sourceStride, 0);
            std::vector<uint8_t> dest(count * destStride, kFiller);
            for (size_t i = 0; i < count * components; ++i)
                std::memcpy(&source[(i / components) * sourceStride + (i % components) * 4], &patterns[i], 4);
            path(source.data(), sourceStride, dest.data(), destStride, components, count);
            size_t mismatches = 0;
            for (size_t element = 0; element < count && mismatches < 5; ++element)
            {
                for (uint32_t c = 0; c < components; ++c)
                {
                    const uint32_t bits = patterns[element * components + c];
                    uint16_t got;
                    std::memcpy(&got, &dest[element * destStride + c * 2], 2);
                    const uint16_t expected = HalfConversion::FloatToHalf(std::bit_cast<float>(bits));
                    if (got != expected)
                    {
                        ADD_FAILURE() << name << ": float bits 0x" << std::hex << bits << " gave 0x" << got << ", not 0x" << expected;
                        ++mismatches;
                    }
                }
                for (size_t gap = components * 2; gap < destStride; ++gap)
                    ASSERT_EQ(kFiller, dest[element * destStride + gap]) << name << ": element " << element << " wrote past its halves";
            }
        }
    }
}

TEST(HalfElements, EveryPathGivesFloatToHalfForEveryPatternClassAndLeavesTheGaps)
{
    ExpectHalfElementsMatchFloatToHalf(&HalfConversion::FloatElementsToHalves, "chosen path");
    ExpectHalfElementsMatchFloatToHalf(&HalfConversion::FloatElementsToHalvesScalar, "scalar path");
    if (HalfConversion::HasHardwareHalfConversion())
        ExpectHalfElementsMatchFloatToHalf(&HalfConversion::FloatElementsToHalvesHardware, "hardware path");
    else
        GTEST_SKIP() << "no half-conversion instructions on this processor: the hardware path is not run";
}
