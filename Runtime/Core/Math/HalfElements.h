#pragma once
// Float elements narrowed to halves in bulk (vertex channels): every value
// exactly as HalfConversion::FloatToHalf gives it, through the processor's
// half-conversion instructions where it has them (asked once at run time),
// else through FloatToHalf itself.
#include <cstddef>
#include <cstdint>

namespace HalfConversion
{
    // count elements of components floats (1 to 4) each, the element at
    // source + i * sourceStride written as halves at dest + i * destStride.
    // Strides and addresses need no alignment; source and dest must not
    // overlap.
    void FloatElementsToHalves(const uint8_t* source, size_t sourceStride, uint8_t* dest, size_t destStride, uint32_t components, size_t count);

    // The two paths, for tests that hold them to the same results. The
    // hardware path may run only where HasHardwareHalfConversion says so.
    bool HasHardwareHalfConversion();
    void FloatElementsToHalvesScalar(const uint8_t* source, size_t sourceStride, uint8_t* dest, size_t destStride, uint32_t components, size_t count);
    void FloatElementsToHalvesHardware(const uint8_t* source, size_t sourceStride, uint8_t* dest, size_t destStride, uint32_t components, size_t count);
}
